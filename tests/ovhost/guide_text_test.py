"""End-to-end tests of what docs/guide.md tells its readers to run and to expect: every shell
recipe of its Recipes section, run as written on a tagged clip with sound, and every message of
its troubleshooting table, found in the program's own texts.

Groups (conftest.py runs one): guide_recipes (ffmpeg, melt and the native frei0r filter from
FREI0R_PATH), troubleshooting.
"""

import glob
import os
import re
import subprocess

import pytest

import end_to_end as e2e
from end_to_end import check, group, ovhost_ok, path

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
GUIDE = os.path.join(ROOT, "docs", "guide.md")


def section(heading, next_heading):
    text = open(GUIDE, encoding="utf-8").read()
    start = text.index(heading)
    return text[start:text.index(next_heading, start)]


# ---------------------------------------------------------------- recipes

RECIPES = re.findall(r"```sh\n(.*?)```", section("## Recipes", "## Troubleshooting"), re.S)
# The source clip of the recipes: NTSC's rate, a video start after the sound's (which makes
# ffmpeg repeat frames unless told not to), BT.709 tags.
SOURCE_RATE = "30000/1001"
SOURCE_FRAMES = 60
MELT_OUTPUT = "out-melt.mp4"
SOURCE_TAGS = {"color_space": "bt709", "color_range": "tv", "color_primaries": "bt709", "color_transfer": "bt709"}


def probe(clip, entries):
    run = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-of",
                          "default=noprint_wrappers=1", "-show_entries", "stream=" + ",".join(entries), clip],
                         capture_output=True)
    check(run.returncode == 0, "ffprobe %s: %s" % (clip, run.stderr.decode().strip()))
    return dict(line.split("=", 1) for line in run.stdout.decode().split())


def recipe_folder():
    """The folder that the recipes run in, as a reader's: src.mkv, shot.png, demo-output/ and
    build/ beside them, ovhost on the PATH."""
    ready = path("recipes")
    if os.path.isdir(ready):
        return ready
    folder = path("recipes-being-made")
    if not os.path.isdir(folder):
        os.makedirs(os.path.join(folder, "bin"))
        os.makedirs(os.path.join(folder, "build"))
        os.symlink(os.path.dirname(e2e.OVHOST), os.path.join(folder, "build", "linux32"))
        os.symlink(os.path.abspath(os.environ.get("FREI0R_PATH", "")), os.path.join(folder, "build", "native"))
        os.symlink(e2e.OVHOST, os.path.join(folder, "bin", "ovhost"))
        tags = ["-colorspace", "bt709", "-color_primaries", "bt709", "-color_trc", "bt709", "-color_range", "tv"]
        made = subprocess.run(
            ["ffmpeg", "-v", "error", "-y", "-itsoffset", "0.021", "-f", "lavfi", "-i",
             "testsrc2=size=854x480:rate=" + SOURCE_RATE, "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000",
             "-frames:v", str(SOURCE_FRAMES), "-map", "0:v", "-map", "1:a", "-shortest",
             "-vf", "scale=out_color_matrix=bt709:out_range=tv,format=yuv420p", *tags,
             "-c:v", "libx264", "-c:a", "aac", os.path.join(folder, "src.mkv")], capture_output=True)
        check(made.returncode == 0, "ffmpeg: %s" % made.stderr.decode().strip())
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", os.path.join(folder, "src.mkv"), "-frames:v", "1",
                        os.path.join(folder, "shot.png")], check=True, capture_output=True)
        ovhost_ok("demo", "--out", os.path.join(folder, "demo-output"))
    os.rename(folder, ready)
    return ready


