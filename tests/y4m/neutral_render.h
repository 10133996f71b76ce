// A row of Y4M code triples through the way a render takes them with the effect at its
// defaults: the Y4M library's coding into the frame's format, the conversion service into the working
// format where the frame is not in it, the neutral effect, and back. At its defaults the effect
// gives every working value back, except a luma below 0, which its levels raise to 0; a zero
// luma of either sign comes out as +0.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "conversion/pixel_conversion.h"
#include "conversion/sample_coding.h"
#include "looks/colour_matrix.h"
#include "y4m/sample_coding.h"
#include "pixels/pixel_formats.h"

namespace y4m {

using namespace ::looks;

struct CodeRow {
    explicit CodeRow(std::size_t width) : y(width), u(width), v(width) {}
    std::vector<std::uint16_t> y, u, v;
};

inline void neutralEffect(std::vector<unsigned char>& working) {
    namespace conv = ovfx::conversion;
    for (std::size_t at = 0; at < working.size(); at += 16) {
        const float luma = conv::loadSample<float>(working.data() + at + 8);
        conv::storeSample<float>(working.data() + at + 8, (luma < 0.0f ? 0.0f : luma) + 0.0f);
    }
}

inline CodeRow neutralRoundTrip(const Y4mSampleCoding& coding, const CodeRow& in) {
    namespace conv = ovfx::conversion;
    const int width = static_cast<int>(in.y.size());
    const ovfx::pixels::PixelFormat format = coding.pixelFormat();
    const int pixelBytes = ovfx::pixels::bytesPerPixel(format);
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(pixelBytes));
    coding.toPixels(in.y.data(), in.u.data(), in.v.data(), width, pixels.data());
    const std::uint32_t converter = ovfx::pixels::converterFormatOf(format);
    const bool converted = format != ovfx::pixels::kFormat_VUya;
    std::vector<unsigned char> working(static_cast<std::size_t>(width) * 16);
    if (converted) {
        conv::convertPixels(pixels.data(), width * pixelBytes, converter, working.data(), width * 16,
                            conv::kConverterFormatVUya, width, 1, 4);
    } else {
        working = pixels;
    }
    neutralEffect(working);
    if (converted) {
        conv::convertPixels(working.data(), width * 16, conv::kConverterFormatVUya, pixels.data(), width * pixelBytes,
                            converter, width, 1, 4);
    } else {
        pixels = working;
    }
    CodeRow out(in.y.size());
    coding.fromPixels(pixels.data(), width, out.y.data(), out.u.data(), out.v.data());
    return out;
}

// The BT.601 luma that the effect computes from a code triple, in exact terms (long double, far
// from the float that it sees): the clip's luma plus its chroma weighted by how much the
// clip's matrix and BT.601 weigh red and blue differently.
inline double exactWorkingLuma(const Y4mSampleCoding& coding, std::uint16_t y, std::uint16_t u, std::uint16_t v) {
    const long double maxCode = static_cast<long double>((1 << coding.bitDepth) - 1);
    const long double unit = static_cast<long double>(1 << (coding.bitDepth - 8));
    const long double black = coding.fullRange ? 0.0L : 16.0L * unit;
    const long double lumaScale = coding.fullRange ? maxCode : 219.0L * unit;
    const long double zero = coding.fullRange ? static_cast<long double>(1 << (coding.bitDepth - 1)) : 128.0L * unit;
    const long double chromaScale = coding.fullRange ? maxCode : 224.0L * unit;
    const long double luma = (static_cast<long double>(y) - black) / lumaScale;
    const long double cb = (static_cast<long double>(u) - zero) / chromaScale;
    const long double cr = (static_cast<long double>(v) - zero) / chromaScale;
    if (coding.matrix == ColourMatrix::Bt601) return static_cast<double>(luma);
    const ColourMatrixInfo& info = colourMatrixInfo(coding.matrix);
    const long double kr = info.kr, kb = info.kb, kg = 1.0L - kr - kb;
    // BT.601's weights of R' - Y' and B' - Y', through the clip's matrix's G'.
    const long double fromCr = (0.299L - 0.587L * kr / kg) * 2.0L * (1.0L - kr);
    const long double fromCb = (0.114L - 0.587L * kb / kg) * 2.0L * (1.0L - kb);
    return static_cast<double>(luma + fromCr * cr + fromCb * cb);
}

// The luma code that a neutral render gives back for a code triple: the code itself, or, for a
// working luma below black, the code raised by that luma's distance from black in codes,
// rounded to nearest, ties upward; the chroma codes come back as they were. Where the distance
// lies so near half a code that the float working values could round it either way (they are
// within about 2^-24 of the exact ones, a few thousandths of a code at 16 bits), the other
// neighbour is as right: `eitherNeighbour`.
struct ClippedCode {
    std::uint16_t y;
    bool eitherNeighbour;

    bool admits(std::uint16_t code) const {
        return code == y || (eitherNeighbour && (code + 1 == y || code == y + 1));
    }
};

inline ClippedCode clippedLumaCode(const Y4mSampleCoding& coding, std::uint16_t y, std::uint16_t u, std::uint16_t v) {
    const double luma = exactWorkingLuma(coding, y, u, v);
    if (luma >= 0.0) return {y, false};
    const double maxCode = static_cast<double>((1 << coding.bitDepth) - 1);
    const double scale = coding.fullRange ? maxCode : 219.0 * static_cast<double>(1 << (coding.bitDepth - 8));
    const double raise = -luma * scale;
    const double fraction = raise - std::floor(raise);
    const double raised = std::min(static_cast<double>(y) + std::floor(raise + 0.5), maxCode);
    return {static_cast<std::uint16_t>(raised), std::fabs(fraction - 0.5) < 1e-4 * static_cast<double>(1 << (coding.bitDepth - 8))};
}

}  // namespace y4m
