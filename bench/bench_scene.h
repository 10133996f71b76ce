// The frames and the grade that every benchmark renders: a picture with all three tonal
// ranges and smooth colour, and the worst case of the renderer, a picture whose luma is
// random in every pixel, in the host formats; and a grade of the kind a colourist sets
// (every range turned, balanced and saturated; identity levels, as the render command
// sets them).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "conversion/pixel_conversion.h"
#include "pixels/pixel_formats.h"
#include "protocol/tonal_ranges.h"

namespace ovfx_bench {

struct FrameSize {
    const char* name;
    std::int32_t width;
    std::int32_t height;
};

inline constexpr FrameSize kFrameSizes[] = {{"1920x1080", 1920, 1080}, {"3840x2160", 3840, 2160}};

struct FormatChoice {
    const char* name;
    ovfx::pixels::PixelFormat format;
    std::int32_t bytesPerPixel;
    bool inPlace;  // source and destination are the same buffer
};

inline constexpr FormatChoice kFormats[] = {
    {"VUya", ovfx::pixels::kFormat_VUya, 16, true},
    {"bgra", ovfx::pixels::kFormat_bgra, 4, false},
    {"BGra", ovfx::pixels::kFormat_BGra, 16, false},
};

enum class BenchMode { Correction, TonalPreview, ImpactPreview };

// Smooth: luma and chroma change slowly across the frame, as in a photographed picture, so
// that most runs of neighbouring pixels lie in one tonal range. WorstCase: luma uniform over
// the whole tonal range in every pixel, so that every run of pixels mixes the ranges (film
// grain across a tonal boundary, noise, dithered sources), and chroma uniform in +-0.3.
enum class Scene { Smooth, WorstCase };

// One row of the benchmarks: a mode of the effect on a scene. The worst case is timed in
// correction mode, the mode that a render spends its time in.
struct ModeChoice {
    const char* name;
    BenchMode mode;
    Scene scene;
};

inline constexpr ModeChoice kModes[] = {
    {"correction", BenchMode::Correction, Scene::Smooth},
    {"tonal preview", BenchMode::TonalPreview, Scene::Smooth},
    {"impact preview", BenchMode::ImpactPreview, Scene::Smooth},
    {"worst-case correction", BenchMode::Correction, Scene::WorstCase},
};

// One range of the grade, in the units of the effect's controls.
struct RangeGrade {
    ovfx::TonalRangeId range;
    double hueDegrees;
    double balanceAngleDegrees;
    double balanceMagnitudePercent;
    double balanceGainPercent;
    double saturationPercent;
};

// Each range pulls towards its balance target more than its
// saturation pushes away (saturation x (1 - strength) < 1), so a frame rendered in place
// again and again settles instead of drifting towards infinity.
inline constexpr RangeGrade kGrade[3] = {
    {ovfx::TonalRangeId::Shadows, 12.0, 200.0, 40.0, 50.0, 90.0},
    {ovfx::TonalRangeId::Midtones, -8.0, 35.0, 30.0, 60.0, 115.0},
    {ovfx::TonalRangeId::Highlights, 5.0, 80.0, 50.0, 40.0, 105.0},
};

// A frame in host memory, rows 64-byte aligned as host frame buffers are.
class HostFrame {
public:
    HostFrame(std::int32_t width, std::int32_t height, const FormatChoice& format)
        : width_(width), height_(height), rowBytes_(width * format.bytesPerPixel), format_(format.format),
          storage_(static_cast<std::size_t>(rowBytes_) * height + 64) {}

    unsigned char* data() {
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(storage_.data());
        return storage_.data() + ((64 - (address & 63)) & 63);
    }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }
    std::int32_t rowBytes() const { return rowBytes_; }
    ovfx::pixels::PixelFormat format() const { return format_; }
    std::size_t bytes() const { return static_cast<std::size_t>(rowBytes_) * height_; }

private:
    std::int32_t width_;
    std::int32_t height_;
    std::int32_t rowBytes_;
    ovfx::pixels::PixelFormat format_;
    std::vector<unsigned char> storage_;
};

namespace detail {

// The generator of the scenes' noise: the same frames on every machine and in every build.
struct SceneNoise {
    std::uint32_t state;
    // Uniform in [0, 1).
    float next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>((state >> 8) & 0xFFFF) / 65536.0f;
    }
};

// Luma rises from left to right across all three ranges, chroma turns around the colour
// wheel from top to bottom, with a little grain so that neighbouring pixels differ as in a
// photographed picture.
inline void paintSmoothRow(std::int32_t y, std::int32_t w, std::int32_t h, SceneNoise& grain, float* row) {
    const double angle = 6.283185307179586 * y / h;
    for (std::int32_t x = 0; x < w; ++x) {
        const float noise = grain.next() - 0.5f;
        const float luma = static_cast<float>(x) / static_cast<float>(w) * 1.05f - 0.02f + noise * 0.01f;
        row[4 * x + 0] = static_cast<float>(0.25 * std::sin(angle)) + noise * 0.004f;
        row[4 * x + 1] = static_cast<float>(0.25 * std::cos(angle)) - noise * 0.004f;
        row[4 * x + 2] = luma;
        row[4 * x + 3] = 1.0f;
    }
}

inline void paintWorstCaseRow(std::int32_t w, SceneNoise& noise, float* row) {
    for (std::int32_t x = 0; x < w; ++x) {
        row[4 * x + 0] = (noise.next() - 0.5f) * 0.6f;
        row[4 * x + 1] = (noise.next() - 0.5f) * 0.6f;
        row[4 * x + 2] = noise.next();
        row[4 * x + 3] = 1.0f;
    }
}

}  // namespace detail

// The scene in the frame's format, through the conversion service as a host would make it.
inline void paintScene(HostFrame& frame, Scene scene) {
    const std::int32_t w = frame.width();
    const std::int32_t h = frame.height();
    std::vector<float> row(static_cast<std::size_t>(w) * 4);
    detail::SceneNoise noise{scene == Scene::Smooth ? 12345u : 2718281u};
    const std::uint32_t workingFormat = ovfx::conversion::kConverterFormatVUya;
    const std::uint32_t target =
        ovfx::conversion::converterFormatFor(ovfx::conversion::describePixelFormat(frame.format()));
    for (std::int32_t y = 0; y < h; ++y) {
        if (scene == Scene::Smooth) {
            detail::paintSmoothRow(y, w, h, noise, row.data());
        } else {
            detail::paintWorstCaseRow(w, noise, row.data());
        }
        ovfx::conversion::convertPixels(row.data(), w * 16, workingFormat,
                                        frame.data() + static_cast<std::size_t>(y) * frame.rowBytes(),
                                        frame.rowBytes(), target, w, 1, 4);
    }
}

}  // namespace ovfx_bench
