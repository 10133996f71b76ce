/*
 * Converts rows of Y4M codes, one chroma sample per pixel, to working pixels and back.
 * pixelFormat() picks the layout, and toPixels() and fromPixels() branch on the same matrix, range
 * and depth, so the three must change together. BT.601 video range is moved as integers, BT.601
 * full range goes through the conversion service's float coding, and other matrices go through
 * R'G'B' in double precision. In each layout the order is V, U, Y, alpha; alpha is written opaque
 * and ignored on the way back.
 */
#include "y4m/sample_coding.h"

#include <algorithm>
#include <cmath>

#include "conversion/bt601.h"
#include "conversion/sample_coding.h"

namespace y4m {

namespace conv = ovfx::conversion;

namespace {

// Full-range levels of one depth in the conversion service's terms: black at code 0, white
// and the chroma unit at the largest code, neutral chroma at the middle one.
template <int Bits>
struct FullRangeDepth {
    using Sample = std::uint16_t;
    // The largest case, 65535 for 16 bits, is still exact in a float.
    static constexpr float kMaxCode = static_cast<float>((1 << Bits) - 1);
    static constexpr float kLumaBlack = 0.0f;
    static constexpr float kLumaScale = kMaxCode;
    static constexpr float kChromaZero = static_cast<float>(1 << (Bits - 1));
    static constexpr float kChromaScale = kMaxCode;
};

// Writes four floats, 16 bytes, per pixel. Codes above maxCode are limited first, as a 16-bit
// sample can hold more than its depth allows.
template <int Bits>
void fullToPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, int width,
                  std::uint16_t maxCode, unsigned char* out) {
    using D = FullRangeDepth<Bits>;
    for (int i = 0; i < width; ++i, out += 16) {
        conv::storeSample<float>(out + 0, conv::decodeChroma<D>(std::min(v[i], maxCode)));
        conv::storeSample<float>(out + 4, conv::decodeChroma<D>(std::min(u[i], maxCode)));
        conv::storeSample<float>(out + 8, conv::decodeLuma<D>(std::min(y[i], maxCode)));
        conv::storeSample<float>(out + 12, 1.0f);
    }
}

// Reverses fullToPixels() with the same levels; the alpha float at offset 12 is not read.
template <int Bits>
void fullFromPixels(const unsigned char* in, int width, std::uint16_t* y, std::uint16_t* u, std::uint16_t* v) {
    using D = FullRangeDepth<Bits>;
    for (int i = 0; i < width; ++i, in += 16) {
        v[i] = conv::encodeChroma<D>(conv::loadSample<float>(in + 0));
        u[i] = conv::encodeChroma<D>(conv::loadSample<float>(in + 4));
        y[i] = conv::encodeLuma<D>(conv::loadSample<float>(in + 8));
    }
}

// A depth's and range's levels: a code is value * scale + zero.
struct CodeLevels {
    double lumaBlack;
    double lumaScale;
    double chromaZero;
    double chromaScale;
    double maxCode;
};

// Video range scales the 8-bit levels by a power of two, so bitDepth must be at least 8. For 10
// bits the unit is 4: black 64, white 64 + 876 = 940, chroma centred on 512 with a span of 896,
// largest code 1023.
CodeLevels levelsOf(int bitDepth, bool fullRange) {
    const double maxCode = static_cast<double>((1 << bitDepth) - 1);
    if (fullRange) return {0.0, maxCode, static_cast<double>(1 << (bitDepth - 1)), maxCode, maxCode};
    const double unit = static_cast<double>(1 << (bitDepth - 8));
    return {16.0 * unit, 219.0 * unit, 128.0 * unit, 224.0 * unit, maxCode};
}

// The R'G'B' of a matrix's Y'CbCr and back, luma formed from differences to green, so that a
// grey is exactly R' = G' = B' = Y' with no chroma.
struct MatrixWeights {
    // Only the red and blue weights are looked up; green is what remains of 1, and the green
    // factors follow from solving the luma sum for green. With kr 0.2126 and kb 0.0722, redFromCr
    // is 1.5748, blueFromCb 1.8556, greenFromCr about 0.4681 and greenFromCb about 0.1873.
    explicit MatrixWeights(looks::ColourMatrix matrix) {
        const looks::ColourMatrixInfo& info = looks::colourMatrixInfo(matrix);
        red = info.kr;
        blue = info.kb;
        const double green = 1.0 - red - blue;
        redFromCr = 2.0 * (1.0 - red);
        blueFromCb = 2.0 * (1.0 - blue);
        greenFromCr = redFromCr * red / green;
        greenFromCb = blueFromCb * blue / green;
    }

