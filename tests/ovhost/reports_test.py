"""End-to-end tests of ovhost's reports: the stats, the histogram as CSV and as plots, the
frame digests and the progress line.

Groups (conftest.py runs one): reports.
"""

import json
import os
import pty
import subprocess

import end_to_end as e2e
import media
from end_to_end import check, ovhost, ovhost_ok, path, group, video_range_y4m


# ---------------------------------------------------------------- reports


@group("reports")
def test_stats_and_histogram():
    """reports: --stats and --histogram CSV give the module's histogram, shares, clipped pixels"""
    # Greys 30 (shadows), 128 (midtones) and 220 (highlights) in 2 : 3 : 1.
    pixels = []
    for i in range(60):
        g = 30 if i % 6 < 2 else (128 if i % 6 < 5 else 220)
        pixels += [g, g, g]
    pixels[:3] = [255, 255, 255]  # one shadow pixel made a clipped highlight
    media.write_png(path("tones.png"), 10, 6, 3, 8, pixels)
    ovhost_ok("render", path("tones.png"), path("tones-out.png"), "--stats", path("tones.json"),
              "--histogram", path("tones.csv"))
    stats = json.load(open(path("tones.json")))
    frame = stats["frames"][0]
    counts = frame["counts"]
    check(len(counts) == 256 and sum(counts) == 60, "counts sum %d" % sum(counts))
    check(counts[30] == 19 and counts[128] == 30 and counts[220] == 10 and counts[255] == 1, "bins")
    check(frame["maxCount"] == 30, "maxCount %r" % frame["maxCount"])
    shares = frame["shares"]
    check(abs(shares["shadows"] - 19 / 60) < 1e-6 and abs(shares["midtones"] - 0.5) < 1e-6
          and abs(shares["highlights"] - 11 / 60) < 1e-6, "shares %r" % shares)
    check(frame["clippedPixels"] == 1, "clipped %r" % frame["clippedPixels"])
    rows = open(path("tones.csv")).read().splitlines()
    check(rows[0].split(",")[:3] == ["frame", "maxCount", "bin0"] and len(rows[0].split(",")) == 258, "header")
    check([int(v) for v in rows[1].split(",")[2:]] == counts, "CSV and JSON disagree")


@group("reports")
def test_clip_reports():
    """reports: a clip gives one stats entry and one histogram plot per frame"""
    clip = video_range_y4m("r.y4m", 12, 8, 8, 3)
    for f in os.listdir(e2e.WORK):
        if f.startswith("plot-"):
            os.remove(path(f))
    ovhost_ok("render", clip, path("r-out.y4m"), "--stats", path("r.json"), "--histogram", path("plot.png"))
    frames = json.load(open(path("r.json")))["frames"]
    check([f["frame"] for f in frames] == [1, 2, 3], "frames %r" % [f["frame"] for f in frames])
    check(all(sum(f["counts"]) == 96 for f in frames), "counts")
    plots = sorted(f for f in os.listdir(e2e.WORK) if f.startswith("plot-"))
    check(plots == ["plot-000001.png", "plot-000002.png", "plot-000003.png"], "plots %r" % plots)
    check(media.read_png(path(plots[0]))[0] > 256, "plot is not a picture")


@group("reports")
def test_hashes():
    """reports: --hash repeats across runs, follows the settings, goes to stderr when piping"""
    clip = video_range_y4m("h.y4m", 12, 8, 16, 3)
    first = ovhost_ok("render", clip, path("h1.y4m"), "--hash").stdout.decode().splitlines()
    second = ovhost_ok("render", clip, path("h2.y4m"), "--hash").stdout.decode().splitlines()
    changed = ovhost_ok("render", clip, path("h3.y4m"), "--hash",
                        "--set", "midtones hue angle=30").stdout.decode().splitlines()
    check(len(first) == 3 and all(line.startswith("frame %d " % (i + 1)) for i, line in enumerate(first)),
          "lines %r" % first)
    check(first == second, "two runs differ")
    check(all(a != b for a, b in zip(first, changed)), "a hue rotation left a digest unchanged")
    piped = ovhost("render", "-", "-", "--hash", stdin=open(clip, "rb").read())
    check(piped.stdout == open(path("h1.y4m"), "rb").read(), "digests mixed into the video on stdout")
    check([line for line in piped.stderr.decode().splitlines() if line.startswith("frame")] == first,
          "digests of a piped run differ or are missing")


@group("reports")
def test_progress_on_terminal():
    """reports: a progress line on a terminal, only the summary otherwise"""
    clip = video_range_y4m("t.y4m", 12, 8, 8, 4)
    master, slave = pty.openpty()
    process = subprocess.Popen([e2e.OVHOST, "render", clip, path("t-out.y4m")], stderr=slave,
                               stdout=subprocess.DEVNULL)
    os.close(slave)
    text = b""
    while True:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        text += chunk
    process.wait()
    os.close(master)
    check(process.returncode == 0, "exit %d" % process.returncode)
    check(b"\rframe 1/4" in text.replace(b"\x1b[K", b""), "no progress line: %r" % text)
    check(b"ovhost: 4 frames 12x8" in text, "no summary line: %r" % text)
    quiet = ovhost_ok("render", clip, path("t-out.y4m"))
    check(b"frame 1/4" not in quiet.stderr and quiet.stderr.count(b"\n") == 1, "progress on a pipe")
