#!/usr/bin/env bash
# `ovhost render CLIP - > /dev/null` on a 3840x2160 10-bit 4:2:0 clip at the default job count,
# against ffmpeg only reading the same clip (ffmpeg -i CLIP -f null -), in the same run: the
# frame rate of both, their ratio, and ovhost's peak resident memory, in all and per job. The
# aim is a ratio of at least 0.5 within about 100 MB per job. Not a test: the figures depend on
# the machine and on what else runs on it (the load average is printed with every figure).
# Needs ffmpeg and GNU time (Debian time), and a built build/linux32/ovhost.
#   FRAMES=60 SIZE=3840x2160 RUNS=5 LAYOUT=yuv420p10le JOBS= OVHOST=build/linux32/ovhost bench/ovhost-ffmpeg-read.sh
# Each figure is the fastest of RUNS runs, the one least disturbed by other work; the peak
# memory is that of the same run. JOBS empty is ovhost's default (the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${FRAMES:-60}"
size="${SIZE:-3840x2160}"
runs="${RUNS:-5}"
layout="${LAYOUT:-yuv420p10le}"
jobs="${JOBS:-}"
[[ -x /usr/bin/time ]] || { echo "GNU time is needed (Debian time)" >&2; exit 1; }
source bench/ovhost_bench_setup.sh
make_clip "$layout"

# "seconds peak-KiB" of the fastest of $runs runs of the command in "$@", its output dropped.
# The seconds come from the clock in nanoseconds: GNU time's own are in hundredths, too coarse
# for a run of a fraction of a second.
fastest() {
  local best="" line start end i
  for ((i = 0; i < runs; i++)); do
    start="$(date +%s.%N)"
    /usr/bin/time -f '%M' -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" ||
      { cat "$work/stderr.txt" >&2; exit 1; }
    end="$(date +%s.%N)"
    line="$(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f", e - s }') $(tail -1 "$work/time.txt")"
    if [[ -z "$best" ]] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best="$line"; fi
  done
  echo "$best"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

job_options=()
[[ -n "$jobs" ]] && job_options=(--jobs "$jobs")
job_count="${jobs:-$(nproc)}"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) cores"
echo "$frames frames of $size $layout, fastest of $runs; ovhost --jobs ${jobs:-default ($job_count)}"
read -r ffmpeg_seconds _ <<<"$(fastest ffmpeg -v error -i "$work/clip.y4m" -f null -)"
ffmpeg_load="$(load)"
read -r ovhost_seconds peak_kib <<<"$(fastest "$ovhost" render "$work/clip.y4m" - \
  --set "Midtones Saturation=120" --quiet "${job_options[@]}")"
ovhost_load="$(load)"
awk -v f="$frames" -v fs="$ffmpeg_seconds" -v os="$ovhost_seconds" -v kib="$peak_kib" -v jobs="$job_count" \
    -v fl="$ffmpeg_load" -v ol="$ovhost_load" 'BEGIN {
  printf "%-24s %8.1f fps   (load %s)\n", "ffmpeg -i CLIP -f null -", f / fs, fl
  printf "%-24s %8.1f fps   (load %s)\n", "ovhost render CLIP -", f / os, ol
  printf "%-24s %8.2f\n", "ratio", fs / os
  printf "%-24s %8.0f MB, %.0f MB per job\n", "ovhost peak RSS", kib / 1024, kib / 1024 / jobs
}'
