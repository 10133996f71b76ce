#!/usr/bin/env bash
# Builds the look designer: the effect's renderer, conversion service and parameters in
# WebAssembly (Debian's emscripten), assembled with the page's sources into one page that
# opens from the file system. Prints the page's path.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten runs its tools on Debian's node, which finds their modules only here.
export NODE_PATH=/usr/share/nodejs
cmake --preset designer
cmake --build --preset designer -j"${JOBS:-4}"
python3 designer/assemble_page.py build/designer/designer_engine.js build/web/designer.html
echo "look designer: $(pwd)/build/web/designer.html"
