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
MELT_TRIES = 3
SOURCE_TAGS = {"color_space": "bt709", "color_range": "tv", "color_primaries": "bt709", "color_transfer": "bt709"}


def probe(clip, entries):
    run = subprocess.run(["ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0", "-of",
                          "default=noprint_wrappers=1", "-show_entries", "stream=" + ",".join(entries), clip],
                         capture_output=True)
    check(run.returncode == 0, "ffprobe %s: %s" % (clip, run.stderr.decode().strip()))
    return dict(line.split("=", 1) for line in run.stdout.decode().split())


def finished(clip):
    """Whether ffprobe reads the clip: an MP4 without its index is not."""
    return subprocess.run(["ffprobe", "-v", "error", clip], capture_output=True).returncode == 0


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
        # The stills recipes' plates, look and scan, made from the same frame.
        os.makedirs(os.path.join(folder, "plates"))
        for number in range(1, 4):
            ovhost_ok("render", os.path.join(folder, "shot.png"),
                      os.path.join(folder, "plates", "sh010.%04d.exr" % number), "--depth", "float", "--quiet")
        with open(os.path.join(folder, "sh010.look"), "w") as look:
            look.write("Midtones Saturation = 110\nShadows Hue Angle = -12 deg\n")
        ovhost_ok("render", os.path.join(folder, "shot.png"), os.path.join(folder, "scan.tif"), "--depth", "16",
                  "--quiet")
    os.rename(folder, ready)
    return ready


@group("guide_recipes")
@pytest.mark.parametrize("recipe", RECIPES, ids=["guide recipe: %s" % r.splitlines()[0][:60] for r in RECIPES])
def test_recipe_runs_and_keeps_the_clip(recipe):
    folder = recipe_folder()
    before = set(os.listdir(folder))
    env = dict(os.environ, PATH=os.path.join(folder, "bin") + os.pathsep + os.environ["PATH"])
    # melt on a loaded machine now and then exits 0 before its avformat consumer has written the
    # file's index (a race of melt's own, with or without the filter): such a run is made again.
    for _ in range(MELT_TRIES if MELT_OUTPUT in recipe else 1):
        run = subprocess.run(["bash", "-euo", "pipefail", "-c", recipe], cwd=folder, env=env, capture_output=True)
        check(run.returncode == 0, "exit %d: %s" % (run.returncode, (run.stdout + run.stderr).decode().strip()[-2000:]))
        if MELT_OUTPUT not in recipe or finished(os.path.join(folder, MELT_OUTPUT)):
            break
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

def troubleshooting_rows():
    """The rows of the troubleshooting table: its messages (each `...` form of the first
    column, ... standing for what the line names) and its exit code."""
    rows = []
    for line in section("## Troubleshooting", "With the frei0r filter").splitlines():
        if line.startswith("| `"):
            cells = line.split(" | ")
            rows.append((re.findall(r"`([^`]+)`", cells[0][2:]), int(cells[1])))
    return rows


def message_pattern(message):
    pieces = message.replace("\\|", "|").split("…")
    return re.compile(".+".join(re.escape(piece) for piece in pieces))


# A run that prints one of each row's messages, by the row's first message; WORK/NAME is a file
# that the case makes. The rows after them cannot be provoked from outside a working module and
# machine: their messages are looked up in the program's texts instead.
PROVOKED = {
    "unknown parameter '…'; did you mean '…'?": ["--set", "Midtone Saturation=120"],
    "parameter name '…' is ambiguous: use one of …": ["--set", "Preview Impact Area=on"],
    '--set "…": … must lie in its valid range 0 to 200': ["--set", "Midtones Saturation=300"],
    '--set "…": \'…\' is not a number': ["--set", "Midtones Saturation=abc"],
    '--set "…": … takes angles from -32767 to 32767 degrees': ["--set", "Shadows Hue Angle=40000"],
    '--set "…": … is a check box: on or off, not \'…\'': ["--set", "Preview Tonal Ranges=maybe"],
    '--set "…": … takes R,G,B with whole numbers from 0 to 255, #rrggbb or #rrrrggggbbbb':
        ["--set", "Set Grey Balance=300,0,0"],
    '--set "…": \'…\' is a button: press it with --reset': ["--set", "Reset Midtones=1"],
    '--set "…": expected "NAME=VALUE"': ["--set", "Midtones Saturation"],
    "--…: '…' is disabled while a preview is on": ["--preview", "tonal", "--set", "Midtones Saturation=120"],
    "--pick …: expected grey\\|white\\|black=R,G,B or grey\\|white\\|black@X,Y,W,H": ["--pick", "grey"],
    "--pick …: the area does not lie inside the …x… input frame": ["--pick", "grey@20,10,16,16"],
    "--reset: '…' is not one of …": ["--reset", "everything"],
    "--format: '…' is not a registered pixel format (…)": ["--format", "abcd"],
    "--jobs …: expected a whole number of threads from 1 to 64": ["--jobs", "0"],
    "--matrix …: expected bt601, bt709 or bt2020 (the Y'CbCr matrix of the clip)": ["--matrix", "bt2100"],
    "… needs a value": ["--jobs"],
    "unknown option '…' (ovhost --help lists them)": ["--frobnicate"],
    "render needs an input and an output: ovhost render IN OUT": ["!", "render", "WORK/good.png"],
    "guide-pictures needs a folder: ovhost guide-pictures DIR": ["!", "guide-pictures"],
    "cannot tell the output format from '…': name it .png, .jpg, .jpeg, .y4m, .exr, .tif or .tiff, or use - for "
    "standard output": ["!", "render", "WORK/good.png", "WORK/out.txt"],
    "--chroma 420: sets the chroma of a JPEG output; …": ["--chroma", "420"],
    "'…' holds 16-bit samples at most: rendered and written as 16-bit, not float": ["--depth", "float", "--quiet"],
    "the input has more than one frame and a PNG file holds one: …": ["!", "render", "WORK/good.y4m", "WORK/out.png"],
    "the output '…' is the input: ovhost never overwrites its input": ["!", "render", "WORK/good.png", "WORK/good.png"],
    "…: not a PNG, JPEG, Y4M, OpenEXR or TIFF file": ["!", "render", "WORK/text.txt", "WORK/out.png"],
    "…: damaged OpenEXR file: …": ["!", "render", "WORK/cut.exr", "WORK/out.exr"],
    "…: damaged TIFF file: …": ["!", "render", "WORK/cut.tif", "WORK/out.tif"],
    "warning: …: the ICC profile's segments are incomplete or out of order: the profile is not kept":
        ["!", "render", "WORK/broken-icc.jpg", "WORK/out.png", "--quiet"],
    "…: Y4M colour space C… is not supported (supported: …); convert the clip with ffmpeg …":
        ["!", "render", "WORK/mono.y4m", "WORK/out.y4m"],
    "…: damaged PNG file: …": ["!", "render", "WORK/cut.png", "WORK/out.png"],
    "…: truncated Y4M stream: …": ["!", "render", "WORK/cut.y4m", "WORK/out.y4m"],
    "…: empty picture (0x…)": ["!", "render", "WORK/empty.y4m", "WORK/out.y4m"],
    "cannot open …": ["!", "render", "WORK/missing.png", "WORK/out.png"],
    "cannot write …: …": ["!", "render", "WORK/good.png", "WORK/missing/out.png"],
    "cannot load the module '…': no such file": ["!", "--module", "WORK/missing.so", "render", "WORK/good.png",
                                                  "WORK/out.png"],
}
UNPROVOKED = ["the module failed at … (code …)", "cannot start worker thread … of …: try a smaller --jobs"]
ROWS = troubleshooting_rows()


