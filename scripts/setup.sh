#!/usr/bin/env bash
# Installs what the build and the tests need, and nothing that is already there.
# Safe to run again: every step checks before it changes anything.
set -euo pipefail

packages=(
  cmake make g++ g++-multilib
  g++-mingw-w64-i686
  wine wine32
  googletest libbenchmark-dev
  libpng-dev:i386 libjpeg62-turbo-dev:i386
  # ovhost's OpenEXR and TIFF stills; the tools make and inspect the tests' tiled, compressed
  # and planar files independently of ovhost
  libopenexr-dev:i386 libtiff-dev:i386 openexr libtiff-tools
  python3 python3-pefile python3-pytest
  ffmpeg bc time
  frei0r-plugins-dev libpng-dev libjpeg62-turbo-dev
  # the native build's fuzz regression test compiles ovhost's TIFF reader (Debian's OpenEXR
  # headers are installed for one architecture only: the 32-bit builds alone check OpenEXR)
  libtiff-dev
  opencolorio-tools
  clang libclang-rt-14-dev lib32asan8 lib32ubsan1
  emscripten
  chromium chromium-driver python3-selenium
)

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: everything is installed"
  exit 0
fi

echo "setup: installing ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
