/*
 * Converts one row of separate Y, U and V codes to interleaved pixels and back. Range and depth
 * pick one of three pixel layouts: four floats, four bytes or four 16-bit words, each in the order
 * V, U, Y, alpha. pixelFormat(), toPixels() and fromPixels() have to make the same choice, because
 * the caller sizes its rows by the first and the other two step through them by 16, 4 or 8 bytes.
 */
#include "ovhost/media/y4m_sample_coding.h"

#include <algorithm>

#include "conversion/sample_coding.h"

namespace ovhost {

namespace conv = ovfx::conversion;

namespace {

// Full-range levels of one depth in the conversion service's terms: black at code 0, white
// and the chroma unit at the largest code, neutral chroma at the middle one.
template <int Bits>
struct FullRangeDepth {
    using Sample = std::uint16_t;
    // At 10 bits this is 1023 and neutral chroma is 512, so chroma codes 0 to 1023 map to about
    // -0.5005 to 0.4995. Each value up to 65535 is exact in a float.
    static constexpr float kMaxCode = static_cast<float>((1 << Bits) - 1);
    static constexpr float kLumaBlack = 0.0f;
    static constexpr float kLumaScale = kMaxCode;
    static constexpr float kChromaZero = static_cast<float>(1 << (Bits - 1));
    static constexpr float kChromaScale = kMaxCode;
};

// The depth is a template parameter because the conversion service takes the levels as a type.
// Codes are clamped first, since a 16-bit sample can hold more than a 10- or 12-bit depth allows.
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

// Reads the layout that fullToPixels() writes; the alpha at byte 12 is ignored, as planes have no
// place for it.
template <int Bits>
void fullFromPixels(const unsigned char* in, int width, std::uint16_t* y, std::uint16_t* u, std::uint16_t* v) {
    using D = FullRangeDepth<Bits>;
    for (int i = 0; i < width; ++i, in += 16) {
        v[i] = conv::encodeChroma<D>(conv::loadSample<float>(in + 0));
        u[i] = conv::encodeChroma<D>(conv::loadSample<float>(in + 4));
        y[i] = conv::encodeLuma<D>(conv::loadSample<float>(in + 8));
    }
}

}  // namespace

ovfx::pixels::PixelFormat Y4mSampleCoding::pixelFormat() const {
    if (fullRange) return ovfx::pixels::kFormat_VUya;
    return bitDepth > 8 ? ovfx::pixels::kFormat_Vuya : ovfx::pixels::kFormat_vuya;
}

void Y4mSampleCoding::toPixels(const std::uint16_t* y, const std::uint16_t* u, const std::uint16_t* v, int width,
                               unsigned char* out) const {
    const std::uint16_t top = maxCode();
    if (fullRange) {
        switch (bitDepth) {
            case 8: fullToPixels<8>(y, u, v, width, top, out); break;
            case 10: fullToPixels<10>(y, u, v, width, top, out); break;
            case 12: fullToPixels<12>(y, u, v, width, top, out); break;
            // Depth 16 takes the default branch, here and in fromPixels().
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
        // At 10 bits the shift is 6, so code 940 becomes 60160, which is 235 << 8. The clamp has
        // to come before the shift: 1024 << 6 is 65536, which the cast would wrap to 0.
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
    if (fullRange) {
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
        // Half a step, added before the shift to round to nearest. At 16 bits there is nothing to
        // round, and shift - 1 would not be a valid shift count.
        const unsigned half = shift == 0 ? 0u : 1u << (shift - 1);
        const unsigned top = maxCode();
        const auto narrow = [&](const unsigned char* p) {
            // At 10 bits 4127 gives 64 and the tie 4128 gives 65. 65535 would round up to 1024,
            // one past the largest code, hence the clamp. The sum is taken in unsigned so that it
            // cannot wrap at 16 bits.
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

}  // namespace ovhost
