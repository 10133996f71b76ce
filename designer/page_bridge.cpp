// The functions that the page's scripts call in the WebAssembly program. Each program holds
// one effect instance and one picture: the page's control worker keeps the controls in force
// and the whole picture (for picks and for the files), each render worker a band of rows.
//
// Every function that can fail returns 0 on success and 1 on failure, with the message in
// designer_text(); no exception leaves the program. Results that are text (a look, a cube,
// the effect's description) are left in designer_text() too.
#include <emscripten/emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "designer/control_message.h"
#include "designer/deep_png.h"
#include "designer/effect_session.h"
#include "designer/luma_histogram.h"
#include "designer/page_description.h"
#include "designer/page_error.h"
#include "designer/page_file.h"
#include "designer/y4m_clip.h"
#include "looks/area_colour.h"
#include "looks/control_changes.h"
#include "looks/demo_look.h"
#include "looks/look_controls.h"
#include "looks/look_lut.h"
#include "looks/lut_writer.h"
#include "matching/look_match.h"
#include "matching/match_report.h"
#include "pictures/canvas.h"
#include "pictures/test_chart.h"
#include "scopes/scope_counts.h"
#include "scopes/scope_kinds.h"

namespace {

// The size of the .cube that the page exports, as `ovhost lut` writes by default.
constexpr int kCubeSize = 65;

std::unique_ptr<designer::EffectSession> session;
looks::Frame picture;
looks::Frame reference;  // the picture that Match brings the graded one to
// The reference's counts for the scope kind and matrix that last drew it: a reference does not
// change with the look, so each change of the look draws it from these.
struct ReferenceCounts {
    int kind = -1;
    int matrix = -1;
    scopes::FrameScopes counts;
};
ReferenceCounts referenceCounts;
looks::Frame rendered;
// The picture rendered in its own format, where that is not "bgra" (a Y4M frame): the output
// that the scopes count, as `ovhost scopes` and a Y4M output have it.
looks::Frame renderedInOwnFormat;
designer::ParamValues values{};
std::uint32_t uiFlags[ovfx::ParamCount] = {};
designer::LumaCounts outputCounts{};
std::string text;
std::vector<std::uint8_t> deepPngData;  // a 16-bit PNG's inflated image data, as the page gives it
looks::Frame deepPngPicture;            // and its pixels
std::vector<std::uint32_t> scopeCounts;  // of the band: its picture's or its render's
std::vector<std::uint32_t> scopeSums;    // of the whole picture, added up by the page
pictures::Canvas scopePicture(1, 1, {0, 0, 0});
std::unique_ptr<designer::Y4mClip> clip;  // the Y4M clip opened, in the control worker
looks::Frame pictureAsBgra;               // the picture as the page shows it before the look

template <typename Action>
int guarded(Action action) {
    try {
        text.clear();
        action();
        return 0;
    } catch (const std::bad_alloc&) {
        text = "not enough memory for this picture";
    } catch (const std::exception& error) {
        text = error.what();
    }
    return 1;
}

designer::EffectSession& effect() {
    if (!session) designer::refuse("the effect is not started");
    return *session;
}

// `guarded` for a change of control `index`, whose refusals name the control once.
template <typename Action>
int guardedChange(int index, Action action) {
    const int failed = guarded(action);
    if (failed && session && index >= 0 && index < ovfx::ParamCount) {
        text = designer::namedOnce(text, session->catalogue().uniqueName(index));
    }
    return failed;
}

std::string writtenLut(const looks::Lut3d& lut) {
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    if (file == nullptr) designer::refuse("cannot write the .cube in memory");
    try {
        looks::writeLut(lut, looks::LutFormat::Cube, file, "look.cube");
    } catch (...) {
        std::fclose(file);
        std::free(buffer);
        throw;
    }
    std::fclose(file);
    std::string written(buffer, size);
    std::free(buffer);
    return written;
}

// `frame` made width x height pixels of `format`: their address, or null with the message.
std::uint8_t* newFrame(looks::Frame& frame, int width, int height, const char* what,
                       ovfx::pixels::PixelFormat format = ovfx::pixels::kFormat_bgra) {
    std::uint8_t* data = nullptr;
    guarded([&] {
        looks::checkFrameDimensions(width, height, what);
        if (looks::bytesPerPixel(format) == 0) designer::refuse("no such pixel format");
        frame = looks::Frame(width, height, format);
        data = frame.bytes.data();
    });
    return data;
}

looks::ColourMatrix scopeMatrix(int index) {
    const auto& matrices = looks::colourMatrices();
    if (index < 0 || index >= static_cast<int>(matrices.size())) designer::refuse("no such matrix");
    return matrices[static_cast<std::size_t>(index)].matrix;
}

// What the output scopes count: the latest render, or for a picture not in "bgra" the picture
// rendered again with the same values into its own format.
const looks::Frame& scopedOutput() {
    if (picture.format == rendered.format) return rendered;
    if (renderedInOwnFormat.width != picture.width || renderedInOwnFormat.height != picture.height ||
        renderedInOwnFormat.format != picture.format) {
        renderedInOwnFormat = looks::Frame(picture.width, picture.height, picture.format);
    }
    effect().render(picture, renderedInOwnFormat);
    return renderedInOwnFormat;
}

scopes::FlatSpan scopeSpan(int kind) {
    if (kind < 0 || kind >= static_cast<int>(scopes::scopeKinds().size())) designer::refuse("no such scope");
    return scopes::flatSpanOf(static_cast<std::size_t>(kind), scopes::kWaveformColumns);
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE int designer_start() {
    return guarded([] { session = std::make_unique<designer::EffectSession>(); });
}

EMSCRIPTEN_KEEPALIVE const char* designer_text() { return text.c_str(); }

// The effect's vocabulary that the page builds itself from, as JSON in designer_text().
EMSCRIPTEN_KEEPALIVE int designer_description() {
    return guarded([] {
        const std::string description = designer::pageDescription(effect());
        text = description;
    });
}

// The values in force (as EffectSession::values) and the records' uiFlags, read into buffers
// that the page reads at designer_values() and designer_ui_flags().
EMSCRIPTEN_KEEPALIVE void designer_read_values() {
    if (!session) return;
    values = session->values();
    for (int i = 1; i < ovfx::ParamCount; ++i) uiFlags[i] = session->param(i).uiFlags;
}
EMSCRIPTEN_KEEPALIVE double* designer_values() { return values.data(); }
// The number of entries of both buffers: the parameter array's, the input layer included.
EMSCRIPTEN_KEEPALIVE int designer_param_count() { return ovfx::ParamCount; }
EMSCRIPTEN_KEEPALIVE std::uint32_t* designer_ui_flags() { return uiFlags; }
// Takes over the values that the page wrote at designer_values().
EMSCRIPTEN_KEEPALIVE void designer_write_values() {
    if (session) session->setValues(values);
}

// Makes the picture width x height "bgra" pixels, for the page to fill at the address returned.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_picture(int width, int height) {
    return newFrame(picture, width, height, "the picture");
}

// Makes the picture width x height pixels of the registered format `format` (a band of a clip's
// frame, in the format that the clip's reader gives), for the page to fill at the address returned.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_picture_in(int width, int height, std::uint32_t format) {
    return newFrame(picture, width, height, "the picture", static_cast<ovfx::pixels::PixelFormat>(format));
}
EMSCRIPTEN_KEEPALIVE std::uint32_t designer_picture_format() { return picture.format; }
EMSCRIPTEN_KEEPALIVE int designer_picture_row_bytes() { return picture.rowBytes(); }

