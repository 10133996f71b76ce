/*
 * Draws eight pictures of what the effect does and writes them into one folder. Each drawing
 * function sets controls on the shared module session, renders greys, single colours or whole
 * pictures through it, and turns the returned pixels into charts or tiles. Controls stay set
 * between renders, so every measurement starts from resetRanges, and every drawing leaves the
 * ranges reset for the next one. The order of kRangeProbes (shadows, midtones, highlights) is also
 * the order of the directions, weights and inks, with the midtones at index 1. runGuidePictures
 * runs the drawings in turn and lists the files at the end.
 */
#include "ovhost/guide_pictures_command.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "looks/colour_matrix.h"
#include "looks/demo_look.h"
#include "looks/range_control_names.h"
#include "matching/look_match.h"
#include "ovhost/effect_probe.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/media/picture_folder.h"
#include "ovhost/ovhost_error.h"
#include "pictures/bitmap_font.h"
#include "pictures/canvas.h"
#include "ovhost/reports/canvas_shapes.h"
#include "ovhost/reports/chroma_wheel.h"
#include "ovhost/reports/contact_sheet.h"
#include "ovhost/reports/photo_scene.h"
#include "ovhost/reports/plot_axes.h"
#include "pictures/test_chart.h"
#include "ovhost/shared_names.h"
#include "protocol/tonal_ranges.h"
#include "scopes/scope_sheet.h"

