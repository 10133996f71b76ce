#!/usr/bin/env bash
# Side by side with a peer: ffmpeg's colorbalance filter, single-threaded, against this
# effect on the same frame size, in 8-bit RGB (ffmpeg "rgba", our "bgra") and float RGB
# (ffmpeg "gbrpf32le", our "BGra"). Shown, never asserted.
#
# Two comparisons, both single-threaded:
# - the filter alone: ffmpeg's time with colorbalance minus its time without it, on the
#   clip's frames, against the module's whole Render command timed through the test host
#   (build/linux32/bench/render_command_bench) on a frame of the same size;
# - the whole pipeline: ffmpeg reading the clip, converting, filtering and discarding,
#   against `ovhost render` reading the same clip, rendering through the same format and
#   writing to /dev/null (--jobs 1).
# Each ffmpeg, ovhost and Render figure is the fastest of RUNS runs, the one least disturbed by
# other work: a single run of the peer can come out half again as slow on a shared machine,
# and the filter's own time is a difference of two such runs.
#   FRAMES=10 SIZE=3840x2160 RUNS=3 bench/compare-ffmpeg.sh
set -euo pipefail
cd "$(dirname "$0")/.."

frames="${FRAMES:-10}"
size="${SIZE:-3840x2160}"
runs="${RUNS:-3}"
ovhost="build/linux32/ovhost"
bench="build/linux32/bench/render_command_bench"

cmake --preset linux32 -DOVFX_BUILD_TESTS=ON >/dev/null
cmake --build --preset linux32 -j "${JOBS:-$(nproc)}" --target ovhost render_command_bench >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
clip="$work/clip.y4m"
ffmpeg -hide_banner -loglevel error -f lavfi -i "testsrc2=size=$size:rate=25" -frames:v "$frames" \
  -pix_fmt yuv444p -strict -1 "$clip"

# A grade on all three ranges, like the one the module renders.
balance="colorbalance=rs=0.10:gs=-0.05:bs=0.02:rm=-0.05:gm=0.10:bm=0.03:rh=0.05:gh=0.02:bh=-0.10"
grade=(--set "Shadows Hue Angle=12" --set "Shadows Balance Angle=200" --set "Shadows Balance Magnitude=40"
       --set "Shadows Balance Gain=50" --set "Shadows Saturation=90"
       --set "Midtones Hue Angle=-8" --set "Midtones Balance Angle=35" --set "Midtones Balance Magnitude=30"
       --set "Midtones Balance Gain=60" --set "Midtones Saturation=115"
       --set "Highlights Hue Angle=5" --set "Highlights Balance Angle=80" --set "Highlights Balance Magnitude=50"
       --set "Highlights Balance Gain=40" --set "Highlights Saturation=105")

# The smallest of the numbers on standard input.
smallest() { sort -g | head -n 1; }

# Real seconds of a single-threaded ffmpeg run over the clip with the filter chain $1.
ffmpeg_seconds() {
  for ((i = 0; i < runs; i++)); do
    ffmpeg -hide_banner -nostdin -benchmark -threads 1 -filter_threads 1 -i "$clip" -vf "$1" -f null - 2>&1 |
      sed -n 's/.*rtime=\([0-9.]*\)s.*/\1/p' | tail -n 1
  done | smallest
}

# Seconds of `ovhost render` over the clip through the host format $1, from its summary.
ovhost_seconds() {
  for ((i = 0; i < runs; i++)); do
    "$ovhost" render "$clip" - --format "$1" --jobs 1 "${grade[@]}" 2>&1 >/dev/null |
      sed -n 's/.* in \([0-9.]*\) s .*/\1/p' | tail -n 1
  done | smallest
}

# Arithmetic on decimal numbers: calc EXPRESSION.
calc() { awk "BEGIN { print $1 }"; }

# Milliseconds of the module's Render of one frame of this size in format $1: the fastest
# frame of RUNS runs of the benchmark, each the fastest of at least a second of Renders.
render_milliseconds() {
  for ((i = 0; i < runs; i++)); do
    "$bench" --only "render/$size/$1/correction/module" 2>/dev/null | cut -f 2
  done | smallest
}

printf 'ffmpeg colorbalance (-threads 1 -filter_threads 1) and this effect, %s, %s frames, fastest of %s\n' \
  "$size" "$frames" "$runs"
printf '%-30s %14s %14s %9s\n' "" "ffmpeg ms/frame" "ours ms/frame" "ours is"
for pair in "rgba bgra" "gbrpf32le BGra"; do
  set -- $pair
  peer="$1"
  ours="$2"
  with=$(ffmpeg_seconds "format=$peer,$balance")
  without=$(ffmpeg_seconds "format=$peer")
  filter_ms=$(calc "($with - $without) * 1000 / $frames")
  render_ms=$(render_milliseconds "$ours")
  printf '%-30s %14.1f %14.1f %8.1fx\n' "filter alone: $peer / \"$ours\"" "$filter_ms" "$render_ms" \
    "$(calc "$filter_ms / $render_ms")"
  pipeline_ms=$(calc "$with * 1000 / $frames")
  ovhost_ms=$(calc "$(ovhost_seconds "$ours") * 1000 / $frames")
  printf '%-30s %14.1f %14.1f %8.1fx\n' "whole pipeline: $peer / \"$ours\"" "$pipeline_ms" "$ovhost_ms" \
    "$(calc "$pipeline_ms / $ovhost_ms")"
done
echo "targets (filter alone, 3840x2160): \"bgra\" >= 8x colorbalance on rgba, \"BGra\" >= 10x on gbrpf32le"