// The picture converted to "bgra" by the conversion service, as the page shows it before the
// look; null on failure.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_picture_as_bgra() {
    std::uint8_t* data = nullptr;
    guarded([&] {
        pictureAsBgra = picture.format == ovfx::pixels::kFormat_bgra
                            ? picture
                            : looks::convertFrame(picture, ovfx::pixels::kFormat_bgra);
        data = pictureAsBgra.bytes.data();
    });
    return data;
}

// Opens the Y4M clip at the worker's self.designerFile, named `name`, in place of the one open
// (which stays open if this one is refused). Its frames can then be read with
// designer_clip_frame(); a clip that ends early at a damaged frame opens with the frames before
// it and leaves the reason in designer_text().
EMSCRIPTEN_KEEPALIVE int designer_clip_open(const char* name) {
    return guarded([&] {
        auto opened = std::make_unique<designer::Y4mClip>(std::make_unique<designer::PageFile>(name));
        clip = std::move(opened);
        text = clip->fault();
    });
}
EMSCRIPTEN_KEEPALIVE double designer_clip_frames() { return clip ? static_cast<double>(clip->frameCount()) : 0.0; }

// Frame `number` (from 1) of the clip becomes the picture, in the format that ovhost renders it
// in; its pixels' address, or null with the message.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_clip_frame(double number) {
    std::uint8_t* data = nullptr;
    guarded([&] {
        if (!clip) designer::refuse("no clip is open");
        looks::Frame frame;
        clip->readFrame(static_cast<long long>(number), frame);
        picture = std::move(frame);
        data = picture.bytes.data();
    });
    return data;
}

// Makes the reference width x height "bgra" pixels, for the page to fill at the address returned.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_reference(int width, int height) {
    referenceCounts = {};
    return newFrame(reference, width, height, "the reference");
}

