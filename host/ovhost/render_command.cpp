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
        pngBitDepth_ = picture.frame.format == ovfx::pixels::kFormat_Bgra ? 16 : 8;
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

// The clip's first frame, read and unpacked here rather than by a worker: the changes may pick
// colours from it.
SourceFrame readFirstFrame(FrameSource& source, InputStream& input, BufferPool& buffers) {
    SourceFrame first;
    source.next(first, buffers);
    if (source.y4m()) {
        const Y4mStreamHeader& header = source.y4m()->header();
        first.picture = buffers.takeFrame(header.width, header.height, header.pixelFormat());
        if (first.planesOffset >= 0) {
            readY4mPlanesAt(header, input, first.planesOffset, 1, first.picture);
            first.planesOffset = -1;
        } else {
            unpackY4mPlanes(header, first.y4mPlanes, first.picture);
            buffers.give(first.y4mPlanes);
        }
    }
    return first;
}

// The way of every frame of the run: where its planes come from, the formats that the module
// receives and writes and the output file holds, and what the reports take of it.
FrameRecipe recipeFor(const RenderOptions& options, const FrameSource& source, const InputStream& input,
                      Container outputContainer, const Frame& firstFrame) {
    FrameRecipe recipe;
    if (source.y4m()) recipe.y4mInput = source.y4m()->header();
    if (input.positional()) recipe.planesInput = &input;
    if (outputContainer == Container::Y4m) {
        // A clip keeps its layout, depth and range; a picture becomes 4:4:4 of its depth.
        if (!source.y4m()) {
            recipe.y4mOutput = Y4mStreamHeader::forPicture(firstFrame.width, firstFrame.height, source.bitDepth());
        } else if (options.chroma444) {
            recipe.y4mOutput = source.y4m()->header().withFullResolutionChroma();
        } else {
            recipe.y4mOutput = source.y4m()->header();
        }
        recipe.fileFormat = recipe.y4mOutput->pixelFormat();
    } else {
        recipe.fileFormat = source.bitDepth() > 8 ? ovfx::pixels::kFormat_Bgra : ovfx::pixels::kFormat_bgra;
    }
    recipe.renderIn = options.hasFormat ? options.format : firstFrame.format;
    recipe.renderOut = options.hasFormat ? options.format : recipe.fileFormat;
    recipe.countClipped = !options.statsPath.empty();
    recipe.digest = options.hash;
    return recipe;
}

// Effect instances added to `sessions` up to `instances`, each given the changes in the same
// order as the first, so that all render alike.
void addInstances(std::vector<std::unique_ptr<ModuleSession>>& sessions, std::size_t instances,
                  const std::string& modulePath, const std::vector<ParamAction>& actions, const Frame& firstFrame) {
    while (sessions.size() < instances) {
        sessions.push_back(std::make_unique<ModuleSession>(modulePath));
        for (const ParamAction& action : actions) applyParamAction(*sessions.back(), action, &firstFrame);
    }
}

// What a run writes of its frames, in clip order: the output, the histogram (a CSV, or a plot
// per frame) and the stats when asked for, each a temporary file until commit(), and the
// digests on standard output, or on standard error when the video goes to standard output.
class RenderOutputs {
public:
    RenderOutputs(const RenderOptions& options, const FrameRecipe& recipe, const FrameSource& source,
                  BufferPool& buffers)
        : options_(options),
          source_(source),
          buffers_(buffers),
          output_(options.output),
          histogramPlots_(!options.histogramPath.empty() && endsWithIgnoringCase(options.histogramPath, ".png")),
          report_(options.output == "-" ? stderr : stdout) {
        if (recipe.y4mOutput) {
            y4mWriter_ = std::make_unique<Y4mWriter>(output_.file(), output_.displayName(), *recipe.y4mOutput);
        }
        if (!options.histogramPath.empty() && !histogramPlots_) {
            histogramCsv_ = std::make_unique<OutputFile>(options.histogramPath);
            writeHistogramCsvHeader(histogramCsv_->file());
        }
        if (!options.statsPath.empty()) {
            statsFile_ = std::make_unique<OutputFile>(options.statsPath);
            stats_ = std::make_unique<StatsWriter>(statsFile_->file(), options.input);
        }
    }

