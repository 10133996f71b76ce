#include "renderer/pixel_processor.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "conversion/pixel_conversion.h"
#include "pixels/instruction_set.h"
#include "renderer/round_to_nearest_scope.h"
#include "renderer/row_kernels.h"

namespace OvFilter {

// The catalogue holds exactly the source formats whose luma may receive dither noise.
bool isDitherFormat(PixelFormat format) { return pixels::findPixelFormat(format) != nullptr; }

void addToHistogram(HistogramBlock* block, float y) { ++block->counts[histogramBin(y)]; }

// The noise assumes a generator range of 0..32767, which is what the Windows C library
// gives. glibc's rand() reaches 2^31 - 1 and would make the noise thousands of times
// too strong, so only the low 15 bits are used: on Windows that is the whole value, and
// on every target the noise stays within -1..+1.
float signedNoise() {
    const int draw = std::rand() & 0x7FFF;
    return static_cast<float>(draw) / 16383.5f - 1.0f;
}

namespace {

// Alpha travels as a bit pattern: a float round trip through x87 registers (the 32-bit
// return convention) would quiet a signalling NaN.
struct PixelIn {
    float v;
    float u;
    float y;
    std::uint32_t alphaBits;
};

inline PixelIn readPixel(const float* src, std::int32_t i) {
    PixelIn p;
    p.v = src[4 * i + 0];
    p.u = src[4 * i + 1];
    p.y = src[4 * i + 2];
    std::memcpy(&p.alphaBits, &src[4 * i + 3], sizeof p.alphaBits);
    return p;
}

inline void writePixel(float* dst, std::int32_t i, float v, float u, float y, std::uint32_t alphaBits) {
    dst[4 * i + 0] = v;
    dst[4 * i + 1] = u;
    dst[4 * i + 2] = y;
    std::memcpy(&dst[4 * i + 3], &alphaBits, sizeof alphaBits);
}

inline float tonalPreviewLuma(const PreparedFrame& f, float y) {
    const TonalBreakpoints& b = f.breakpoints;
    if (y <= b.shadowsThreshold) {
        return 0.0f;
    }
    if (y >= b.highlightsThreshold) {
        return f.fullScale;
    }
    if (b.shadowsUpperLimit < y && y < b.highlightsLowerLimit) {
        return f.midGrey;
    }
    if (b.shadowsThreshold < y && y < b.shadowsUpperLimit) {
        return f.midGrey * (y - b.shadowsThreshold) / (b.shadowsUpperLimit - b.shadowsThreshold);
    }
    if (y > b.highlightsLowerLimit) {
        return f.midGrey + (f.fullScale - f.midGrey) * (y - b.highlightsLowerLimit) /
                               (b.highlightsThreshold - b.highlightsLowerLimit);
    }
    return f.midGrey;
}

void tonalPreviewRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                     std::uint32_t* counts) {
    for (std::int32_t i = 0; i < count; ++i) {
        const PixelIn p = readPixel(src, i);
        ++counts[histogramBin(p.y)];
        const float y = p.y / f.fullScale;
        writePixel(dst, i, f.neutralV, f.neutralU, tonalPreviewLuma(f, y), p.alphaBits);
    }
}

template <ImpactArea area>
inline bool inImpactArea(const PreparedFrame& f, float y) {
    if constexpr (area == ImpactHighlights) {
        return y >= f.impactMarkHigh;
    } else if constexpr (area == ImpactMidtones) {
        return f.impactMarkLow < y && y < f.impactMarkHigh;
    } else {
        return y <= f.impactMarkLow;
    }
}

template <ImpactArea area>
void impactPreviewRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                      std::uint32_t* counts) {
    for (std::int32_t i = 0; i < count; ++i) {
        const PixelIn p = readPixel(src, i);
        ++counts[histogramBin(p.y)];
        const float y = p.y / f.fullScale;
        writePixel(dst, i, f.neutralV, f.neutralU, inImpactArea<area>(f, y) ? 1.0f : 0.0f, p.alphaBits);
    }
}

template <bool dither>
void correctionRow(const PreparedFrame& f, const float* src, float* dst, std::int32_t count,
                   std::uint32_t* counts) {
    const TonalBreakpoints& b = f.breakpoints;
    for (std::int32_t i = 0; i < count; ++i) {
        const PixelIn p = readPixel(src, i);
        ++counts[histogramBin(p.y)];
        float luma = p.y;
        if constexpr (dither) {
            luma = luma + signedNoise() * kDitherAmplitude;
        }
        const float y = luma / f.fullScale;

        const float lumaMaster = applyLevels(f.levels[Master], luma);
        const float lumaBlend = tonalBlend(b, y, applyLevels(f.levels[Shadows], luma),
                                           applyLevels(f.levels[Midtones], luma),
                                           applyLevels(f.levels[Highlights], luma));

        const Chroma master = correctChroma(p.v, p.u, f.chroma[Master]);
        const Chroma shadows = correctChroma(p.v, p.u, f.chroma[Shadows]);
        const Chroma midtones = correctChroma(p.v, p.u, f.chroma[Midtones]);
        const Chroma highlights = correctChroma(p.v, p.u, f.chroma[Highlights]);
        const float vBlend = tonalBlend(b, y, shadows.v, midtones.v, highlights.v);
        const float uBlend = tonalBlend(b, y, shadows.u, midtones.u, highlights.u);

        writePixel(dst, i, mixWithMaster(master.v, vBlend), mixWithMaster(master.u, uBlend),
                   mixWithMaster(lumaMaster, lumaBlend), p.alphaBits);
    }
}

