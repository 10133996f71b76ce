#include "fuzz/pixel_processor_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "pixels/pixel_formats.h"
#include "renderer/color_corrector_three_way_filter_renderer.h"
#include "protocol/histogram_block.h"
#include "renderer/image_descriptor.h"
#include "pixels/instruction_set.h"
#include "pixels/pixel_formats.h"

namespace ovfx::fuzz {

using namespace OvFilter;
using namespace ovfx::pixels;

namespace {

const auto& kFormats = ovfx::pixels::kRegisteredPixelFormats;

// Where alpha lies in a pixel, and how wide it is.
struct AlphaPlace {
    int offset;
    int size;
};
AlphaPlace alphaPlace(PixelFormat format) {
    switch (format) {
        case kFormat_vuya:
        case kFormat_bgra: return {3, 1};
        case kFormat_argb: return {0, 1};
        case kFormat_Vuya:
        case kFormat_Bgra: return {6, 2};
        case kFormat_Argb: return {0, 2};
        case kFormat_ARgb: return {0, 4};
        default: return {12, 4};  // VUya, BGra
    }
}

void applySettings(FuzzInput& in, ColorCorrectorThreeWayFilterRenderer& r) {
    r.setShadowsThreshold(in.anyFloat());
    r.setShadowsSoftness(in.anyFloat());
    r.setHighlightsThreshold(in.anyFloat());
    r.setHighlightsSoftness(in.anyFloat());
    for (int range = 0; range < kTonalRangeCount; ++range) {
        const auto t = static_cast<TonalRange>(range);
        r.setHueAngle(t, in.anyFloat());
        r.setSaturation(t, in.anyFloat());
        r.setBalanceGain(t, in.anyFloat());
        r.setBalanceAngle(t, in.anyFloat());
        r.setBalanceMagnitude(t, in.anyFloat());
    }
    for (int range = 0; range < kTonalRangeCount; ++range) {
        const auto t = static_cast<TonalRange>(range);
        r.setLevelsInputBlack(t, in.anyFloat());
        r.setLevelsInputWhite(t, in.anyFloat());
        r.setLevelsGamma(t, in.anyFloat());
        r.setLevelsOutputBlack(t, in.anyFloat());
        r.setLevelsOutputWhite(t, in.anyFloat());
    }
    // 4 + 4 x 5 + 4 x 5 = 44 settings; the remaining 8 of the 52 words are spare.
    for (int spare = 0; spare < 8; ++spare) in.anyFloat();
}

// A frame held in a buffer of exactly its span, so that AddressSanitizer sees any access
// outside it.
struct Frame {
    std::vector<unsigned char> bytes;
    ImageDescriptor descriptor{};
    std::size_t rowPixelBytes = 0;
    std::size_t firstRow = 0;
    std::int32_t stride = 0;

