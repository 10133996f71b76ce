// The per-frame pixel loop: histogram of the input luma, then the tonal-range preview,
// the impact-area preview or the colour correction, in the working format "VUya"
// (four floats per pixel: V, U, Y, alpha).
#pragma once

#include <cstdint>

#include "renderer/color_math.h"
#include "renderer/correction_settings.h"
#include "renderer/prepared_frame.h"
#include "protocol/histogram_block.h"
#include "pixels/pixel_formats.h"

namespace OvFilter {

namespace pixels = ovfx::pixels;

using ovfx::HistogramBlock;
using ovfx::kHistogramBins;
using ovfx::pixels::PixelFormat;


// One frame's job, filled by `render` and consumed by one `processPixels` call, which
// advances `srcRow` and `dstRow`. It owns nothing.
struct RenderJob {
    std::uint32_t rowCount;
    std::int32_t pixelsPerRow;
    const unsigned char* srcRow;
    std::int32_t srcRowBytes;
    PixelFormat srcFormat;
    unsigned char* dstRow;
    std::int32_t dstRowBytes;
    PixelFormat dstFormat;
    HistogramBlock* histogram;
    std::int32_t previewTonalRanges;
    std::int32_t impactArea;
    const CorrectionSettings* settings;
};

// Whether the luma of a source in `format` may receive dither noise: the nine registered
// formats and the four packed 4:2:2 codes of the pixel-format catalogue.
bool isDitherFormat(PixelFormat format);

// Noise amplitude: 0.65 rounded to single precision, then divided by 255 in single
// precision (bit pattern 0x3B270D73).
inline constexpr float kDitherAmplitude = 0.65f / 255.0f;

// Processes `count` pixels of one working-format row. `src` and `dst` may be the same
// row; every pixel is read completely before it is written. One luma count per pixel
// goes to `counts`. The vector kernels expect the MXCSR to round to nearest, as it does
// within processPixels.
using RowKernel = void (*)(const PreparedFrame& frame, const float* src, float* dst, std::int32_t count,
                           std::uint32_t* counts);

enum class PixelMode { TonalPreview, ImpactHighlights, ImpactMidtones, ImpactShadows, Correction, DitheredCorrection };

// The mode of a frame: the tonal-range preview wins over the impact preview, which wins
// over the correction; dithering needs both non-identity levels and a dither format.
PixelMode selectPixelMode(const RenderJob& job);
RowKernel scalarRowKernel(PixelMode mode);

// The histogram bin of a luma: Y x 255 rounded to nearest, ties to even, clamped to
// 0..255; NaN counts in bin 0.
inline int histogramBin(float y) {
    const float scaled = y * 255.0f;
    if (!(scaled > 0.0f)) {
        return 0;
    }
    if (scaled >= 255.0f) {
        return 255;
    }
    return static_cast<int>(nearestEven(scaled));
}

void addToHistogram(HistogramBlock* block, float y);

// One draw of the standard library's generator mapped to -1..+1.
float signedNoise();

// Runs one frame. Nothing is processed when the work rows cannot be obtained, when the
// width is not positive or too large for a work row, or when rowCount is 0. Returns false
// when the destination was left unwritten for want of work rows (no memory, or a row too
// wide for one), so that a caller with a frame to fill can fill it otherwise.
bool processPixels(RenderJob& job);

}  // namespace OvFilter
