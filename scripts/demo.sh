#!/usr/bin/env bash
# Builds ovhost with the 32-bit module and the frei0r filter, runs `ovhost demo` on the built-in
# test chart and shows what came out: the contact sheet, the scopes, the look file, its 3D LUT,
# and the look as ffmpeg, melt and GStreamer take it through the filter.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${DEMO_OUT:-demo-output}"
jobs="${JOBS:-$(nproc)}"

# A fresh build folder leaves the tests out, whose tools the demo does not install; one that
# `make test` configured keeps them.
configure() {
  if [ -f "build/$1/CMakeCache.txt" ]; then
    cmake --preset "$1" >/dev/null
  else
    cmake --preset "$1" -DOVFX_BUILD_TESTS=OFF >/dev/null
  fi
}
configure linux32
cmake --build --preset linux32 -j "$jobs" --target OvFilterColorThreeWay ovhost
configure native
cmake --build --preset native -j "$jobs" --target ovfx_three_way
build/linux32/ovhost demo --out "$out"
echo
echo "contact sheet: $(pwd)/$out/contact-sheet.png"
echo "scopes:        $(pwd)/$out/scopes.png (the scene before and after: ovhost scopes IN OUT.png)"
echo "the look:      $(pwd)/$out/demo.look (ovhost render IN OUT --look $out/demo.look)"
echo "as a 3D LUT:   $(pwd)/$out/demo.cube (ffmpeg -vf lut3d=file=$out/demo.cube:interp=tetrahedral)"
echo "frei0r filter: $(pwd)/build/native/ovfx_three_way.so (FREI0R_PATH=$(pwd)/build/native)"
echo
echo "the look through the frei0r filter (ovhost look --look $out/demo.look):"
build/linux32/ovhost look --look "$out/demo.look" | grep -A1 '^# \(ffmpeg\|melt\|gst\)' || true
echo
echo "what each control does, with pictures: $(pwd)/docs/guide.md"