    Frame(PixelFormat format, std::int32_t width, std::int32_t height, std::int32_t padding, bool bottomUp) {
        rowPixelBytes = static_cast<std::size_t>(width) * bytesPerPixel(format);
        stride = static_cast<std::int32_t>(rowPixelBytes) + padding;
        bytes.assign(height > 0 ? static_cast<std::size_t>(stride) * (height - 1) + rowPixelBytes : 0, 0x5A);
        firstRow = bottomUp && height > 0 ? static_cast<std::size_t>(stride) * (height - 1) : 0;
        descriptor.rowBytes = bottomUp ? -stride : stride;
        descriptor.width = width;
        descriptor.height = height;
        descriptor.data = bytes.empty() ? nullptr : bytes.data() + firstRow;
        descriptor.pixelFormat = format;
    }
    unsigned char* row(std::int32_t y) {
        return bytes.data() + static_cast<std::ptrdiff_t>(firstRow) + static_cast<std::ptrdiff_t>(y) * descriptor.rowBytes;
    }
    std::vector<unsigned char> pixels() {
        std::vector<unsigned char> out;
        for (std::int32_t y = 0; y < descriptor.height; ++y) out.insert(out.end(), row(y), row(y) + rowPixelBytes);
        return out;
    }
    void setPixels(const std::vector<unsigned char>& p) {
        for (std::int32_t y = 0; y < descriptor.height; ++y) {
            std::memcpy(row(y), p.data() + static_cast<std::size_t>(y) * rowPixelBytes, rowPixelBytes);
        }
    }
};

constexpr unsigned kSeed = 12345;

bool isFloatFormat(PixelFormat format) { return bytesPerPixel(format) == 16; }

bool isNaN(const unsigned char* word) {
    std::uint32_t bits;
    std::memcpy(&bits, word, sizeof bits);
    return (bits & 0x7F800000u) == 0x7F800000u && (bits & 0x007FFFFFu) != 0;
}

// The source pixels with a NaN among their colour samples (alpha is only copied).
std::vector<bool> pixelsWithNaN(const std::vector<unsigned char>& pixels, PixelFormat format) {
    const std::size_t count = pixels.size() / static_cast<std::size_t>(bytesPerPixel(format));
    std::vector<bool> marked(count, false);
    if (!isFloatFormat(format)) return marked;
    const int alphaWord = alphaPlace(format).offset / 4;
    for (std::size_t p = 0; p < count; ++p) {
        for (int w = 0; w < 4; ++w) {
            if (w != alphaWord && isNaN(&pixels[p * 16 + static_cast<std::size_t>(w) * 4])) marked[p] = true;
        }
    }
    return marked;
}

// The vector kernels against the scalar ones: the same bits, except that a NaN is any NaN.
// Arithmetic leaves the sign and payload of a NaN result open, and a compiler may swap the
// operands of a commutative operation, which picks the other input's NaN. The fast power
// reads the bits of its argument, so past a levels power such a NaN from a NaN sample turns
// into finite values that differ as the payloads do: pixels whose source holds a NaN are
// left out (they must still not crash or spill). Alpha is copied, not computed, and must
// match exactly. Returns the offset of the first byte of the first sample that differs, or
// npos.
std::size_t firstComputedDifference(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& actual,
                                    PixelFormat format, const std::vector<bool>& skipped) {
    if (expected.size() != actual.size()) return 0;
    const std::size_t pixelBytes = static_cast<std::size_t>(bytesPerPixel(format));
    if (!isFloatFormat(format)) {
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (expected[i] != actual[i] && !skipped[i / pixelBytes]) return i;
        }
        return std::string::npos;
    }
    const int alphaWord = alphaPlace(format).offset / 4;
    for (std::size_t i = 0; i < expected.size(); i += 4) {
        if (std::memcmp(&expected[i], &actual[i], 4) == 0) continue;
        if (skipped[i / pixelBytes] && static_cast<int>((i / 4) % 4) != alphaWord) continue;
        const bool alpha = static_cast<int>((i / 4) % 4) == alphaWord;
        if (alpha || !isNaN(&expected[i]) || !isNaN(&actual[i])) return i;
    }
    return std::string::npos;
}

// " at pixel P: expected ..., got ..." with the bytes of the pixel that holds byte `offset`.
std::string describePixel(const std::vector<unsigned char>& expected, const std::vector<unsigned char>& actual,
                          std::size_t offset, int pixelBytes) {
    const std::size_t size = static_cast<std::size_t>(pixelBytes);
    const std::size_t pixel = offset / size;
    if ((pixel + 1) * size > expected.size() || (pixel + 1) * size > actual.size()) return " in size";
    std::string text = " at pixel " + std::to_string(pixel) + ": expected";
    char hex[4];
    for (std::size_t b = 0; b < size; ++b) {
        std::snprintf(hex, sizeof hex, " %02X", expected[pixel * size + b]);
        text += hex;
    }
    text += ", got";
    for (std::size_t b = 0; b < size; ++b) {
        std::snprintf(hex, sizeof hex, " %02X", actual[pixel * size + b]);
        text += hex;
    }
    return text;
}

}  // namespace

void writePixelProcessorCase(const PixelProcessorCase& c, FuzzInputWriter& out) {
    for (float s : c.settings) out.anyFloat(s);
    out.byte(c.preview);
    out.byte(c.impact);
    out.byte(c.sourceFormat);
    out.byte(c.destinationFormat);
    out.byte(c.width);
    out.byte(c.height);
    out.byte(c.layout);
}

