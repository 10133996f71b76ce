// The whole Render command of the 32-bit module, timed through the test host: the host's
// parameter array with the benchmark grade, the pixel-format suite, the conversions and
// the histogram, as a video editor drives it, for every benchmark frame size, format and
// mode; beside a memcpy of the same "VUya" frame measured in the same run.
//
// Prints one line per case: NAME <tab> milliseconds per frame (fastest run) <tab> pixels.
//   render_command_bench [--only TEXT] [MODULE]    runs the cases whose name contains TEXT
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/bench_scene.h"
#include "hostkit/module_loader.h"
#include "hostkit/session.h"
#include "params/param_index.h"
#include "pixels/instruction_set.h"
#include "protocol/angle_format.h"
#include "protocol/tonal_ranges.h"
#include "tests/test_host/test_host.h"

using namespace ovfx_bench;

namespace {

void setGrade(ovfx::host::Session& session, BenchMode mode) {
    for (const RangeGrade& g : kGrade) {
        const ovfx::RangeParamIndices& p = ovfx::tonalRange(g.range).params;
        session.param(p.hueAngle).u.angle.value = static_cast<std::int32_t>(ovfx::roundedAngleSteps(g.hueDegrees));
        session.param(p.balanceMagnitude).u.slider.value = g.balanceMagnitudePercent;
        session.param(p.balanceGain).u.slider.value = g.balanceGainPercent;
        session.param(p.balanceAngle).u.angle.value =
            static_cast<std::int32_t>(ovfx::roundedAngleSteps(g.balanceAngleDegrees));
        session.param(p.saturation).u.slider.value = g.saturationPercent;
    }
    session.param(ovfx::PreviewTonalRanges).u.checkBox.value = mode == BenchMode::TonalPreview ? 1 : 0;
    const std::int32_t midtonesImpact = ovfx::tonalRange(ovfx::TonalRangeId::Midtones).params.showImpactArea;
    session.param(midtonesImpact).u.checkBox.value = mode == BenchMode::ImpactPreview ? 1 : 0;
}

// The fastest run of `body` in milliseconds, over at least 5 runs and 1 second, after one
// warm-up run. On a shared machine other work only ever adds time, so the fastest run is
// the one nearest to the cost of the code itself.
template <typename Body>
double fastestMilliseconds(Body body) {
    using Clock = std::chrono::steady_clock;
    body();
    double fastest = 0.0;
    int runs = 0;
    const Clock::time_point start = Clock::now();
    while (runs < 5 || std::chrono::duration<double>(Clock::now() - start).count() < 1.0) {
        const Clock::time_point t0 = Clock::now();
        body();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        fastest = runs == 0 ? ms : std::min(fastest, ms);
        ++runs;
    }
    return fastest;
}

void report(const std::string& name, double milliseconds, double pixels) {
    std::printf("%s\t%.3f\t%.0f\n", name.c_str(), milliseconds, pixels);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    std::string modulePath = OVFX_MODULE_PATH;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--only" && i + 1 < argc) {
            only = argv[++i];
        } else {
            modulePath = argv[i];
        }
    }
    const auto wanted = [&](const std::string& name) { return name.find(only) != std::string::npos; };
    ovfx::host::Module module(ovfx::host::loaderPath(modulePath));
    if (!module.loaded()) {
        std::fprintf(stderr, "render_command_bench: %s\n", module.error().c_str());
        return 1;
    }
    // The module chooses its own instruction set; this is the one it finds here.
    std::fprintf(stderr, "render_command_bench: the module runs on %s\n",
                 ovfx::pixels::instructionSetName(ovfx::pixels::bestInstructionSet()));

    for (const FrameSize& size : kFrameSizes) {
        const double pixels = static_cast<double>(size.width) * size.height;
        if (wanted(std::string("memcpy/") + size.name + "/VUya")) {
            HostFrame source(size.width, size.height, kFormats[0]);
            HostFrame destination(size.width, size.height, kFormats[0]);
            paintScene(source, Scene::Smooth);
            std::memset(destination.data(), 0, destination.bytes());
            report(std::string("memcpy/") + size.name + "/VUya",
                   fastestMilliseconds([&] { std::memcpy(destination.data(), source.data(), source.bytes()); }), pixels);
        }
        for (const FormatChoice& format : kFormats) {
            const std::string prefix = std::string("render/") + size.name + "/" + format.name + "/";
            bool any = false;
            for (const ModeChoice& mode : kModes) {
                any = any || wanted(prefix + mode.name + "/module");
            }
            if (!any) {
                continue;
            }
            HostFrame source(size.width, size.height, format);
            HostFrame separate(format.inPlace ? 1 : size.width, format.inPlace ? 1 : size.height, format);
            HostFrame& destination = format.inPlace ? source : separate;
            const ovfx::host::Frame in{source.data(), source.rowBytes(), size.width, size.height, format.format};
            const ovfx::host::Frame out{destination.data(), destination.rowBytes(), size.width, size.height,
                                        format.format};
            // A scene is painted for its first mode; the modes after it render the frame as the
            // ones before left it.
            bool painted = false;
            Scene scene = Scene::Smooth;
            for (const ModeChoice& mode : kModes) {
                const std::string name = prefix + mode.name + "/module";
                if (!wanted(name)) {
                    continue;
                }
                if (!painted || scene != mode.scene) {
                    paintScene(source, mode.scene);
                    painted = true;
                    scene = mode.scene;
                }
                ovfx::test::TestHost host(module.entryPoint());
                ovfx::host::Session session(host);
                if (session.start() != 0) {
                    std::fprintf(stderr, "render_command_bench: the module did not start\n");
                    return 1;
                }
                setGrade(session, mode.mode);
                std::int32_t result = 0;
                const double ms = fastestMilliseconds([&] { result |= session.render(in, out); });
                if (result != 0 || !host.violations().empty()) {
                    std::fprintf(stderr, "render_command_bench: Render failed (%d): %s\n", result,
                                 host.describeViolations().c_str());
                    return 1;
                }
                report(name, ms, pixels);
                session.globalShutdown();
            }
        }
    }
    return 0;
}
