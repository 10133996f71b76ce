#!/usr/bin/env bash
# Installs what one purpose needs, and nothing that is already there: `setup.sh demo` for
# `make demo`, `setup.sh package` for `make package`, `setup.sh test` (the default) for
# everything the builds and the tests use. Safe to run again: every step checks before it
# changes anything. Each group below is one purpose's own packages, each with its reason.
set -euo pipefail

purpose="${1:-test}"

# One group per purpose: a line per package or set of packages, then its reason after "|".
# `make demo`: ovhost and the 32-bit module, the frei0r filter; no test is built.
demo="
cmake make g++ | every build
g++-multilib | ovhost and the module are 32-bit programs
libpng-dev:i386 | ovhost reads and writes PNG
libjpeg62-turbo-dev:i386 | ovhost reads and writes JPEG
libopenexr-dev:i386 libtiff-dev:i386 | ovhost reads and writes OpenEXR and TIFF
frei0r-plugins-dev | frei0r.h, which the frei0r filter's build reads
"
# The look designer page (`make designer`), which `make package` ships too.
designer="
emscripten | compiles the effect to WebAssembly for the look designer
"
# A browser driven from Python: the designer's screenshot in the guide, its browser tests.
browser="
chromium chromium-driver python3-selenium | draws the look designer in a browser
"
# `make package`: the Debian packages, on top of demo and designer.
package="
dpkg-dev | dpkg-shlibdeps: the libraries that the packages depend on
lintian | checks every package as Debian does
"
# `make test`: every test, the Windows module, the sanitizers, the fuzzers and the benchmarks,
# on top of every group above.
test="
g++-mingw-w64-i686 | the Windows module
wine wine32 | runs the Windows module's tests
googletest | the unit tests
libbenchmark-dev | the native benchmarks
python3 python3-pefile python3-pytest | the command-line, module and package tests
ffmpeg | the frei0r filter's tests, ovhost's video tests, the packages' install test
man-db | man, which the packages' install test reads the manual page with
gstreamer1.0-tools gstreamer1.0-plugins-bad gstreamer1.0-plugins-good | gst-launch-1.0 with its frei0r elements, pngdec and pngenc, for the test of ovhost look --gst
bc time | the benchmarks' scripts
libpng-dev libjpeg62-turbo-dev | the native tests' and fuzzers' pictures
opencolorio-tools | checks the written 3D LUTs
openexr libtiff-tools | make and inspect the tests' tiled, compressed and planar OpenEXR and TIFF files independently of ovhost
libtiff-dev | the native fuzz regression test compiles ovhost's TIFF reader (OpenEXR's headers install for one architecture only: the 32-bit builds alone check OpenEXR)
python3-skimage python3-numpy | real photographs (public domain or CC0) and a stereo pair for the match and route-agreement tests and the match benchmark
melt | the guide's melt recipe, run by its test
clang libclang-rt-14-dev | the fuzzers
lib32asan8 lib32ubsan1 | the 32-bit sanitizer builds
"

case "$purpose" in
  demo) groups="$demo" ;;
  designer) groups="$demo$designer" ;;
  docs) groups="$demo$designer$browser" ;;
  package) groups="$demo$designer$package" ;;
  test) groups="$demo$designer$browser$package$test" ;;
  *) echo "setup: no purpose '$purpose': demo, designer, docs, package or test" >&2; exit 2 ;;
esac

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding Debian's i386 architecture, for the 32-bit libraries of ovhost and the module"
  "${sudo_cmd[@]}" dpkg --add-architecture i386
fi

missing=()
reasons=()
while IFS='|' read -r names reason; do
  [ -n "$names" ] || continue
  for p in $names; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
      reasons+=("  $p:${reason}")
    fi
  done
done <<<"$groups"

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup ($purpose): everything is installed"
  exit 0
fi

echo "setup ($purpose): installing"
printf '%s\n' "${reasons[@]}"
"${sudo_cmd[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
