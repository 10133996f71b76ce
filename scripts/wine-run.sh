#!/usr/bin/env bash
# Runs a 32-bit Windows program under wine, quietly, in a prefix of the build's own.
set -euo pipefail
export WINEDEBUG=-all
export WINEARCH=win32
export WINEPREFIX="${WINEPREFIX:-${TMPDIR:-/tmp}/ovfx-wine-$(id -u)}"
export WINEDLLOVERRIDES="mscoree,mshtml="
exec wine "$@"