namespace ovhost {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr Rgb8 kBackground{48, 48, 52}, kInk{235, 235, 235}, kDim{150, 150, 160}, kGrid{66, 66, 74};
constexpr Rgb8 kDark{16, 16, 18};
// One ink per range, shared by the range's curve and its legend entry; the midtones ink also draws
// the measured curve of the saturation plot.
constexpr Rgb8 kShadowsInk{110, 160, 255}, kMidtonesInk{120, 215, 120}, kHighlightsInk{255, 185, 80};
constexpr int kTitleScale = 3, kTextScale = 2;
// The step from one text line to the next: the glyph cell plus three font rows of space, both
// scaled by kTextScale.
constexpr int kLineHeight = (kGlyphCellHeight + 3) * kTextScale;

double degrees(double radians) { return radians * 180.0 / kPi; }

// An angle difference folded into -180..180 degrees.
double foldedDegrees(double d) {
    while (d > 180.0) d -= 360.0;
    while (d <= -180.0) d += 360.0;
    // The range is open at the bottom: -180 comes out as 180, and 350 as -10.
    return d;
}

// `format` must hold exactly one conversion for a double; text beyond 63 characters is cut off.
std::string formatted(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string midtonesControl(const char* control) {
    return rangeControlName(ovfx::tonalRange(ovfx::TonalRangeId::Midtones), control);
}

std::string degreeText(int angle) { return std::to_string(angle) + " deg"; }

// A pixel of the working format as an 8-bit colour, through the conversion service.
Rgb8 displayColour(const WorkingPixel& pixel) {
    // The conversion works on frames, so the pixel travels as a row of one. The bytes come back as
    // blue, green, red, and are swapped into the order of Rgb8 below.
    const Frame rgb = convertFrame(workingRow({pixel}), ovfx::pixels::kFormat_bgra);
    const std::uint8_t* p = rgb.row(0);
    return Rgb8{p[2], p[1], p[0]};
}

// The name of the hue of a pixel, from its unclipped RGB (float "BGra" through the conversion
// service): twelve names, 30 degrees of RGB hue each.
std::string hueName(const WorkingPixel& pixel) {
    static const char* const kNames[12] = {"red",  "orange", "yellow", "yellow-green", "green",   "cyan-green",
                                           "cyan", "azure",  "blue",   "violet",       "magenta", "red-magenta"};
    const Frame rgb = convertFrame(workingRow({pixel}), ovfx::pixels::kFormat_BGra);
    float bgra[4];
    std::memcpy(bgra, rgb.row(0), sizeof bgra);
    const double b = bgra[0], g = bgra[1], r = bgra[2];
    // Pure green gives atan2(sqrt 3, -1), 120 degrees. An exact grey has no hue: both arguments
    // are 0, the angle is 0 and the name is "red", so the caller should pass a pixel with some
    // chroma.
    const double hue = std::atan2(std::sqrt(3.0) * (g - b), 2.0 * r - g - b);  // radians, 0 at red
    // The 15 degrees centre each sector on its hue, so red covers -15 to 15; the 360 lifts the
    // negative half of atan2's range above 0 before fmod. Example: -60 becomes 315, sector 10,
    // "magenta"; 120 becomes 135 after fmod, sector 4, "green".
    const int sector = static_cast<int>(std::floor(std::fmod(degrees(hue) + 360.0 + 15.0, 360.0) / 30.0)) % 12;
    return kNames[sector];
}

// The casts pick the double overload of hypot, so the ratios made from these lengths are computed
// in double.
double chromaLength(const WorkingPixel& p) { return std::hypot(static_cast<double>(p.u), static_cast<double>(p.v)); }

// ---------------------------------------------------------------------------------------------
// Balance directions

struct RangeProbe {
    ovfx::TonalRangeId id;
    float luma;  // deep inside the range, whose weight is 1 there
    Rgb8 ink;

    const ovfx::TonalRangeRow& range() const { return ovfx::tonalRange(id); }
};
// In order of luma.
constexpr RangeProbe kRangeProbes[] = {{ovfx::TonalRangeId::Shadows, 0.1f, kShadowsInk},
                                       {ovfx::TonalRangeId::Midtones, 0.5f, kMidtonesInk},
                                       {ovfx::TonalRangeId::Highlights, 0.9f, kHighlightsInk}};

// What one setting of Balance Angle does when all three ranges have it at the same time.
struct BalanceMeasurement {
    int angle = 0;
    double direction[3] = {};   // per probe, radians in the chroma plane
    WorkingPixel midtone;       // the pushed grey of the midtones probe
};

// Measures the three ranges in a single render: all of them get the same angle at full Magnitude
// and Gain, and each probe's grey lies where its own range has weight 1. A grey has no chroma of
// its own, so the chroma that comes out is the push itself. The controls stay set afterwards;
// whoever measures next has to reset them.
BalanceMeasurement measureBalance(ModuleSession& session, int angle) {
    resetRanges(session);
    std::vector<WorkingPixel> greys;
    for (const RangeProbe& probe : kRangeProbes) {
        setControl(session, rangeControlName(probe.range(), "Balance Angle"), std::to_string(angle));
        setControl(session, rangeControlName(probe.range(), "Balance Magnitude"), "100");
        setControl(session, rangeControlName(probe.range(), "Balance Gain"), "100");
        greys.push_back(WorkingPixel{0.0f, 0.0f, probe.luma});
    }
    const std::vector<WorkingPixel> out = renderWorking(session, greys);
    BalanceMeasurement m;
    m.angle = angle;
    // The greys went in probe by probe, so pixel i answers for probe i; `direction` has one slot
    // for each of the three probes.
    for (std::size_t i = 0; i < out.size(); ++i) m.direction[i] = chromaDirection(out[i].u, out[i].v);
    m.midtone = out[1];
    return m;
}

// The turn that Midtones Hue Angle +90 gives a midtone colour, radians in the chroma plane.
double measureHueTurn(ModuleSession& session) {
    // The test colour has luma 0.5, that of the midtones probe, and lies on the V axis. The result
    // is the direction after the effect minus the direction before, and its sign matters: a
    // negative turn is drawn and described as clockwise.
    resetRanges(session);
    setControl(session, midtonesControl("Hue Angle"), "90");
    const WorkingPixel colour{0.0f, 0.2f, 0.5f};
    const WorkingPixel out = renderWorking(session, {colour})[0];
    resetRanges(session);
    return chromaDirection(out.u, out.v) - chromaDirection(colour.u, colour.v);
}

// Measures first and draws afterwards: eight angles in steps of 45 degrees, then the hue turn. The
// arrows, swatches and hue names come from the midtones; the other two ranges only enter through
// `spread`, the largest deviation from the midtones' direction.
Frame drawBalanceDirections(ModuleSession& session) {
    std::vector<BalanceMeasurement> measured;
    for (int angle = 0; angle < 360; angle += 45) measured.push_back(measureBalance(session, angle));
    const double hueTurn = measureHueTurn(session);
    double spread = 0.0;
    for (const BalanceMeasurement& m : measured) {
        // Directions wrap around, so the difference is folded before its size is taken: 179
        // against -179 degrees is 358 apart as plain numbers, but only 2 after folding.
        for (double d : m.direction) spread = std::fmax(spread, std::fabs(foldedDegrees(degrees(d - m.direction[1]))));
    }

    Canvas canvas(1160, 660, kBackground);
    canvas.drawText(20, 16, "Balance Angle: the hue that each angle pushes a grey toward", kTitleScale, kInk);
    const ChromaWheel wheel(350, 360, 220, 0.3);
    wheel.draw(canvas, 0.5f, kDark, Rgb8{40, 40, 40});

    // The hue turn of +90 degrees, as an arc inside the wheel.
    const double arcFraction = 0.42;
    const int arcSteps = 48;
    // The arc is a chain of 48 short straight lines from direction 0 to the measured turn. A
    // negative turn makes the steps negative, so the arc follows the measured sense without a
    // separate case.
    for (int i = 0; i < arcSteps; ++i) {
        const double a0 = hueTurn * i / arcSteps, a1 = hueTurn * (i + 1) / arcSteps;
        drawLine(canvas, wheel.screenX(a0, arcFraction), wheel.screenY(a0, arcFraction), wheel.screenX(a1, arcFraction),
                 wheel.screenY(a1, arcFraction), 3, kDark);
    }
    // The arrow head points along the chord from 90 percent of the turn to its end, which is close
    // to the arc's tangent at the tip and flips with the sign of the turn.
    const double tip = hueTurn, before = hueTurn * 0.9;
    drawArrowHead(canvas, wheel.screenX(tip, arcFraction), wheel.screenY(tip, arcFraction),
                  wheel.screenX(tip, arcFraction) - wheel.screenX(before, arcFraction),
                  wheel.screenY(tip, arcFraction) - wheel.screenY(before, arcFraction), 14, kDark);
    const double labelAngle = hueTurn * 0.5;
    drawTextCentred(canvas, static_cast<int>(wheel.screenX(labelAngle, 0.62)),
                    static_cast<int>(wheel.screenY(labelAngle, 0.62)) - 8, "Hue +90", kTextScale, kDark);

    for (const BalanceMeasurement& m : measured) {
        const double a = m.direction[1];
        // The multiples of 90 get an arrow, a swatch and a label in degrees; the angles between
        // them get a thin line and a dim number, to keep the wheel readable.
        const bool major = m.angle % 90 == 0;
        if (major) {
            // A wide dark line goes under the narrow light one, so the shaft keeps a dark edge and
            // stands out on bright hues of the wheel.
            drawLine(canvas, wheel.screenX(a, 0.08), wheel.screenY(a, 0.08), wheel.screenX(a, 0.9), wheel.screenY(a, 0.9),
                     5, kDark);
            drawLine(canvas, wheel.screenX(a, 0.08), wheel.screenY(a, 0.08), wheel.screenX(a, 0.9), wheel.screenY(a, 0.9),
                     2, kInk);
            // Canvas y grows downward while V grows upward, hence the minus before each sine here
            // and in the positions below.
            drawArrowHead(canvas, wheel.screenX(a, 0.97), wheel.screenY(a, 0.97), std::cos(a), -std::sin(a), 18, kInk);
            // The larger light disc is drawn first and shows as a rim around the swatch.
            fillDisc(canvas, wheel.screenX(a, 1.0) + std::cos(a) * 30, wheel.screenY(a, 1.0) - std::sin(a) * 30, 17, kInk);
            fillDisc(canvas, wheel.screenX(a, 1.0) + std::cos(a) * 30, wheel.screenY(a, 1.0) - std::sin(a) * 30, 15,
                     displayColour(m.midtone));
            // Beside a swatch on the rim's left or right the label would leave the picture or
            // meet the notes: it goes under the swatch there, and outward above and below.
            const bool sideways = std::fabs(std::cos(a)) > 0.5;
            // For a direction of 0 the label is centred on the swatch's x and starts 21 pixels
            // below its centre (-9 + 30). Straight up, it starts 73 pixels above the rim (-64 -
            // 9), well clear of the swatch.
            const int lx = static_cast<int>(wheel.screenX(a, 1.0) + std::cos(a) * (sideways ? 30 : 74));
            const int ly = static_cast<int>(wheel.screenY(a, 1.0) - std::sin(a) * 64) - 9 + (sideways ? 30 : 0);
            drawTextCentred(canvas, lx, ly, degreeText(m.angle), kTextScale, kInk);
        } else {
            drawLine(canvas, wheel.screenX(a, 0.55), wheel.screenY(a, 0.55), wheel.screenX(a, 1.0), wheel.screenY(a, 1.0),
                     1, kDark);
            const int lx = static_cast<int>(wheel.screenX(a, 1.0) + std::cos(a) * 30);
            const int ly = static_cast<int>(wheel.screenY(a, 1.0) - std::sin(a) * 26) - 9;
            drawTextCentred(canvas, lx, ly, std::to_string(m.angle), kTextScale, kDim);
        }
    }

    // The right column: `y` runs down through the table and on into the notes, so an added table
    // row pushes the notes down.
    int y = 110;
    const int x = 680;
    canvas.drawText(x, y, "Balance Angle   pushes toward", kTextScale, kInk);
    y += kLineHeight + 4;
    for (const BalanceMeasurement& m : measured) {
        if (m.angle % 90 != 0) continue;
        // A light rectangle one pixel larger on each side frames the swatch.
        canvas.fillRect(x, y - 3, 34, 22, kInk);
        canvas.fillRect(x + 1, y - 2, 32, 20, displayColour(m.midtone));
        canvas.drawText(x + 48, y, degreeText(m.angle), kTextScale, kInk);
        canvas.drawText(x + 192, y, hueName(m.midtone), kTextScale, kInk);
        y += kLineHeight + 6;
    }
    y += kLineHeight / 2;
    // Only the spread, the sense of the turn and its size are filled in from the measurements. The
    // lumas, the angles, Magnitude, Gain and the sentence on half strength are fixed text, so a
    // change to kRangeProbes, to measureBalance or to the loop over the angles needs a matching
    // change here. An empty string leaves a blank line.
    const std::vector<std::string> notes = {
        "Each arrow is measured: a grey of",
        "luma 0.1, 0.5 and 0.9 (Shadows,",
        "Midtones, Highlights) rendered with",
        "that range's Balance Angle at 0 to",
        "315 deg, Magnitude 100, Gain 100.",
        "The three ranges agree within " + formatted("%.2f", spread) + " deg.",
        "",
        "Like a vectorscope: U to the right,",
        std::string("V up. Angles turn ") + (hueTurn < 0 ? "clockwise." : "counter-clockwise."),
        "",
        "Hue Angle +90 turns a midtone colour",
        "by " + formatted("%.1f", std::fabs(degrees(hueTurn))) + " deg the same way: each range",
        "acts at half strength over the master.",
        "The swatches show the pushed grey.",
    };
    for (const std::string& line : notes) {
        canvas.drawText(x, y, line, kTextScale, kInk);
        y += kLineHeight;
    }
    return canvas.frame();
}

// ---------------------------------------------------------------------------------------------
// Tonal weights

// The four tonal limits as the weights show them, rounded to 8-bit codes: where the shadows
// weight leaves 1 and reaches 0, where the highlights weight leaves 0 and reaches 1.
std::vector<int> measuredLimits(const std::vector<double>& codes, const std::vector<double>& shadows,
                                const std::vector<double>& highlights) {
    // Each limit starts at the end of the scale that any matching sample can move it away from;
    // with no match it stays at 0 or 255.
    double shadowsEnd = 0.0, midtonesStart = 255.0, midtonesEnd = 0.0, highlightsStart = 255.0;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The comparisons are exact on purpose of the definition: a limit is the last or first
        // sample on the flat part of a weight. A sample has weight 1 only when its pull equals the
        // probe's pull exactly, and weight 0 only when it has no pull at all.
        if (shadows[i] == 1.0) shadowsEnd = std::fmax(shadowsEnd, codes[i]);
        if (shadows[i] == 0.0) midtonesStart = std::fmin(midtonesStart, codes[i]);
        if (highlights[i] == 0.0) midtonesEnd = std::fmax(midtonesEnd, codes[i]);
        if (highlights[i] == 1.0) highlightsStart = std::fmin(highlightsStart, codes[i]);
    }
    std::vector<int> limits;
    for (double code : {shadowsEnd, midtonesStart, midtonesEnd, highlightsStart}) {
        // The samples lie a third of a code apart, so a limit may be found between two codes:
        // 63.67 rounds to 64.
        limits.push_back(static_cast<int>(std::lround(code)));
    }
    return limits;
}

// A one-row "bgra" grey ramp, one pixel per 8-bit code.
Frame greyRamp() {
    Frame ramp(256, 1, ovfx::pixels::kFormat_bgra);
    for (int c = 0; c < 256; ++c) {
        std::uint8_t* p = ramp.row(0) + 4 * c;
        p[0] = p[1] = p[2] = static_cast<std::uint8_t>(c);
        p[3] = 0xFF;
    }
    return ramp;
}

// Measures each range's weight by switching on its balance alone over a luma ramp, reads the four
// limits off the curves, and then renders the effect's own preview modes on an 8-bit ramp. Curves
// and preview strips share one horizontal scale, so they can be compared straight down the
// picture.
Frame drawTonalWeights(ModuleSession& session) {
    constexpr int kSamplesPerCode = 3;
    std::vector<WorkingPixel> ramp;
    std::vector<double> codes;
    // 766 samples, from code 0 to code 255 inclusive, with both ends hit exactly.
    for (int i = 0; i <= 255 * kSamplesPerCode; ++i) {
        const double code = static_cast<double>(i) / kSamplesPerCode;
        codes.push_back(code);
        ramp.push_back(WorkingPixel{0.0f, 0.0f, static_cast<float>(code / 255.0)});
    }
    // A range's weight at a luma is its balance's pull there over the pull deep inside the range.
    std::vector<double> weights[3];
    for (int r = 0; r < 3; ++r) {
        // The reset clears the previous range's balance; without it the pulls of two ranges would
        // add up in one curve.
        resetRanges(session);
        setControl(session, rangeControlName(kRangeProbes[r].range(), "Balance Magnitude"), "100");
        setControl(session, rangeControlName(kRangeProbes[r].range(), "Balance Gain"), "100");
        const std::vector<WorkingPixel> out = renderWorking(session, ramp);
        // The angle stays as the reset leaves it, and only u is read. That angle must therefore
        // push along u, or `full` would be 0 and the division would give no weight.
        const double full = renderWorking(session, {WorkingPixel{0.0f, 0.0f, kRangeProbes[r].luma}})[0].u;
        for (const WorkingPixel& p : out) weights[r].push_back(p.u / full);
    }
    // Also needed for the strips: the previews below are rendered with all ranges neutral.
    resetRanges(session);
    const std::vector<int> limits = measuredLimits(codes, weights[0], weights[2]);

    Frame input = greyRamp();
    struct Strip {
        std::string label;
        std::string preview;  // the control switched on, or empty for the input
        Frame picture;
    };
    std::vector<Strip> strips = {{"input luma", "", input}, {"Preview Tonal Ranges", "Preview Tonal Ranges", {}}};
    for (const RangeProbe& probe : kRangeProbes) {
        const char* name = probe.range().name;
        strips.push_back({std::string("Impact Area: ") + name, impactAreaControlName(name), {}});
    }
    for (Strip& strip : strips) {
        // The first strip already holds the ramp itself and has no control to switch.
        if (strip.preview.empty()) continue;
        setControl(session, strip.preview, "on");
        strip.picture = renderCopy(session, input);
        // Switched off again before the next strip, so no two previews are on together.
        setControl(session, strip.preview, "off");
    }

    Canvas canvas(1180, 620, kBackground);
    canvas.drawText(20, 16, "The three tonal ranges: weight against input luma", kTitleScale, kInk);
    // 768 pixels for -0.5 to 255.5 give each code three pixels centred on its value. The strips
    // below stretch 256 ramp pixels over the same width, so code c covers the pixels from 3c to 3c
    // + 2 in both.
    const PlotAxes axes(100, 116, 256 * kSamplesPerCode, 250, -0.5, 255.5, 0.0, 1.0);
    std::vector<PlotTick> xTicks, yTicks;
    for (int c = 0; c <= 224; c += 32) xTicks.push_back({static_cast<double>(c), std::to_string(c)});
    // The last tick is the top code 255, as the step of 32 would land on 256, outside the axis.
    xTicks.push_back({255.0, "255"});
    for (int i = 0; i <= 4; ++i) yTicks.push_back({i * 0.25, formatted("%.2f", i * 0.25)});
    axes.draw(canvas, xTicks, yTicks, "input luma (8-bit code)", "weight in the blend", kInk, kGrid);

    const int stripTop = 450, stripHeight = 22, stripStep = 30;
    // The bottom of the last strip, without the gap after it: with five strips 450 + 150 - 8 =
    // 592.
    const int linesBottom = stripTop + static_cast<int>(strips.size()) * stripStep - (stripStep - stripHeight);
    for (std::size_t i = 0; i < limits.size(); ++i) {
        const int x = static_cast<int>(std::lround(axes.toX(limits[i])));
        drawDashedVerticalLine(canvas, x, axes.top() - 6, axes.bottom(), 4, Rgb8{220, 80, 80});
        drawDashedVerticalLine(canvas, x, stripTop - 6, linesBottom + 4, 3, Rgb8{220, 80, 80});
        // 64 and 74 lie 30 pixels apart: the labels of neighbouring limits alternate in height.
        drawTextCentred(canvas, x + 1, axes.top() - (i % 2 == 0 ? 50 : 28), std::to_string(limits[i]), kTextScale,
                        Rgb8{255, 120, 120});
    }
    // Drawn after the dashed limits, so the curves stay unbroken where they cross them.
    for (int r = 0; r < 3; ++r) axes.drawCurve(canvas, codes, weights[r], 3, kRangeProbes[r].ink);

    int legendY = axes.top() + 10;
    const int legendX = axes.right() + 30;
    for (int r = 0; r < 3; ++r) {
        canvas.fillRect(legendX, legendY + 7, 30, 4, kRangeProbes[r].ink);
        canvas.drawText(legendX + 40, legendY, kRangeProbes[r].range().name, kTextScale, kInk);
        legendY += kLineHeight + 4;
    }
    legendY += kLineHeight / 2;
    const std::string limitText = std::to_string(limits[0]) + ", " + std::to_string(limits[1]) + ", " +
                                  std::to_string(limits[2]) + " and " + std::to_string(limits[3]);
    for (const std::string& line : {std::string("Measured: each range's"), std::string("balance alone, on a"),
                                    std::string("luma ramp. Limits at"), limitText, std::string("of 255 (dashed).")}) {
        canvas.drawText(legendX, legendY, line, kTextScale, kDim);
        legendY += kLineHeight;
    }

    for (std::size_t i = 0; i < strips.size(); ++i) {
        const int y = stripTop + static_cast<int>(i) * stripStep;
        canvas.drawFrame(strips[i].picture, axes.left(), y, axes.width(), stripHeight);
        canvas.strokeRect(axes.left() - 1, y - 1, axes.width() + 2, stripHeight + 2, kDim);
        canvas.drawText(axes.right() + 14, y + 3, strips[i].label, kTextScale, kInk);
    }
    return canvas.frame();
}

// ---------------------------------------------------------------------------------------------
// Before and after

struct BeforeAfter {
    Frame before;
    Frame after;  // with the demo look
};

// "Before" goes through the effect as well, with the ranges reset, so the two frames differ only
// by the demo look. The last reset keeps the look out of later renders.
BeforeAfter renderBeforeAfter(ModuleSession& session, Frame picture) {
    resetRanges(session);
    BeforeAfter result{renderCopy(session, picture), {}};
    applyDemoLook(session);
    result.after = renderCopy(session, picture);
    resetRanges(session);
    return result;
}

Frame drawBeforeAfter(ModuleSession& session, Frame picture, const std::string& title) {
    const BeforeAfter pair = renderBeforeAfter(session, picture);
    // The tiles point into `pair`, which has to live until the sheet is composed.
    std::vector<SheetTile> tiles = {{&pair.before, "Before", {}}, {&pair.after, "After: the demo look", {}}};
    return composeContactSheet(title, tiles, 2, picture.width, picture.height);
}

Frame drawSceneScopes(ModuleSession& session) {
    const Frame scene = drawPhotoScene();
    const BeforeAfter pair = renderBeforeAfter(session, scene);
    // The scopes use the matrix that goes with the scene's height.
    return scopes::drawScopeSheet("The demo look on the scene: its scopes", pair.before, pair.after,
                                  defaultMatrixFor(scene.height));
}

// ---------------------------------------------------------------------------------------------
// Half strength

void setAllSaturations(ModuleSession& session, int percent) {
    for (const RangeProbe& probe : kRangeProbes) {
        setControl(session, rangeControlName(probe.range(), "Saturation"), std::to_string(percent));
    }
}

// Plots chroma out over chroma in for one colour at 21 settings from 0 to 200 percent, next to the
// line that full strength would give, where 50 percent keeps 0.5 of the chroma. The canvas has the
// size of the test chart, so the plot fits beside the chart's renders as an equal tile.
Frame drawSaturationPlot(ModuleSession& session) {
    const WorkingPixel colour{0.1f, 0.2f, 0.5f};
    std::vector<double> settings, factors, fullStrength;
    for (int percent = 0; percent <= 200; percent += 10) {
        resetRanges(session);
        // All three ranges are set alike, so the result does not hang on which range the colour's
        // luma falls in.
        setAllSaturations(session, percent);
        settings.push_back(percent);
        factors.push_back(chromaLength(renderWorking(session, {colour})[0]) / chromaLength(colour));
        fullStrength.push_back(percent / 100.0);
    }
    resetRanges(session);

    Canvas canvas(kTestChartWidth, kTestChartHeight, kBackground);
    const PlotAxes axes(80, 54, 376, 200, 0.0, 200.0, 0.0, 2.0);
    std::vector<PlotTick> xTicks, yTicks;
    for (int p = 0; p <= 200; p += 50) xTicks.push_back({static_cast<double>(p), std::to_string(p)});
    for (int i = 0; i <= 4; ++i) yTicks.push_back({i * 0.5, formatted("%.1f", i * 0.5)});
    axes.draw(canvas, xTicks, yTicks, "Saturation, all ranges (%)", "chroma out / chroma in", kInk, kGrid);
    // Steps of two draw every other segment, 0 to 10, 20 to 30 and on to 180 to 190, which makes
    // the line dashed. The legend repeats this with two short bars.
    for (std::size_t i = 1; i < settings.size(); i += 2) {
        drawLine(canvas, axes.toX(settings[i - 1]), axes.toY(fullStrength[i - 1]), axes.toX(settings[i]),
                 axes.toY(fullStrength[i]), 2, kDim);
    }
    axes.drawCurve(canvas, settings, factors, 3, kMidtonesInk);
    canvas.fillRect(axes.left() + 16, axes.top() + 10, 24, 4, kMidtonesInk);
    canvas.drawText(axes.left() + 48, axes.top() + 4, "measured", kTextScale, kInk);
    canvas.fillRect(axes.left() + 16, axes.top() + 34, 10, 3, kDim);
    canvas.fillRect(axes.left() + 30, axes.top() + 34, 10, 3, kDim);
    canvas.drawText(axes.left() + 48, axes.top() + 28, "at full strength", kTextScale, kDim);
    return canvas.frame();
}

// The chart is rendered twice, neutral and with all saturations at 0; the reset between that and
// the plot clears the zeros. The title's "halves" is fixed text, while the third tile shows the
// measured ratio.
Frame drawHalfStrength(ModuleSession& session) {
    Frame chart = drawTestChart();
    resetRanges(session);
    const Frame before = renderCopy(session, chart);
    setAllSaturations(session, 0);
    const Frame greyed = renderCopy(session, chart);
    resetRanges(session);
    const Frame plot = drawSaturationPlot(session);
    std::vector<SheetTile> tiles = {{&before, "Before", {}},
                                    {&greyed, "Saturation 0 in all three", {}},
                                    {&plot, "Chroma kept, measured", {}}};
    return composeContactSheet("Half strength: Saturation 0 in all three ranges halves the chroma", tiles, 3,
                               kTestChartWidth, kTestChartHeight);
}

// ---------------------------------------------------------------------------------------------
// Balance Gain

Frame drawBalanceGain(ModuleSession& session) {
    const int magnitudes[] = {0, 25, 50, 75, 100};
    const int gains[] = {1, 20, 50, 100};
    const WorkingPixel grey{0.0f, 0.0f, 0.5f};
    // Each call sets up the whole state from a reset, so the cells can be measured in any order.
    auto pushed = [&](int magnitude, int gain) {
        resetRanges(session);
        setControl(session, midtonesControl("Balance Angle"), "180");
        setControl(session, midtonesControl("Balance Magnitude"), std::to_string(magnitude));
        setControl(session, midtonesControl("Balance Gain"), std::to_string(gain));
        return renderWorking(session, {grey})[0];
    };
    // The reference for every cell: the pull at Magnitude 100 and Gain 100, whose own cell
    // therefore reads x1.0000.
    const double strongest = chromaLength(pushed(100, 100));

    constexpr int kCellW = 130, kCellH = 74, kGap = 8, kLeft = 200, kTop = 176;
    // The 5 and 4 here and in the loops are the lengths of `magnitudes` and `gains` and must
    // change with them. The picture comes to 914 by 520 pixels.
    const int width = kLeft + 5 * (kCellW + kGap) + 24, height = kTop + 4 * (kCellH + kGap) + 16;
    Canvas canvas(width, height, kBackground);
    canvas.drawText(20, 16, "Balance Gain scales the pull of the balance", kTitleScale, kInk);
    canvas.drawText(20, 56, "A midtone grey with Midtones Balance Angle 180. In each cell: its pull", kTextScale, kDim);
    canvas.drawText(20, 56 + kLineHeight, "relative to Magnitude 100, Gain 100 (measured): Magnitude x Gain.", kTextScale,
                    kDim);
    drawTextCentred(canvas, kLeft + (5 * (kCellW + kGap)) / 2, kTop - 46, "Balance Magnitude (%)", kTextScale, kInk);
    canvas.drawText(20, kTop + 4 * (kCellH + kGap) / 2 - 20, "Balance Gain", kTextScale, kInk);
    canvas.drawText(20, kTop + 4 * (kCellH + kGap) / 2 + 4, "(%)", kTextScale, kInk);
    for (int c = 0; c < 5; ++c) {
        drawTextCentred(canvas, kLeft + c * (kCellW + kGap) + kCellW / 2, kTop - 22, std::to_string(magnitudes[c]),
                        kTextScale, kInk);
    }
    for (int r = 0; r < 4; ++r) {
        const int y = kTop + r * (kCellH + kGap);
        const std::string gain = std::to_string(gains[r]);
        canvas.drawText(kLeft - 16 - textWidth(gain, kTextScale), y + kCellH / 2 - 8, gain, kTextScale, kInk);
        for (int c = 0; c < 5; ++c) {
            const int x = kLeft + c * (kCellW + kGap);
            const WorkingPixel out = pushed(magnitudes[c], gains[r]);
            canvas.fillRect(x, y, kCellW, kCellH, displayColour(out));
            // Four decimals, because the smallest product above zero in the grid, 0.25 x 0.01, is
            // 0.0025. Magnitude 50 with Gain 20 should read x0.1000.
            drawTextCentred(canvas, x + kCellW / 2, y + kCellH / 2 - 8, formatted("x%.4f", chromaLength(out) / strongest),
                            kTextScale, kDark);
        }
    }
    resetRanges(session);
    return canvas.frame();
}

// ---------------------------------------------------------------------------------------------
// Matching a shot to a reference

// The scene's face, in the pictures' own pixels: skin in light and shade, without the hair.
constexpr matching::Region kSceneFace{170, 168, 60, 52};

// The frame with the region's outline drawn in white on it, two pixels wide, just outside it.
Frame outlined(Frame frame, const matching::Region& r) {
    // Skips points outside the frame, so a region at the border loses part of its outline instead
    // of writing out of bounds. The step of 4 bytes needs an 8-bit four-channel frame; the fourth
    // byte is left as it is.
    auto paint = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
        std::uint8_t* p = frame.row(y) + 4 * x;
        p[0] = p[1] = p[2] = 255;
    };
    // Two rings, one per distance d, with closed corners. For kSceneFace, columns 170 to 229, the
    // first ring's sides are columns 169 and 230 and the second's are 168 and 231, so no pixel of
    // the region is covered.
    for (int d = 1; d <= 2; ++d) {
        for (int x = r.x - d; x < r.x + r.width + d; ++x) {
            paint(x, r.y - d);
            paint(x, r.y + r.height - 1 + d);
        }
        for (int y = r.y - d; y < r.y + r.height + d; ++y) {
            paint(r.x - d, y);
            paint(r.x + r.width - 1 + d, y);
        }
    }
    return frame;
}

