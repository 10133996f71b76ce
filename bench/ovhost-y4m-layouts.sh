#!/usr/bin/env bash
# Frames per second of `ovhost render - -` on a 1920x1080 clip that comes through a pipe, for
# each Y4M layout in LAYOUTS (ffmpeg -pix_fmt names; default: yuv444p, the 8-bit 4:4:4 path,
# and yuv420p10le, chroma resampled and samples scaled to 16 bits), with --jobs 1 and the
# default job count. Not a test: the figures depend on the machine and on what else runs on it.
# Needs ffmpeg, bc and a built build/linux32/ovhost.
#   FRAMES=120 SIZE=1920x1080 RUNS=3 LAYOUTS="yuv444p yuv420p10le" OVHOST=build/linux32/ovhost \
#     bench/ovhost-y4m-layouts.sh
# Each figure is the fastest of RUNS runs. The clip is read by cat into the pipe, so that ovhost
# reads it as a pipe (a regular file on standard input would be read at the frames' offsets).
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${FRAMES:-120}"
size="${SIZE:-1920x1080}"
runs="${RUNS:-3}"
layouts="${LAYOUTS:-yuv444p yuv420p10le}"
source bench/ovhost_bench_setup.sh bc

# The fastest of $runs runs of ovhost on the clip $1 with the options after it, in seconds.
fastest() {
  local clip="$1" best="" start end seconds i
  shift
  for ((i = 0; i < runs; i++)); do
    start="$(date +%s.%N)"
    if ! cat "$clip" | "$ovhost" render - - --set "Midtones Saturation=120" --quiet "$@" >/dev/null; then
      echo "ovhost failed on $clip" >&2
      exit 1
    fi
    end="$(date +%s.%N)"
    seconds="$(echo "$end - $start" | bc -l)"
    if [[ -z "$best" ]] || (($(echo "$seconds < $best" | bc -l))); then best="$seconds"; fi
  done
  echo "$best"
}

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "cat clip.y4m | ovhost render - - > /dev/null: $frames frames of $size, --set \"Midtones Saturation=120\", $(nproc) cores, fastest of $runs"
printf '%-14s %8s %10s %10s\n' layout jobs seconds fps
for layout in $layouts; do
  make_clip "$layout"
  for jobs in 1 default; do
    if [[ "$jobs" == default ]]; then set --; else set -- --jobs "$jobs"; fi
    seconds="$(fastest "$work/clip.y4m" "$@")"
    printf '%-14s %8s %10.2f %10.1f\n' "$layout" "$jobs" "$seconds" "$(echo "$frames / $seconds" | bc -l)"
  done
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