    // Writes the frame and its reports, and gives its buffers back.
    void write(RenderedFrame& rendered) {
        const long long frameNumber = rendered.number;
        if (histogramCsv_) writeHistogramCsvRow(histogramCsv_->file(), frameNumber, rendered.histogram);
        if (histogramPlots_) {
            const std::string path = source_.container() == Container::Y4m
                                         ? numberedPath(options_.histogramPath, frameNumber)
                                         : options_.histogramPath;
            plots_.push_back(std::make_unique<OutputFile>(path));
            writePng(plotHistogram(rendered.histogram, "Input luma, frame " + std::to_string(frameNumber)), false,
                     plots_.back()->file(), plots_.back()->displayName());
            plots_.back()->close();
        }
        if (stats_) stats_->addFrame(frameNumber, rendered.histogram, rendered.clippedPixels);
        if (options_.hash) std::fprintf(report_, "frame %lld %s\n", frameNumber, digestText(rendered.digest).c_str());
        if (y4mWriter_) {
            y4mWriter_->writePlanes(rendered.y4mPlanes, rendered.frameParameters);
            buffers_.give(rendered.y4mPlanes);
        } else {
            writePng(rendered.picture, source_.hasAlpha(), output_.file(), output_.displayName());
            buffers_.give(rendered.picture.bytes);
        }
    }

    // After the last frame: finishes every file and puts it in place, the output last.
    void commit() {
        if (y4mWriter_) y4mWriter_->finish();
        if (stats_) stats_->finish();
        for (auto& plot : plots_) plot->commit();
        if (histogramCsv_) histogramCsv_->commit();
        if (statsFile_) statsFile_->commit();
        output_.commit();
    }

    const std::string& outputName() const { return output_.displayName(); }

private:
    const RenderOptions& options_;
    const FrameSource& source_;
    BufferPool& buffers_;
    OutputFile output_;
    std::unique_ptr<Y4mWriter> y4mWriter_;
    const bool histogramPlots_;
    std::unique_ptr<OutputFile> histogramCsv_;
    std::vector<std::unique_ptr<OutputFile>> plots_;
    std::unique_ptr<OutputFile> statsFile_;
    std::unique_ptr<StatsWriter> stats_;
    std::FILE* const report_;
};

// The line on standard error that ends a run, unless --quiet.
void printSummary(long long frames, int width, int height, const FrameRecipe& recipe, double seconds,
                  const std::string& inputName, const std::string& outputName) {
    std::fprintf(stderr, "ovhost: %lld frame%s %dx%d rendered as \"%s\" -> \"%s\" in %.2f s (%.1f fps): %s -> %s\n",
                 frames, frames == 1 ? "" : "s", width, height, formatName(recipe.renderIn).c_str(),
                 formatName(recipe.renderOut).c_str(), seconds, seconds > 0.0 ? frames / seconds : 0.0,
                 inputName.c_str(), outputName.c_str());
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

    BufferPool buffers(2);
    SourceFrame next = readFirstFrame(source, input, buffers);
    const Frame& firstFrame = next.picture;  // until it is submitted
    const int width = firstFrame.width;
    const int height = firstFrame.height;
    for (const ParamAction& action : options.actions) applyParamAction(*sessions.front(), action, &firstFrame);

    const FrameRecipe recipe = recipeFor(options, source, input, outputContainer, firstFrame);
    RenderOutputs outputs(options, recipe, source, buffers);

    const int jobs = options.jobs > 0 ? options.jobs : defaultJobCount();
    const std::size_t window = framesInFlight(jobs, source.expectedFrames(), firstFrame, recipe);
    // More instances than frames in flight could never all be busy; a single one renders on
    // this thread.
    addInstances(sessions, std::min(static_cast<std::size_t>(jobs), window), modulePath, options.actions, firstFrame);
    for (auto& session : sessions) session->startSequence();
    RenderPool pool(std::move(sessions), recipe, window, buffers);

    ProgressLine progress(source.container() == Container::Y4m && standardErrorIsTerminal(), source.expectedFrames());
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
    long long frameNumber = 0;
    while (frames.next(rendered)) {
        frameNumber = rendered.number;
        outputs.write(rendered);
        progress.frameDone();
    }
    progress.finish();
    outputs.commit();

    if (!options.quiet) {
        printSummary(frameNumber, width, height, recipe, progress.secondsElapsed(), input.displayName(),
                     outputs.outputName());
    }
    return kExitOk;
}

}  // namespace ovhost