def bad_inputs():
    """The files that the provoking runs read, in the work folder."""
    good_png, good_y4m = e2e.good_inputs()
    data = open(good_y4m, "rb").read()
    files = {"text.txt": b"hello\n", "mono.y4m": b"YUV4MPEG2 W2 H2 Cmono\nFRAME\n0000",
             "cut.png": open(good_png, "rb").read()[:60], "cut.y4m": data[:len(data) // 2],
             "empty.y4m": b"YUV4MPEG2 W0 H0\nFRAME\n"}
    if not os.path.exists(path("good.exr")):
        ovhost_ok("render", good_png, path("good.exr"), "--depth", "float", "--quiet")
        ovhost_ok("render", good_png, path("good.tif"), "--quiet")
        ovhost_ok("render", good_png, path("good.jpg"), "--quiet")
    files["cut.exr"] = open(path("good.exr"), "rb").read()[:40]
    files["cut.tif"] = open(path("good.tif"), "rb").read()[:40]
    # The second of two ICC segments, alone after the start of the picture.
    jpeg = open(path("good.jpg"), "rb").read()
    icc = b"ICC_PROFILE\0" + bytes([2, 2]) + b"half a profile"
    files["broken-icc.jpg"] = jpeg[:2] + b"\xff\xe2" + (len(icc) + 2).to_bytes(2, "big") + icc + jpeg[2:]
    for name, content in files.items():
        with open(path(name), "wb") as f:
            f.write(content)


@group("troubleshooting")
@pytest.mark.parametrize("messages, code", ROWS, ids=["troubleshooting: %s" % row[0][0] for row in ROWS])
def test_row_is_a_printed_message(messages, code):
    """The row's message is what the program prints for its fault, with the row's exit code;
    for a fault that a test cannot cause, its pieces are texts of the program."""
    if messages[0] in UNPROVOKED:
        texts = program_texts()
        for message in messages:
            for piece in (p.strip(" '") for p in message.split("…")):
                check(len(piece) < 4 or any(piece in text for text in texts),
                      "'%s' of `%s` is in no text of the program" % (piece, message))
        return
    check(messages[0] in PROVOKED, "no run provokes the row `%s`" % messages[0])
    bad_inputs()
    args = PROVOKED[messages[0]]
    args = args[1:] if args[0] == "!" else ["render", "WORK/good.png", "WORK/out.png"] + args
    result = e2e.ovhost(*e2e.in_work(args))
    line = result.stderr.decode().strip()
    check(line.startswith("ovhost: ") and "\n" not in line, "not one line: %r" % line)
    check(any(message_pattern(m).fullmatch(line[len("ovhost: "):]) for m in messages),
          "printed %r, the row says %r" % (line, messages))
    check(result.returncode == code, "exit %d, the row says %d: %r" % (result.returncode, code, line))


def program_texts():
    """Every string literal of ovhost's sources and the libraries it is built on."""
    texts = []
    for folder in ("ovhost", "looks", "hostkit"):
        for source in glob.glob(os.path.join(ROOT, folder, "**", "*.[ch]*"), recursive=True):
            texts += re.findall(r'"((?:[^"\\\n]|\\.)*)"', open(source, encoding="utf-8").read())
    return texts
