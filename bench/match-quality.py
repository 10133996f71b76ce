#!/usr/bin/env python3
"""The quality and the time of `ovhost match` on real photographs, as the README's table.

Cast recovery: each photograph, scaled to 1920x1080, is given a random cast by the effect (a
balance in all three ranges, magnitudes up to 50 %, from a fixed seed) and matched back to the
original. Two views: the right view of a stereo pair matched to the left one. Each row gives
the per-range weighted mean chroma distance before and after, the cut, and the fastest of
RUNS runs of the match with the default --jobs. Not a test: the times depend on the machine.
The photographs are scikit-image's sample pictures (Debian's python3-skimage).
  RUNS=3 OVHOST=build/linux32/ovhost bench/match-quality.py
"""
import os
import random
import re
import subprocess
import sys
import tempfile
import time

OVHOST = os.environ.get("OVHOST", "build/linux32/ovhost")
RUNS = int(os.environ.get("RUNS", "3"))
DATA = "/usr/lib/python3/dist-packages/skimage/data"
PHOTOS = ["coffee", "chelsea", "astronaut", "rocket"]
PAIR = ("motorcycle_right", "motorcycle_left")
RANGES = ["shadows", "midtones", "highlights"]
DISTANCE = re.compile(r"^ovhost: (\w+): mean chroma distance ([0-9.]+) -> ([0-9.]+)")


def photo(name):
    for suffix in (".png", ".jpg"):
        if os.path.exists(os.path.join(DATA, name + suffix)):
            return os.path.join(DATA, name + suffix)
    sys.exit("match-quality: %s is missing: install python3-skimage (scripts/setup.sh)" % name)


def scaled(source, target):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-i", source, "-vf", "scale=1920:1080",
                    "-pix_fmt", "rgb24", target], check=True)
    return target


def match(shot, reference):
    best = None
    for _ in range(RUNS):
        start = time.perf_counter()
        result = subprocess.run([OVHOST, "match", shot, "--to", reference], capture_output=True, check=True)
        seconds = time.perf_counter() - start
        best = seconds if best is None else min(best, seconds)
    found = {}
    for line in result.stderr.decode().splitlines():
        m = DISTANCE.match(line)
        if m:
            found[m.group(1)] = (float(m.group(2)), float(m.group(3)))
    return found, best


def row(label, found, seconds):
    cells = []
    for r in RANGES:
        before, after = found[r]
        cut = 100.0 * (1.0 - after / before) if before > 0 else 100.0
        cells.append("%.4f → %.4f (%.1f %%)" % (before, after, cut))
    print("| %s | %s | %.2f s |" % (label, " | ".join(cells), seconds))


def random_cast(rng):
    sets = []
    for r in ("Shadows", "Midtones", "Highlights"):
        sets += ["--set", "%s Balance Angle=%d" % (r, rng.randrange(360)),
                 "--set", "%s Balance Magnitude=%d" % (r, rng.randint(10, 50))]
    return sets


def main():
    rng = random.Random(27)
    print("| pair (1920x1080) | shadows | midtones | highlights | time |")
    print("|---|---|---|---|---|")
    with tempfile.TemporaryDirectory() as work:
        for name in PHOTOS:
            original = scaled(photo(name), os.path.join(work, name + ".png"))
            cast = os.path.join(work, name + "-cast.png")
            subprocess.run([OVHOST, "render", original, cast, "--quiet"] + random_cast(rng), check=True)
            row("%s, random cast → original" % name, *match(cast, original))
        shot = scaled(photo(PAIR[0]), os.path.join(work, "right.png"))
        reference = scaled(photo(PAIR[1]), os.path.join(work, "left.png"))
        row("stereo pair: right view → left view", *match(shot, reference))
        # The two views differ little in colour: the same pair with the right view cast as well.
        cast = os.path.join(work, "right-cast.png")
        subprocess.run([OVHOST, "render", shot, cast, "--quiet"] + random_cast(rng), check=True)
        row("stereo pair: right view, random cast → left view", *match(cast, reference))


if __name__ == "__main__":
    main()
