#!/usr/bin/env bash
# make bench: builds the benchmarks of native, linux32 and win32, runs them and prints one
# table of megapixels per second and the time relative to a memcpy of the same "VUya" frame,
# each memcpy measured in the same run as the figures beside it, and the load average before
# and after. Shown, never asserted: the figures depend on the machine and on what else runs
# on it, so each is the fastest of several runs (the one least disturbed by other work).
#   MIN_TIME=0.5 REPETITIONS=3 bench/run-bench.sh
# (seconds per native run, native runs per case; each Render case runs for a second at least.)
# Without wine the .ovx column stays empty.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
min_time="${MIN_TIME:-0.5}"
repetitions="${REPETITIONS:-3}"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

cmake --preset native >/dev/null
cmake --build --preset native -j "$jobs" --target pixel_processor_bench >/dev/null
cmake --preset linux32 >/dev/null
cmake --build --preset linux32 -j "$jobs" --target render_command_bench >/dev/null
# The module chooses its instruction set itself and reads no setting, so each narrower set
# is timed on a module built with that set as its widest, in a build folder of its own.
have_wine=0
if command -v wine >/dev/null; then
  have_wine=1
  cmake --preset win32 >/dev/null
  cmake --build --preset win32 -j "$jobs" --target render_command_bench >/dev/null
fi
for set in scalar sse2; do
  cmake --preset linux32 -B "build/linux32-bench-$set" -DOVFX_WIDEST_INSTRUCTION_SET="$set" >/dev/null
  cmake --build "build/linux32-bench-$set" -j "$jobs" --target render_command_bench >/dev/null
done

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
echo "bench: native renderer, every instruction set (Google Benchmark, fastest of $repetitions runs of ${min_time} s) ..." >&2
build/native/bench/pixel_processor_bench --benchmark_min_time="$min_time" --benchmark_repetitions="$repetitions" \
  --benchmark_format=json --benchmark_out="$out/native.json" --benchmark_out_format=json >/dev/null
echo "bench: linux32 module, the whole Render command through the test host, on each set ..." >&2
build/linux32-bench-scalar/bench/render_command_bench >"$out/linux32-scalar.tsv"
build/linux32-bench-sse2/bench/render_command_bench >"$out/linux32-sse2.tsv"
build/linux32/bench/render_command_bench >"$out/linux32-best.tsv"
if ((have_wine)); then
  echo "bench: the Windows .ovx, the whole Render command under wine ..." >&2
  scripts/wine-run.sh wineboot --init >/dev/null 2>&1 || true
  scripts/wine-run.sh build/win32/bench/render_command_bench.exe >"$out/win32.tsv"
fi

python3 bench/bench_table.py "$out/native.json" "$out/linux32-scalar.tsv" "$out/linux32-sse2.tsv" \
  "$out/linux32-best.tsv" "$out/win32.tsv"
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
