#include "host/ovhost/render_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/ovhost/controls/text_matching.h"
#include "host/ovhost/engine/buffer_pool.h"
#include "host/ovhost/engine/frame_pipeline.h"
#include "host/ovhost/engine/frame_render.h"
#include "host/ovhost/engine/job_count.h"
#include "host/ovhost/engine/module_session.h"
#include "host/ovhost/engine/render_pool.h"
#include "host/ovhost/media/input_stream.h"
#include "host/ovhost/media/output_file.h"
#include "host/ovhost/media/png_file.h"
#include "host/ovhost/media/y4m_stream.h"
#include "host/ovhost/ovhost_error.h"
#include "host/ovhost/param_actions.h"
#include "host/ovhost/reports/frame_digest.h"
#include "host/ovhost/reports/frame_histogram.h"
#include "host/ovhost/reports/frame_stats.h"
#include "host/ovhost/reports/progress_line.h"

namespace ovhost {

namespace {

enum class Container { Png, Y4m };

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

Container containerOfName(const std::string& path) {
    if (endsWithIgnoringCase(path, ".png")) return Container::Png;
    if (endsWithIgnoringCase(path, ".y4m")) return Container::Y4m;
    fail(kExitUsage, "cannot tell the output format from '" + path + "': name it .png or .y4m, or use - for standard output");
}

Container detectContainer(InputStream& input) {
    unsigned char head[10];
    const std::size_t got = input.peek(head, sizeof head);
    if (got == 0) fail(kExitInput, input.displayName() + ": empty file, not a PNG or Y4M file");
    if (got >= 8 && std::memcmp(head, kPngSignature, 8) == 0) return Container::Png;
    if (got >= 9 && std::memcmp(head, kY4mSignature, 9) == 0) return Container::Y4m;
    fail(kExitInput, input.displayName() + ": not a PNG or Y4M file");
}

// "plot.png" becomes "plot-000012.png" for frame 12.
std::string numberedPath(const std::string& path, long long frameNumber) {
    char number[32];
    std::snprintf(number, sizeof number, "-%06lld", frameNumber);
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + number;
    return path.substr(0, dot) + number + path.substr(dot);
}

void refuseSameFile(const std::string& input, const std::string& output, const char* what) {
    if (!output.empty() && output != "-" && input != "-" && sameExistingFile(input, output)) {
        fail(kExitUsage, std::string(what) + " '" + output + "' is the input: ovhost never overwrites its input");
    }
}

// The frames of either container, one by one.
class FrameSource {
public:
    explicit FrameSource(InputStream& input) : input_(input), container_(detectContainer(input)) {
        if (container_ == Container::Y4m) y4m_ = std::make_unique<Y4mReader>(input);
    }
    Container container() const { return container_; }
    int bitDepth() const { return y4m_ ? y4m_->header().bitDepth : pngBitDepth_; }
    bool hasAlpha() const { return pngHasAlpha_; }
    const Y4mReader* y4m() const { return y4m_.get(); }
    long long expectedFrames() const { return y4m_ ? y4m_->expectedFrameCount() : 1; }