// Room for `size` bytes of a 16-bit PNG's inflated image data, for the page to fill.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_deep_png_data(int size) {
    std::uint8_t* data = nullptr;
    guarded([&] {
        deepPngData.assign(static_cast<std::size_t>(size), 0);
        data = deepPngData.data();
    });
    return data;
}

// The pixels of the 16-bit PNG whose image data the page gave, as ovhost reads them at 8 bits
// ("bgra", deep_png.h); 0 on failure.
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_deep_png(int width, int height, int colourType, int interlaced, int keyed,
                                                    int key0, int key1, int key2) {
    std::uint8_t* pixels = nullptr;
    guarded([&] {
        looks::checkFrameDimensions(width, height, "the picture");
        designer::DeepPngLayout layout;
        layout.width = width;
        layout.height = height;
        layout.colourType = colourType;
        layout.interlaced = interlaced != 0;
        layout.keyed = keyed != 0;
        layout.key[0] = static_cast<std::uint16_t>(key0);
        layout.key[1] = static_cast<std::uint16_t>(key1);
        layout.key[2] = static_cast<std::uint16_t>(key2);
        deepPngPicture = looks::Frame(width, height, ovfx::pixels::kFormat_bgra);
        designer::decodeDeepPng(layout, deepPngData.data(), deepPngData.size(), deepPngPicture.bytes.data());
        pixels = deepPngPicture.bytes.data();
    });
    return pixels;
}

EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_picture_data() { return picture.bytes.data(); }
EMSCRIPTEN_KEEPALIVE int designer_picture_width() { return picture.width; }
EMSCRIPTEN_KEEPALIVE int designer_picture_height() { return picture.height; }

// Makes the built-in test chart the picture.
EMSCRIPTEN_KEEPALIVE int designer_chart() {
    return guarded([] { picture = pictures::drawTestChart(); });
}

// Renders the picture with the values in force; null on failure. The module's counts of the
// input luma are then at designer_input_counts().
EMSCRIPTEN_KEEPALIVE std::uint8_t* designer_render() {
    std::uint8_t* data = nullptr;
    guarded([&] {
        if (rendered.width != picture.width || rendered.height != picture.height) {
            rendered = looks::Frame(picture.width, picture.height, ovfx::pixels::kFormat_bgra);
        }
        effect().render(picture, rendered);
        data = rendered.bytes.data();
    });
    return data;
}

// The luma counts of the latest render's output, apart from the render so that the picture
// can be shown before they are counted; null on failure.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* designer_output_counts() {
    const std::uint32_t* counts = nullptr;
    guarded([&] {
        outputCounts = designer::lumaCounts(rendered);
        counts = outputCounts.data();
    });
    return counts;
}
EMSCRIPTEN_KEEPALIVE int designer_histogram_bins() { return ovfx::kHistogramBins; }
EMSCRIPTEN_KEEPALIVE const std::uint32_t* designer_input_counts() {
    return session ? session->histogram().counts : nullptr;
}

// The counts that scope `kind` (an index of the description's scopes) draws, of the band's
// picture (`output` 0) or of its latest render (1, scopedOutput()), by matrix `matrix` (an index of the
// description's scopeMatrices): designer_scope_span_size() of them; null on failure.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* designer_scope_counts(int output, int matrix, int kind) {
    const std::uint32_t* counts = nullptr;
    guarded([&] {
        const scopes::FlatSpan span = scopeSpan(kind);
        scopeCounts = scopes::flatCounts(scopes::measureScopes(output ? scopedOutput() : picture, scopeMatrix(matrix),
                                                               scopes::kWaveformColumns,
                                                               scopes::scopeKinds()[static_cast<std::size_t>(kind)].counted));
        counts = scopeCounts.data() + span.offset;
    });
    return counts;
}
EMSCRIPTEN_KEEPALIVE int designer_scope_span_size(int kind) {
    int size = 0;
    guarded([&] { size = static_cast<int>(scopeSpan(kind).size); });
    return size;
}
// Where the page writes the counts of scope `kind` of the whole picture, the bands' added up:
// designer_scope_span_size() of them; null on failure.
EMSCRIPTEN_KEEPALIVE std::uint32_t* designer_scope_sums(int kind) {
    std::uint32_t* sums = nullptr;
    guarded([&] {
        const scopes::FlatSpan span = scopeSpan(kind);
        scopeSums.assign(scopes::flatCountsSize(scopes::kWaveformColumns), 0u);
        sums = scopeSums.data() + span.offset;
    });
    return sums;
}
// Scope `kind` drawn from its sums by `matrix`, with the reference's counts by the same matrix
// when a reference is loaded and the scope can show a second picture, as "bgra" pixels of
// designer_scope_width() x designer_scope_height(); null on failure.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* designer_draw_scope(int kind, int matrix) {
    const std::uint8_t* data = nullptr;
    guarded([&] {
        const auto& kinds = scopes::scopeKinds();
        scopeSpan(kind);
        if (scopeSums.size() != scopes::flatCountsSize(scopes::kWaveformColumns)) designer::refuse("no scope counts");
        const scopes::FrameScopes sums =
            scopes::scopesOfFlatCounts(scopeSums.data(), scopeMatrix(matrix), scopes::kWaveformColumns);
        const scopes::ScopeKind& shown = kinds[static_cast<std::size_t>(kind)];
        if (reference.width == 0 || !shown.drawWithReference) {
            scopePicture = shown.draw(sums);
        } else {
            if (referenceCounts.kind != kind || referenceCounts.matrix != matrix) {
                referenceCounts = {kind, matrix,
                                   scopes::measureScopes(reference, sums.matrix, scopes::kWaveformColumns, shown.counted)};
            }
            scopePicture = shown.drawWithReference(sums, referenceCounts.counts);
        }
        data = scopePicture.frame().bytes.data();
    });
    return data;
}
EMSCRIPTEN_KEEPALIVE int designer_scope_width() { return scopePicture.width(); }
EMSCRIPTEN_KEEPALIVE int designer_scope_height() { return scopePicture.height(); }

