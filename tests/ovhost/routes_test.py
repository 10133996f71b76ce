"""End-to-end test of the promise that one look gives the same picture on every route: one HD
clip made from a real photograph, BT.709 video range, 10-bit 4:4:4, graded by the demo look
through the Y4M route, ffmpeg's frei0r filter with the chain that `ovhost look --ffmpeg`
prints, and ffmpeg's lut3d with `ovhost lut`, each against the 16-bit PNG route, in 8-bit
codes. The designer renders 8-bit pictures, whose pixels equal ovhost's 8-bit PNG route byte
for byte (the designer's own tests hold that): that route stands for it here.

usage: routes_test.py --group route_agreement --ovhost PATH --work DIR
The photograph is scikit-image's coffee.png (Debian's python3-skimage; CC0 by the
photographer, Rachel Michetti); the frei0r filter comes from FREI0R_PATH.
"""

import importlib.util
import os
import subprocess

import numpy
import pytest

from end_to_end import check, group, ovhost_ok, path

WIDTH, HEIGHT = 1280, 720
# BT.709's luma weights of red and blue.
KR, KB = 0.2126, 0.0722
FREI0R_PLUGIN = os.path.join(os.environ.get("FREI0R_PATH", ""), "ovfx_three_way.so")


def photograph():
    spec = importlib.util.find_spec("skimage")
    check(spec is not None, "no scikit-image: install Debian's python3-skimage (scripts/setup.sh does)")
    return os.path.join(spec.submodule_search_locations[0], "data", "coffee.png")


def ffmpeg(*args, stdin=None):
    run = subprocess.run(["ffmpeg", "-v", "error", "-y"] + list(args), input=stdin, capture_output=True)
    check(run.returncode == 0, "ffmpeg: %s" % run.stderr.decode().strip())
    return run.stdout


def y4m_rgb(clip):
    """The exact R'G'B' (0..1, unclamped) of the first frame of a 10-bit BT.709 video-range 4:4:4 clip."""
    data = open(clip, "rb").read()
    at = data.index(b"FRAME") + data[data.index(b"FRAME"):].index(b"\n") + 1
    samples = WIDTH * HEIGHT
    y, cb, cr = numpy.frombuffer(data, dtype="<u2", count=3 * samples, offset=at).astype(numpy.float64).reshape(3, -1)
    y, cb, cr = (y - 64) / 876, (cb - 512) / 896, (cr - 512) / 896
    r, b = y + 2 * (1 - KR) * cr, y + 2 * (1 - KB) * cb
    return numpy.stack([r, (y - KR * r - KB * b) / (1 - KR - KB), b], axis=-1)


def png_rgb(picture):
    raw = ffmpeg("-i", picture, "-f", "rawvideo", "-pix_fmt", "rgb48le", "-")
    return numpy.frombuffer(raw, dtype="<u2").astype(numpy.float64).reshape(-1, 3) / 65535


def write_png16(picture, rgb):
    codes = numpy.clip(numpy.floor(rgb * 65535 + 0.5), 0, 65535).astype(">u2")
    ffmpeg("-f", "rawvideo", "-pix_fmt", "rgb48be", "-s", "%dx%d" % (WIDTH, HEIGHT), "-i", "-", picture,
           stdin=codes.tobytes())


_made = {}


def inputs():
    """The clip, its picture as a 16-bit PNG, the demo look and the PNG route's result, made once."""
    if not _made:
        ovhost_ok("demo", "--out", path("demo"))
        clip = path("photo-709.y4m")
        ffmpeg("-i", photograph(), "-vf", "scale=%d:%d,scale=out_range=tv:out_color_matrix=bt709,format=yuv444p10le"
               % (WIDTH, HEIGHT), "-strict", "-1", clip)
        write_png16(path("photo.png"), y4m_rgb(clip))
        look = path("demo/demo.look")
        ovhost_ok("render", path("photo.png"), path("png-route.png"), "--look", look, "--quiet")
        _made.update(clip=clip, look=look, reference=png_rgb(path("png-route.png")))
    return _made


def y4m_route(made):
    ovhost_ok("render", made["clip"], path("y4m-route.y4m"), "--look", made["look"], "--quiet")
    return y4m_rgb(path("y4m-route.y4m"))


def frei0r_route(made):
    check(os.path.exists(FREI0R_PLUGIN), "no frei0r filter at %s: build the native preset first" % FREI0R_PLUGIN)
    chain = ovhost_ok("look", "--quiet", "--ffmpeg", "%dx%d" % (WIDTH, HEIGHT), "--matrix", "bt709",
                      "--look", made["look"]).stdout.decode().strip()
    ffmpeg("-i", made["clip"], "-vf", chain, "-pix_fmt", "yuv444p10le", "-strict", "-1", path("frei0r-route.y4m"))
    return y4m_rgb(path("frei0r-route.y4m"))


def lut_route(made):
    ovhost_ok("lut", path("demo-look.cube"), "--look", made["look"], "--quiet")
    ffmpeg("-i", path("photo.png"), "-vf", "lut3d=file=%s:interp=tetrahedral" % path("demo-look.cube"),
           "-pix_fmt", "rgb48be", path("lut-route.png"))
    return png_rgb(path("lut-route.png"))


def eight_bit_route(made):
    ovhost_ok("render", path("photo.png"), path("8-bit-route.png"), "--depth", "8", "--look", made["look"], "--quiet")
    return png_rgb(path("8-bit-route.png"))


# Each route's largest and mean difference from the PNG route in 8-bit codes, at most: the
# Y4M route's 10-bit samples, 8-bit RGBA in frei0r and the designer, and the 65-point LUT's
# interpolation.
ROUTES = [("Y4M 4:4:4 10-bit", y4m_route, 2, 0.25),
          ("frei0r in ffmpeg", frei0r_route, 4, 1),
          ("ffmpeg lut3d", lut_route, 6, 0.05),
          ("8-bit PNG, the designer's", eight_bit_route, 4, 1)]


@group("route_agreement")
@pytest.mark.parametrize("name, route, largest, mean", ROUTES,
                         ids=["route agreement: %s within %g codes, mean %g" % (name, largest, mean)
                              for name, _, largest, mean in ROUTES])
def test_route_agrees_with_png_route(name, route, largest, mean):
    made = inputs()
    differences = numpy.abs(numpy.clip(route(made), 0, 1) - made["reference"]) * 255
    print("%s: largest %.2f, mean %.3f" % (name, differences.max(), differences.mean()))
    check(differences.max() <= largest and differences.mean() <= mean,
          "%s: largest %.2f, mean %.3f codes from the PNG route" % (name, differences.max(), differences.mean()))