// The widest row whose work buffer size and working stride fit a signed 32-bit value.
constexpr std::int32_t kMaxPixelsPerRow = (INT32_MAX - 160) / 16;
constexpr std::int32_t kWorkingPixelBytes = 16;

// A working row starts on a cache line, the first one in its buffer: the 160 bytes beyond
// the row's own leave room for up to 63 before it. On a line, no 16- or 32-byte vector of
// the kernels and the conversions spans two lines; from a start that is only a multiple of
// 16, half of the 32-byte ones do (fastest of 11 alternating 4K Renders of "bgra": 26.8 ms
// from such a start, 25.2 ms from a line).
constexpr std::uintptr_t kWorkRowAlignment = 64;

float* alignedWorkRow(unsigned char* buffer) {
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(buffer);
    return reinterpret_cast<float*>(buffer + (kWorkRowAlignment - address % kWorkRowAlignment) % kWorkRowAlignment);
}

// Rows are stepped with integer arithmetic: after the last row (or before the first, with
// a negative stride) the address lies outside the frame and is never dereferenced.
template <typename Byte>
Byte* stepRow(Byte* row, std::int32_t rowBytes) {
    return reinterpret_cast<Byte*>(reinterpret_cast<std::uintptr_t>(row) +
                                   static_cast<std::uintptr_t>(static_cast<std::intptr_t>(rowBytes)));
}

std::uint32_t converterFormatOf(PixelFormat hostFormat) {
    return ovfx::conversion::converterFormatFor(ovfx::conversion::describePixelFormat(hostFormat));
}

}  // namespace

PixelMode selectPixelMode(const RenderJob& job) {
    if (job.previewTonalRanges == 1) {
        return PixelMode::TonalPreview;
    }
    switch (job.impactArea) {
        case ImpactHighlights:
            return PixelMode::ImpactHighlights;
        case ImpactMidtones:
            return PixelMode::ImpactMidtones;
        case ImpactShadows:
            return PixelMode::ImpactShadows;
        default:
            break;
    }
    return PixelMode::Correction;
}

RowKernel scalarRowKernel(PixelMode mode) {
    switch (mode) {
        case PixelMode::TonalPreview:
            return &tonalPreviewRow;
        case PixelMode::ImpactHighlights:
            return &impactPreviewRow<ImpactHighlights>;
        case PixelMode::ImpactMidtones:
            return &impactPreviewRow<ImpactMidtones>;
        case PixelMode::ImpactShadows:
            return &impactPreviewRow<ImpactShadows>;
        case PixelMode::DitheredCorrection:
            return &correctionRow<true>;
        case PixelMode::Correction:
            break;
    }
    return &correctionRow<false>;
}

bool processPixels(RenderJob& job) {
    const RoundToNearestScope roundToNearest;
    const PreparedFrame frame = prepareFrame(*job.settings);
    PixelMode mode = selectPixelMode(job);
    if (mode == PixelMode::Correction && frame.levelsMayDither && isDitherFormat(job.srcFormat)) {
        mode = PixelMode::DitheredCorrection;
    }
    const RowKernel kernel = rowKernelFor(mode, frame, pixels::activeInstructionSet());

    const std::int32_t width = job.pixelsPerRow;
    if (width <= 0 || width > kMaxPixelsPerRow) {
        // A row without pixels has nothing to write.
        return width <= 0;
    }
    const std::size_t bufferBytes = static_cast<std::size_t>(width) * kWorkingPixelBytes + 160;
    std::unique_ptr<unsigned char[]> inputBuffer(new (std::nothrow) unsigned char[bufferBytes]);
    std::unique_ptr<unsigned char[]> outputBuffer(new (std::nothrow) unsigned char[bufferBytes]);
    if (!inputBuffer || !outputBuffer) {
        return false;
    }
    float* const inputWorkRow = alignedWorkRow(inputBuffer.get());
    float* const outputWorkRow = alignedWorkRow(outputBuffer.get());
    const std::int32_t workRowBytes = width * kWorkingPixelBytes;
    const bool srcInPlace = job.srcFormat == pixels::kFormat_VUya;
    const bool dstInPlace = job.dstFormat == pixels::kFormat_VUya;
    std::uint32_t* const counts = job.histogram->counts;
    // The conversion service's codes of the two frames, looked up once: they hold for every row.
    const std::uint32_t srcConverterFormat = srcInPlace ? 0 : converterFormatOf(job.srcFormat);
    const std::uint32_t dstConverterFormat = dstInPlace ? 0 : converterFormatOf(job.dstFormat);

    for (std::uint32_t row = 0; row < job.rowCount; ++row) {
        const float* src;
        if (srcInPlace) {
            src = reinterpret_cast<const float*>(job.srcRow);
        } else {
            ovfx::conversion::convertPixels(job.srcRow, job.srcRowBytes, srcConverterFormat,
                                            inputWorkRow, workRowBytes, ovfx::conversion::kConverterFormatVUya,
                                            width, 1, 4);
            src = inputWorkRow;
        }
        float* const dst = dstInPlace ? reinterpret_cast<float*>(job.dstRow) : outputWorkRow;

        kernel(frame, src, dst, width, counts);

        if (!dstInPlace) {
            ovfx::conversion::convertPixels(outputWorkRow, workRowBytes, ovfx::conversion::kConverterFormatVUya,
                                            job.dstRow, job.dstRowBytes, dstConverterFormat, width,
                                            1, 4);
        }
        job.dstRow = stepRow(job.dstRow, job.dstRowBytes);
        job.srcRow = stepRow(job.srcRow, job.srcRowBytes);
    }
    return true;
}

}  // namespace OvFilter