    double red, blue, redFromCr, blueFromCb, greenFromCr, greenFromCb;
};

// Clamped to 0..maxCode (NaN gives 0) and rounded to nearest, ties upward: exact in double
// for every code.
std::uint16_t codeOf(double value, double maxCode) {
    value = value > 0.0 ? value : 0.0;
    value = value < maxCode ? value : maxCode;
    // The clamp comes before the rounding, so even maxCode + 0.5 floors to maxCode and the cast
    // cannot wrap.
    return static_cast<std::uint16_t>(std::floor(value + 0.5));
}

}  // namespace

void Y4mSampleCoding::matrixToPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v,
                                     int width, unsigned char* out) const {
    const CodeLevels levels = levelsOf(bitDepth, fullRange);
    const MatrixWeights m(matrix);
    const std::uint16_t top = maxCode();
    for (int i = 0; i < width; ++i, out += 16) {
        // For 10-bit video range, code 502 gives (502 - 64) / 876 = 0.5.
        const double luma = (static_cast<double>(std::min(y[i], top)) - levels.lumaBlack) / levels.lumaScale;
        const double cb = (static_cast<double>(std::min(u[i], top)) - levels.chromaZero) / levels.chromaScale;
        const double cr = (static_cast<double>(std::min(v[i], top)) - levels.chromaZero) / levels.chromaScale;
        const double r = luma + m.redFromCr * cr;
        const double g = (luma - m.greenFromCr * cr) - m.greenFromCb * cb;
        const double b = luma + m.blueFromCb * cb;
        const ovfx::conversion::bt601::LumaChroma<double> working = ovfx::conversion::bt601::fromRgb(r, g, b);
        conv::storeSample<float>(out + 0, static_cast<float>(working.v));
        conv::storeSample<float>(out + 4, static_cast<float>(working.u));
        conv::storeSample<float>(out + 8, static_cast<float>(working.y));
        conv::storeSample<float>(out + 12, 1.0f);
    }
}

// Runs matrixToPixels() backwards: BT.601 pixels to R'G'B', then to the stream's matrix. Rounding
// and clamping happen only in codeOf(), at the last step.
void Y4mSampleCoding::matrixFromPixels(const unsigned char* in, int width, std::uint16_t* y, std::uint16_t* u,
                                       std::uint16_t* v) const {
    const CodeLevels levels = levelsOf(bitDepth, fullRange);
    const MatrixWeights m(matrix);
    for (int i = 0; i < width; ++i, in += 16) {
        const ovfx::conversion::bt601::Rgb<double> rgb = ovfx::conversion::bt601::toRgb(
            static_cast<double>(conv::loadSample<float>(in + 0)), static_cast<double>(conv::loadSample<float>(in + 4)),
            static_cast<double>(conv::loadSample<float>(in + 8)));
        const double luma = (rgb.g + m.red * (rgb.r - rgb.g)) + m.blue * (rgb.b - rgb.g);
        // Dividing by 2 * (1 - kb) keeps cb within -0.5..0.5 for R'G'B' in 0..1: pure blue has
        // luma kb and gives exactly half. The same holds for cr and red.
        const double cb = (rgb.b - luma) / m.blueFromCb;
        const double cr = (rgb.r - luma) / m.redFromCr;
        y[i] = codeOf(luma * levels.lumaScale + levels.lumaBlack, levels.maxCode);
        u[i] = codeOf(cb * levels.chromaScale + levels.chromaZero, levels.maxCode);
        v[i] = codeOf(cr * levels.chromaScale + levels.chromaZero, levels.maxCode);
    }
}

