#!/usr/bin/env bash
# Frames per second of `ovhost render` on a 1920x1080 4:4:4 clip, for --jobs 1, 2, 4, ... up
# to the number of cores (that number itself included). Not a test: the figures depend on the
# machine and on what else runs on it. Needs ffmpeg, bc and a built build/linux32/ovhost.
#   FRAMES=60 SIZE=1920x1080 OVHOST=build/linux32/ovhost bench/ovhost-jobs.sh
# Two series: into out.y4m, as a user renders a clip, and into /dev/null through standard
# output, which leaves out the cost of writing the file (where the file system, not the
# number of jobs, sets the limit).
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${FRAMES:-60}"
size="${SIZE:-1920x1080}"
ovhost="$(realpath "${OVHOST:-build/linux32/ovhost}")"
cores="$(nproc)"

if [[ ! -x "$ovhost" ]]; then
  echo "no $ovhost: build it first (cmake --preset linux32 && cmake --build --preset linux32 --target ovhost)" >&2
  exit 1
fi
for tool in ffmpeg bc; do
  command -v "$tool" >/dev/null || { echo "$tool is needed" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
ffmpeg -v error -f lavfi -i "testsrc2=size=$size:rate=25" -frames:v "$frames" -pix_fmt yuv444p \
  -f yuv4mpegpipe "$work/clip.y4m"

counts=()
for ((n = 1; n < cores; n *= 2)); do counts+=("$n"); done
counts+=("$cores")

# Prints one table row per job count; $1 is the output argument of ovhost render.
series() {
  local output="$1" base="" jobs start end seconds
  printf '%6s %10s %10s %10s\n' jobs seconds fps speed-up
  for jobs in "${counts[@]}"; do
    start="$(date +%s.%N)"
    "$ovhost" render "$work/clip.y4m" "$output" --set "Midtones Saturation=120" --jobs "$jobs" --quiet >/dev/null
    end="$(date +%s.%N)"
    seconds="$(echo "$end - $start" | bc -l)"
    base="${base:-$seconds}"
    printf '%6d %10.2f %10.1f %9.2fx\n' "$jobs" "$seconds" "$(echo "$frames / $seconds" | bc -l)" \
      "$(echo "$base / $seconds" | bc -l)"
  done
}

echo "ovhost render clip.y4m out.y4m: $frames frames of $size yuv444p, --set \"Midtones Saturation=120\", $cores cores"
series "$work/out.y4m"
echo
echo "the same into /dev/null (render - > /dev/null)"
series -