@group("guide_recipes")
@pytest.mark.parametrize("recipe", RECIPES, ids=["guide recipe: %s" % r.splitlines()[0][:60] for r in RECIPES])
def test_recipe_runs_and_keeps_the_clip(recipe):
    folder = recipe_folder()
    before = set(os.listdir(folder))
    env = dict(os.environ, PATH=os.path.join(folder, "bin") + os.pathsep + os.environ["PATH"])
    run = subprocess.run(["bash", "-euo", "pipefail", "-c", recipe], cwd=folder, env=env, capture_output=True)
    check(run.returncode == 0, "exit %d: %s" % (run.returncode, (run.stdout + run.stderr).decode().strip()[-2000:]))
    source = probe(os.path.join(folder, "src.mkv"), ["r_frame_rate", "nb_read_frames"])
    for clip in sorted(set(os.listdir(folder)) - before):
        if not re.match(r"out.*\.(mp4|mov)$", clip):
            continue
        got = probe(os.path.join(folder, clip), ["r_frame_rate", "nb_read_frames"] + list(SOURCE_TAGS))
        check(got["r_frame_rate"] == source["r_frame_rate"], "%s: %s frames per second, the source %s"
              % (clip, got["r_frame_rate"], source["r_frame_rate"]))
        # melt renders its timeline from 0, the time before the video's start included, and
        # writes no tags: the guide says so.
        if clip != MELT_OUTPUT:
            check(got["nb_read_frames"] == source["nb_read_frames"], "%s: %s frames, the source %s"
                  % (clip, got["nb_read_frames"], source["nb_read_frames"]))
            lost = {k: got[k] for k, v in SOURCE_TAGS.items() if got[k] != v}
            check(not lost, "%s lost the source's tags: %r" % (clip, lost))
        os.remove(os.path.join(folder, clip))


def frames_rgb(clip, frames):
    raw = subprocess.run(["ffmpeg", "-v", "error", "-i", clip, "-frames:v", str(frames), "-f", "rawvideo",
                          "-pix_fmt", "rgb24", "-"], capture_output=True, check=True).stdout
    size = len(raw) // frames
    return [raw[i * size:(i + 1) * size] for i in range(frames)]


@group("guide_recipes")
def test_melt_keyframes_grow():
    """guide recipe: melt's keyframed Highlights Balance Magnitude grows from frame 0 to frame 50"""
    folder = recipe_folder()
    recipe = next(r for r in RECIPES if r.lstrip().startswith("FREI0R_PATH=build/native melt"))
    run = subprocess.run(["bash", "-euo", "pipefail", "-c", recipe], cwd=folder, capture_output=True)
    check(run.returncode == 0, "melt: %s" % (run.stdout + run.stderr).decode().strip()[-2000:])
    graded = frames_rgb(os.path.join(folder, MELT_OUTPUT), 51)
    source = frames_rgb(os.path.join(folder, "src.mkv"), 51)

    def push(i):
        return sum(abs(a - b) for a, b in zip(graded[i], source[i])) / len(graded[i])

    check(push(0) < push(25) < push(50), "the push at frames 0, 25 and 50: %.3f, %.3f, %.3f"
          % (push(0), push(25), push(50)))


# ---------------------------------------------------------------- troubleshooting

def troubleshooting_messages():
    """The messages of the troubleshooting table's first column: each `...` form, split at ' / '."""
    rows = [line for line in section("## Troubleshooting", "With the frei0r filter").splitlines()
            if line.startswith("| `")]
    return [message for row in rows for message in re.findall(r"`([^`]+)`", row.split(" | ")[0][2:])]


def program_texts():
    """Every string literal of the sources that ovhost is built from, joined where C++ joins them."""
    texts = []
    for folder in ("ovhost", "looks", "hostkit", "pictures"):
        for source in glob.glob(os.path.join(ROOT, folder, "**", "*.cpp"), recursive=True) + \
                glob.glob(os.path.join(ROOT, folder, "**", "*.h"), recursive=True):
            code = open(source, encoding="utf-8").read()
            texts += [bytes(literal, "utf-8").decode("unicode_escape") for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', code)]
    return texts


MESSAGES = troubleshooting_messages()


@group("troubleshooting")
@pytest.mark.parametrize("message", MESSAGES, ids=["troubleshooting: %s" % m for m in MESSAGES])
def test_row_is_a_printed_message(message):
    """Each piece of the message between its … (what the line names) is a text of the program."""
    texts = program_texts()
    for piece in (p.strip() for p in re.split(r"…|\\\|", message)):
        if len(piece) < 4:
            continue
        check(any(piece in text for text in texts), "'%s' of `%s` is in no message of the program" % (piece, message))
