#!/usr/bin/python3
"""Browser tests of the look designer page (build/web/designer.html) in headless Chromium: the
page is used as a user uses it (pointer drags, typed fields, clicks, files chosen) and what it
shows and exports is checked against ovhost running the real module on the same settings,
byte for byte.

usage: designer_test.py GROUP --page designer.html --ovhost PATH --work DIR
Groups: same_bits, controls, previews, bad_input, match, handling, footage, scopes; each opens the page in a browser of its own.
Each case that fails is named in the output; the last line reads "N passed, M failed".
"""

import argparse
import base64
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "ovhost"))
import browser  # noqa: E402
import end_to_end as e2e  # noqa: E402
import media  # noqa: E402
from end_to_end import check, ovhost_ok, path, run_case, varied_rgb  # noqa: E402

from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import Select  # noqa: E402

# The page's ranges: element id prefix, the name of the range's parameters, ovhost's pick name.
RANGES = [("shadows", "Shadows", "black"), ("midtones", "Midtones", "grey"), ("highlights", "Highlights", "white")]
PREFIX = {key: name for key, name, _ in RANGES}
# The numeric fields of a range: element id suffix, parameter name after the range's.
FIELDS = {"hue-angle": "Hue Angle", "balance-angle": "Balance Angle", "balance-magnitude": "Balance Magnitude",
          "balance-gain": "Balance Gain", "saturation": "Saturation"}
# The previews: checkbox id, ovhost's --preview name.
PREVIEWS = [("preview-tonal-ranges", "tonal")] + [("%s-preview-impact" % key, key) for key, _, _ in RANGES]

PAGE = None


# ---------------------------------------------------------------- ovhost on the same settings

def demo_files():
    """The built-in test chart and the demo look as `ovhost demo` writes them."""
    folder = path("demo")
    if not os.path.isdir(folder):
        ovhost_ok("demo", "--out", folder)
    return os.path.join(folder, "chart.png"), open(os.path.join(folder, "demo.look"), encoding="utf-8").read()


def chart():
    return demo_files()[0]


def demo_look():
    return demo_files()[1]


def write_text(name, text):
    with open(path(name), "w", encoding="utf-8", newline="") as f:
        f.write(text)
    return path(name)


def look_options(look):
    return ["--look", write_text("settings.look", look)]


def ovhost_pixels(options, picture=None):
    """(width, height, RGBA bytes) of ovhost's render through the bgra format."""
    out = path("ovhost.png")
    ovhost_ok("render", picture or chart(), out, "--quiet", "--format", "bgra", *options)
    return png_pixels(out)


def png_pixels(name):
    """(width, height, RGBA bytes) of an 8-bit RGB or RGBA PNG."""
    width, height, channels, depth, samples = media.read_png(name)
    check(depth == 8 and channels in (3, 4), "%s has %d channels of %d bits" % (name, channels, depth))
    if channels == 4:
        return width, height, bytes(samples)
    rgba = bytearray(width * height * 4)
    rgba[0::4], rgba[1::4], rgba[2::4] = samples[0::3], samples[1::3], samples[2::3]
    rgba[3::4] = b"\xff" * (width * height)
    return width, height, bytes(rgba)


