// Google Benchmark of the renderer on the native target: whole frames rendered through
// `render` (as the render command calls it) in every benchmark format and mode, on every
// instruction set the machine runs, beside a memcpy of the same "VUya" frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "bench/bench_scene.h"
#include "bench/renderer_grade.h"
#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "pixels/instruction_set.h"

using namespace OvFilter;
using namespace ovfx::pixels;
using namespace ovfx_bench;

namespace {

// The fastest frame of a run, in milliseconds, reported as the counter "fastest_ms", which
// bench/bench_table.py reads: the 32-bit programs report their fastest frame, and so the
// native figures beside them are measured the same way rather than as a mean, which any
// disturbance of a single frame raises.
class FastestFrame {
public:
    void start() { start_ = Clock::now(); }
    void stop() {
        fastest_ = std::min(fastest_, std::chrono::duration<double, std::milli>(Clock::now() - start_).count());
    }
    void report(benchmark::State& state) const { state.counters["fastest_ms"] = fastest_; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point start_;
    double fastest_ = std::numeric_limits<double>::infinity();
};

// One painted source per size, format and scene, kept for the whole run.
HostFrame& sceneOf(const FrameSize& size, const FormatChoice& format, Scene scene) {
    static std::map<std::string, std::unique_ptr<HostFrame>> scenes;
    std::unique_ptr<HostFrame>& frame =
        scenes[std::string(size.name) + format.name + (scene == Scene::Smooth ? "smooth" : "worst")];
    if (!frame) {
        frame = std::make_unique<HostFrame>(size.width, size.height, format);
        paintScene(*frame, scene);
    }
    return *frame;
}

void renderFrames(benchmark::State& state, FrameSize size, FormatChoice format, ModeChoice mode, InstructionSet set) {
    if (!setInstructionSetOverride(set)) {
        state.SkipWithError("instruction set not supported here");
        return;
    }
    HostFrame& source = sceneOf(size, format, mode.scene);
    std::unique_ptr<HostFrame> separate;
    if (!format.inPlace) {
        separate = std::make_unique<HostFrame>(size.width, size.height, format);
        std::memset(separate->data(), 0, separate->bytes());
    }
    HostFrame& destination = format.inPlace ? source : *separate;
    const ImageDescriptor in{source.rowBytes(), source.width(), source.height(), source.data(), source.format()};
    const ImageDescriptor out{destination.rowBytes(), destination.width(), destination.height(), destination.data(),
                              destination.format()};
    HistogramBlock histogram{};
    FastestFrame fastest;
    for (auto _ : state) {
        fastest.start();
        ColorCorrectorThreeWayFilterRenderer renderer;
        applyGrade(renderer, mode.mode);
        renderer.render(&in, &out, &histogram);
        benchmark::DoNotOptimize(histogram.maxCount);
        benchmark::ClobberMemory();
        fastest.stop();
    }
    clearInstructionSetOverride();
    fastest.report(state);
    const double pixels = static_cast<double>(size.width) * size.height;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.counters["pixels"] = pixels;
}

void copyFrames(benchmark::State& state, FrameSize size) {
    const FormatChoice& working = kFormats[0];
    HostFrame& source = sceneOf(size, working, Scene::Smooth);
    HostFrame destination(size.width, size.height, working);
    std::memset(destination.data(), 0, destination.bytes());
    FastestFrame fastest;
    for (auto _ : state) {
        fastest.start();
        std::memcpy(destination.data(), source.data(), source.bytes());
        benchmark::ClobberMemory();
        fastest.stop();
    }
    fastest.report(state);
    const double pixels = static_cast<double>(size.width) * size.height;
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * pixels));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.bytes()));
    state.counters["pixels"] = pixels;
}

// Names: memcpy/SIZE/VUya and render/SIZE/FORMAT/MODE/SET, read by bench/bench_table.py.
const bool registered = [] {
    for (const FrameSize& size : kFrameSizes) {
        benchmark::RegisterBenchmark((std::string("memcpy/") + size.name + "/VUya").c_str(), copyFrames, size)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        for (const FormatChoice& format : kFormats) {
            for (const ModeChoice& mode : kModes) {
                for (InstructionSet set : kAllInstructionSets) {
                    if (!instructionSetSupported(set)) {
                        continue;
                    }
                    const std::string name = std::string("render/") + size.name + "/" + format.name + "/" + mode.name +
                                             "/" + instructionSetName(set);
                    benchmark::RegisterBenchmark(name.c_str(), renderFrames, size, format, mode, set)
                        ->Unit(benchmark::kMillisecond)
                        ->UseRealTime();
                }
            }
        }
    }
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
