// Each stage of a Render alone, in the 32-bit code of the module: the conversion of a host
// row into the working format, the correction kernel on working rows and the conversion
// back, each timed over a few rows of a 3840-pixel frame that stay in the caches, as they
// do between the stages of a Render. The sum of a format's stages is what the Render costs
// without the traffic of the frames themselves; beside the Render of the same format
// (render_command_bench) it shows how much of that is the memory and how much the work.
//
// Prints one line per stage: NAME <tab> nanoseconds per pixel (fastest run).
//   row_stage_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_scene.h"
#include "bench/renderer_grade.h"
#include "conversion/pixel_conversion.h"
#include "pixels/instruction_set.h"
#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "renderer/pixel_processor.h"
#include "renderer/row_kernels.h"

using namespace ovfx_bench;

namespace {

constexpr std::int32_t kWidth = 3840;
// Four rows of four-float pixels are 240 KB: the host rows, the working rows and the rows
// converted back fit the 512 KB second-level caches of today's cores together.
constexpr std::int32_t kRows = 4;
constexpr int kRuns = 3000;

template <typename Body>
double fastestNanosecondsPerPixel(Body body) {
    using Clock = std::chrono::steady_clock;
    body();
    double fastest = 0.0;
    for (int run = 0; run < kRuns; ++run) {
        const Clock::time_point t0 = Clock::now();
        body();
        const double ns = std::chrono::duration<double, std::nano>(Clock::now() - t0).count();
        fastest = run == 0 ? ns : std::min(fastest, ns);
    }
    return fastest / (static_cast<double>(kWidth) * kRows);
}

void report(const std::string& name, double nanosecondsPerPixel) {
    std::printf("%s\t%.3f\n", name.c_str(), nanosecondsPerPixel);
    std::fflush(stdout);
}

void convertRows(HostFrame& from, std::uint32_t fromFormat, HostFrame& to, std::uint32_t toFormat) {
    for (std::int32_t y = 0; y < kRows; ++y) {
        ovfx::conversion::convertPixels(from.data() + static_cast<std::size_t>(y) * from.rowBytes(),
                                        from.rowBytes(), fromFormat,
                                        to.data() + static_cast<std::size_t>(y) * to.rowBytes(), to.rowBytes(),
                                        toFormat, kWidth, 1, 4);
    }
}

// The correction kernel that the Render of the benchmark grade runs, on this CPU's best set.
OvFilter::RowKernel benchmarkKernel(OvFilter::PreparedFrame& frame) {
    HostFrame one(1, 1, kFormats[0]);
    const OvFilter::ImageDescriptor image{one.rowBytes(), 1, 1, one.data(), one.format()};
    OvFilter::HistogramBlock histogram{};
    OvFilter::ColorCorrectorThreeWayFilterRenderer renderer;
    applyGrade(renderer, BenchMode::Correction);
    renderer.render(&image, &image, &histogram);  // derives the settings that the kernel reads
    frame = OvFilter::prepareFrame(renderer.correctionSettings());
    return OvFilter::rowKernelFor(OvFilter::PixelMode::Correction, frame, ovfx::pixels::activeInstructionSet());
}

}  // namespace

int main() {
    std::fprintf(stderr, "row_stage_bench: %s\n", ovfx::pixels::instructionSetName(ovfx::pixels::activeInstructionSet()));
    const std::uint32_t working = ovfx::conversion::kConverterFormatVUya;

    OvFilter::PreparedFrame frame;
    const OvFilter::RowKernel kernel = benchmarkKernel(frame);
    std::vector<std::uint32_t> counts(256);
    for (const Scene scene : {Scene::Smooth, Scene::WorstCase}) {
        HostFrame source(kWidth, kRows, kFormats[0]);
        HostFrame destination(kWidth, kRows, kFormats[0]);
        paintScene(source, scene);
        report(std::string("kernel/") + (scene == Scene::Smooth ? "correction" : "worst-case correction"),
               fastestNanosecondsPerPixel([&] {
                   for (std::int32_t y = 0; y < kRows; ++y) {
                       const std::size_t offset = static_cast<std::size_t>(y) * source.rowBytes();
                       kernel(frame, reinterpret_cast<const float*>(source.data() + offset),
                              reinterpret_cast<float*>(destination.data() + offset), kWidth, counts.data());
                   }
               }));
    }

    for (const FormatChoice& format : kFormats) {
        if (format.inPlace) {
            continue;
        }
        const std::uint32_t host =
            ovfx::conversion::converterFormatFor(ovfx::conversion::describePixelFormat(format.format));
        HostFrame hostRows(kWidth, kRows, format);
        HostFrame workingRows(kWidth, kRows, kFormats[0]);
        paintScene(hostRows, Scene::Smooth);
        report(std::string("in/") + format.name,
               fastestNanosecondsPerPixel([&] { convertRows(hostRows, host, workingRows, working); }));
        report(std::string("out/") + format.name,
               fastestNanosecondsPerPixel([&] { convertRows(workingRows, working, hostRows, host); }));
    }
    return 0;
}