// The choice also fixes the bytes per pixel that the loops step by: 16 for VUya, 8 for Vuya and 4
// for vuya. Full range or another matrix takes floats even at 8 bits.
ovfx::pixels::PixelFormat Y4mSampleCoding::pixelFormat() const {
    if (fullRange || matrix != looks::ColourMatrix::Bt601) return ovfx::pixels::kFormat_VUya;
    return bitDepth > 8 ? ovfx::pixels::kFormat_Vuya : ovfx::pixels::kFormat_vuya;
}

void Y4mSampleCoding::toPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, int width,
                               unsigned char* out) const {
    // Without this limit an oversized code would wrap in the shift below: at 10 bits, 1500 << 6 is
    // 96000, which becomes 30464 in 16 bits, whereas limited to 1023 it stays near white.
    const std::uint16_t top = maxCode();
    // Tested before the range, because matrixToPixels() handles both ranges through levelsOf().
    if (matrix != looks::ColourMatrix::Bt601) {
        matrixToPixels(y, u, v, width, out);
    } else if (fullRange) {
        switch (bitDepth) {
            case 8: fullToPixels<8>(y, u, v, width, top, out); break;
            case 10: fullToPixels<10>(y, u, v, width, top, out); break;
            case 12: fullToPixels<12>(y, u, v, width, top, out); break;
            default: fullToPixels<16>(y, u, v, width, top, out); break;
        }
    } else if (bitDepth == 8) {
        for (int i = 0; i < width; ++i, out += 4) {
            out[0] = static_cast<unsigned char>(std::min(v[i], top));
            out[1] = static_cast<unsigned char>(std::min(u[i], top));
            out[2] = static_cast<unsigned char>(std::min(y[i], top));
            out[3] = 0xFF;
        }
    } else {
        // Codes are aligned to the top of 16 bits, so 10-bit white 940 becomes 60160. At 16 bits
        // the shift is 0 and codes pass unchanged.
        const int shift = 16 - bitDepth;
        for (int i = 0; i < width; ++i, out += 8) {
            conv::storeSample<std::uint16_t>(out + 0, static_cast<std::uint16_t>(std::min(v[i], top) << shift));
            conv::storeSample<std::uint16_t>(out + 2, static_cast<std::uint16_t>(std::min(u[i], top) << shift));
            conv::storeSample<std::uint16_t>(out + 4, static_cast<std::uint16_t>(std::min(y[i], top) << shift));
            conv::storeSample<std::uint16_t>(out + 6, 0xFFFF);
        }
    }
}

void Y4mSampleCoding::fromPixels(const unsigned char* in, int width, std::uint16_t* y, std::uint16_t* u,
                                 std::uint16_t* v) const {
    if (matrix != looks::ColourMatrix::Bt601) {
        matrixFromPixels(in, width, y, u, v);
    } else if (fullRange) {
        switch (bitDepth) {
            case 8: fullFromPixels<8>(in, width, y, u, v); break;
            case 10: fullFromPixels<10>(in, width, y, u, v); break;
            case 12: fullFromPixels<12>(in, width, y, u, v); break;
            default: fullFromPixels<16>(in, width, y, u, v); break;
        }
    } else if (bitDepth == 8) {
        for (int i = 0; i < width; ++i, in += 4) {
            v[i] = in[0];
            u[i] = in[1];
            y[i] = in[2];
        }
    } else {
        const unsigned shift = static_cast<unsigned>(16 - bitDepth);
        // At 16 bits there is nothing to round, and shift - 1 would be an invalid shift count.
        const unsigned half = shift == 0 ? 0u : 1u << (shift - 1);
        const unsigned top = maxCode();
        const auto narrow = [&](const unsigned char* p) {
            // Rounds to nearest in unsigned, where the sum cannot wrap. At 10 bits, 60160 returns
            // to 940, but 65535 + 32 shifted by 6 is 1024, one past the largest code, hence the
            // limit on the next line.
            const unsigned code = (static_cast<unsigned>(conv::loadSample<std::uint16_t>(p)) + half) >> shift;
            return static_cast<std::uint16_t>(std::min(code, top));
        };
        for (int i = 0; i < width; ++i, in += 8) {
            v[i] = narrow(in + 0);
            u[i] = narrow(in + 2);
            y[i] = narrow(in + 4);
        }
    }
}

}  // namespace y4m
