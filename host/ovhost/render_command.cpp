#include "host/ovhost/render_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "host/ovhost/frame_digest.h"
#include "host/ovhost/frame_histogram.h"
#include "host/ovhost/frame_stats.h"
#include "host/ovhost/input_stream.h"
#include "host/ovhost/module_session.h"
#include "host/ovhost/output_file.h"
#include "host/ovhost/ovhost_error.h"
#include "host/ovhost/param_actions.h"
#include "host/ovhost/png_file.h"
#include "host/ovhost/progress_line.h"
#include "host/ovhost/text_matching.h"
#include "host/ovhost/y4m_stream.h"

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

    bool next(Frame& frame) {
        if (y4m_) return y4m_->readFrame(frame);
        if (pngDone_) return false;
        PngPicture picture = readPng(input_);
        pngBitDepth_ = picture.frame.format == OvFilter::kFormat_Bgra ? 16 : 8;
        pngHasAlpha_ = picture.hasAlpha;
        frame = std::move(picture.frame);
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

}  // namespace

int runRender(const RenderOptions& options, const std::string& modulePath) {
    refuseSameFile(options.input, options.output, "the output");
    refuseSameFile(options.input, options.histogramPath, "the histogram file");
    refuseSameFile(options.input, options.statsPath, "the stats file");
    const bool toStandardOutput = options.output == "-";
    Container outputContainer = toStandardOutput ? Container::Png : containerOfName(options.output);

    ModuleSession session(modulePath);
    InputStream input(options.input);
    FrameSource source(input);
    if (toStandardOutput) outputContainer = source.container();

    Frame frame;
    source.next(frame);
    const Frame* firstFrame = &frame;
    for (const ParamAction& action : options.actions) applyParamAction(session, action, firstFrame);

    const int depth = source.bitDepth();
    const OvFilter::PixelFormat fileFormat =
        outputContainer == Container::Png ? (depth == 16 ? OvFilter::kFormat_Bgra : OvFilter::kFormat_bgra)
                                          : (depth == 16 ? OvFilter::kFormat_Vuya : OvFilter::kFormat_vuya);
    const OvFilter::PixelFormat renderIn = options.hasFormat ? options.format : frame.format;
    const OvFilter::PixelFormat renderOut = options.hasFormat ? options.format : fileFormat;

    OutputFile output(options.output);
    std::unique_ptr<Y4mWriter> y4mWriter;
    if (outputContainer == Container::Y4m) {
        Y4mStreamHeader header = source.y4m() ? source.y4m()->header()
                                              : Y4mStreamHeader::forPicture(frame.width, frame.height, depth);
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

    session.startSequence();
    ProgressLine progress(source.container() == Container::Y4m && standardErrorIsTerminal(), source.expectedFrames());
    Frame rendered;
    Frame written;
    long long frameNumber = 0;
    do {
        ++frameNumber;
        if (frameNumber == 2 && outputContainer == Container::Png) {
            fail(kExitUsage, "the input has more than one frame and a PNG holds one: write a .y4m instead");
        }
        Frame converted;
        Frame* renderSource = &frame;
        if (renderIn != frame.format) {
            converted = convertFrame(frame, renderIn);
            renderSource = &converted;
        }
        if (rendered.width != frame.width || rendered.height != frame.height || rendered.format != renderOut) {
            rendered = Frame(frame.width, frame.height, renderOut);
        }
        session.render(*renderSource, rendered);
        const Frame& result = renderOut == fileFormat ? rendered : (written = convertFrame(rendered, fileFormat));

        const FrameHistogram histogram = FrameHistogram::fromBlock(session.histogram());
        if (histogramCsv) writeHistogramCsvRow(histogramCsv->file(), frameNumber, histogram);
        if (histogramPlots) {
            const std::string path = source.container() == Container::Y4m
                                         ? numberedPath(options.histogramPath, frameNumber)
                                         : options.histogramPath;
            plots.push_back(std::make_unique<OutputFile>(path));
            writePng(plotHistogram(histogram, "Input luma, frame " + std::to_string(frameNumber)), false,
                     plots.back()->file(), plots.back()->displayName());
            plots.back()->close();
        }
        if (stats) stats->addFrame(frameNumber, histogram, countClippedPixels(result));
        if (options.hash) {
            std::fprintf(report, "frame %lld %s\n", frameNumber, digestText(frameDigest(result)).c_str());
        }
        if (y4mWriter) {
            y4mWriter->writeFrame(result, source.y4m() ? source.y4m()->frameParameters() : std::string());
        } else {
            writePng(result, source.hasAlpha(), output.file(), output.displayName());
        }
        progress.frameDone();
    } while (source.next(frame));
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
                     frameNumber, frameNumber == 1 ? "" : "s", frame.width, frame.height, formatName(renderIn).c_str(),
                     formatName(renderOut).c_str(), seconds, seconds > 0.0 ? frameNumber / seconds : 0.0,
                     input.displayName().c_str(), output.displayName().c_str());
    }
    return kExitOk;
}

}  // namespace ovhost
