#!/usr/bin/env bash
# Frames per second of `ovhost render` on a 1920x1080 4:4:4 clip, for --jobs 1, 2, 4, ... up
# to the number of cores (that number itself included). Not a test: the figures depend on the
# machine and on what else runs on it (the load average is printed before and after).
# Needs ffmpeg, bc and a built build/linux32/ovhost.
#   FRAMES=240 SIZE=1920x1080 RUNS=3 OVHOST=build/linux32/ovhost bench/ovhost-jobs.sh
# Each figure is the fastest of RUNS runs, the one least disturbed by other work. The clip is
# long enough that every job renders many frames: a run also starts the process and an effect
# instance per job and touches its frame memory for the first time, some 50 ms at 15 jobs,
# which would be a third of a 60-frame run.
# Two series: into out.y4m, as a user renders a clip, and into /dev/null through standard
# output, which leaves out the cost of writing the file (where the file system, not the
# number of jobs, sets the limit: the first series ends with the same bytes written by dd).
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${FRAMES:-240}"
size="${SIZE:-1920x1080}"
runs="${RUNS:-3}"
cores="$(nproc)"
source bench/ovhost_bench_setup.sh bc
make_clip yuv444p

counts=()
for ((n = 1; n < cores; n *= 2)); do counts+=("$n"); done
counts+=("$cores")

# The fastest of $runs runs of the command in "$@", in seconds.
fastest() {
  local best="" start end seconds i
  for ((i = 0; i < runs; i++)); do
    # A run that replaced the previous run's output would also pay, inside its time, for
    # the kernel dropping that file's cached pages; every run writes a new file instead.
    rm -f "$work/out.y4m" "$work/dd.y4m"
    start="$(date +%s.%N)"
    "$@" >/dev/null
    end="$(date +%s.%N)"
    seconds="$(echo "$end - $start" | bc -l)"
    if [[ -z "$best" ]] || (($(echo "$seconds < $best" | bc -l))); then best="$seconds"; fi
  done
  echo "$best"
}

# Prints one table row per job count; $1 is the output argument of ovhost render.
series() {
  local output="$1" base="" jobs seconds
  printf '%6s %10s %10s %10s\n' jobs seconds fps speed-up
  for jobs in "${counts[@]}"; do
    seconds="$(fastest "$ovhost" render "$work/clip.y4m" "$output" --set "Midtones Saturation=120" \
      --jobs "$jobs" --quiet)"
    base="${base:-$seconds}"
    printf '%6d %10.2f %10.1f %9.2fx\n' "$jobs" "$seconds" "$(echo "$frames / $seconds" | bc -l)" \
      "$(echo "$base / $seconds" | bc -l)"
  done
}

# The output's bytes written into a new file by dd, a frame at a time: what the file system
# allows, whatever renders them.
written_by_dd() {
  dd if=/dev/zero of="$work/dd.y4m" bs="$(($(stat -c %s "$work/clip.y4m") / frames))" count="$frames" status=none
}

echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "ovhost render clip.y4m out.y4m: $frames frames of $size yuv444p, --set \"Midtones Saturation=120\", $cores cores, fastest of $runs"
series "$work/out.y4m"
seconds="$(fastest written_by_dd)"
printf '%6s %10.2f %10.1f   (the same bytes written by dd)\n' dd "$seconds" "$(echo "$frames / $seconds" | bc -l)"
echo
echo "the same into /dev/null (render - > /dev/null)"
series -
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
