#!/usr/bin/env bash
# How far ffmpeg's lut3d (tetrahedral) with ovhost's LUTs lies from ovhost's own render:
# the largest and the mean difference in 8-bit codes, and the PSNR, at 33 and 65 points.
#   scripts/measure-lut.sh PICTURE.png [LOOK.look]   (default look: demo-output/demo.look)
# The picture goes to lut3d as 16-bit samples (c x 257, exact), and its 16-bit result is
# rounded to 8 bits, so that only the interpolation is measured: lut3d truncates when it
# writes 8-bit samples, which alone costs about half a code on average.
set -euo pipefail
cd "$(dirname "$0")/.."
picture="$1"
look="${2:-demo-output/demo.look}"
ovhost=build/linux32/ovhost
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

python3 - "$picture" "$work/in16.png" <<'PY'
import sys
sys.path.insert(0, "tests/ovhost")
import media
width, height, channels, depth, samples = media.read_png(sys.argv[1])
assert depth == 8, "an 8-bit picture, please"
media.write_png(sys.argv[2], width, height, channels, 16, [v * 257 for v in samples])
PY
"$ovhost" render "$picture" "$work/direct.png" --quiet --look "$look"
for points in 33 65; do
  "$ovhost" lut "$work/look.cube" --size "$points" --look "$look" --quiet
  ffmpeg -loglevel error -y -i "$work/in16.png" -vf "lut3d=file=$work/look.cube:interp=tetrahedral" \
    -pix_fmt rgb48be "$work/lut.png"
  python3 - "$work/direct.png" "$work/lut.png" "$points" <<'PY'
import math, sys
sys.path.insert(0, "tests/ovhost")
import media
def codes(p):
    return p[4] if p[3] == 8 else [(v * 255 + 32767) // 65535 for v in p[4]]
a, b = codes(media.read_png(sys.argv[1])), codes(media.read_png(sys.argv[2]))
d = [abs(x - y) for x, y in zip(a, b)]
mse = sum(x * x for x in d) / len(d)
print("%s points: largest %d, mean %.4f codes, PSNR %.2f dB" % (sys.argv[3], max(d), sum(d) / len(d),
      10 * math.log10(255 * 255 / mse) if mse else float("inf")))
PY
done
