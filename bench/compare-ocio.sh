#!/usr/bin/env bash
# OpenColorIO's nearest peers beside the module, in one run, on 3840x2160 frames, one thread
# each: ocioperf (Debian opencolorio-tools) applying a GradingTone (OCIO's per-range shadows,
# midtones and highlights operator) and an ASC CDL to a float image, and the 32-bit module's
# whole Render of "VUya" through the test host. Prints milliseconds per frame, each the fastest
# of several runs, and the load average before and after. Not a test: the figures depend on the
# machine and on what else runs on it.
#   ITERATIONS=10 bench/compare-ocio.sh
# The transforms are CTF files written here; ocioperf reads the picture through OpenImageIO,
# here a PFM (three float channels per pixel: the module's frame carries four).
set -euo pipefail
cd "$(dirname "$0")/.."

iterations="${ITERATIONS:-10}"
jobs="${JOBS:-$(nproc)}"
command -v ocioperf >/dev/null || { echo "ocioperf is needed (Debian opencolorio-tools)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake --preset linux32 -DOVFX_BUILD_TESTS=ON >/dev/null
cmake --build --preset linux32 -j "$jobs" --target render_command_bench >/dev/null

# A 3840x2160 picture whose values rise from left to right across the tonal range, as the
# module's smooth scene does.
python3 - "$work/frame.pfm" <<'EOF'
import array
import sys

width, height = 3840, 2160
row = array.array("f", [0.0]) * (3 * width)
for x in range(width):
    v = x / width * 1.05 - 0.02
    row[3 * x], row[3 * x + 1], row[3 * x + 2] = v * 0.95 + 0.01, v, v * 1.05
with open(sys.argv[1], "wb") as f:
    f.write(b"PF\n%d %d\n-1.0\n" % (width, height))
    data = row.tobytes()
    for _ in range(height):
        f.write(data)
EOF

# Every range moved from its identity, so that no part of the operator is optimised away.
cat >"$work/grading-tone.ctf" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ProcessList version="2" id="grading-tone">
  <GradingTone inBitDepth="32f" outBitDepth="32f" style="linear">
    <Blacks rgb="1 1 1" master="1.05" start="0" width="1"/>
    <Shadows rgb="1.1 1 0.9" master="1.1" start="2" pivot="-7"/>
    <Midtones rgb="0.95 1.05 1" master="1.05" center="0.4" width="0.6"/>
    <Highlights rgb="1 1 1.1" master="0.95" start="-2" pivot="9"/>
    <Whites rgb="1 1 1" master="1" start="1" width="1"/>
    <SContrast master="1.1"/>
  </GradingTone>
</ProcessList>
EOF
cat >"$work/cdl.ctf" <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<ProcessList version="2" id="cdl">
  <ASC_CDL inBitDepth="32f" outBitDepth="32f" style="Fwd">
    <SOPNode>
      <Slope>1.05 1.0 0.95</Slope>
      <Offset>0.01 0.0 -0.01</Offset>
      <Power>1.1 1.0 0.9</Power>
    </SOPNode>
    <SatNode>
      <Saturation>1.15</Saturation>
    </SatNode>
  </ASC_CDL>
</ProcessList>
EOF

# ocioperf's time of the whole image processed in place: its line reads
# "[first, fastest, mean] ms"; the fastest is taken.
ocio_ms() {
  local line
  ocioperf --verbose --transform "$1" --image "$work/frame.pfm" --iter "$iterations" >"$work/ocioperf.txt" 2>&1 || true
  line="$(grep 'complete image (in place):' "$work/ocioperf.txt")" || {
    echo "ocioperf failed on $1:" >&2
    cat "$work/ocioperf.txt" >&2
    exit 1
  }
  echo "$line" | sed 's/.*\[\(.*\)\].*/\1/' | awk -F', ' '{print $2}'
}

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores; $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'))"
echo "3840x2160, one thread, milliseconds per frame, fastest of $iterations (ocioperf) or of at least 5 runs and 1 s (Render)"
printf '%-58s %10s\n' "what" "ms/frame"
tone_ms="$(ocio_ms "$work/grading-tone.ctf")"
version="$(grep -o 'OCIO Version: [0-9.]*' "$work/ocioperf.txt" | cut -d' ' -f3)"
printf '%-58s %10.2f\n' "OCIO $version GradingTone (style linear), in place" "$tone_ms"
cdl_ms="$(ocio_ms "$work/cdl.ctf")"
printf '%-58s %10.2f\n' "OCIO $version ASC CDL (slope, offset, power, sat.), in place" "$cdl_ms"
build/linux32/bench/render_command_bench --only 3840x2160/VUya 2>/dev/null |
  while IFS=$'\t' read -r name ms _; do
    case "$name" in
      memcpy/*) printf '%-58s %10.2f\n' "memcpy of the VUya frame (32-bit)" "$ms" ;;
      */correction/module) printf '%-58s %10.2f\n' "module Render, VUya in place, smooth scene (32-bit)" "$ms" ;;
      */worst-case\ correction/module) printf '%-58s %10.2f\n' "module Render, VUya in place, worst-case scene (32-bit)" "$ms" ;;
    esac
  done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
