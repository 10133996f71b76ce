#!/usr/bin/env bash
# Builds the fuzz preset and runs every fuzzer for FUZZ_SECONDS (default 60) each, two at a
# time, growing the corpora in build/fuzz/fuzz-corpus. A finding lands in
# build/fuzz/fuzz-artifacts/<fuzzer>/; commit it under fuzz/regressions/<fuzzer>/ with its fix,
# where every normal build replays it.
set -uo pipefail
cd "$(dirname "$0")/.."

seconds="${FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null && cmake --build --preset fuzz -j "${JOBS:-$(nproc)}" || exit 1
build=build/fuzz
"$build/fuzz/make_seed_corpus" "$build/fuzz-seeds" || exit 1

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

run() {
  local name=$1
  # The kept findings are replayed by the normal builds' robustness_fuzz_regressions test.
  local inputs=("$build/fuzz-corpus/$name" "$build/fuzz-seeds/$name")
  mkdir -p "$build/fuzz-corpus/$name" "$build/fuzz-artifacts/$name"
  "$build/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$build/fuzz-artifacts/$name/" "${inputs[@]}" >"$build/fuzz-$name.log" 2>&1
  local status=$?
  local runs
  runs=$(grep -E '^stat::number_of_executed_units' "$build/fuzz-$name.log" | awk '{print $2}')
  echo "fuzz $name: ${runs:-?} executions in ${seconds} s, exit $status (log: $build/fuzz-$name.log)"
  return $status
}

failed=0
pids=()
# Every fuzzer that the build made (fuzz/CMakeLists.txt lists them).
names=()
for fuzzer in "$build"/fuzz/*_fuzzer; do
  name=$(basename "$fuzzer")
  names+=("${name%_fuzzer}")
done
for i in "${!names[@]}"; do
  run "${names[$i]}" &
  pids+=($!)
  # Two at a time: the machine has two cores.
  if (( i % 2 == 1 )); then
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    pids=()
  fi
done
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
[ "$failed" -eq 0 ] && echo "fuzz: no finding" || echo "fuzz: FINDINGS, see the logs"
exit "$failed"
