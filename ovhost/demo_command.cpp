/*
 * Runs the module on a drawn chart and a drawn scene and writes the results to a folder. One
 * session does all the rendering, and its controls are the shared state that sets the order:
 * neutral renders first, then the demo look, then the baked LUT and look text, then each preview
 * in turn. Files are written only after the last of these renders, and the contact sheet, the
 * scope sheet and the printed list are made from the same frames and paths.
 */
#include "ovhost/demo_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "ovhost/command_line.h"
#include "looks/colour_matrix.h"
#include "looks/demo_look.h"
#include "looks/lut_grid.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/look_actions.h"
#include "looks/lut_writer.h"
#include "ovhost/media/output_file.h"
#include "ovhost/media/picture_folder.h"
#include "ovhost/media/png_file.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"
#include "ovhost/reports/contact_sheet.h"
#include "ovhost/reports/frame_histogram.h"
#include "ovhost/reports/photo_scene.h"
#include "pictures/test_chart.h"
#include "ovhost/shared_names.h"
#include "looks/range_control_names.h"
#include "protocol/tonal_limits.h"
#include "protocol/tonal_ranges.h"
#include "scopes/scope_sheet.h"

namespace ovhost {

namespace {

// One preview switch of the module with the file and caption for its picture. parameter is what
// the catalogue resolves; name only goes into the text that describes the change.
struct Preview {
    std::string name;  // as --preview takes it
    std::string parameter;
    std::string file;
    std::string label;
};

// The tonal-range preview, then the impact areas in the renderer's numbering of them.
std::vector<Preview> previewsShown() {
    std::vector<Preview> previews = {
        {"tonal", "Preview Tonal Ranges", "preview-tonal-ranges.png", "Preview Tonal Ranges"}};
    for (int area = 1; area <= ovfx::kTonalRangeCount; ++area) {
        // The table need not be sorted by impactArea: for each area number this looks for the row
        // that carries it. A number without a row adds no preview.
        for (const ovfx::TonalRangeRow& range : ovfx::kTonalRanges) {
            if (range.impactArea != area) continue;
            const std::string word = range.word;
            previews.push_back({word, impactAreaControlName(range.name), "preview-impact-" + word + ".png",
                                "Impact area: " + word});
        }
    }
    return previews;
}

// "Tonal limits: 64, 74, 182, 192 of 255"
std::string tonalLimitsNote() {
    std::string note = "Tonal limits: ";
    for (int i = 0; i < ovfx::kTonalLimitCount; ++i) {
        note += (i == 0 ? "" : ", ") + std::to_string(ovfx::kTonalLimitCodes[i]);
    }
    return note + " of " + std::to_string(ovfx::kTonalCodeMax);
}

Frame render(ModuleSession& session, Frame& chart) {
    // The output takes its size and format from the input, so any frame can be passed, not just
    // the chart.
    Frame out(chart.width, chart.height, chart.format);
    session.render(chart, out);
    return out;
}

}  // namespace

int runDemo(const std::string& folder, const std::string& modulePath) {
    const PictureFolder writer(folder);
    Frame chart = drawTestChart();
    Frame scene = drawPhotoScene();

    ModuleSession session(modulePath);
    session.startSequence();
    const Frame original = render(session, chart);  // neutral settings: the chart as it goes in
    // Read between the chart's render and the scene's, since the plot made from it is labelled as
    // the chart's.
    const FrameHistogram histogram = FrameHistogram::fromBlock(session.histogram());

    const Frame sceneOriginal = render(session, scene);
    // From here on the session carries the look, so both neutral renders have to be done before
    // this line. The lines returned are shown later in the Settings tile.
    const std::vector<std::string> lookLines = applyDemoLook(session);
    const Frame corrected = render(session, chart);
    const Frame sceneCorrected = render(session, scene);
    // The look as a file and baked, before any preview is switched on.
    Lut3d lut;
    lut.size = kDefaultLutSize;
    lut.title = "Three-Way Color Corrector: ovhost demo look";
    lut.notes = ovhost::lookLines(session.catalogue(), recordsOf(session));
    // Each grid is rendered by this same session, so the LUT holds what the module computes under
    // the look. A size of 65 means 65 x 65 x 65 = 274625 points.
    lut.rgb = bakeLutGrid([&session](Frame& input, Frame& output) { session.render(input, output); }, lut.size);
    const std::string lookText = lookFileTextOf(session);

    const std::vector<Preview> shownPreviews = previewsShown();
    std::vector<Frame> previews;
    for (const Preview& preview : shownPreviews) {
        const int index = session.catalogue().resolve(preview.parameter);
        setParamFromText(session, index, "on", std::string("demo preview ") + preview.name);
        previews.push_back(render(session, chart));
        // Switched off again before the next turn; otherwise the previews would pile up, and each
        // picture would show the earlier ones as well.
        setParamFromText(session, index, "off", std::string("demo preview ") + preview.name);
    }
    const Frame plot = plotHistogram(histogram, "Input luma of the test chart");

    // Pairs of path and caption, in the order in which they are printed at the end.
    std::vector<std::pair<std::string, std::string>> written;
    written.emplace_back(writer.write("chart.png", chart), "the built-in test chart");
    written.emplace_back(writer.write("corrected.png", corrected), "cool shadows, warm highlights, richer midtones");
    for (std::size_t i = 0; i < previews.size(); ++i) {
        // previews and shownPreviews run in parallel: entry i of one is the picture of entry i of
        // the other.
        written.emplace_back(writer.write(shownPreviews[i].file, previews[i]), shownPreviews[i].label);
    }
    written.emplace_back(writer.write("histogram.png", plot), "input luma histogram, tonal-range limits marked");
    written.emplace_back(writer.write("scene.png", sceneOriginal), "a photographic-style scene: skin, sky, foliage");
    written.emplace_back(writer.write("scene-corrected.png", sceneCorrected), "the scene with the same look");
    written.emplace_back(folder + "/demo.look", "the look as a file: ovhost render --look demo-output/demo.look");
    // The path is taken back from the list, so the file written and the file reported cannot
    // differ. The cube below does the same.
    writeTextFile(lookText, written.back().first);
    written.emplace_back(folder + "/demo.cube", "the look baked into a 65-point 3D LUT (ffmpeg lut3d, OpenColorIO)");
    {
        OutputFile cube(written.back().first);
        writeLut(lut, LutFormat::Cube, cube.file(), cube.displayName());
        // Comes after the whole LUT has been written, as the last step on the file.
        cube.commit();
    }

    std::vector<SheetTile> tiles;
    // Tiles hold pointers to the frames, not copies. The frames must outlive composeContactSheet,
    // and previews must not grow from here on, since a reallocation would leave its tiles
    // dangling.
    tiles.push_back({&original, "Original", {}});
    tiles.push_back({&corrected, "Corrected (look below)", {}});
    for (std::size_t i = 0; i < previews.size(); ++i) tiles.push_back({&previews[i], shownPreviews[i].label, {}});
    tiles.push_back({&plot, "Histogram (input luma)", {}});
    std::vector<std::string> notes = {"The look:"};
    for (const std::string& line : lookLines) notes.push_back("  " + line);
    notes.push_back(tonalLimitsNote());
    // A tile with no picture carries the notes instead: the look's lines, then the tonal limits.
    tiles.push_back({nullptr, "Settings", notes});
    const Frame sheet = composeContactSheet("Three-Way Color Corrector: ovhost demo", tiles, 4, kTestChartWidth,
                                            kTestChartHeight);
    const std::string sheetPath = writer.write("contact-sheet.png", sheet);
    // Takes the scene before and after the look, with the matrix that is the default for its
    // height.
    const Frame scopeSheet = scopes::drawScopeSheet("The demo look on the scene", sceneOriginal, sceneCorrected,
                                                    defaultMatrixFor(scene.height));
    const std::string scopesPath = writer.write("scopes.png", scopeSheet);

    // The two extra files are the contact sheet and the scopes, which are printed on lines of
    // their own and are not in written. With four previews the list has 11 entries and the count
    // reads 13.
    std::printf("ovhost demo: %zu files in %s/\n", written.size() + 2, folder.c_str());
    for (const auto& [path, what] : written) std::printf("  %-44s %s\n", path.c_str(), what.c_str());
    std::printf("contact sheet: %s\n", sheetPath.c_str());
    std::printf("scopes of the scene, before and after: %s\n", scopesPath.c_str());
    std::printf("what the controls do, with pictures: docs/guide.md\n");
    return kExitOk;
}

}  // namespace ovhost
