"""End-to-end tests of ovhost's engine: clips rendered by several effect instances at once
come out as one instance renders them, failures end a run alike and keep the same frames,
and a module that cannot be loaded is reported.

Groups (conftest.py runs one): jobs, bad_module.
"""

import json
import os
import shutil
import subprocess

import pytest

import end_to_end as e2e
from end_to_end import (
    cases, check, group, ovhost, ovhost_ok, path, video_range_y4m)


# ---------------------------------------------------------------- jobs

JOB_COUNTS = (1, 2, 4, 7)
CLIP_FRAMES = 17  # more than twice the largest job count: frames finish out of order


def reports_of_run(clip, out, jobs, actions, piped):
    """Everything a run leaves, for comparing runs: output bytes, digest lines, stats, histograms."""
    for f in os.listdir(e2e.WORK):
        if f.startswith("jobs-plot-"):
            os.remove(path(f))
    reports = ["--hash", "--stats", path("jobs.json"), "--histogram", path("jobs.csv")]
    if piped:
        result = ovhost("render", "-", "-", "--jobs", str(jobs), *(reports + actions), stdin=open(clip, "rb").read())
        check(result.returncode == 0, "jobs %d: exit %d: %s" % (jobs, result.returncode, result.stderr.decode()))
        video, digests = result.stdout, [l for l in result.stderr.decode().splitlines() if l.startswith("frame ")]
    else:
        result = ovhost_ok("render", clip, out, "--jobs", str(jobs), *(reports + actions))
        video, digests = open(out, "rb").read(), result.stdout.decode().splitlines()
    ovhost_ok("render", clip, path("plots.y4m"), "--jobs", str(jobs), "--histogram", path("jobs-plot.png"), *actions)
    plots = {f: open(path(f), "rb").read() for f in sorted(os.listdir(e2e.WORK)) if f.startswith("jobs-plot-")}
    return {"video": video, "digests": digests, "stats": open(path("jobs.json"), "rb").read(),
            "csv": open(path("jobs.csv"), "rb").read(), "plots": plots}


JOBS_CASES = [
    # name, depth, changes of the controls, the clip's form: "file", "pipe", "tagged" (every
    # frame header carries a parameter of its own, which must stay with its frame)
    ("a saturation", 8, ["--set", "Midtones Saturation=120"], "file"),
    ("16 bits, a hue rotation and a gain", 16,
     ["--set", "Shadows Hue Angle=-25", "--set", "Highlights Balance Gain=60"], "file"),
    ("an area pick", 8, ["--pick", "grey@2,2,8,6", "--set", "Midtones Balance Gain=100"], "file"),
    ("a pick undone by a reset, then a saturation", 8,
     ["--pick", "white=240,220,200", "--reset", "highlights", "--set", "Highlights Saturation=150"], "file"),
    ("a preview", 8, ["--preview", "midtones"], "file"),
    ("another render format", 8, ["--format", "BGra", "--set", "Midtones Hue Angle=40"], "file"),
    ("a clip of unknown length on pipes", 8, ["--set", "Midtones Saturation=80"], "pipe"),
    ("a clip with a parameter in every frame header", 8, ["--set", "Midtones Saturation=80"], "tagged"),
]
JOBS_FAILURE_CASES = [
    # name, how the clip is damaged, exit code, message part, the frames written before it
    ("a clip whose frame 9 does not start with FRAME", lambda data, starts: data[:starts[8]] + b"FRAMX" + data[starts[8] + 5:], 3,
     "corrupt Y4M stream: frame 9 does not start with FRAME", 8),
    ("a clip cut inside frame 12", lambda data, starts: data[:starts[11] + 100], 3,
     "truncated Y4M stream: frame 12 has", 11),
]


@group("jobs")
@pytest.mark.parametrize("name, depth, actions, form", JOBS_CASES,
                         ids=["jobs: %s gives the same video and reports with --jobs %s"
                              % (name, ", ".join(str(j) for j in JOB_COUNTS))
                              for name, depth, actions, form in JOBS_CASES])
def test_same_video_and_reports_with_every_job_count(name, depth, actions, form):
    clip = video_range_y4m("jobs.y4m", 24, 16, depth, CLIP_FRAMES)
    if form == "tagged":
        data = open(clip, "rb").read()
        header_end = data.index(b"\n") + 1
        size = len(b"FRAME\n") + 3 * 24 * 16 * depth // 8
        frames = [data[i:i + size] for i in range(header_end, len(data), size)]
        open(clip, "wb").write(data[:header_end] + b"".join(
            b"FRAME Xframe=%d\n" % (n + 1) + f[len(b"FRAME\n"):] for n, f in enumerate(frames)))
    single = reports_of_run(clip, path("jobs-1.y4m"), 1, actions, form == "pipe")
    check(single["video"] != open(clip, "rb").read(), "the changes changed nothing")
    check(len(single["digests"]) == CLIP_FRAMES and len(single["plots"]) == CLIP_FRAMES,
          "%d digests, %d plots" % (len(single["digests"]), len(single["plots"])))
    if form == "tagged":
        check(single["video"].count(b"FRAME Xframe=") == CLIP_FRAMES, "frame parameters lost")
    for jobs in JOB_COUNTS[1:]:
        several = reports_of_run(clip, path("jobs-%d.y4m" % jobs), jobs, actions, form == "pipe")
        differing = [k for k in single if single[k] != several[k]]
        check(not differing, "--jobs %d differs from --jobs 1 in %s" % (jobs, ", ".join(differing)))


