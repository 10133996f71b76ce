#!/usr/bin/env bash
# Builds the Debian packages into build/packages/ and checks each with lintian:
#   ovhost (i386): ovhost, the 32-bit module it loads, the manual page, the bash completion;
#   frei0r-three-way-color-corrector (amd64): the frei0r filter where frei0r hosts look;
#   three-way-color-corrector-doc (all): the user's guide with its pictures, the look designer.
# Installed with `apt install ./FILE.deb`; ovhost's needs Debian's i386 architecture
# (`dpkg --add-architecture i386`), whose libraries its dependencies then bring.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${JOBS:-$(nproc)}"
out="${PACKAGE_OUT:-build/packages}"
version=$(cmake -P cmake/module_version.cmake)
maintainer="Korvane <packages@korvane.invalid>"
# The notice of the module's version resource: "Copyright (C) Korvane. All rights reserved."
notice=$(sed -n 's/.*VALUE "LegalCopyright", "\(.*\)".*/\1/p' resources/version_resource.rc)
doc_package=three-way-color-corrector-doc
guide_folder=/usr/share/doc/$doc_package

# The programs alone, built for /usr in folders of their own.
cmake --preset linux32 -B build/package-linux32 -DOVFX_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr \
  -DOVHOST_GUIDE_FOLDER="$guide_folder" >/dev/null
cmake --build build/package-linux32 -j "$jobs" --target OvFilterColorThreeWay ovhost ovhost_installed_files
cmake --preset native -B build/package-native -DOVFX_BUILD_TESTS=OFF -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build build/package-native -j "$jobs" --target ovfx_three_way
JOBS="$jobs" bash scripts/designer.sh >/dev/null

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
rm -rf "$out"
mkdir -p "$out"

# copyright FOLDER: the licence file that every package carries.
copyright() {
  install -d "$1"
  cat >"$1/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Three-Way Color Corrector
Source: the project's own sources

Files: *
Copyright: ${notice%%. *}
License: proprietary
 $notice
EOF
}

# changelog FOLDER PACKAGE: the one entry of this version, as a native package carries it.
changelog() {
  cat >"$stage/changelog" <<EOF
$2 ($version) unstable; urgency=medium

  * Release $version of the module.

 -- $maintainer  $(date -R -d @"${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || date +%s)}")
EOF
  gzip -9nc "$stage/changelog" >"$1/changelog.gz"
}

# build_package PACKAGE ARCH ROOT CONTROL-FIELDS: the .deb of a staged ROOT.
build_package() {
  local package=$1 arch=$2 root=$3 fields=$4
  copyright "$root/usr/share/doc/$package"
  changelog "$root/usr/share/doc/$package" "$package"
  find "$root" -type d -exec chmod 0755 {} +
  find "$root" -type f -exec chmod 0644 {} +
  [ -d "$root/usr/bin" ] && chmod 0755 "$root"/usr/bin/*
  local depends=""
  if [ "$arch" != all ]; then
    # dpkg-shlibdeps reads the libraries' symbols files; it wants a source package around it.
    local objects=()
    while IFS= read -r -d '' object; do objects+=("$object"); done < <(find "$root" -type f \( -name '*.so' -o -path '*/bin/*' \) -print0)
    mkdir -p "$stage/shlibs/debian"
    printf 'Source: %s\n\nPackage: %s\nArchitecture: any\n' "$package" "$package" >"$stage/shlibs/debian/control"
    depends=$(cd "$stage/shlibs" && dpkg-shlibdeps -O -l"$root/usr/lib/ovhost" "${objects[@]}" 2>/dev/null |
      sed -n 's/^shlibs:Depends=//p')
    rm -rf "$stage/shlibs"
  fi
  install -d "$root/DEBIAN"
  {
    echo "Package: $package"
    echo "Version: $version"
    echo "Architecture: $arch"
    echo "Maintainer: $maintainer"
    echo "Installed-Size: $(du -sk --exclude=DEBIAN "$root" | cut -f1)"
    [ -n "$depends" ] && echo "Depends: $depends"
    echo "$fields"
  } >"$root/DEBIAN/control"
  (cd "$root" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | LC_ALL=C sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -Zxz --build "$root" "$out/${package}_${version}_${arch}.deb" >/dev/null
}

# ovhost with the module, its manual page and its completion.
root="$stage/ovhost"
DESTDIR="$root" cmake --install build/package-linux32 >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root/usr/bin/ovhost" "$root"/usr/lib/ovhost/*.so
gzip -9n "$root/usr/share/man/man1/ovhost.1"
build_package ovhost i386 "$root" "Section: video
Priority: optional
Suggests: frei0r-three-way-color-corrector, $doc_package
Multi-Arch: foreign
Description: command-line host of the Three-Way Color Corrector video effect
 ovhost loads the effect's 32-bit module and renders PNG and JPEG pictures,
 Y4M clips and picture series through it, with the effect's controls set on
 the command line or from a look file. It prints a look as ffmpeg's, melt's
 and GStreamer's frei0r filter takes it, and bakes it into a 3D LUT (.cube or
 Common LUT Format).
 .
 The package holds the program, the module, the manual page ovhost(1) and the
 bash completion of its commands, options and control names."

# The frei0r filter, in the folder that ffmpeg, melt and GStreamer search with no FREI0R_PATH.
root="$stage/frei0r"
DESTDIR="$root" cmake --install build/package-native >/dev/null
strip --strip-unneeded --remove-section=.comment --remove-section=.note "$root"/usr/lib/frei0r-1/*.so
build_package frei0r-three-way-color-corrector amd64 "$root" "Section: video
Priority: optional
Enhances: ffmpeg, melt, gstreamer1.0-plugins-bad
Suggests: ovhost, $doc_package
Description: Three-Way Color Corrector video effect as a frei0r filter
 The effect's hue, balance and saturation of the shadows, midtones and
 highlights, as a frei0r filter that ffmpeg (frei0r=ovfx_three_way), melt
 (frei0r.ovfx_three_way) and GStreamer (frei0r-filter-three-way-color-corrector)
 find without FREI0R_PATH. Its pixels are those of the effect's module."

# The guide, its pictures and the look designer page.
root="$stage/doc"
install -d "$root$guide_folder/guide"
install -m 0644 docs/guide.md docs/designer.png "$root$guide_folder/"
install -m 0644 docs/guide/*.png "$root$guide_folder/guide/"
install -m 0644 build/web/designer.html "$root$guide_folder/"
build_package "$doc_package" all "$root" "Section: doc
Priority: optional
Description: Three-Way Color Corrector user's guide and look designer
 The user's guide of the Three-Way Color Corrector video effect, with a
 picture of what each control does, and the look designer: one page that
 opens in a browser from the file system, with the effect's controls on a
 picture of the user's own, which saves a look file for ovhost.
 .
 Open $guide_folder/designer.html and
 $guide_folder/guide.md."

# Debian's checks: any error fails the build.
for deb in "$out"/*.deb; do
  lintian --fail-on error --suppress-tags-from-file /dev/null "$deb"
done
ls -1 "$out"/*.deb
