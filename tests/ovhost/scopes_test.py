"""ovhost scopes: one PNG of the input's scopes above the output's; a neutral look leaves the
two rows alike and a look changes the output's; --matrix chooses the vectorscope's Cb and Cr,
by default the players' matrix for the picture's height; --to draws a reference on the
vectorscopes alone; and the runs that draw nothing.
Groups: scopes, bad_scopes."""

import pytest

import end_to_end as e2e
import media
from end_to_end import cases, check, group, ovhost_ok, path

# Where the sheet's panels lie: below its title, each row a line of labels and then panels of
# this many lines, the second row PANEL_ROW_STEP lines below the first, ending MARGIN lines
# above the bottom edge.
PANEL_LINES = 256
PANEL_ROW_STEP = 290
MARGIN = 12


def panel_rows(sheet):
    """The lines of the input's row of panels and of the output's, as lists of sample tuples."""
    width, height, channels, _, samples = media.read_png(sheet)
    line = width * channels
    rows = [tuple(samples[y * line:(y + 1) * line]) for y in range(height)]
    after_end = height - MARGIN
    before_end = after_end - PANEL_ROW_STEP
    return rows[before_end - PANEL_LINES:before_end], rows[after_end - PANEL_LINES:after_end]


@group("scopes")
def test_the_look_shows_in_the_output_row_alone():
    picture = e2e.smooth_png("picture.png")
    neutral, graded = path("neutral.png"), path("graded.png")
    ovhost_ok("scopes", picture, neutral)
    ovhost_ok("scopes", picture, graded, "--set", "Midtones Balance Angle=40",
              "--set", "Midtones Balance Magnitude=40")
    before, after = panel_rows(neutral)
    check(before == after, "a neutral look drew other scopes for the output")
    graded_before, graded_after = panel_rows(graded)
    check(graded_before == before, "the look changed the input's scopes")
    check(graded_after != before, "the look left the output's scopes as the input's")


@group("scopes")
def test_the_matrix_of_the_vectorscope():
    """A picture of 64 lines is standard definition: BT.601 unless --matrix says otherwise."""
    picture = e2e.smooth_png("picture.png")
    sheets = {}
    for name in ["default", "bt601", "bt709"]:
        sheets[name] = path("scopes-%s.png" % name)
        args = [] if name == "default" else ["--matrix", name]
        result = ovhost_ok("scopes", picture, sheets[name], *args)
        shown = "BT.709" if name == "bt709" else "BT.601"
        check("scopes (%s) written" % shown in result.stderr.decode(), result.stderr.decode())
    read = {name: open(sheet, "rb").read() for name, sheet in sheets.items()}
    check(read["default"] == read["bt601"], "the default matrix is not BT.601's below 720 lines")
    check(read["bt601"] != read["bt709"], "--matrix bt709 drew BT.601's scopes")


@group("scopes")
def test_a_reference_shows_on_the_vectorscopes_alone():
    picture = e2e.smooth_png("picture.png")
    reference = path("reference.png")
    ovhost_ok("render", picture, reference, "--quiet", "--set", "Midtones Balance Angle=200",
              "--set", "Midtones Balance Magnitude=60")
    alone, beside = path("alone.png"), path("beside.png")
    ovhost_ok("scopes", picture, alone)
    ovhost_ok("scopes", picture, beside, "--to", reference)
    _, _, channels, _, _ = media.read_png(alone)
    # The vectorscope's columns of the sheet: after the waveform's 256 and the parade's 768.
    first = (MARGIN + 256 + 12 + 768 + 12) * channels
    last = first + 255 * channels
    lines_alone, lines_beside = sum(panel_rows(alone), []), sum(panel_rows(beside), [])
    check([line[:first] + line[last:] for line in lines_alone] == [line[:first] + line[last:] for line in lines_beside],
          "--to changed a scope other than the vectorscope")
    for row, (panels_alone, panels_beside) in enumerate(zip(panel_rows(alone), panel_rows(beside))):
        check([line[first:last] for line in panels_alone] != [line[first:last] for line in panels_beside],
              "--to left the vectorscope of row %d as it was" % row)


BAD_SCOPES = [
    ("unreadable input", ["scopes", "WORK/missing.png", "OUT.png"], 3, "cannot open 'WORK/missing.png'"),
    ("one operand", ["scopes", "WORK/good.png"], 2, "scopes needs an input and an output"),
    ("unknown matrix", ["scopes", "WORK/good.png", "OUT.png", "--matrix", "bt2021"], 2,
     "--matrix bt2021: expected bt601, bt709 or bt2020"),
    ("unreadable reference", ["scopes", "WORK/good.png", "OUT.png", "--to", "WORK/missing.png"], 3,
     "cannot open 'WORK/missing.png'"),
    ("a preview", ["scopes", "WORK/good.png", "OUT.png", "--preview", "tonal"], 2,
     "scopes: 'Preview Tonal Ranges' is on"),
]


@group("bad_scopes")
@pytest.mark.parametrize("args, code, message", cases(BAD_SCOPES))
def test_bad_scopes_are_refused(args, code, message):
    e2e.good_inputs()
    e2e.refused(args, code, message)
