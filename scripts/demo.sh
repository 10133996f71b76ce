#!/usr/bin/env bash
# Builds what the demo needs (the 32-bit module and ovhost), runs `ovhost demo` on the
# built-in test chart and prints where the contact sheet, the look file and its 3D LUT are.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${DEMO_OUT:-demo-output}"
jobs="${JOBS:-$(nproc)}"

cmake --preset linux32 >/dev/null
cmake --build --preset linux32 -j "$jobs" --target OvFilterColorThreeWay ovhost
build/linux32/ovhost demo --out "$out"
echo
echo "contact sheet: $(pwd)/$out/contact-sheet.png"
echo "the look:      $(pwd)/$out/demo.look (ovhost render IN OUT --look $out/demo.look)"
echo "as a 3D LUT:   $(pwd)/$out/demo.cube (ffmpeg -vf lut3d=file=$out/demo.cube:interp=tetrahedral)"
echo "what each control does, with pictures: $(pwd)/docs/guide.md"
