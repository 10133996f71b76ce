#!/usr/bin/env bash
# Builds what the guide's pictures need (the 32-bit module and ovhost) and draws every picture
# of docs/guide.md into docs/guide/ with `ovhost guide-pictures`. The pictures are the same
# bytes on every run: after a change of the effect, `git status` shows the ones that changed.
# The look designer's screenshot (docs/designer.png) is Chromium's drawing of the page, text
# and all: the same bytes on every run with the same Chromium and fonts, other bytes with others.
set -euo pipefail
cd "$(dirname "$0")/.."

out="${DOCS_OUT:-docs/guide}"
jobs="${JOBS:-$(nproc)}"

cmake --preset linux32 >/dev/null
cmake --build --preset linux32 -j "$jobs" --target OvFilterColorThreeWay ovhost
build/linux32/ovhost guide-pictures "$out"
# The look designer in use, for the guide: the page built and photographed in headless Chromium.
JOBS="$jobs" bash scripts/designer.sh
/usr/bin/python3 scripts/designer-screenshot.py --out docs/designer.png
echo
echo "guide: $(pwd)/docs/guide.md"
