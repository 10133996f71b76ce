#!/usr/bin/python3
"""How long the look designer takes to show a 1920x1080 picture again after a change, in
headless Chromium: the page's own figures (designer.renderMilliseconds(), from the change to
the canvas painted, and designer.scopesMilliseconds(), to the picture and the scope shown in
the scopes panel painted) and three taken from outside it: in the page, from the field's change
event to the first animation frame whose canvas shows other pixels and to whenIdle() (which
also waits for the histogram); and from this script through WebDriver, to idle (which adds the
round trip). Fastest and median of CHANGES changes (default 25), after a few unmeasured
ones. Shown, never asserted: the figures depend on the machine and its load.

usage: bench/designer-speed.py [--page build/web/designer.html] [--ovhost build/linux32/ovhost] [--changes N]
                               [--scope ID] [--reference]
--scope: the scope that the panel shows while the changes are made, by its id in the page
(waveform, the page's first, by default).
--reference: the scene after the demo look, tiled alike, is loaded as the reference first (the
vectorscope then shows it too).
The picture is the scene of `ovhost demo`, tiled to 1920x1080 (a photograph-like picture of
that size; the render's cost does not depend on the content).
"""

import argparse
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "designer"))
sys.path.insert(0, os.path.join(ROOT, "tests", "ovhost"))
import browser  # noqa: E402
import media  # noqa: E402

WIDTH, HEIGHT = 1920, 1080

# Field changes that each need a render of the whole picture: (field id, values in turn).
CHANGES = [("midtones-saturation", ["120", "80", "140"]), ("shadows-hue-angle", ["-20", "15", "40"]),
           ("highlights-balance-magnitude", ["30", "60", "10"]), ("midtones-balance-angle", ["120", "250", "30"])]

# The change as a user's typed value leaves the field, timed in the page: to the first
# animation frame in which the canvas shows other pixels (its middle row read back each frame;
# every change here recolours the whole scene), and to whenIdle(), which also waits for the
# histogram. A change whose row never differs counts as shown when idle.
_CHANGE = """
const field = document.getElementById(args[0]);
const view = document.getElementById("view");
const context = view.getContext("2d");
const row = () => context.getImageData(0, view.height >> 1, view.width, 1).data;
const before = row();
const differs = () => { const now = row(); for (let i = 0; i < now.length; ++i) if (now[i] !== before[i]) return true; return false; };
const start = performance.now();
let shown = null;
const watch = () => { if (shown !== null) return; if (differs()) shown = performance.now() - start; else requestAnimationFrame(watch); };
requestAnimationFrame(watch);
field.value = args[1];
field.dispatchEvent(new Event("change", {bubbles: true}));
return window.designer.whenIdle().then(() => {
    const idle = performance.now() - start;
    if (shown === null) shown = idle;
    return [shown, idle, window.designer.renderMilliseconds(), window.designer.scopesMilliseconds()];
});
"""


def tiled_scene(folder, name):
    """The PNG `name` that `ovhost demo` wrote into `folder`, tiled to WIDTH x HEIGHT."""
    width, height, channels, _, samples = media.read_png(os.path.join(folder, name))
    rows = [bytes(samples[y * width * channels:(y + 1) * width * channels]) for y in range(height)]
    raw = b"".join(b"\0" + (rows[y % height] * (WIDTH // width + 1))[:WIDTH * channels] for y in range(HEIGHT))
    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, media.COLOUR_TYPE_OF_CHANNELS[channels], 0, 0, 0)
    return (media.PNG_SIGNATURE + media.png_chunk(b"IHDR", header) + media.png_chunk(b"IDAT", zlib.compress(raw))
            + media.png_chunk(b"IEND", b""))


def figures(values):
    return "fastest %6.1f ms, median %6.1f ms" % (min(values), statistics.median(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", default=os.path.join(ROOT, "build", "web", "designer.html"))
    parser.add_argument("--ovhost", default=os.path.join(ROOT, "build", "linux32", "ovhost"))
    parser.add_argument("--changes", type=int, default=25)
    parser.add_argument("--scope", default=None)
    parser.add_argument("--reference", action="store_true")
    options = parser.parse_args()

    with tempfile.TemporaryDirectory(prefix="designer-speed-") as folder:
        subprocess.run([options.ovhost, "demo", "--out", folder], check=True, capture_output=True)
        picture = tiled_scene(folder, "scene.png")
        reference = os.path.join(folder, "reference-1080p.png")
        if options.reference:
            with open(reference, "wb") as f:
                f.write(tiled_scene(folder, "scene-corrected.png"))
        print("load average before: %s (%d cores)" % (" ".join(open("/proc/loadavg").read().split()[:3]),
                                                       os.cpu_count()))
        with browser.Page(options.page) as page:
            page.load_picture(picture, "scene-1080p.png")
            loaded_ms = None
            if options.reference:
                start = time.perf_counter()
                page.element("reference-file").send_keys(reference)
                page.idle()
                loaded_ms = (time.perf_counter() - start) * 1000
                assert page.message() == "", "the reference was refused: %s" % page.message()
            if options.scope:
                page.element("scope-%s-button" % options.scope).click()
                page.idle()
            size = page.driver.execute_script("const c = document.getElementById('view'); return [c.width, c.height];")
            assert size == [WIDTH, HEIGHT], "the canvas is %r, not the picture's size" % size
            workers = page.driver.execute_script("return navigator.hardwareConcurrency;")
            changes = []
            for i in range(options.changes + 3):
                id_, values = CHANGES[i % len(CHANGES)]
                changes.append((id_, values[i // len(CHANGES) % len(values)]))
            page_ms, scopes_ms, shown_ms, idle_ms, outside_ms = [], [], [], [], []
            for i, (id_, value) in enumerate(changes):
                start = time.perf_counter()
                shown, idle, reported, scoped = page.run("(() => {" + _CHANGE + "})()", id_, value)
                outside = (time.perf_counter() - start) * 1000
                if i >= 3:  # the first renders also warm the workers up
                    page_ms.append(reported)
                    scopes_ms.append(scoped)
                    shown_ms.append(shown)
                    idle_ms.append(idle)
                    outside_ms.append(outside)
        print("load average after:  %s" % " ".join(open("/proc/loadavg").read().split()[:3]))
    print("designer, %dx%d picture, %d changes, navigator.hardwareConcurrency %d, scope shown: %s%s:"
          % (WIDTH, HEIGHT, len(page_ms), workers, options.scope or "the first",
             ", with a reference" if options.reference else ""))
    print("  designer.renderMilliseconds():                 " + figures(page_ms))
    print("  designer.scopesMilliseconds() (its scope):     " + figures(scopes_ms))
    print("  change event to the frame that shows it:       " + figures(shown_ms))
    print("  change event to whenIdle() (histogram, scope): " + figures(idle_ms))
    print("  change to idle, through WebDriver:             " + figures(outside_ms))
    if loaded_ms is not None:
        print("  the reference chosen to idle, its scope drawn: %6.1f ms, once" % loaded_ms)
    return 0


if __name__ == "__main__":
    sys.exit(main())