// Makes a shot with a known colour cast from the reference scene, then matches it back twice: over
// the whole picture and over the face alone.
Frame drawMatch(ModuleSession& session) {
    Frame reference = drawPhotoScene();
    resetRanges(session);
    const char* const cast[][3] = {{"Midtones", "40", "40"}, {"Highlights", "300", "50"}, {"Shadows", "200", "30"}};
    for (const auto& [range, angle, magnitude] : cast) {
        // The names are joined here by hand and have to equal the effect's control names, as those
        // from rangeControlName do elsewhere.
        setControl(session, std::string(range) + " Balance Angle", angle);
        setControl(session, std::string(range) + " Balance Magnitude", magnitude);
    }
    Frame shot = renderCopy(session, reference);
    const looks::RenderThroughEffect render = [&session](Frame& in, Frame& out) { session.render(in, out); };
    auto matched = [&](const matching::Region& region) {
        // Clears the cast, or the look of the previous match, so that each match starts from
        // neutral ranges.
        resetRanges(session);
        // One region serves both pictures because the shot is the same scene: the face is in the
        // same place. The render after this line shows the look that the match leaves in the
        // session's controls.
        matching::matchLook(session, render, {&shot, region, "the shot"}, {&reference, region, "the reference"}, {});
        return renderCopy(session, shot);
    };
    const Frame wholeMatched = matched(matching::wholePicture(shot));
    // The outline is added to the finished render, so its white pixels take no part in the
    // matching.
    const Frame faceMatched = outlined(matched(kSceneFace), kSceneFace);
    resetRanges(session);
    std::vector<SheetTile> tiles = {
        {&reference, "Reference", {}},
        {&shot, "Shot: a cast in all three ranges", {}},
        {&wholeMatched, "Matched to the reference", {}},
        {&faceMatched, "Matched on the face alone", {}},
    };
    return composeContactSheet("Matching a shot to a reference, and on a face alone", tiles, 2, kPhotoSceneWidth,
                               kPhotoSceneHeight);
}

}  // namespace