// A value typed into control `index`, with or without its unit, as `ovhost --set` takes it.
EMSCRIPTEN_KEEPALIVE int designer_set(int index, const char* value) {
    return guardedChange(index, [&] {
        designer::EffectSession& controls = effect();
        looks::setParamFromText(controls, index, value, controls.catalogue().uniqueName(index));
    });
}

// A button pressed (a range's reset).
EMSCRIPTEN_KEEPALIVE int designer_press(int index) {
    return guardedChange(index, [&] {
        designer::EffectSession& controls = effect();
        looks::refuseIfDisabled(controls, index, controls.catalogue().uniqueName(index));
        controls.paramChanged(index);
    });
}

// The balance colour `index` picked as the mean colour of an area of the picture, as
// `ovhost render --pick RANGE@X,Y,W,H` picks it.
EMSCRIPTEN_KEEPALIVE int designer_pick(int index, int x, int y, int w, int h) {
    return guardedChange(index, [&] {
        designer::EffectSession& controls = effect();
        const std::string name = controls.catalogue().uniqueName(index);
        looks::refuseIfDisabled(controls, index, name);
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > picture.width || y + h > picture.height) {
            designer::refuse(name + ": the area does not lie inside the " +
                                                 std::to_string(picture.width) + "x" +
                                                 std::to_string(picture.height) + " picture");
        }
        looks::setBalanceColour(controls, index, looks::meanAreaColour(picture, x, y, w, h));
    });
}

EMSCRIPTEN_KEEPALIVE int designer_load_look(const char* lookText, const char* fileName) {
    return guarded([&] { looks::applyLookText(effect(), lookText, fileName, fileName); });
}

EMSCRIPTEN_KEEPALIVE int designer_demo_look() {
    return guarded([] { looks::applyDemoLook(effect()); });
}

EMSCRIPTEN_KEEPALIVE int designer_look_text() {
    return guarded([] {
        const std::string look = looks::lookFileTextOf(effect());
        text = look;
    });
}

// The look in force as a 65-point .cube, as `ovhost lut` writes it.
EMSCRIPTEN_KEEPALIVE int designer_cube_text() {
    return guarded([] {
        designer::EffectSession& controls = effect();
        looks::refusePreviews(controls, "Export .cube");
        const looks::Lut3d lut = looks::lookLut(
            controls, [&controls](looks::Frame& input, looks::Frame& output) { controls.render(input, output); },
            kCubeSize);
        const std::string cube = writtenLut(lut);
        text = cube;
    });
}

// The controls in force become the look that brings the picture's tonal ranges to the
// reference's, as `ovhost match PICTURE --to REFERENCE` finds it from the same starting look;
// `saturation` 0 keeps each range's saturation. The outcome per range, one line each, is left
// in designer_text().
EMSCRIPTEN_KEEPALIVE int designer_match(int saturation) {
    return guarded([&] {
        designer::EffectSession& controls = effect();
        if (reference.width == 0) designer::refuse("Match: open a reference picture first");
        looks::refusePreviews(controls, "Match");
        const matching::MatchResult result = matching::matchLook(
            controls, [&controls](looks::Frame& input, looks::Frame& output) { controls.render(input, output); },
            {&picture, matching::wholePicture(picture), "the picture"},
            {&reference, matching::wholePicture(reference), "the reference"}, {saturation != 0});
        std::string lines;
        for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) {
            lines += matching::matchReportLine(row, result.ranges[static_cast<std::size_t>(row.id)]) + "\n";
        }
        text = lines;
    });
}

}  // extern "C"
