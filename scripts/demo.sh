#!/usr/bin/env bash
# Builds what the demo needs (the 32-bit module and ovhost), runs `ovhost demo` on the
# built-in test chart and prints where the contact sheet is.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${DEMO_OUT:-demo-output}"
jobs="${JOBS:-$(nproc)}"

cmake --preset linux32 >/dev/null
cmake --build --preset linux32 -j "$jobs" --target OvFilterColorThreeWay ovhost
build/linux32/ovhost demo --out "$out"
echo
echo "contact sheet: $(pwd)/$out/contact-sheet.png"
echo "what each control does, with pictures: $(pwd)/docs/guide.md"