int runGuidePictures(const std::string& folder, const std::string& modulePath) {
    const PictureFolder pictures(folder);
    ModuleSession session(modulePath);
    // Comes before the first render; all the drawings then share this one sequence.
    session.startSequence();

    std::vector<std::pair<std::string, std::string>> written;
    // Keeps the path that the folder returns together with its description for the list printed at
    // the end, which appears only once all the pictures are written.
    auto write = [&](const char* file, const Frame& frame, const char* what) {
        written.emplace_back(pictures.write(file, frame), what);
    };
    write("balance-directions.png", drawBalanceDirections(session), "where each balance angle pushes a grey");
    write("tonal-weights.png", drawTonalWeights(session), "the three tonal weights against input luma");
    write("before-after-chart.png",
          drawBeforeAfter(session, drawTestChart(), "The demo look on the test chart"), "the test chart, before and after");
    write("before-after-scene.png",
          drawBeforeAfter(session, drawPhotoScene(), "The demo look on a photographic-style scene"),
          "the scene, before and after");
    write("scopes.png", drawSceneScopes(session), "the scene's scopes, before and after the demo look");
    write("half-strength.png", drawHalfStrength(session), "every range at half strength");
    write("balance-gain.png", drawBalanceGain(session), "what Balance Gain scales");
    write("match.png", drawMatch(session), "a shot matched to a reference, whole and on a face");

    std::printf("ovhost guide-pictures: %zu pictures in %s/\n", written.size(), folder.c_str());
    for (const auto& [path, what] : written) std::printf("  %-40s %s\n", path.c_str(), what.c_str());
    return kExitOk;
}

}  // namespace ovhost
