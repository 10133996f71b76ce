#!/usr/bin/env bash
# make bench: builds the benchmarks of native, linux32 and win32, runs them and prints one
# table of megapixels per second and the time relative to a memcpy of the same "VUya" frame,
# each memcpy measured in the same run as the figures beside it, and the load average before
# and after. Shown, never asserted: the figures depend on the machine and on what else runs
# on it, so each is the fastest frame of several runs (the one least disturbed by other work).
# The programs whose figures are compared with each other (the native renderer on the best
# set, the linux32 module as it ships and the .ovx) run in ROUNDS rounds one after the other,
# so that a minute of disturbance on a shared machine slows one round of each, not one
# program; every figure is its fastest frame over all rounds. Each round also times the
# stages of a Render alone (row_stage_bench), which the table sets beside the whole Render.
#   MIN_TIME=0.5 REPETITIONS=3 ROUNDS=3 bench/run-bench.sh
# (seconds per native run, native runs per case and round; each Render case runs for a second
# at least.) Without wine the .ovx column stays empty.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
min_time="${MIN_TIME:-0.5}"
repetitions="${REPETITIONS:-3}"
rounds="${ROUNDS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cmake --preset native -DOVFX_BUILD_TESTS=ON >/dev/null
cmake --build --preset native -j "$jobs" --target pixel_processor_bench >/dev/null
cmake --preset linux32 -DOVFX_BUILD_TESTS=ON >/dev/null
cmake --build --preset linux32 -j "$jobs" --target render_command_bench row_stage_bench >/dev/null
# The module chooses its instruction set itself and reads no setting, so each narrower set
# is timed on a module built with that set as its widest, in a build folder of its own.
have_wine=0
if command -v wine >/dev/null; then
  have_wine=1
  cmake --preset win32 -DOVFX_BUILD_TESTS=ON >/dev/null
  cmake --build --preset win32 -j "$jobs" --target render_command_bench row_stage_bench >/dev/null
fi
for set in scalar sse2; do
  cmake --preset linux32 -B "build/linux32-bench-$set" -DOVFX_WIDEST_INSTRUCTION_SET="$set" >/dev/null
  cmake --build "build/linux32-bench-$set" -j "$jobs" --target render_command_bench >/dev/null
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
native_bench() {
  build/native/bench/pixel_processor_bench --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
    --benchmark_format=json --benchmark_out="$1" --benchmark_out_format=json "${@:2}" >/dev/null
}
# The widest set this CPU runs: the last one the native benchmark registers.
best_set="$(build/native/bench/pixel_processor_bench --benchmark_list_tests |
  sed -n 's#^render/.*/\([^/]*\)/real_time$#\1#p' | tail -n 1)"
echo "bench: native renderer, every instruction set (Google Benchmark, fastest frame of $repetitions runs of ${min_time} s) ..." >&2
native_bench "$out/native-1.json"
echo "bench: linux32 module, the whole Render command through the test host, on each set ..." >&2
build/linux32-bench-scalar/bench/render_command_bench >"$out/linux32-scalar.tsv"
build/linux32-bench-sse2/bench/render_command_bench >"$out/linux32-sse2.tsv"
native_files="$out/native-1.json"
best_files=""
ovx_files=""
stage_files=""
ovx_stage_files=""
if ((have_wine)); then
  scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
fi
for ((round = 1; round <= rounds; round++)); do
  if ((round > 1)); then
    echo "bench: round $round of $rounds, native on $best_set ..." >&2
    native_bench "$out/native-$round.json" --benchmark_filter="^memcpy/|/$best_set/"
    native_files+=",$out/native-$round.json"
  fi
  echo "bench: round $round of $rounds, the linux32 module on the best set ..." >&2
  build/linux32/bench/render_command_bench >"$out/linux32-best-$round.tsv"
  build/linux32/bench/row_stage_bench >"$out/stages-$round.tsv" 2>/dev/null
  best_files+="${best_files:+,}$out/linux32-best-$round.tsv"
  stage_files+="${stage_files:+,}$out/stages-$round.tsv"
  if ((have_wine)); then
    echo "bench: round $round of $rounds, the Windows .ovx under wine ..." >&2
    scripts/wine-run.sh build/win32/bench/render_command_bench.exe >"$out/win32-$round.tsv"
    scripts/wine-run.sh build/win32/bench/row_stage_bench.exe >"$out/win32-stages-$round.tsv" 2>/dev/null
    ovx_files+="${ovx_files:+,}$out/win32-$round.tsv"
    ovx_stage_files+="${ovx_stage_files:+,}$out/win32-stages-$round.tsv"
  fi
done

echo "rounds: $rounds (native on $best_set, the linux32 module on the best set, the .ovx)"
python3 bench/bench_table.py "$native_files" "$out/linux32-scalar.tsv" "$out/linux32-sse2.tsv" \
  "$best_files" "${ovx_files:-$out/none.tsv}" "$stage_files" "${ovx_stage_files:-$out/none.tsv}"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