std::string checkPixelProcessor(const std::uint8_t* data, std::size_t size) {
    FuzzInput in(data, size);
    ColorCorrectorThreeWayFilterRenderer renderer;
    applySettings(in, renderer);
    renderer.setPreviewTonalRanges(in.byte() % 3);
    renderer.setImpactArea(in.byte() % 5);
    const PixelFormat sourceFormat = kFormats[in.byte() % 9];
    const PixelFormat destinationFormat = kFormats[in.byte() % 9];
    const std::int32_t width = 1 + in.byte() % 64;
    const std::int32_t height = in.byte() % 9;
    const std::uint8_t layout = in.byte();
    const std::int32_t padding = 4 * (layout & 3);
    const bool bottomUp = (layout & 4) != 0;

    Frame source(sourceFormat, width, height, padding, bottomUp);
    const std::vector<unsigned char> input =
        in.bytes(static_cast<std::size_t>(width) * height * bytesPerPixel(sourceFormat));
    source.setPixels(input);

    // The dither draws from rand(): every run starts from the same seed. The scalar kernels
    // are the reference; every vector set must give their bits, and each set must give the
    // same bits in place as with separate buffers.
    std::vector<unsigned char> separate;
    HistogramBlock separateBlock{};
    const std::vector<bool> nanPixels = pixelsWithNaN(input, sourceFormat);
    for (InstructionSet set : kAllInstructionSets) {
        if (!setInstructionSetOverride(set)) continue;
        const std::string name = instructionSetName(set);
        Frame destination(destinationFormat, width, height, padding, !bottomUp);
        HistogramBlock block{};
        std::srand(kSeed);
        renderer.render(&source.descriptor, &destination.descriptor, &block);
        const std::vector<unsigned char> pixels = destination.pixels();

        Frame inPlace(sourceFormat, width, height, padding, bottomUp);
        HistogramBlock inPlaceBlock{};
        if (sourceFormat == destinationFormat) {
            inPlace.setPixels(input);
            std::srand(kSeed);
            renderer.render(&inPlace.descriptor, &inPlace.descriptor, &inPlaceBlock);
        }
        clearInstructionSetOverride();

        if (source.pixels() != input) return name + ": the source frame was written";
        if (sourceFormat == destinationFormat) {
            if (inPlace.pixels() != pixels) return name + ": processing in place differs from separate buffers";
            if (std::memcmp(&inPlaceBlock, &block, sizeof block) != 0) {
                return name + ": the histogram of the render in place differs";
            }
        }
        if (set == InstructionSet::Scalar) {
            separate = pixels;
            separateBlock = block;
            continue;
        }
        const std::size_t difference = firstComputedDifference(separate, pixels, destinationFormat, nanPixels);
        if (difference != std::string::npos) {
            return "the " + name + " kernels differ from the scalar ones" +
                   describePixel(separate, pixels, difference, bytesPerPixel(destinationFormat));
        }
        if (std::memcmp(&block, &separateBlock, sizeof separateBlock) != 0) {
            return "the " + name + " histogram differs from the scalar one";
        }
    }

    std::uint64_t counted = 0;
    for (std::uint32_t count : separateBlock.counts) counted += count;
    if (counted != static_cast<std::uint64_t>(width) * height) return "the histogram does not count every pixel once";

    if (sourceFormat != destinationFormat) return {};

    const AlphaPlace alpha = alphaPlace(sourceFormat);
    const std::size_t pixelBytes = static_cast<std::size_t>(bytesPerPixel(sourceFormat));
    for (std::size_t p = 0; p < static_cast<std::size_t>(width) * height; ++p) {
        if (std::memcmp(&separate[p * pixelBytes + alpha.offset], &input[p * pixelBytes + alpha.offset], alpha.size) != 0) {
            return "the alpha of pixel " + std::to_string(p) + " changed";
        }
    }
    return {};
}

}  // namespace ovfx::fuzz