    // A Y4M frame comes as its planes, in a buffer from `buffers`, or from a regular file as
    // where they are: the worker that renders the frame reads them, straight into the cache.
    bool next(SourceFrame& frame, BufferPool& buffers) {
        if (y4m_) {
            if (input_.positional()) {
                if (!y4m_->skipPlanes(frame.planesOffset)) return false;
            } else {
                frame.y4mPlanes = buffers.take(y4m_->header().planeBytes());
                if (!y4m_->readPlanes(frame.y4mPlanes)) return false;
            }
            frame.frameParameters = y4m_->frameParameters();
            return true;
        }
        if (pngDone_) return false;
        PngPicture picture = readPng(input_);
        pngBitDepth_ = picture.frame.format == OvFilter::kFormat_Bgra ? 16 : 8;
        pngHasAlpha_ = picture.hasAlpha;
        frame.picture = std::move(picture.frame);
        pngDone_ = true;
        return true;
    }

private:
    InputStream& input_;
    Container container_;
    std::unique_ptr<Y4mReader> y4m_;
    int pngBitDepth_ = 8;
    bool pngHasAlpha_ = false;
    bool pngDone_ = false;
};

// A bound on the pixel memory of the frames in flight, well inside a 32-bit address space: a
// clip of large frames gets fewer frames at once.
constexpr std::size_t kFrameMemoryInFlight = std::size_t{1} << 30;

// Frames submitted and not yet written: two per job keep every worker busy while the oldest
// frame waits to be written, as long as that many fit in kFrameMemoryInFlight, and never more
// than the clip holds.
std::size_t framesInFlight(int jobs, long long expectedFrames, const Frame& first, const FrameRecipe& recipe) {
    if (jobs <= 1 || expectedFrames == 1) return 1;
    const std::size_t pixels = static_cast<std::size_t>(first.width) * static_cast<std::size_t>(first.height);
    std::size_t perFrame = pixels * static_cast<std::size_t>(bytesPerPixel(first.format) + bytesPerPixel(recipe.renderOut));
    if (recipe.renderIn != first.format) perFrame += pixels * static_cast<std::size_t>(bytesPerPixel(recipe.renderIn));
    if (recipe.fileFormat != recipe.renderOut) perFrame += pixels * static_cast<std::size_t>(bytesPerPixel(recipe.fileFormat));
    std::size_t window = 2 * static_cast<std::size_t>(jobs);
    if (expectedFrames > 1) window = std::min(window, static_cast<std::size_t>(expectedFrames));
    return std::max<std::size_t>(1, std::min(window, kFrameMemoryInFlight / std::max<std::size_t>(1, perFrame)));
}

}  // namespace

int runRender(const RenderOptions& options, const std::string& modulePath) {
    refuseSameFile(options.input, options.output, "the output");
    refuseSameFile(options.input, options.histogramPath, "the histogram file");
    refuseSameFile(options.input, options.statsPath, "the stats file");
    const bool toStandardOutput = options.output == "-";
    Container outputContainer = toStandardOutput ? Container::Png : containerOfName(options.output);

    std::vector<std::unique_ptr<ModuleSession>> sessions;
    sessions.push_back(std::make_unique<ModuleSession>(modulePath));
    InputStream input(options.input);
    FrameSource source(input);
    if (toStandardOutput) outputContainer = source.container();

    // The first frame is unpacked here: the changes may pick colours from it.
    BufferPool buffers(2);
    SourceFrame next;
    source.next(next, buffers);
    if (source.y4m()) {
        const Y4mStreamHeader& header = source.y4m()->header();
        next.picture = buffers.takeFrame(header.width, header.height, header.pixelFormat());
        if (next.planesOffset >= 0) {
            readY4mPlanesAt(header, input, next.planesOffset, 1, next.picture);
            next.planesOffset = -1;
        } else {
            unpackY4mPlanes(header, next.y4mPlanes, next.picture);
            buffers.give(next.y4mPlanes);
        }
    }
    const Frame& firstFrame = next.picture;  // until it is submitted
    const int width = firstFrame.width;
    const int height = firstFrame.height;
    for (const ParamAction& action : options.actions) applyParamAction(*sessions.front(), action, &firstFrame);

    const int depth = source.bitDepth();
    FrameRecipe recipe;
    if (source.y4m()) recipe.y4mInput = source.y4m()->header();
    if (input.positional()) recipe.planesInput = &input;
    recipe.fileFormat = outputContainer == Container::Png
                            ? (depth == 16 ? OvFilter::kFormat_Bgra : OvFilter::kFormat_bgra)
                            : (depth == 16 ? OvFilter::kFormat_Vuya : OvFilter::kFormat_vuya);
    recipe.renderIn = options.hasFormat ? options.format : firstFrame.format;
    recipe.renderOut = options.hasFormat ? options.format : recipe.fileFormat;
    recipe.y4mOutput = outputContainer == Container::Y4m;
    recipe.countClipped = !options.statsPath.empty();
    recipe.digest = options.hash;

    OutputFile output(options.output);
    std::unique_ptr<Y4mWriter> y4mWriter;
    if (outputContainer == Container::Y4m) {
        Y4mStreamHeader header = source.y4m() ? source.y4m()->header() : Y4mStreamHeader::forPicture(width, height, depth);
        y4mWriter = std::make_unique<Y4mWriter>(output.file(), output.displayName(), header);
    }
    const bool histogramPlots = !options.histogramPath.empty() && endsWithIgnoringCase(options.histogramPath, ".png");
    std::unique_ptr<OutputFile> histogramCsv;
    std::vector<std::unique_ptr<OutputFile>> plots;
    if (!options.histogramPath.empty() && !histogramPlots) {
        histogramCsv = std::make_unique<OutputFile>(options.histogramPath);
        writeHistogramCsvHeader(histogramCsv->file());
    }
    std::unique_ptr<OutputFile> statsFile;
    std::unique_ptr<StatsWriter> stats;
    if (!options.statsPath.empty()) {
        statsFile = std::make_unique<OutputFile>(options.statsPath);
        stats = std::make_unique<StatsWriter>(statsFile->file(), options.input);
    }
    std::FILE* report = toStandardOutput ? stderr : stdout;

    const int jobs = options.jobs > 0 ? options.jobs : defaultJobCount();
    const std::size_t window = framesInFlight(jobs, source.expectedFrames(), firstFrame, recipe);
    // More instances than frames in flight could never all be busy; a single one renders on
    // this thread. Every instance takes the same changes in the same order, so all render alike.
    const std::size_t instances = std::min(static_cast<std::size_t>(jobs), window);
    while (sessions.size() < instances) {
        sessions.push_back(std::make_unique<ModuleSession>(modulePath));
        for (const ParamAction& action : options.actions) applyParamAction(*sessions.back(), action, &firstFrame);
    }
    for (auto& session : sessions) session->startSequence();
    RenderPool pool(std::move(sessions), recipe, window, buffers);

    ProgressLine progress(source.container() == Container::Y4m && standardErrorIsTerminal(), source.expectedFrames());
    long long frameNumber = 0;
    auto writeRendered = [&](RenderedFrame& rendered) {
        frameNumber = rendered.number;
        if (histogramCsv) writeHistogramCsvRow(histogramCsv->file(), frameNumber, rendered.histogram);
        if (histogramPlots) {
            const std::string path = source.container() == Container::Y4m
                                         ? numberedPath(options.histogramPath, frameNumber)
                                         : options.histogramPath;
            plots.push_back(std::make_unique<OutputFile>(path));
            writePng(plotHistogram(rendered.histogram, "Input luma, frame " + std::to_string(frameNumber)), false,
                     plots.back()->file(), plots.back()->displayName());
            plots.back()->close();
        }
        if (stats) stats->addFrame(frameNumber, rendered.histogram, rendered.clippedPixels);
        if (options.hash) std::fprintf(report, "frame %lld %s\n", frameNumber, digestText(rendered.digest).c_str());
        if (y4mWriter) {
            y4mWriter->writePlanes(rendered.y4mPlanes, rendered.frameParameters);
            buffers.give(rendered.y4mPlanes);
        } else {
            writePng(rendered.picture, source.hasAlpha(), output.file(), output.displayName());
            buffers.give(rendered.picture.bytes);
        }
        progress.frameDone();
    };

    // Runs on the reading thread: `source` and `buffers` are its own there, or thread-safe.
    auto readNext = [&](SourceFrame& frame) {
        if (!source.next(frame, buffers)) return false;
        if (outputContainer == Container::Png) {
            fail(kExitUsage, "the input has more than one frame and a PNG holds one: write a .y4m instead");
        }
        return true;
    };
    // This thread writes; the frames before a failure are written first, so that a run ends
    // with the failure of the earliest frame, whatever the number of jobs.
    FramePipeline frames(pool, input, std::exchange(next, SourceFrame()), readNext);
    RenderedFrame rendered;
    while (frames.next(rendered)) writeRendered(rendered);
    progress.finish();

    if (y4mWriter) y4mWriter->finish();
    if (stats) stats->finish();
    for (auto& plot : plots) plot->commit();
    if (histogramCsv) histogramCsv->commit();
    if (statsFile) statsFile->commit();
    output.commit();

    if (!options.quiet) {
        const double seconds = progress.secondsElapsed();
        std::fprintf(stderr, "ovhost: %lld frame%s %dx%d rendered as \"%s\" -> \"%s\" in %.2f s (%.1f fps): %s -> %s\n",
                     frameNumber, frameNumber == 1 ? "" : "s", width, height, formatName(recipe.renderIn).c_str(),
                     formatName(recipe.renderOut).c_str(), seconds, seconds > 0.0 ? frameNumber / seconds : 0.0,
                     input.displayName().c_str(), output.displayName().c_str());
    }
    return kExitOk;
}

}  // namespace ovhost
