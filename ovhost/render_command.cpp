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
#include "ovhost/engine/frame_pipeline.h"
#include "ovhost/engine/frame_render.h"
#include "ovhost/engine/frames_in_flight.h"
#include "ovhost/engine/job_count.h"
#include "ovhost/engine/module_session.h"
#include "ovhost/engine/render_pool.h"
#include "ovhost/look_actions.h"
#include "ovhost/media/buffer_pool.h"
#include "ovhost/media/container_table.h"
#include "ovhost/media/frame_reader.h"
#include "ovhost/media/frame_writer.h"
#include "ovhost/media/image_sequence.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/output_file.h"
#include "ovhost/media/sample_depth.h"
#include "ovhost/media/still_file.h"
#include "ovhost/media/y4m_writer.h"
#include "y4m/reader.h"
#include "ovhost/ovhost_error.h"
#include "ovhost/param_actions.h"
#include "ovhost/reports/frame_reports.h"
#include "ovhost/reports/progress_line.h"

namespace ovhost {

namespace {

Container containerOfName(const std::string& path) {
    if (const ContainerRow* row = containerNamedBy(path)) return row->container;
    fail(kExitUsage, "cannot tell the output format from '" + path + "': name it " + containerExtensions() +
                         ", or use - for standard output");
}

// Standard output, and a FIFO or a device not named for a container, carry the input's.
bool outputTakesInputContainer(const std::string& path) {
    return path == "-" || (!containerNamedBy(path) && isWrittenDirectly(path));
}

// The output's series pattern, checked; null for any other output.
std::unique_ptr<FrameNumberPattern> outputSeriesOf(const std::string& path) {
    if (path == "-" || !FrameNumberPattern::isPattern(path)) return nullptr;
    auto pattern = std::make_unique<FrameNumberPattern>(path, "the output");
    const ContainerRow* row = containerNamedBy(path);
    if (!row || !row->still) {
        fail(kExitUsage, "the output '" + path + "': a numbered series is written as still files: name it " +
                             containerExtensions(true));
    }
    return pattern;
}

// The depth that the output is written in: the one asked for, or the input's, as deep as the
// output holds; said in one line when the output cannot hold it.
int outputDepthOf(const RenderOptions& options, const FrameReader& source, Container outputContainer,
                  const std::string& outputName) {
    const int wanted = options.depth != 0 ? options.depth : source.bitDepth();
    const int held = depthHeldBy(outputContainer, wanted);
    if (held < wanted && outputContainer != Container::Y4m) {
        std::fprintf(stderr, "ovhost: %s holds %s samples at most: rendered and written as %s, not %s\n",
                     outputName.c_str(), sampleDepth(held).described, sampleDepth(held).described,
                     describedDepth(wanted).c_str());
    }
    return held;
}

void refuseSameFile(const std::string& input, const std::string& output, const char* what) {
    if (!output.empty() && output != "-" && input != "-" && sameExistingFile(input, output)) {
        fail(kExitUsage, std::string(what) + " '" + output + "' is the input: ovhost never overwrites its input");
    }
}

// A histogram named .png is plotted, one plot per frame.
bool histogramPlots(const std::string& path) { return !path.empty() && endsWithIgnoringCase(path, ".png"); }

// The clip's first frame, read and unpacked here rather than by a worker: the changes may pick
// colours from it.
SourceFrame readFirstFrame(FrameReader& source, BufferPool& buffers) {
    SourceFrame first;
    source.next(first, buffers);
    source.unpack(first, buffers, 1);
    return first;
}

// The way of every frame of the run: who unpacks its planes, the formats that the module
// receives and writes and the output file holds, and what the reports take of it.
FrameRecipe recipeFor(const RenderOptions& options, const FrameReader& source, Container outputContainer,
                      const Frame& firstFrame, int depth) {
    FrameRecipe recipe;
    if (source.y4m()) recipe.reader = &source;
    if (outputContainer == Container::Y4m) {
        // A clip keeps its layout, depth and range; a picture becomes 4:4:4 of its depth.
        if (!source.y4m()) {
            recipe.y4mOutput = Y4mStreamHeader::forPicture(firstFrame.width, firstFrame.height, depth);
            if (options.matrix) recipe.y4mOutput->matrix = *options.matrix;
        } else if (options.chroma444) {
            recipe.y4mOutput = source.y4m()->header().withFullResolutionChroma();
        } else {
            recipe.y4mOutput = source.y4m()->header();
        }
        recipe.fileFormat = recipe.y4mOutput->pixelFormat();
    } else {
        recipe.fileFormat = sampleDepth(depth).format;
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

// Every output finished and put in place, the video last.
void commitOutputs(FrameWriter& video, FrameReports& reports) {
    video.finish();
    reports.commit();
    video.commit();
}

// The frame and its reports written, its buffers given back.
void writeFrame(RenderedFrame& rendered, FrameWriter& video, FrameReports& reports, BufferPool& buffers) {
    reports.write(rendered.number, rendered.histogram, rendered.clippedPixels, rendered.digest);
    video.write(rendered.number, rendered.y4mPlanes, rendered.frameParameters, rendered.picture, rendered.hasAlpha,
                rendered.metadata);
    buffers.give(rendered.y4mPlanes);
    buffers.give(rendered.picture.bytes);
}

// A clip that fails at a frame keeps the frames written before it: every output is finished
// with them, a valid file of those frames, and the failure names the frame. With no frame
// written, every destination stays as it was.
[[noreturn]] void failAtFrame(ExitCode code, const std::string& message, long long framesWritten,
                              FrameWriter& video, FrameReports& reports, ProgressLine& progress) {
    progress.finish();
    std::string kept;
    if (framesWritten > 0) {
        commitOutputs(video, reports);
        kept = framesWritten == 1 ? "; the frame before it is in " + video.displayName()
                                  : "; the " + std::to_string(framesWritten) + " frames before it are in " +
                                        video.displayName();
    }
    fail(code, "frame " + std::to_string(framesWritten + 1) + ": " + message + kept);
}

// The next frame of the clip, or false after the last; a frame that cannot be read or rendered
// ends the run through failAtFrame(). A refused command line and a failed write keep nothing.
bool nextFrame(FramePipeline& frames, RenderedFrame& rendered, long long framesWritten, FrameWriter& video,
               FrameReports& reports, ProgressLine& progress) {
    try {
        return frames.next(rendered);
    } catch (const OvhostError& error) {
        if (error.code() == kExitUsage || error.code() == kExitOutput) throw;
        failAtFrame(error.code(), error.what(), framesWritten, video, reports, progress);
    } catch (const looks::LooksError& error) {
        const ExitCode code = exitCodeOf(error.kind());
        if (code == kExitUsage || code == kExitOutput) throw;
        failAtFrame(code, error.what(), framesWritten, video, reports, progress);
    } catch (const std::bad_alloc&) {
        failAtFrame(kExitMemory, "out of memory", framesWritten, video, reports, progress);
    }
}

// The display name of the Y'CbCr matrix of the run's Y4M input or output ("BT.709"); empty
// for a run with neither.
std::string clipMatrixName(const FrameRecipe& recipe) {
    if (recipe.y4mOutput) return colourMatrixInfo(recipe.y4mOutput->matrix).displayName;
    if (recipe.reader && recipe.reader->y4m()) return colourMatrixInfo(recipe.reader->y4m()->header().matrix).displayName;
    return "";
}

// The line on standard error that ends a run, unless --quiet.
void printSummary(long long frames, int width, int height, const FrameRecipe& recipe, double seconds,
                  const std::string& inputName, const std::string& outputName) {
    const std::string matrix = clipMatrixName(recipe);
    const std::string matrixText = matrix.empty() ? "" : " (Y'CbCr " + matrix + ")";
    std::fprintf(stderr, "ovhost: %lld frame%s %dx%d rendered as \"%s\" -> \"%s\"%s in %.2f s (%.1f fps): %s -> %s\n",
                 frames, frames == 1 ? "" : "s", width, height, formatName(recipe.renderIn).c_str(),
                 formatName(recipe.renderOut).c_str(), matrixText.c_str(),
                 seconds, seconds > 0.0 ? frames / seconds : 0.0, inputName.c_str(), outputName.c_str());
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
    FrameReader source(options.input, options.depth);
    if (options.matrix) source.useMatrix(*options.matrix);
    InputStream& input = source.stream();
    if (containerOfInput && source.container() == Container::Y4m) outputContainer = Container::Y4m;
    if (options.depth != 0 && outputContainer == Container::Y4m) {
        fail(kExitUsage, std::string("--depth ") + sampleDepth(options.depth).word +
                             ": sets the depth of a still output; a Y4M output has its input's depth");
    }
    if (options.chroma420 && outputContainer != Container::Jpeg) {
        fail(kExitUsage, "--chroma 420: sets the chroma of a JPEG output; a Y4M output keeps its input's layout "
                         "unless --chroma 444 is given");
    }
    // A series' output is numbered from its input's first number, else from 1, as ffmpeg numbers.
    const long long outputFirst = source.isSeries() ? source.firstFileNumber() : 1;
    if (source.isSeries()) refuseSameFile(source.firstPath(), options.output, "the output");
    if (outputSeries) refuseSameFile(source.firstPath(), outputSeries->pathOf(outputFirst), "the output's first file");
    // A still file holds one picture: standard output, a FIFO or a device takes a stream of PNG pictures.
    const bool singlePictureOutput = containerRow(outputContainer).still && !containerOfInput && !outputSeries;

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
    const int outputDepth = outputDepthOf(options, source, outputContainer,
                                          options.output == "-" ? "standard output" : "'" + options.output + "'");
    const FrameRecipe recipe = recipeFor(options, source, outputContainer, firstFrame, outputDepth);
    StillSettings still;
    if (options.quality != 0) still.jpeg.quality = options.quality;
    still.jpeg.halfChroma = options.chroma420;
    FrameWriter video(options.output, std::move(outputSeries), outputFirst, recipe.y4mOutput,
                      containerOfInput ? Container::Png : outputContainer, still);
    // The digests go to standard output, or to standard error when the video goes there.
    std::FILE* const reportStream =
        options.output == "-" || sameExistingFile(options.output, "/dev/stdout") ? stderr : stdout;
    FrameReports reports({options.histogramPath, histogramPlots(options.histogramPath),
                          source.container() == Container::Y4m || expectedFrames != 1, options.statsPath,
                          options.input, clipMatrixName(recipe), options.hash ? reportStream : nullptr});

    const FramesInFlight inFlight = framesInFlight(jobs, expectedFrames, firstFrame, recipe, input.positional());
    // A single instance renders on this thread, unless it has a worker of its own.
    addInstances(sessions, inFlight.instances, modulePath, options.actions, firstFrame);
    for (auto& session : sessions) session->startSequence();
    RenderPool pool(std::move(sessions), recipe, inFlight.frames, buffers, inFlight.workerForOne);

    ProgressLine progress(expectedFrames != 1 && standardErrorIsTerminal(), expectedFrames);
    // Runs on the reading thread: `source` and `buffers` are its own there, or thread-safe.
    auto readNext = [&](SourceFrame& frame) {
        if (!source.next(frame, buffers)) return false;
        if (singlePictureOutput) {
            fail(kExitUsage, std::string("the input has more than one frame and a ") + containerRow(outputContainer).name +
                             " file holds one: write a .y4m, a numbered series (frame-%04d.png) or a stream of "
                             "PNG pictures to -");
        }
        return true;
    };
    // This thread writes; the frames before a failure are written first, so that a run ends
    // with the failure of the earliest frame, whatever the number of jobs.
    FramePipeline frames(pool, input, std::exchange(next, SourceFrame()), readNext);
    RenderedFrame rendered;
    long long frameNumber = 0;
    while (nextFrame(frames, rendered, frameNumber, video, reports, progress)) {
        frameNumber = rendered.number;
        writeFrame(rendered, video, reports, buffers);
        progress.frameDone();
    }
    progress.finish();
    commitOutputs(video, reports);
    if (!options.saveLookPath.empty()) writeTextFile(lookText, options.saveLookPath);

    if (!options.quiet) {
        printSummary(frameNumber, width, height, recipe, progress.secondsElapsed(),
                     source.isSeries() ? "'" + options.input + "'" : input.displayName(), video.displayName());
    }
    return kExitOk;
}

}  // namespace ovhost