def page_digest(page_pixels):
    """The --hash that ovhost prints for an 8-bit picture of these pixels: 64-bit FNV-1a over its
    width, height and format code ("bgra") as little-endian words, then B, G, R, A of each pixel."""
    width, height, data = page_pixels
    bgra = bytearray(data)
    bgra[0::4], bgra[2::4] = data[2::4], data[0::4]
    digest = 0xCBF29CE484222325
    for byte in struct.pack("<III", width, height, 0x61726762) + bytes(bgra):
        digest = ((digest ^ byte) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return ["frame", "1", "%016x" % digest]


def ovhost_hash(options):
    return ovhost_ok("render", chart(), path("hashed.png"), "--hash", "--quiet", *options).stdout.decode().split()


def ovhost_look(options):
    """The .look text that ovhost saves after `options`."""
    saved = path("ovhost.look")
    if os.path.exists(saved):
        os.remove(saved)
    ovhost_ok("render", chart(), path("saved.png"), "--quiet", *options, "--save-look", saved)
    return open(saved, encoding="utf-8").read()


def ovhost_params():
    """{name: (type, valid range)} of the rows of `ovhost params` that have a value, buttons by
    their label in brackets."""
    rows = {}
    for line in ovhost_ok("params").stdout.decode().splitlines()[1:]:
        fields = re.match(r"\s*\d+  (check box|colour|angle|slider|button)\s+(.+?)(?:\s{2,}(.*?))?\s*$", line)
        if fields:
            kind, name, rest = fields.groups()
            rows[name] = (kind, re.split(r"\s{2,}", rest or "")[-1])
    return rows


def typed_options(look):
    """The lines of a .look file as --set options, as a user types them on ovhost's command line."""
    options = []
    for line in look.splitlines():
        if line.strip() and not line.startswith("#"):
            name, value = line.split("=", 1)
            options += ["--set", "%s=%s" % (name.strip(), value.split()[0])]
    return options


def same_pixels(page_pixels, expected, what):
    width, height, data = page_pixels
    check((width, height) == expected[:2], "%s: the canvas is %dx%d, ovhost's picture %dx%d"
          % ((what, width, height) + tuple(expected[:2])))
    if data == expected[2]:
        return
    differ = [i for i in range(0, len(data), 4) if data[i:i + 4] != expected[2][i:i + 4]]
    first = differ[0]
    check(False, "%s: %d of %d pixels differ; first at (%d, %d): page %r, ovhost %r"
          % (what, len(differ), width * height, first // 4 % width, first // 4 // width,
             tuple(data[first:first + 4]), tuple(expected[2][first:first + 4])))


def same_opaque_pixels(page_pixels, expected, what):
    """As same_pixels for a picture with alpha: a canvas keeps its colours premultiplied, so only
    the opaque pixels' colours read back exactly. Every alpha must be the picture's own."""
    width, height, data = page_pixels
    check((width, height) == expected[:2], "%s: the canvas is %dx%d" % (what, width, height))
    check(data[3::4] == expected[2][3::4], "%s: alpha differs from ovhost's" % what)
    opaque = [i for i in range(0, len(data), 4) if expected[2][i + 3] == 255]
    wrong = [i // 4 for i in opaque if data[i:i + 4] != expected[2][i:i + 4]]
    check(opaque and not wrong, "%s: %d of %d opaque pixels differ, the first at (%d, %d)"
          % ((what, len(wrong), len(opaque)) + ((wrong[0] % width, wrong[0] // width) if wrong else (0, 0))))


def neutral_push(page_pixels):
    """The mean change of the chart's neutral pixels (R = G = B), less its grey part."""
    width, height, channels, _, source = media.read_png(chart())
    data = page_pixels[2]
    sums, count = [0, 0, 0], 0
    for i in range(width * height):
        r, g, b = source[i * channels:i * channels + 3]
        if r == g == b:
            count += 1
            for c in range(3):
                sums[c] += data[i * 4 + c] - source[i * channels + c]
    mean = sum(sums) / 3
    return [s / count - mean / count for s in sums]


def uniform_patches(count, size=9):
    """Centres of `count` patches of the chart, each `size` pixels square of one colour, colours
    distinct and not neutral: a click anywhere near the centre picks the same colour."""
    width, height, channels, _, samples = media.read_png(chart())

    def colour(x, y):
        i = (y * width + x) * channels
        return tuple(samples[i:i + 3])

    found, colours = [], set()
    half = size // 2
    for y in range(half, height - half, size):
        for x in range(half, width - half, size):
            c = colour(x, y)
            if c in colours or c[0] == c[1] == c[2]:
                continue
            if all(colour(x + dx, y + dy) == c for dy in range(-half, half + 1) for dx in range(-half, half + 1)):
                found.append((x, y))
                colours.add(c)
                if len(found) == count:
                    return found
    check(False, "the chart has only %d uniform %dx%d patches of distinct colours" % (len(found), size, size))


# ---------------------------------------------------------------- the page

def reset_look(page):
    page.load_look_text("")


def type_into(page, id_, text, leave_by):
    field = page.element(id_)
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(text)
    field.send_keys(leave_by)
    page.idle()


def click_picture(page, x, y):
    """Clicks picture pixel (x, y) of #view; returns the pixel that the click lands on."""
    view = page.in_view("view")
    (dx, dy), landed = page.picture_point("view", x, y)
    ActionChains(page.driver).move_to_element_with_offset(view, dx, dy).click().perform()
    page.idle()
    return landed


def drag_on_picture(page, start, end):
    """Drags on #view from one picture pixel to another; returns the area the drag covers as
    ovhost's X,Y,W,H, corners included."""
    view = page.in_view("view")
    (sx, sy), first = page.picture_point("view", *start)
    (ex, ey), last = page.picture_point("view", *end)
    ActionChains(page.driver).move_to_element_with_offset(view, sx, sy).click_and_hold().move_by_offset(
        (ex - sx) // 2, (ey - sy) // 2).move_to_element_with_offset(view, ex, ey).release().perform()
    page.idle()
    x, y = min(first[0], last[0]), min(first[1], last[1])
    return x, y, abs(last[0] - first[0]) + 1, abs(last[1] - first[1]) + 1


def split_shows(shown, left_picture, right_picture, what, left_name, right_name):
    """Away from the dividing line drawn at the split's middle: `left_picture` on the left and
    `right_picture` on the right of the pixels shown, each a (width, height, RGBA) of one size."""
    width, height, data = shown
    left, right = width * 2 // 5, width * 3 // 5
    for y in range(height):
        row = y * width * 4
        check(data[row:row + left * 4] == left_picture[2][row:row + left * 4],
              "%s, row %d: the left part is not %s" % (what, y, left_name))
        check(data[row + right * 4:row + width * 4] == right_picture[2][row + right * 4:row + width * 4],
              "%s, row %d: the right part is not %s" % (what, y, right_name))


def session(cases):
    """Runs the cases (name, body(page)) on one page; a page that does not load fails them all."""
    try:
        page = browser.Page(PAGE)
    except Exception as error:
        for name, _ in cases:
            run_case(name, lambda error=error: check(False, "the page did not load: %s: %s"
                                                     % (type(error).__name__, error)))
        return
    with page:
        for name, body in cases:
            run_case(name, lambda body=body: body(page))


# ---------------------------------------------------------------- the same bits as ovhost

# 16-bit PNGs chosen in #picture-file: file name, size, channels, Adam7, a tRNS chunk that makes
# the first pixel's colour transparent. The grey ramp holds every 16-bit code once.
DEEP_PNGS = [
    ("ramp.png", 256, 256, 1, False, False),
    ("colours.png", 257, 129, 3, False, False),
    ("interlaced-alpha.png", 61, 37, 4, True, False),
    ("grey-alpha.png", 13, 7, 2, True, False),
    ("keyed.png", 33, 17, 3, False, True),
]


def group_same_bits():
    def loaded(page):
        check(page.driver.execute_script("return document.documentElement.dataset.state") == "ready",
              "state %r after whenIdle" % page.driver.execute_script("return document.documentElement.dataset.state"))
        check(page.message() == "", "#message: %r" % page.message())
        same_pixels(page.pixels(), ovhost_pixels([]), "the test chart with the default look")

    def demo(page):
        page.load_look_text(demo_look())
        check(page.look_text() == demo_look(), "the demo look exported as\n%s" % page.look_text())
        same_pixels(page.pixels(), ovhost_pixels(look_options(demo_look())), "the demo look on the test chart")

    def exported_look_hash(page):
        shown = page_digest(page.pixels())
        by_file = ovhost_hash(look_options(page.look_text()))
        typed = ovhost_hash(typed_options(demo_look()))
        check(shown == by_file == typed, "the page's pixels: %r; --look of the page's .look: %r; the demo look "
              "typed: %r" % (shown, by_file, typed))
        check(by_file != ovhost_hash([]), "the exported look renders as the default look")

    def exported_cube(page):
        cube = page.cube_text()
        ovhost_ok("lut", path("ovhost.cube"), "--quiet", *look_options(page.look_text()))
        expected = open(path("ovhost.cube"), encoding="utf-8", newline="").read()
        if cube != expected:
            lines, wanted = cube.split("\n"), expected.split("\n")
            at = next((i for i, (a, b) in enumerate(zip(lines, wanted)) if a != b), min(len(lines), len(wanted)))
            check(False, "line %d: page %r, ovhost lut %r (%d and %d lines)"
                  % (at + 1, lines[at:at + 1], wanted[at:at + 1], len(lines), len(wanted)))

    def chosen_picture(page):
        # Odd sizes, every code in every channel: a decoder that converts colours or
        # premultiplies, or a renderer that pads rows, shows here.
        for channels in (3, 4):
            picture = path("chosen-%d.png" % channels)
            media.write_png(picture, 257, 129, channels, 8, varied_rgb(257, 129, channels, 8))
            page.element("picture-file").send_keys(picture)
            page.idle()
            check(page.message() == "", "#message: %r" % page.message())
            expected = ovhost_pixels(look_options(demo_look()), picture)
            what = "a PNG of %d channels chosen in #picture-file" % channels
            if channels == 3:
                same_pixels(page.pixels(), expected, what)
            else:
                same_opaque_pixels(page.pixels(), expected, what)
        dropped = path("dropped.png")
        media.write_png(dropped, 31, 47, 3, 8, varied_rgb(31, 47, 3, 8)[::-1])
        page.drop_file("viewer", open(dropped, "rb").read(), "dropped.png", "image/png")
        same_pixels(page.pixels(), ovhost_pixels(look_options(demo_look()), dropped), "a PNG dropped on #viewer")
        page.element("chart-picture").click()
        page.idle()
        same_pixels(page.pixels(), ovhost_pixels(look_options(demo_look())), "the chart restored by #chart-picture")

    def deep_pictures(page):
        for name, width, height, channels, interlaced, key in DEEP_PNGS:
            if channels == 1:
                samples = [(x + y * width) * 65536 // (width * height) for y in range(height) for x in range(width)]
            elif channels == 2:
                samples = [v for i in range(width * height)
                           for v in ((i * 2731) % 65536, 65535 if i % 3 else (i * 40503) % 65536)]
            else:
                samples = varied_rgb(width, height, channels, 16)
            data = media.filtered_png_bytes(width, height, channels, 16, samples, interlaced)
            if key:
                data = media.png_with_chunks(data, before_idat=media.png_chunk(b"tRNS", struct.pack(">HHH", *samples[:3])))
            picture = path(name)
            with open(picture, "wb") as f:
                f.write(data)
            page.element("picture-file").send_keys(picture)
            page.idle()
            check(page.message() == "", "%s: #message: %r" % (name, page.message()))
            expected = ovhost_pixels(look_options(demo_look()) + ["--depth", "8"], picture)
            compare = same_opaque_pixels if channels in (2, 4) or key else same_pixels
            compare(page.pixels(), expected, "the 16-bit %s" % name)
        page.element("chart-picture").click()
        page.idle()

    def split(page):
        # Away from the dividing line drawn at the middle: the picture as loaded on the left, the
        # render on the right; switched off, the render alone again.
        graded = ovhost_pixels(look_options(demo_look()))
        source = png_pixels(chart())
        page.element("split-view").click()
        page.idle()
        split_shows(page.pixels(), source, graded, "split view", "the picture as loaded", "ovhost's render")
        page.element("split-view").click()
        page.idle()
        same_pixels(page.pixels(), graded, "the split view switched off again")

    session([
        ("same bits: the page loads from file:// and shows the test chart as ovhost renders it", loaded),
        ("same bits: the demo look, imported and exported unchanged, gives ovhost's pixels", demo),
        ("same bits: the page's pixels, its exported .look in ovhost and the look typed there have one --hash",
         exported_look_hash),
        ("same bits: the exported .cube is ovhost lut's, byte for byte", exported_cube),
        ("same bits: the split view shows the picture as loaded left, the render right; off, the render",
         split),
        ("same bits: chosen PNGs, opaque and with an alpha sentinel, and a dropped one give ovhost's pixels; "
         "the chart button brings the chart back",
         chosen_picture),
        ("same bits: 16-bit PNGs, grey and colour, with alpha or a transparent colour, every filter, interlaced "
         "or not, give ovhost's pixels", deep_pictures),
    ])


# ---------------------------------------------------------------- wheels, fields, pickers

# Drags from a wheel's centre, as fractions of its size: each range its own direction.
DRAGS = [("shadows", 0.3, 0.04), ("midtones", -0.2, -0.25), ("highlights", 0.05, 0.3)]

# Values typed into fields, applied one after another: (field id, text, key that leaves it,
# the ovhost --set value, or None where the value must change nothing).
TYPED = [
    ("midtones-saturation", "133.3", Keys.ENTER, "133.3"),
    ("shadows-hue-angle", "-17.25", Keys.TAB, "-17.25"),
    ("highlights-balance-gain", "37.5", Keys.ENTER, "37.5"),
    ("highlights-balance-angle", "406.5", Keys.ENTER, "406.5"),
    ("midtones-balance-magnitude", "12.5", Keys.TAB, "12.5"),
    # Beyond the largest float: infinity must not reach the settings.
    ("shadows-saturation", "1e999", Keys.ENTER, None),
    ("midtones-hue-angle", "-1e999", Keys.ENTER, None),
]


def group_controls():
    def drags(page):
        for key, fx, fy in DRAGS:
            reset_look(page)
            wheel = page.in_view(key + "-wheel")
            size = wheel.size
            dx, dy = round(fx * size["width"]), round(fy * size["height"])
            shot = media.read_png_bytes(wheel.screenshot_as_png, "the %s wheel" % key)
            sw, _, sc, _, samples = shot
            at = ((size["height"] // 2 + dy) * sw + size["width"] // 2 + dx) * sc
            drawn = samples[at:at + 3]
            actions = ActionChains(page.driver).move_to_element(wheel).click_and_hold()
            for step in range(4):
                actions.move_by_offset(dx // 4 if step < 3 else dx - 3 * (dx // 4),
                                       dy // 4 if step < 3 else dy - 3 * (dy // 4))
            actions.release().perform()
            page.idle()
            look = page.look_text()
            names = sorted(line.split("=")[0].strip() for line in look.splitlines() if line and line[0] != "#")
            expected = sorted(PREFIX[key] + " Balance " + part for part in ("Angle", "Magnitude"))
            check(names == expected, "%s wheel dragged: the look sets %r\n%s" % (key, names, look))
            same_pixels(page.pixels(), ovhost_pixels(look_options(look)), "after the %s wheel's drag" % key)
            push = neutral_push(page.pixels())
            toward = [c - sum(drawn) / 3 for c in drawn]
            check(sum(p * t for p, t in zip(push, toward)) > 0,
                  "%s wheel dragged to a point drawn %r: greys moved by %r" % (key, tuple(drawn), push))

    def typing(page):
        reset_look(page)
        options = []
        for id_, text, leave_by, value in TYPED:
            before = page.look_text()
            type_into(page, id_, text, leave_by)
            if value is None:
                check(page.look_text() == before, "%s typed into #%s changed the look to\n%s"
                      % (text, id_, page.look_text()))
                continue
            key, suffix = id_.split("-", 1)
            options += ["--set", "%s %s=%s" % (PREFIX[key], FIELDS[suffix], value)]
            check(page.look_text() == ovhost_look(options),
                  "%s typed into #%s: page\n%s\novhost\n%s" % (text, id_, page.look_text(), ovhost_look(options)))
        same_pixels(page.pixels(), ovhost_pixels(options), "after the typed values")

    def picks(page):
        patches = uniform_patches(len(RANGES))
        for (key, _, which), (x, y) in zip(RANGES, patches):
            reset_look(page)
            page.element(key + "-pick").click()
            x, y = click_picture(page, x, y)
            picked = ["--pick", "%s@%d,%d,1,1" % (which, x, y)]
            check(page.look_text() == ovhost_look(picked), "#%s-pick at (%d, %d): page\n%s\novhost\n%s"
                  % (key, x, y, page.look_text(), ovhost_look(picked)))
            same_pixels(page.pixels(), ovhost_pixels(picked), "after #%s-pick at (%d, %d)" % (key, x, y))
            page.element(key + "-reset").click()
            page.idle()
            reset = picked + ["--reset", key]
            check(page.look_text() == ovhost_look(reset), "#%s-reset after the pick: page\n%s\novhost\n%s"
                  % (key, page.look_text(), ovhost_look(reset)))

    def rectangle(page):
        # Up and left, across chart patches of several colours where one pixel more or less on
        # any side changes the pick: the mean of exactly the rectangle dragged, corners included.
        reset_look(page)
        page.element("midtones-pick").click()
        area = drag_on_picture(page, (290, 127), (230, 105))
        picked = ["--pick", "grey@%d,%d,%d,%d" % area]
        check(page.look_text() == ovhost_look(picked), "#midtones-pick dragged over %r: page\n%s\novhost\n%s"
              % (area, page.look_text(), ovhost_look(picked)))

    def disarmed(page):
        page.load_look_text(demo_look())
        x, y = uniform_patches(1)[0]
        page.element("midtones-pick").click()
        ActionChains(page.driver).send_keys(Keys.ESCAPE).perform()
        click_picture(page, x, y)
        check(page.look_text() == demo_look(), "a click after Escape picked:\n%s" % page.look_text())

    def keyboard(page):
        reset_look(page)
        page.in_view("highlights-wheel").send_keys(Keys.ARROW_RIGHT, Keys.ARROW_UP)
        page.idle()
        look = page.look_text()
        names = sorted(line.split("=")[0].strip() for line in look.splitlines() if line and line[0] != "#")
        check(names == ["Highlights Balance Angle", "Highlights Balance Magnitude"],
              "arrow keys on the highlights wheel: the look sets %r\n%s" % (names, look))
        same_pixels(page.pixels(), ovhost_pixels(look_options(look)), "after the arrow keys")
        unlabelled = page.driver.execute_script(
            "return Array.from(document.querySelectorAll('input, select, textarea, button, [role=slider]'))"
            ".filter((e) => e.tagName === 'BUTTON' ? !e.textContent.trim() && !e.getAttribute('aria-label')"
            " : e.getAttribute('role') === 'slider' ? !e.getAttribute('aria-label') && !e.getAttribute('aria-labelledby')"
            " : !(e.id && document.querySelector('label[for=\"' + e.id + '\"]')))"
            ".map((e) => e.id || e.outerHTML.slice(0, 80));")
        check(unlabelled == [], "controls without a label: %r" % unlabelled)

    def described(page):
        # Each field as ovhost shows its parameter: a slider's valid range as the field's, an
        # angle unbounded; the unit in the label; the reset buttons as their parameters' labels.
        params = ovhost_params()
        for key, prefix, _ in RANGES:
            for suffix, parameter in FIELDS.items():
                kind, valid = params["%s %s" % (prefix, parameter)]
                field = page.element("%s-%s" % (key, suffix))
                label = page.driver.execute_script(
                    "return document.querySelector('label[for=\"' + arguments[0] + '\"]').textContent;", field.get_attribute("id"))
                bounds = (field.get_dom_attribute("min"), field.get_dom_attribute("max"))
                if kind == "slider":
                    low, high = valid.split(" to ")
                    check(tuple(float(b) if b is not None else None for b in bounds) == (float(low), float(high)),
                          "#%s-%s takes %r; ovhost: %s" % (key, suffix, bounds, valid))
                    check(label.endswith(" (%)"), "#%s-%s is labelled %r" % (key, suffix, label))
                else:
                    check(kind == "angle" and bounds == (None, None),
                          "#%s-%s (ovhost: %s) takes %r" % (key, suffix, kind, bounds))
                    check(label.endswith(" (degrees)"), "#%s-%s is labelled %r" % (key, suffix, label))
                check(label.lower().startswith(parameter.lower() + " "), "#%s-%s is labelled %r for %s"
                      % (key, suffix, label, parameter))
            reset = page.element(key + "-reset").text
            check(params.get("[%s]" % reset, ("",))[0] == "button" and reset.endswith(prefix),
                  "#%s-reset reads %r" % (key, reset))

    def zoomed(page):
        # 200 % zoom on a laptop screen 1366 pixels wide leaves 683 CSS pixels: the layout must
        # reflow into them, every control within the width, nothing to scroll sideways to.
        page.resize(683, 900)
        outside = page.driver.execute_script(
            "const width = document.documentElement.clientWidth;"
            " return Array.from(document.querySelectorAll('input, button, canvas, [role=slider]'))"
            ".filter((e) => { const r = e.getBoundingClientRect();"
            " return r.width > 0 && (r.left < 0 || r.right > width + 0.5); }).map((e) => e.id || e.tagName)"
            ".concat(document.documentElement.scrollWidth > width ? ['the page scrolls sideways'] : []);")
        check(outside == [], "at 683 CSS pixels wide, beyond the width: %r" % outside)

    session([
        ("controls: dragging each wheel's puck sets its range's balance toward the colour under the pointer",
         drags),
        ("controls: arrow keys on a focused wheel move its balance; every control is labelled", keyboard),
        ("controls: values typed into fields (Enter or Tab) are ovhost's --set; infinities change nothing",
         typing),
        ("controls: each range's picker clicked on a chart patch is ovhost's --pick of that pixel; reset undoes it",
         picks),
        ("controls: a rectangle dragged with a picker armed picks its mean colour as ovhost's --pick X,Y,W,H",
         rectangle),
        ("controls: Escape disarms a picker", disarmed),
        ("controls: each field takes its parameter's unit and valid range, each reset button its label, as ovhost "
         "params shows them", described),
        ("controls: at 200 % zoom on a laptop screen every control fits the width", zoomed),
    ])


# ---------------------------------------------------------------- previews

def group_previews():
    def toggles(page):
        page.load_look_text(demo_look())
        # Each preview switched on in turn, then the last one off again: none is left on.
        steps = [(id_, id_) for id_, _ in PREVIEWS] + [(PREVIEWS[-1][0], None)]
        for clicked, on in steps:
            page.element(clicked).click()
            page.idle()
            states = {id_: page.checked(id_) for id_, _ in PREVIEWS}
            check(states == {id_: id_ == on for id_, _ in PREVIEWS}, "#%s clicked: %r" % (clicked, states))
            preview = ["--preview", dict(PREVIEWS)[on]] if on else []
            same_pixels(page.pixels(), ovhost_pixels(look_options(demo_look()) + preview),
                        "#%s clicked (%s)" % (clicked, "on" if on else "off"))
        check(page.look_text() == demo_look(), "the previews changed the look:\n%s" % page.look_text())

    session([("previews: each preview on turns the others off and shows ovhost's preview; off shows the look",
              toggles)])


# ---------------------------------------------------------------- bad input

# Looks with a bad line, each after a good line that must not apply either: (file text, part of
# the message that must show).
BAD_LOOKS = [
    (b"Midtones Saturation = 120\nMidtones Saturaton = 120 %\n", "unknown parameter 'Midtones Saturaton'"),
    (b"Midtones Saturation = 120\nShadows Saturation = nan\n", "'nan' is not a number"),
    (b"Midtones Saturation = 120\nHighlights Hue Angle = -inf deg\n", "'-inf deg' is not a number of degrees"),
]


def group_bad_input():
    def unchanged(page, before, what):
        check(page.look_text() == before[0], "%s changed the look to\n%s" % (what, page.look_text()))
        check(page.pixels() == before[1], "%s changed the picture" % what)

    def refused(page, input_id, name, data, message_part):
        page.load_look_text(demo_look())
        # The same file name chosen twice is not a change of the input: start from none.
        page.driver.execute_script("document.getElementById(arguments[0]).value = '';", input_id)
        before = (page.look_text(), page.pixels())
        with open(path(name), "wb") as f:
            f.write(data)
        page.element(input_id).send_keys(path(name))
        page.idle()
        message = page.message()
        check(message_part in message, "#message %r lacks %r" % (message, message_part))
        unchanged(page, before, name)

    def not_a_picture(page):
        refused(page, "picture-file", "notes.png", b"these are notes, not a picture\n", "notes.png")

    def bad_look_lines(page):
        for text, message_part in BAD_LOOKS:
            refused(page, "import-look", "bad.look", text, message_part)

    def cleared(page):
        page.element("import-look").send_keys(write_text("good.look", demo_look()))
        page.idle()
        check(page.message() == "", "#message after a good look: %r" % page.message())

    session([
        ("bad input: a file that is not a picture is named in #message and changes nothing", not_a_picture),
        ("bad input: a .look with a bad line shows the line's fault and changes nothing", bad_look_lines),
        ("bad input: a good file afterwards clears #message", cleared),
    ])


# ---------------------------------------------------------------- handling

def look_values(look):
    """{parameter name: number} of a .look text."""
    values = {}
    for line in look.splitlines():
        if line.strip() and not line.startswith("#"):
            name, value = line.split("=", 1)
            values[name.strip()] = float(value.split()[0])
    return values


def wheel_radius(page, key):
    return page.driver.execute_script(
        "return document.getElementById(arguments[0]).getBoundingClientRect().width / 2;", key + "-wheel")


def press_keys(page, *keys):
    """The keys pressed together, wherever the focus is."""
    actions = ActionChains(page.driver)
    for key in keys[:-1]:
        actions.key_down(key)
    actions.send_keys(keys[-1])
    for key in reversed(keys[:-1]):
        actions.key_up(key)
    actions.perform()
    page.idle()


def same_look_and_hash(page, look, what):
    check(page.look_text() == look, "%s: the look is\n%s\nnot\n%s" % (what, page.look_text(), look))
    shown, expected = page_digest(page.pixels()), ovhost_hash(look_options(look))
    check(shown == expected, "%s: the page's pixels hash as %r, ovhost's as %r" % (what, shown, expected))


def drag_wheel(page, key, press, moves, fine=False):
    """Presses the wheel at `press` pixels from its centre and drags by each of `moves` in turn."""
    wheel = page.in_view(key + "-wheel")
    actions = ActionChains(page.driver)
    if fine:
        actions.key_down(Keys.SHIFT)
    actions.move_to_element_with_offset(wheel, *press).click_and_hold()
    for dx, dy in moves:
        actions.move_by_offset(dx, dy)
    actions.release()
    if fine:
        actions.key_up(Keys.SHIFT)
    actions.perform()
    page.idle()


# Drags of a wheel whose puck starts at (angle, magnitude): where the pointer goes down, as
# pixels from the wheel's centre, away from the puck; the moves in pixels; Shift held. The puck
# must end where it was plus the drag (a tenth of it with Shift), and a drag past the rim goes
# on from the rim when the pointer turns back.
RELATIVE_DRAGS = [
    ("midtones", (90, 40), (-30, -30), [(10, 0), (10, 0)], False),
    ("highlights", (90, 40), (25, 35), [(20, -5), (20, -5)], True),
    ("shadows", (0, 90), (-40, 0), [(30, 0), (-17, 0)], False),
]


def relative_end(start, radius, moves, fine):
    """Where a drag leaves the puck, as (angle, magnitude): the start point plus the moves, held
    at the rim while a move would take it past."""
    angle, magnitude = start
    x = math.cos(math.radians(angle)) * magnitude / 100
    y = math.sin(math.radians(angle)) * magnitude / 100
    for dx, dy in moves:
        scale = (0.1 if fine else 1) / radius
        x, y = x + dx * scale, y + dy * scale
        distance = math.hypot(x, y)
        if distance > 1:
            x, y = x / distance, y / distance
    return math.degrees(math.atan2(y, x)) % 360, min(1, math.hypot(x, y)) * 100


def group_handling():
    def untouched(page):
        # A pick leaves values of many decimals, which the fields show rounded: a field left as
        # shown, a focus or a click on a wheel must keep them exact.
        page.load_look_text(demo_look())
        page.element("midtones-pick").click()
        click_picture(page, *uniform_patches(1)[0])
        look = page.look_text()
        rounded = [(key, suffix, page.value("%s-%s" % (key, suffix))) for key, _, _ in RANGES for suffix in FIELDS]
        wrong = [r for r in rounded if not re.fullmatch(r"-?\d+(\.\d{1,2})?", r[2])]
        check(wrong == [], "fields with more than two decimals: %r" % wrong)
        for key, _, _ in RANGES:
            page.driver.execute_script("document.getElementById(arguments[0]).focus();", key + "-wheel")
            wheel = page.in_view(key + "-wheel")
            for offset in ((0, 0), (30, -20)):
                ActionChains(page.driver).move_to_element_with_offset(wheel, *offset).click().perform()
                page.idle()
                check(page.look_text() == look, "a click at %r on the %s wheel changed the look to\n%s"
                      % (offset, key, page.look_text()))
            for suffix in FIELDS:
                page.in_view("%s-%s" % (key, suffix)).click()
                page.element("%s-%s" % (key, suffix)).send_keys(Keys.TAB)
                page.idle()
                check(page.look_text() == look, "#%s-%s focused and left changed the look to\n%s"
                      % (key, suffix, page.look_text()))
        same_look_and_hash(page, look, "after the focuses and clicks")

    def relative(page):
        for key, start, press, moves, fine in RELATIVE_DRAGS:
            name = PREFIX[key]
            start_look = "%s Balance Angle = %g deg\n%s Balance Magnitude = %g %%\n" % (name, start[0], name, start[1])
            page.load_look_text(start_look)
            before = page.look_text()
            drag_wheel(page, key, press, moves, fine)
            values = look_values(page.look_text())
            angle, magnitude = relative_end(start, wheel_radius(page, key), moves, fine)
            got = (values.get(name + " Balance Angle", 0), values.get(name + " Balance Magnitude", 0))
            check(abs(got[0] - angle) < 0.05 and abs(got[1] - magnitude) < 0.05,
                  "the %s wheel from %r dragged by %r%s: angle and magnitude %r, not (%.2f, %.2f)"
                  % (key, start, moves, " with Shift" if fine else "", got, angle, magnitude))
            page.element("undo").click()
            page.idle()
            check(page.look_text() == before, "one Undo after the %s drag leaves\n%s" % (key, page.look_text()))

    def history(page):
        reset_look(page)
        looks = [page.look_text()]

        def changed(act):
            act()
            page.idle()
            looks.append(page.look_text())
            check(looks[-1] != looks[-2], "a change changed nothing: %r" % looks[-1])

        changed(lambda: page.load_look_text(demo_look()))

        def pick():
            page.element("midtones-pick").click()
            click_picture(page, *uniform_patches(1)[0])

        changed(pick)
        changed(lambda: type_into(page, "shadows-saturation", "133.3", Keys.ENTER))
        changed(lambda: drag_wheel(page, "highlights", (0, 0), [(-8, 3), (-8, 3), (-8, 3)]))
        for at in (3, 2, 1, 0):
            press_keys(page, Keys.CONTROL, "z")
            same_look_and_hash(page, looks[at], "Ctrl+Z back to look %d" % at)
        for at, redo in ((1, "keys"), (2, "button"), (3, "keys"), (4, "button")):
            if redo == "keys":
                press_keys(page, Keys.CONTROL, Keys.SHIFT, "z")
            else:
                page.element("redo").click()
                page.idle()
            same_look_and_hash(page, looks[at], "redo by %s to look %d" % (redo, at))
        check(not page.element("redo").is_enabled(), "Redo is enabled with every change redone")
        page.element("undo").click()
        page.idle()
        same_look_and_hash(page, looks[3], "the Undo button back to look 3")
        page.element("reset-all").click()
        page.idle()
        same_look_and_hash(page, looks[0], "Reset all")
        page.element("undo").click()
        page.idle()
        same_look_and_hash(page, looks[3], "Undo after Reset all")
        page.element("ab-store-a").click()
        page.load_look_text(demo_look())
        page.element("ab-store-b").click()
        for slot, look in (("A", looks[3]), ("B", looks[1]), ("A", looks[3])):
            flip = page.element("ab-flip")
            check(flip.text == "Show " + slot, "the A/B button reads %r, not 'Show %s'" % (flip.text, slot))
            flip.click()
            page.idle()
            same_look_and_hash(page, look, "look %s shown" % slot)
        page.element("undo").click()
        page.idle()
        same_look_and_hash(page, looks[1], "Undo after the A/B flips")

    # Values a field refuses, each followed by an action that is not a change.
    REFUSED = [
        ("shadows-balance-magnitude", "150", "Shadows Balance Magnitude", lambda page: page.element("split-view").click()),
        ("midtones-saturation", "-5", "Midtones Saturation", lambda page: press_keys(page, Keys.ESCAPE)),
        ("highlights-balance-gain", "0.5", "Highlights Balance Gain", lambda page: page.element("ab-store-a").click()),
    ]

    def messages(page):
        reset_look(page)
        for id_, text, name, next_action in REFUSED:
            type_into(page, id_, text, Keys.ENTER)
            message = page.message()
            check(message.count(name) == 1 and "must lie" in message,
                  "%s typed into #%s: #message %r" % (text, id_, message))
            next_action(page)
            page.idle()
            check(page.message() == "", "after the next action #message still reads %r" % page.message())
        if page.checked("split-view"):
            page.element("split-view").click()
            page.idle()

    def laptop(page):
        page.resize(1366, 768)
        scrolls = page.driver.execute_script(
            "const d = document.documentElement; return [d.scrollWidth - d.clientWidth, d.scrollHeight - d.clientHeight];")
        check(scrolls[0] <= 0 and scrolls[1] <= 0, "at 1366x768 the page scrolls by %r pixels" % scrolls)

    session([
        ("handling: focusing and clicking wheels, and leaving fields as shown (two decimals), keep the look exact",
         untouched),
        ("handling: a drag moves a puck from where it was by the drag, a tenth with Shift, on from the rim; "
         "one Undo takes it back", relative),
        ("handling: undo and redo by keys and buttons, Reset all and A/B restore exact looks with ovhost's --hash",
         history),
        ("handling: a refused value names its control once, and the next action clears the message", messages),
        ("handling: at 1366x768 the page does not scroll", laptop),
    ])


# ---------------------------------------------------------------- footage

# The clip's flat colours, each held for CLIP_SECONDS_EACH: a scrub to the middle of one shows it.
CLIP_COLOURS = [(0xC0, 0x60, 0x40), (0x40, 0xA0, 0x60), (0x50, 0x60, 0xC0), (0xB0, 0xB0, 0x50)]
CLIP_SECONDS_EACH = 0.4
# The most that the browser's decoder and its YUV to RGB conversion may move a flat colour of the
# lossy clip, per channel.
CLIP_TOLERANCE = 12


def webm_clip(name):
    """A 64x48 WebM of CLIP_COLOURS at 10 frames a second, made by ffmpeg."""
    clip = path(name)
    inputs = []
    for colour in CLIP_COLOURS:
        inputs += ["-f", "lavfi", "-i", "color=c=0x%02X%02X%02X:s=64x48:r=10:d=%g,format=yuv420p"
                   % (colour + (CLIP_SECONDS_EACH,))]
    joined = "".join("[%d]" % i for i in range(len(CLIP_COLOURS))) + "concat=n=%d:v=1" % len(CLIP_COLOURS)
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", *inputs, "-filter_complex", joined,
                    "-c:v", "libvpx", "-b:v", "2M", "-y", clip], check=True)
    return clip


def page_picture(page):
    """(width, height, RGBA bytes) of the picture that the page grades, as it came in."""
    width, height, data = page.run(
        "(() => { const p = window.designer.picture(); let text = '';"
        " for (let i = 0; i < p.rgba.length; i += 0x8000) text += String.fromCharCode.apply(null, p.rgba.subarray(i, i + 0x8000));"
        " return [p.width, p.height, btoa(text)]; })()")
    return width, height, base64.b64decode(data)


# Y4M clips that the page reads itself, one per way that ovhost hands a frame to the module:
# (file, ffmpeg -pix_fmt, size, the format ovhost renders it in). 720 lines take BT.709.
Y4M_CLIPS = [("clip-420.y4m", "yuv420p", "64x48", "vuya"), ("clip-422p10.y4m", "yuv422p10le", "64x48", "Vuya"),
             ("clip-444-full.y4m", "yuvj444p", "64x48", "VUya"), ("clip-709.y4m", "yuv420p", "1280x720", "VUya")]
Y4M_FRAMES = 5


def y4m_clip(name, pixel_format, size="64x48"):
    """A Y4M clip of Y4M_FRAMES frames of ffmpeg's moving test picture."""
    clip = path(name)
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=size=%s:rate=5" % size,
                    "-frames:v", str(Y4M_FRAMES), "-pix_fmt", pixel_format, "-strict", "-1", "-f", "yuv4mpegpipe",
                    "-y", clip], check=True)
    return clip


def ovhost_clip_frames(clip, options):
    """(width, height, RGBA bytes) of every frame of ovhost's render of the clip to 8-bit PNGs,
    as the page shows it, and the format that ovhost rendered them in."""
    pattern = path("clip-frame-%03d.png")
    run = ovhost_ok("render", clip, pattern, "--depth", "8", *options)
    rendered_as = re.search(r'rendered as "(\w+)"', run.stderr.decode()).group(1)
    frames = []
    while os.path.exists(pattern % (len(frames) + 1)):
        frames.append(png_pixels(pattern % (len(frames) + 1)))
        os.remove(pattern % len(frames))
    return frames, rendered_as


def ovhost_refusal(folder, name):
    """What ovhost says of the file `name` in `folder`, with the file named as the page names a
    file it is given: by its name, where ovhost quotes the path it was given."""
    run = subprocess.run([e2e.OVHOST, "render", name, "out.y4m"], cwd=folder, capture_output=True)
    check(run.returncode == 3, "ovhost render %s exited with %d" % (name, run.returncode))
    return run.stderr.decode().strip().removeprefix("ovhost: ").replace("'%s'" % name, name)


def group_footage():
    clip = webm_clip("clip.webm")

    def scrubbed(page):
        page.load_look_text(demo_look())
        page.element("footage-file").send_keys(clip)
        page.idle()
        check(page.message() == "", "#message: %r" % page.message())
        check(page.element("footage").is_displayed(), "the playhead slider is not shown for a clip")
        for at in (2, 0, 3, 1):
            page.run("window.designer.scrub(args[0])", (at + 0.5) * CLIP_SECONDS_EACH)
            page.idle()
            width, height, data = page_picture(page)
            far = max(abs(data[i + c] - CLIP_COLOURS[at][c]) for i in range(0, len(data), 4) for c in range(3))
            check((width, height) == (64, 48) and far <= CLIP_TOLERANCE,
                  "scrubbed into colour %d: a %dx%d frame up to %d codes from %r" % (at, width, height, far, CLIP_COLOURS[at]))
            frame = path("frame.png")
            media.write_png(frame, width, height, 4, 8, data)
            same_pixels(page.pixels(), ovhost_pixels(look_options(demo_look()), frame),
                        "the frame at %g s graded" % ((at + 0.5) * CLIP_SECONDS_EACH))
        page.element("chart-picture").click()
        page.idle()
        check(not page.element("footage").is_displayed(), "the playhead slider stays with the test chart")

    def unplayable(page):
        before = (page.look_text(), page.pixels())
        notes = write_text("notes.webm", "these are notes, not a clip\n")
        page.element("footage-file").send_keys(notes)
        page.idle()
        check("notes.webm" in page.message(), "#message %r does not name notes.webm" % page.message())
        check((page.look_text(), page.pixels()) == before, "a file that does not play changed the picture or look")

    def y4m_scrubbed(page):
        page.load_look_text(demo_look())
        for name, pixel_format, size, expected_format in Y4M_CLIPS:
            clip = y4m_clip(name, pixel_format, size)
            frames, rendered_as = ovhost_clip_frames(clip, look_options(demo_look()))
            check(rendered_as == expected_format, "%s: ovhost rendered it as %r" % (name, rendered_as))
            check(len(frames) == Y4M_FRAMES, "%s: ovhost wrote %d frames" % (name, len(frames)))
            page.element("footage-file").send_keys(clip)
            page.idle()
            check(page.message() == "", "%s: #message: %r" % (name, page.message()))
            check(page.element("footage").is_displayed(), "%s: the frame slider is not shown" % name)
            check(page.value("footage-time") == "1" and page.element("footage-time").get_attribute("max") == str(Y4M_FRAMES),
                  "%s: the slider is at %s of %s" % (name, page.value("footage-time"),
                                                     page.element("footage-time").get_attribute("max")))
            same_pixels(page.pixels(), frames[0], "%s: frame 1 as opened" % name)
            for number in (4, 2, Y4M_FRAMES):
                page.run("window.designer.scrub(args[0])", number)
                page.idle()
                same_pixels(page.pixels(), frames[number - 1], "%s: frame %d scrubbed to" % (name, number))
            # ovhost scopes takes a clip's first frame.
            page.run("window.designer.scrub(1)")
            page.idle()
            same_as_sheet(page, look_options(demo_look()), "%s: frame 1" % name, clip)

    def y4m_damaged(page):
        clip = y4m_clip("whole.y4m", "yuv420p")
        data = open(clip, "rb").read()
        frame_bytes = (len(data) - data.index(b"\n") - 1) // Y4M_FRAMES
        folder = path("damaged")
        os.makedirs(folder, exist_ok=True)
        # A clip cut inside frame 3 opens with the two frames before it, as ovhost renders them
        # before it stops at the cut.
        with open(os.path.join(folder, "cut.y4m"), "wb") as f:
            f.write(data[:len(data) - (Y4M_FRAMES - 3) * frame_bytes - 100])
        page.element("footage-file").send_keys(os.path.join(folder, "cut.y4m"))
        page.idle()
        expected = ovhost_refusal(folder, "cut.y4m")
        fault = expected.split(": ", 1)[1].split("; ")[0]
        check(fault in page.message() and "the 2 frames before it can be graded" in page.message(),
              "#message %r does not give ovhost's %r and the frames kept" % (page.message(), fault))
        check(page.element("footage-time").get_attribute("max") == "2", "the cut clip does not have 2 frames")
        frames, _ = ovhost_clip_frames(clip, look_options(page.look_text()))
        page.run("window.designer.scrub(args[0])", 2)
        page.idle()
        same_pixels(page.pixels(), frames[1], "frame 2 of the cut clip")
        # A header that ovhost refuses is refused with ovhost's words, and changes nothing.
        before = (page.look_text(), page.pixels())
        for name, header in (("unknown.y4m", b"YUV4MPEG2 W64 H48 F5:1 Q9\n"),
                             ("mono.y4m", b"YUV4MPEG2 W64 H48 F5:1 Cmono\n"),
                             ("empty.y4m", b"YUV4MPEG2 W64 H48 F5:1 C420jpeg\n")):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(header)
            page.element("footage-file").send_keys(os.path.join(folder, name))
            page.idle()
            check(page.message() == ovhost_refusal(folder, name),
                  "%s: #message %r, ovhost: %r" % (name, page.message(), ovhost_refusal(folder, name)))
            check((page.look_text(), page.pixels()) == before, "%s: a refused clip changed the picture or look" % name)
        # The clip open before stays the one scrubbed.
        page.run("window.designer.scrub(args[0])", 1)
        page.idle()
        same_pixels(page.pixels(), frames[0], "frame 1 of the cut clip after the refusals")

    session([
        ("footage: each frame scrubbed to in a WebM clip is the picture graded, as ovhost renders that frame",
         scrubbed),
        ("footage: a file that does not play is named in #message and changes nothing", unplayable),
        ("footage: each frame scrubbed to in a Y4M clip (8-bit 4:2:0, 10-bit 4:2:2, full range, BT.709) is read by the page "
         "and graded exactly as ovhost renders that frame; its scopes are ovhost's", y4m_scrubbed),
        ("footage: a Y4M clip cut short opens with the frames before the cut; a header ovhost refuses is refused "
         "with its message", y4m_damaged),
    ])


# ---------------------------------------------------------------- match to a reference

# A cast of every range, given by ovhost to the reference to make the shot.
MATCH_CAST = ["--set", "Midtones Balance Angle=120", "--set", "Midtones Balance Magnitude=35",
              "--set", "Highlights Balance Angle=20", "--set", "Highlights Balance Magnitude=45",
              "--set", "Shadows Balance Angle=250", "--set", "Shadows Balance Magnitude=25"]


def group_match():
    reference = e2e.smooth_png("reference.png", 120, 80)
    shot = path("shot.png")
    ovhost_ok("render", reference, shot, "--quiet", *MATCH_CAST)
    state = {}

    def report_of(page):
        return page.driver.execute_script("return document.getElementById('match-report').textContent;")

    def same_look_as_ovhost(page):
        page.element("picture-file").send_keys(shot)
        page.element("reference-file").send_keys(reference)
        page.idle()
        state["before"] = page.look_text()
        page.element("match").click()
        page.idle()
        check(page.message() == "", "#message: %r" % page.message())
        expected = ovhost_ok("match", shot, "--to", reference)
        look = expected.stdout.decode()
        check(page.look_text() == look, "the page's look:\n%s\novhost match's:\n%s" % (page.look_text(), look))
        lines = [line[len("ovhost: "):] for line in expected.stderr.decode().splitlines()]
        check(report_of(page).splitlines() == lines, "#match-report %r, ovhost %r" % (report_of(page), lines))
        same_pixels(page.pixels(), ovhost_pixels(look_options(look), shot), "the matched picture")

    def undone(page):
        page.element("undo").click()
        page.idle()
        check(page.look_text() == state["before"], "after Undo the look is\n%s" % page.look_text())
        check(not page.element("undo").is_enabled(), "Undo is still enabled with the match, the only change, undone")
        same_pixels(page.pixels(), ovhost_pixels(look_options(state["before"]), shot), "the picture after the undo")

    def starting_look_kept_saturation(page):
        start = "Midtones Saturation = 90 %\nShadows Hue Angle = 15 deg\n"
        page.load_look_text(start)
        page.element("match-saturation").click()
        page.element("match").click()
        page.idle()
        look = ovhost_ok("match", shot, "--to", reference, "--look", write_text("start.look", start),
                         "--no-saturation").stdout.decode()
        check(page.look_text() == look, "the page's look:\n%s\novhost match's:\n%s" % (page.look_text(), look))
        page.element("match-saturation").click()
        page.idle()

    def reference_shown(page):
        source = png_pixels(reference)
        graded = page.pixels()
        Select(page.element("reference-mode")).select_by_value("split")
        page.idle()
        split_shows(page.pixels(), source, graded, "reference split", "the reference", "the graded picture")
        Select(page.element("reference-mode")).select_by_value("beside")
        page.idle()
        check(page.pixels() == graded, "with the reference beside, #view is not the graded picture alone")
        check(page.pixels("reference-view") == source, "#reference-view is not the reference")
        Select(page.element("reference-mode")).select_by_value("hidden")
        page.idle()
        check(not page.element("reference-view").is_displayed(), "#reference-view shows with the reference hidden")

    def vectorscope_with_reference(page):
        panels = sheet_panels(look_options(page.look_text()) + ["--to", reference], shot)
        same_scopes_as_sheet(page, panels, "with the reference")

    def another_reference_or_matrix(page):
        """The vectorscope shown is redrawn as the reference or the matrix changes, without any
        other action."""
        page.element("scope-vectorscope-button").click()
        page.idle()
        page.element("reference-file").send_keys(chart())
        page.idle()
        options = look_options(page.look_text()) + ["--to", chart()]
        for matrix, extra in (("auto", []), ("BT.709", ["--matrix", "bt709"])):
            if extra:
                Select(page.element("scope-matrix")).select_by_visible_text(matrix)
                page.idle()
            check(page.pixels("scope-vectorscope") == sheet_panels(options + extra, shot)[(1, "vectorscope")],
                  "the vectorscope with the chart as the reference, matrix %s: not ovhost scopes --to's" % matrix)
        Select(page.element("scope-matrix")).select_by_value("auto")
        page.idle()

    session([
        ("match: Match gives ovhost match's look and report on the same pair, and its pixels", same_look_as_ovhost),
        ("match: Undo takes back the match and restores the look before it", undone),
        ("match: from a starting look with the saturation kept, ovhost's look with --look and --no-saturation",
         starting_look_kept_saturation),
        ("match: the reference split against the graded picture, and beside it", reference_shown),
        ("match: with a reference the vectorscope shows it as ovhost scopes --to does, the other scopes as they were",
         vectorscope_with_reference),
        ("match: another reference, or another matrix, redraws the vectorscope with it", another_reference_or_matrix),
    ])


# ---------------------------------------------------------------- the scopes

# ovhost's scope sheet: the panels side by side from the left margin, a gap between them, the
# input's row below the title and the output's SHEET_ROW_STEP lines lower; each panel as its
# canvas in the page, in the page's order, with its accessible name.
SHEET_MARGIN, SHEET_GAP, SHEET_FIRST_PANEL_LINE, SHEET_ROW_STEP = 12, 12, 68, 290
SCOPES = [("waveform", "Waveform", 256, 256), ("parade", "RGB parade", 768, 256),
          ("vectorscope", "Vectorscope", 255, 255), ("histogram", "Histogram", 256, 128)]


def sheet_panels(options, picture=None):
    """{(row, scope id): (width, height, RGBA)} of `ovhost scopes` of the picture (the test chart
    by default; a clip's first frame), row 0 the input's, 1 the output's."""
    sheet = path("scopes.png")
    ovhost_ok("scopes", picture or chart(), sheet, "--quiet", *options)
    width, _, channels, _, samples = media.read_png(sheet)
    panels = {}
    for row in (0, 1):
        top, left = SHEET_FIRST_PANEL_LINE + row * SHEET_ROW_STEP, SHEET_MARGIN
        for scope, _, w, h in SCOPES:
            rgba = bytearray()
            for y in range(top, top + h):
                line = samples[(y * width + left) * channels:(y * width + left + w) * channels]
                for x in range(w):
                    rgba += bytes(line[x * channels:x * channels + 3]) + b"\xff"
            panels[(row, scope)] = (w, h, bytes(rgba))
            left += w + SHEET_GAP
    return panels


def same_scopes_as_sheet(page, panels, what, scopes=SCOPES):
    """Each of `scopes` chosen in the page, of the output and of the input, is ovhost's panel."""
    for row, source in ((1, "output"), (0, "input")):
        Select(page.element("scope-source")).select_by_value(source)
        page.idle()
        for scope, _, _, _ in scopes:
            page.element("scope-%s-button" % scope).click()
            page.idle()
            check(page.message() == "", "#message: %r" % page.message())
            check(page.element("scope-%s" % scope).is_displayed(), "%s: not shown when chosen" % scope)
            check(page.pixels("scope-%s" % scope) == panels[(row, scope)],
                  "%s, %s of the %s: not ovhost's panel" % (what, scope, source))
    Select(page.element("scope-source")).select_by_value("output")
    page.idle()


def same_as_sheet(page, options, what, picture=None):
    """Every scope of the page's output and input is the panel of `ovhost scopes` on the same
    picture (the test chart by default) and look."""
    same_scopes_as_sheet(page, sheet_panels(options, picture), what)


def group_scopes():
    def labelled(page):
        for scope, name, _, _ in SCOPES:
            canvas = page.element("scope-" + scope)
            check(canvas.get_attribute("aria-label") == name and canvas.get_attribute("role") == "img",
                  "#scope-%s: role %r, aria-label %r" % (scope, canvas.get_attribute("role"),
                                                         canvas.get_attribute("aria-label")))

    def demo(page):
        page.load_look_text(demo_look())
        same_as_sheet(page, look_options(demo_look()), "the demo look")

    def matrix(page):
        Select(page.element("scope-matrix")).select_by_visible_text("BT.709")
        page.idle()
        same_as_sheet(page, look_options(demo_look()) + ["--matrix", "bt709"], "the demo look, BT.709")
        Select(page.element("scope-matrix")).select_by_value("auto")
        page.idle()

    def live(page):
        """A change repaints the scope shown without any other action."""
        page.element("scope-waveform-button").click()
        page.idle()
        graded = page.pixels("scope-waveform")
        reset_look(page)
        check(page.pixels("scope-waveform") != graded, "the waveform stayed the demo look's after a reset")
        check(page.pixels("scope-waveform") == sheet_panels([])[(1, "waveform")],
              "the waveform after a reset is not ovhost's of the default look")

    session([
        ("scopes: each canvas is named for assistive technology", labelled),
        ("scopes: with the demo look, every scope of the output and of the input is ovhost scopes'", demo),
        ("scopes: the matrix chosen is the one ovhost scopes takes from --matrix", matrix),
        ("scopes: a change repaints the scope shown", live),
    ])


GROUPS = {
    "scopes": group_scopes,
    "same_bits": group_same_bits,
    "match": group_match,
    "controls": group_controls,
    "previews": group_previews,
    "bad_input": group_bad_input,
    "handling": group_handling,
    "footage": group_footage,
}


def main():
    global PAGE
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=sorted(GROUPS))
    parser.add_argument("--page", required=True)
    parser.add_argument("--ovhost", required=True)
    parser.add_argument("--work", required=True)
    options = parser.parse_args()
    PAGE = os.path.abspath(options.page)
    e2e.OVHOST = os.path.abspath(options.ovhost)
    for name, built_by in ((PAGE, "make designer"), (e2e.OVHOST, "the linux32 preset")):
        if not os.path.isfile(name):
            print("designer_test.py: no %s: build it with %s first" % (name, built_by))
            return 1
    # A folder of this run's own, kept when a case failed.
    os.makedirs(options.work, exist_ok=True)
    e2e.WORK = tempfile.mkdtemp(prefix=options.group + "-", dir=os.path.abspath(options.work))
    GROUPS[options.group]()
    print("%d passed, %d failed" % (e2e.RESULTS["passed"], e2e.RESULTS["failed"]))
    if e2e.RESULTS["failed"]:
        print("files of the failed run: " + e2e.WORK)
        return 1
    shutil.rmtree(e2e.WORK, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