@group("jobs")
@pytest.mark.parametrize("name, damage, code, message, frames_kept", JOBS_FAILURE_CASES,
                         ids=["jobs: %s fails alike with --jobs %s, keeping the %d frames before it"
                              % (name, ", ".join(str(j) for j in JOB_COUNTS), frames_kept)
                              for name, damage, code, message, frames_kept in JOBS_FAILURE_CASES])
def test_failure_alike_with_every_job_count(name, damage, code, message, frames_kept):
    clip = video_range_y4m("whole.y4m", 24, 16, 8, CLIP_FRAMES)
    data = open(clip, "rb").read()
    starts, at = [], data.index(b"FRAME")
    while at >= 0:
        starts.append(at)
        at = data.find(b"FRAME", at + 1)
    open(path("damaged.y4m"), "wb").write(damage(data, starts))
    whole = path("whole-out.y4m")
    ovhost_ok("render", clip, whole, "--set", "Midtones Saturation=120")
    whole_data = open(whole, "rb").read()
    expected = whole_data[:whole_data.index(b"FRAME") + frames_kept * (6 + 3 * 24 * 16)]
    folder = path("jobs-out")
    for jobs in JOB_COUNTS:
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
        result = ovhost("render", path("damaged.y4m"), os.path.join(folder, "out.y4m"), "--jobs", str(jobs),
                        "--stats", os.path.join(folder, "out.json"), "--set", "Midtones Saturation=120")
        lines = result.stderr.decode().splitlines()
        check(result.returncode == code, "--jobs %d: exit %d: %r" % (jobs, result.returncode, lines))
        check(len(lines) == 1 and message in lines[0], "--jobs %d: stderr %r" % (jobs, lines))
        check(lines[0].startswith("ovhost: frame %d: " % (frames_kept + 1)), "--jobs %d: stderr %r" % (
            jobs, lines))
        check(sorted(os.listdir(folder)) == ["out.json", "out.y4m"], "--jobs %d left %r" % (
            jobs, os.listdir(folder)))
        check(open(os.path.join(folder, "out.y4m"), "rb").read() == expected,
              "--jobs %d: the output is not the first %d frames" % (jobs, frames_kept))
        numbers = [f["frame"] for f in json.load(open(os.path.join(folder, "out.json")))["frames"]]
        check(numbers == list(range(1, frames_kept + 1)), "--jobs %d: stats of frames %r" % (jobs, numbers))


@group("jobs")
def test_beyond_two_gib():
    """jobs: a clip file beyond 2 GiB is read"""
    # One good frame, then nothing but a hole up to 2.5 GiB: the file must open in the
    # 32-bit program, and the second frame, all zeros, is the failure.
    clip = path("beyond-2gib.y4m")
    with open(clip, "wb") as f:
        f.write(open(video_range_y4m("one.y4m", 8, 4, 8, 1), "rb").read())
        f.truncate(5 << 29)
    try:
        result = ovhost("render", clip, path("beyond.y4m"), "--jobs", "2")
    finally:
        os.remove(clip)
    lines = result.stderr.decode().splitlines()
    check(result.returncode == 3, "exit %d: %r" % (result.returncode, lines))
    check(len(lines) == 1 and "corrupt Y4M stream: frame 2 does not start with FRAME" in lines[0],
          "stderr %r" % lines)
    check(open(path("beyond.y4m"), "rb").read() == open(path("one.y4m"), "rb").read(),
          "the output is not the one good frame")

@group("jobs")
@pytest.mark.parametrize("jobs", (4, 1), ids=[
    "jobs: with --jobs %d, a write that fails ends the run while the reading thread waits for input" % jobs
    for jobs in (4, 1)])
def test_output_fails_while_input_waits(jobs):
    # Frames of 64 x 64 are written as they come, so the first one already meets the full
    # device, while the reading thread waits for a fourth frame that never comes (a single
    # instance reads a pipe ahead on a thread too).
    clip = open(video_range_y4m("waiting.y4m", 64, 64, 8, 3), "rb").read()
    with open("/dev/full", "wb") as full:
        run = subprocess.Popen([e2e.OVHOST, "render", "-", "-", "--jobs", str(jobs)], stdin=subprocess.PIPE,
                               stdout=full, stderr=subprocess.PIPE)
    try:
        run.stdin.write(clip)
        run.stdin.flush()
        try:
            run.wait(timeout=30)
        except subprocess.TimeoutExpired:
            run.kill()
            raise AssertionError("still running 30 s after the write failed, its input still open")
    finally:
        try:
            run.stdin.close()
        except BrokenPipeError:
            pass
    lines = run.stderr.read().decode().splitlines()
    run.stderr.close()
    check(run.returncode == 4, "exit %d: %r" % (run.returncode, lines))
    check(lines == ["ovhost: cannot write standard output: No space left on device"], "stderr %r" % lines)


# ---------------------------------------------------------------- bad module

BAD_MODULE_REFUSALS = [
    # name, arguments (OUT is the output path), exit code, message part
    ("module missing", ["--module", "WORK/no-module.so", "render", "WORK/good.png", "OUT.png"], 5,
     "cannot load the module"),
]


@group("bad_module")
@pytest.mark.parametrize("args, code, message", cases(BAD_MODULE_REFUSALS))
def test_bad_module_refused(good_inputs, args, code, message):
    e2e.refused(args, code, message)
