#!/usr/bin/env bash
# Frames per second of `ovhost render CLIP - > /dev/null` on a 3840x2160 8-bit 4:4:4 clip,
# with the user and system time of the run, for --jobs 1 and the default job count, the clip
# read from a file and through a pipe. The system time is where a host that allocated a frame
# buffer for every frame would show it (page faults, unmapping). Not a test: the figures depend
# on the machine and on what else runs on it (the load average is printed before and after).
# Needs ffmpeg and GNU time (Debian time), and a built build/linux32/ovhost.
#   FRAMES=60 SIZE=3840x2160 RUNS=5 LAYOUT=yuv444p OVHOST=build/linux32/ovhost bench/ovhost-cpu-times.sh
# Each row is the fastest of RUNS runs, the one least disturbed by other work. The pipe's times
# are ovhost's own; cat's are left out.
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${FRAMES:-60}"
size="${SIZE:-3840x2160}"
runs="${RUNS:-5}"
layout="${LAYOUT:-yuv444p}"
[[ -x /usr/bin/time ]] || { echo "GNU time is needed (Debian time)" >&2; exit 1; }
source bench/ovhost_bench_setup.sh
make_clip "$layout"

# "seconds user system" of the fastest of $runs runs of ovhost; $1 is file or pipe, the rest
# ovhost's options.
fastest() {
  local input="$1" best="" line i
  shift
  for ((i = 0; i < runs; i++)); do
    if [[ "$input" == pipe ]]; then
      cat "$work/clip.y4m" | /usr/bin/time -f '%e %U %S' -o "$work/time.txt" \
        "$ovhost" render - - --set "Midtones Saturation=120" --quiet "$@" >/dev/null
    else
      /usr/bin/time -f '%e %U %S' -o "$work/time.txt" \
        "$ovhost" render "$work/clip.y4m" - --set "Midtones Saturation=120" --quiet "$@" >/dev/null
    fi
    line="$(tail -1 "$work/time.txt")"
    if [[ -z "$best" ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$line"; fi
  done
  echo "$best"
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'))"
echo "ovhost render CLIP - > /dev/null: $frames frames of $size $layout, --set \"Midtones Saturation=120\", fastest of $runs"
printf '%-6s %8s %9s %8s %9s %9s\n' input jobs seconds fps user system
for input in file pipe; do
  for jobs in 1 default; do
    if [[ "$jobs" == default ]]; then set --; else set -- --jobs "$jobs"; fi
    read -r seconds user system <<<"$(fastest "$input" "$@")"
    printf '%-6s %8s %9.2f %8.1f %9.2f %9.2f\n' "$input" "$jobs" "$seconds" \
      "$(awk -v f="$frames" -v s="$seconds" 'BEGIN { print f / s }')" "$user" "$system"
  done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
