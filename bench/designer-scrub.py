#!/usr/bin/python3
"""How long the look designer takes to show another frame of a Y4M clip that it reads itself,
in headless Chromium: from a scrub to the page idle (the frame read from the file, unpacked,
handed to the render workers, rendered with the demo look and painted, with the histogram and
the scope shown), fastest and median of SCRUBS scrubs to frames in a fixed scattered order.
Shown, never asserted: the figures depend on the machine and its load.

usage: bench/designer-scrub.py [--page build/web/designer.html] [--ovhost build/linux32/ovhost]
                               [--size 1920x1080] [--pix-fmt yuv420p10le] [--frames 24] [--scrubs 25]
The clip is ffmpeg's moving test picture, written as Y4M of --pix-fmt.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "designer"))
import browser  # noqa: E402

_SCRUB = """
const start = performance.now();
return window.designer.scrub(args[0]).then(() => window.designer.whenIdle()).then(() => performance.now() - start);
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web", "designer.html"))
    parser.add_argument("--ovhost", default=os.path.join(ROOT, "build", "linux32", "ovhost"))
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--pix-fmt", default="yuv420p10le")
    parser.add_argument("--frames", type=int, default=24)
    parser.add_argument("--scrubs", type=int, default=25)
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="designer-scrub-") as folder:
        clip = os.path.join(folder, "clip.y4m")
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i",
                        "testsrc2=size=%s:rate=24" % options.size, "-frames:v", str(options.frames), "-pix_fmt",
                        options.pix_fmt, "-strict", "-1", "-f", "yuv4mpegpipe", clip], check=True)
        subprocess.run([options.ovhost, "demo", "--out", folder], check=True, capture_output=True)
        look = open(os.path.join(folder, "demo.look"), encoding="utf-8").read()
        print("load average before: %s (%d cores)" % (" ".join(open("/proc/loadavg").read().split()[:3]),
                                                       os.cpu_count()))
        with browser.Page(options.page) as page:
            page.load_look_text(look)
            page.element("footage-file").send_keys(clip)
            page.idle()
            assert page.message() == "", page.message()
            # Frames 7 apart, so that no scrub lands on the frame shown.
            targets = [1 + (7 * i) % options.frames for i in range(1, options.scrubs + 4)]
            times = [page.run("(() => {" + _SCRUB + "})()", number) for number in targets]
            workers = page.driver.execute_script("return navigator.hardwareConcurrency;")
        print("load average after:  %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    measured = times[3:]  # the first scrubs also warm the workers up
    print("designer, %s %s Y4M clip of %d frames, %d scrubs, navigator.hardwareConcurrency %d:"
          % (options.size, options.pix_fmt, options.frames, len(measured), workers))
    print("  scrub to idle: fastest %6.1f ms, median %6.1f ms" % (min(measured), statistics.median(measured)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
