#include "ovhost/render_command.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "looks/text_matching.h"
#include "ovhost/shared_names.h"
#include "ovhost/engine/buffer_pool.h"
#include "ovhost/engine/frame_pipeline.h"
#include "ovhost/engine/frame_render.h"
#include "ovhost/engine/job_count.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/engine/render_pool.h"
#include "ovhost/frame_source.h"
#include "ovhost/look_actions.h"
#include "ovhost/media/image_sequence.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/output_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/y4m_planes.h"
#include "ovhost/media/y4m_stream.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"
#include "ovhost/reports/frame_digest.h"
#include "ovhost/reports/frame_histogram.h"
#include "ovhost/reports/frame_stats.h"
#include "ovhost/reports/progress_line.h"

namespace ovhost {

namespace {

bool endsWithIgnoringCase(const std::string& text, const std::string& suffix) {
    return text.size() >= suffix.size() && equalsIgnoringCase(text.substr(text.size() - suffix.size()), suffix);
}

struct ContainerName {
    const char* extension;
    Container container;
};
const ContainerName kContainerNames[] = {{".png", Container::Png}, {".y4m", Container::Y4m}};

const ContainerName* containerNamed(const std::string& path) {
    for (const ContainerName& name : kContainerNames) {
        if (endsWithIgnoringCase(path, name.extension)) return &name;
    }
    return nullptr;
}

Container containerOfName(const std::string& path) {
    if (const ContainerName* name = containerNamed(path)) return name->container;
    fail(kExitUsage, "cannot tell the output format from '" + path + "': name it .png or .y4m, or use - for standard output");
}

// Standard output, and a FIFO or a device not named for a container, carry the input's.
bool outputTakesInputContainer(const std::string& path) {
    return path == "-" || (!containerNamed(path) && isWrittenDirectly(path));
}

// The output's series pattern, checked; null for any other output.
std::unique_ptr<FrameNumberPattern> outputSeriesOf(const std::string& path) {
    if (path == "-" || !FrameNumberPattern::isPattern(path)) return nullptr;
    auto pattern = std::make_unique<FrameNumberPattern>(path, "the output");
    if (!endsWithIgnoringCase(path, ".png")) {
        fail(kExitUsage, "the output '" + path + "': a numbered series is written as PNG files: name it .png");
    }
    return pattern;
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

// A bound on the pixel memory of the frames in flight, well inside a 32-bit address space: a
// clip of large frames gets fewer frames at once.
constexpr std::size_t kFrameMemoryInFlight = std::size_t{1} << 30;

// A single instance renders on a worker of its own while the next frame is read and unpacked
// on another thread and the one before is packed and written on this one: on a 4K 4:4:4 clip
// these take a third as long as the render, and a pipe's writer goes on writing the next frame
// instead of waiting for ovhost's next read with every pipe-full of it.
bool readsAheadOfOne(int jobs, long long expectedFrames) { return jobs == 1 && expectedFrames != 1; }

// Frames submitted and not yet written: two per job keep every worker busy while the oldest
// frame waits to be written, as long as that many fit in kFrameMemoryInFlight, and never more
// than the clip holds.
std::size_t framesInFlight(int jobs, long long expectedFrames, const Frame& first, const FrameRecipe& recipe,
                           bool readAhead) {
    if ((jobs <= 1 && !readAhead) || expectedFrames == 1) return 1;
    const std::size_t pixels = static_cast<std::size_t>(first.width) * static_cast<std::size_t>(first.height);
    std::size_t perFrame = pixels * static_cast<std::size_t>(bytesPerPixel(first.format) + bytesPerPixel(recipe.renderOut));
    if (recipe.renderIn != first.format) perFrame += pixels * static_cast<std::size_t>(bytesPerPixel(recipe.renderIn));
    if (recipe.fileFormat != recipe.renderOut) perFrame += pixels * static_cast<std::size_t>(bytesPerPixel(recipe.fileFormat));
    std::size_t window = 2 * static_cast<std::size_t>(jobs);
    if (expectedFrames > 1) window = std::min(window, static_cast<std::size_t>(expectedFrames));
    return std::max<std::size_t>(1, std::min(window, kFrameMemoryInFlight / std::max<std::size_t>(1, perFrame)));
}

// A Y4M frame's planes unpacked into its picture by the thread that read them; frame
// `frameNumber` of the clip, for the message of a file that ends inside it.
void unpackSourcePlanes(FrameSource& source, SourceFrame& frame, BufferPool& buffers, long long frameNumber) {
    if (!source.y4m()) return;
    const Y4mStreamHeader& header = source.y4m()->header();
    frame.picture = buffers.takeFrame(header.width, header.height, header.pixelFormat());
    if (frame.planesOffset >= 0) {
        readY4mPlanesAt(header, source.stream(), frame.planesOffset, frameNumber, frame.picture);
        frame.planesOffset = -1;
    } else {
        unpackY4mPlanes(header, frame.y4mPlanes, frame.picture);
        buffers.give(frame.y4mPlanes);
    }
}

// The clip's first frame, read and unpacked here rather than by a worker: the changes may pick
// colours from it.
SourceFrame readFirstFrame(FrameSource& source, BufferPool& buffers) {
    SourceFrame first;
    source.next(first, buffers);
    unpackSourcePlanes(source, first, buffers, 1);
    return first;
}

// The way of every frame of the run: where its planes come from, the formats that the module
// receives and writes and the output file holds, and what the reports take of it.
FrameRecipe recipeFor(const RenderOptions& options, const FrameSource& source, const InputStream& input,
                      Container outputContainer, const Frame& firstFrame) {
    const int depth = options.depth != 0 ? options.depth : source.bitDepth();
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
        recipe.fileFormat = depth > 8 ? ovfx::pixels::kFormat_Bgra : ovfx::pixels::kFormat_bgra;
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
    // `series` names the files of a numbered output, the first numbered `seriesFirst`; null for
    // a single output file or standard output.
    RenderOutputs(const RenderOptions& options, const FrameRecipe& recipe, std::unique_ptr<FrameNumberPattern> series,
                  long long seriesFirst, const FrameSource& source, long long expectedFrames,
                  BufferPool& buffers)
        : options_(options),
          recipe_(recipe),
          buffers_(buffers),
          series_(std::move(series)),
          seriesFirst_(seriesFirst),
          output_(series_ ? nullptr : std::make_unique<OutputFile>(options.output)),
          outputName_(series_ ? "'" + series_->text() + "'" : output_->displayName()),
          histogramPlots_(!options.histogramPath.empty() && endsWithIgnoringCase(options.histogramPath, ".png")),
          numberedPlots_(source.container() == Container::Y4m || expectedFrames != 1),
          report_(options.output == "-" || sameExistingFile(options.output, "/dev/stdout") ? stderr : stdout) {
        if (recipe.y4mOutput) {
            y4mWriter_ = std::make_unique<Y4mWriter>(output_->file(), output_->displayName(), *recipe.y4mOutput);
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
            const std::string path =
                numberedPlots_ ? numberedPath(options_.histogramPath, frameNumber) : options_.histogramPath;
            plots_.push_back(std::make_unique<OutputFile>(path));
            writePng(plotHistogram(rendered.histogram, "Input luma, frame " + std::to_string(frameNumber)), false,
                     plots_.back()->file(), plots_.back()->displayName());
            plots_.back()->close();
        }
        if (stats_) stats_->addFrame(frameNumber, rendered.histogram, rendered.clippedPixels);
        if (options_.hash) std::fprintf(report_, "frame %lld %s\n", frameNumber, digestText(rendered.digest).c_str());
        if (y4mWriter_) {
            if (recipe_.packedByWriter) {
                rendered.y4mPlanes = buffers_.take(recipe_.y4mOutput->planeBytes());
                packY4mPlanes(*recipe_.y4mOutput, rendered.picture, rendered.y4mPlanes);
                buffers_.give(rendered.picture.bytes);
            }
            y4mWriter_->writePlanes(rendered.y4mPlanes, rendered.frameParameters);
            buffers_.give(rendered.y4mPlanes);
        } else if (series_) {
            // Each file of a series is put in place as soon as it is complete.
            OutputFile picture(series_->pathOf(seriesFirst_ + frameNumber - 1));
            writePng(rendered.picture, rendered.hasAlpha, rendered.pngMetadata, picture.file(), picture.displayName());
            picture.commit();
            buffers_.give(rendered.picture.bytes);
        } else {
            writePng(rendered.picture, rendered.hasAlpha, rendered.pngMetadata, output_->file(), output_->displayName());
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
        if (output_) output_->commit();
    }

    const std::string& outputName() const { return outputName_; }

private:
    const RenderOptions& options_;
    const FrameRecipe& recipe_;
    BufferPool& buffers_;
    const std::unique_ptr<FrameNumberPattern> series_;
    const long long seriesFirst_;
    const std::unique_ptr<OutputFile> output_;
    const std::string outputName_;
    std::unique_ptr<Y4mWriter> y4mWriter_;
    const bool histogramPlots_;
    const bool numberedPlots_;
    std::unique_ptr<OutputFile> histogramCsv_;
    std::vector<std::unique_ptr<OutputFile>> plots_;
    std::unique_ptr<OutputFile> statsFile_;
    std::unique_ptr<StatsWriter> stats_;
    std::FILE* const report_;
};

// A clip that fails at a frame keeps the frames written before it: every output is finished
// with them, a valid file of those frames, and the failure names the frame. With no frame
// written, every destination stays as it was.
[[noreturn]] void failAtFrame(ExitCode code, const std::string& message, long long framesWritten,
                              RenderOutputs& outputs, ProgressLine& progress) {
    progress.finish();
    std::string kept;
    if (framesWritten > 0) {
        outputs.commit();
        kept = framesWritten == 1 ? "; the frame before it is in " + outputs.outputName()
                                  : "; the " + std::to_string(framesWritten) + " frames before it are in " +
                                        outputs.outputName();
    }
    fail(code, "frame " + std::to_string(framesWritten + 1) + ": " + message + kept);
}

// The next frame of the clip, or false after the last; a frame that cannot be read or rendered
// ends the run through failAtFrame(). A refused command line and a failed write keep nothing.
bool nextFrame(FramePipeline& frames, RenderedFrame& rendered, long long framesWritten, RenderOutputs& outputs,
               ProgressLine& progress) {
    try {
        return frames.next(rendered);
    } catch (const OvhostError& error) {
        if (error.code() == kExitUsage || error.code() == kExitOutput) throw;
        failAtFrame(error.code(), error.what(), framesWritten, outputs, progress);
    } catch (const looks::LooksError& error) {
        const ExitCode code = exitCodeOf(error.kind());
        if (code == kExitUsage || code == kExitOutput) throw;
        failAtFrame(code, error.what(), framesWritten, outputs, progress);
    } catch (const std::bad_alloc&) {
        failAtFrame(kExitMemory, "out of memory", framesWritten, outputs, progress);
    }
}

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
    const FifoReaderHold readersTold({options.output, options.histogramPath, options.statsPath});
    refuseSameFile(options.input, options.output, "the output");
    refuseSameFile(options.input, options.histogramPath, "the histogram file");
    refuseSameFile(options.input, options.statsPath, "the stats file");
    refuseSameFile(options.input, options.saveLookPath, "the look file");
    const bool containerOfInput = outputTakesInputContainer(options.output);
    std::unique_ptr<FrameNumberPattern> outputSeries = outputSeriesOf(options.output);
    Container outputContainer = containerOfInput ? Container::Png : containerOfName(options.output);

    std::vector<std::unique_ptr<ModuleSession>> sessions;
    sessions.push_back(std::make_unique<ModuleSession>(modulePath));
    FrameSource source(options.input, options.depth);
    InputStream& input = source.stream();
    if (containerOfInput && source.container() == Container::Y4m) outputContainer = Container::Y4m;
    if (options.depth != 0 && outputContainer == Container::Y4m) {
        fail(kExitUsage, "--depth " + std::to_string(options.depth) +
                             ": sets the depth of a PNG output; a Y4M output has its input's depth");
    }
    // A series' output is numbered from its input's first number, else from 1, as ffmpeg numbers.
    const long long outputFirst = source.isSeries() ? source.firstFileNumber() : 1;
    if (source.isSeries()) refuseSameFile(source.firstPath(), options.output, "the output");
    if (outputSeries) refuseSameFile(source.firstPath(), outputSeries->pathOf(outputFirst), "the output's first file");
    // Only a PNG file holds one picture: standard output, a FIFO or a device takes a stream of them.
    const bool singlePictureOutput = outputContainer == Container::Png && !containerOfInput && !outputSeries;

    BufferPool buffers(2);
    SourceFrame next = readFirstFrame(source, buffers);
    const Frame& firstFrame = next.picture;  // until it is submitted
    const int width = firstFrame.width;
    const int height = firstFrame.height;
    std::vector<std::string> pickReports;
    for (const ParamAction& action : options.actions) {
        applyParamAction(*sessions.front(), action, &firstFrame, &pickReports);
    }
    if (!options.quiet) {
        for (const std::string& report : pickReports) std::fprintf(stderr, "ovhost: %s\n", report.c_str());
    }
    const std::string lookText = options.saveLookPath.empty() ? std::string() : lookFileTextOf(*sessions.front());

    const long long expectedFrames = source.expectedFrames();
    const int jobs = options.jobs > 0 ? options.jobs : defaultJobCount();
    const bool readAhead = readsAheadOfOne(jobs, expectedFrames);
    FrameRecipe recipe = recipeFor(options, source, input, outputContainer, firstFrame);
    recipe.packedByWriter = readAhead;
    RenderOutputs outputs(options, recipe, std::move(outputSeries), outputFirst, source, expectedFrames, buffers);

    const std::size_t window = framesInFlight(jobs, expectedFrames, firstFrame, recipe, readAhead);
    // More instances than frames in flight could never all be busy; a single one renders on
    // this thread, unless it reads ahead.
    addInstances(sessions, std::min(static_cast<std::size_t>(jobs), window), modulePath, options.actions, firstFrame);
    for (auto& session : sessions) session->startSequence();
    RenderPool pool(std::move(sessions), recipe, window, buffers, readAhead);

    ProgressLine progress(expectedFrames != 1 && standardErrorIsTerminal(), expectedFrames);
    // Runs on the reading thread: `source` and `buffers` are its own there, or thread-safe.
    long long framesRead = 1;
    auto readNext = [&](SourceFrame& frame) {
        if (!source.next(frame, buffers)) return false;
        if (singlePictureOutput) {
            fail(kExitUsage, "the input has more than one frame and a PNG file holds one: write a .y4m, a numbered "
                             "series (frame-%04d.png) or a stream of PNG pictures to -");
        }
        ++framesRead;
        if (readAhead) unpackSourcePlanes(source, frame, buffers, framesRead);
        return true;
    };
    // This thread writes; the frames before a failure are written first, so that a run ends
    // with the failure of the earliest frame, whatever the number of jobs.
    FramePipeline frames(pool, input, std::exchange(next, SourceFrame()), readNext);
    RenderedFrame rendered;
    long long frameNumber = 0;
    while (nextFrame(frames, rendered, frameNumber, outputs, progress)) {
        frameNumber = rendered.number;
        outputs.write(rendered);
        progress.frameDone();
    }
    progress.finish();
    outputs.commit();
    if (!options.saveLookPath.empty()) writeTextFile(lookText, options.saveLookPath);

    if (!options.quiet) {
        printSummary(frameNumber, width, height, recipe, progress.secondsElapsed(),
                     source.isSeries() ? "'" + options.input + "'" : input.displayName(), outputs.outputName());
    }
    return kExitOk;
}

}  // namespace ovhost
