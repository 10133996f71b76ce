// The row conversions alone: every format in both directions on every instruction set
// against the scalar conversion, byte for byte, with rows at odd addresses, every width up
// to several vector widths, out-of-range and special values.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "conversion/pixel_conversion.h"
#include "conversion/row_conversion.h"
#include "pixels/instruction_set.h"
#include "tests/common/vector_path_comparison.h"

using namespace ovfx::conversion;
using ovfx::pixels::InstructionSet;
using ovfx_vector_test::firstDifference;
using ovfx_vector_test::ValueSource;
using ovfx_vector_test::vectorSetsHere;

namespace {

struct FormatCase {
    const char* name;
    std::uint32_t code;
    std::size_t bytesPerPixel;
    bool floats;
};

const FormatCase kHostFormats[] = {
    {"vuya", kConverterFormat_vuya, 4, false}, {"Vuya", kConverterFormat_Vuya, 8, false},
    {"VUya", kConverterFormat_VUya, 16, true}, {"bgra", kConverterFormat_bgra, 4, false},
    {"Bgra", kConverterFormat_Bgra, 8, false}, {"BGra", kConverterFormat_BGra, 16, true},
    {"argb", kConverterFormat_argb, 4, false}, {"Argb", kConverterFormat_Argb, 8, false},
    {"ARgb", kConverterFormat_ARgb, 16, true},
};

// Bytes of `pixels` pixels at an odd address, after a sentinel lead and before a sentinel
// tail that no conversion may touch.
struct Buffer {
    static constexpr std::size_t kLead = 17;
    static constexpr std::size_t kTail = 40;
    std::vector<unsigned char> bytes;
    explicit Buffer(std::size_t size) : bytes(kLead + size + kTail, 0x5A) {}
    unsigned char* data() { return bytes.data() + kLead; }
};

void putFloat(unsigned char* p, float x) { std::memcpy(p, &x, 4); }

// Host pixels: every 8- and 16-bit code is possible; float RGB spans beyond 0..1, with
// special values (a NaN or infinity in one colour channel at most) and alpha of any bit
// pattern.
Buffer hostRow(const FormatCase& format, std::int32_t width, std::uint32_t seed) {
    Buffer row(format.bytesPerPixel * static_cast<std::size_t>(width));
    ValueSource values(seed);
    unsigned char* p = row.data();
    for (std::int32_t i = 0; i < width; ++i, p += format.bytesPerPixel) {
        if (!format.floats) {
            for (std::size_t b = 0; b < format.bytesPerPixel; ++b) {
                p[b] = values.byte();
            }
            continue;
        }
        const int alpha = format.code == kConverterFormat_ARgb ? 0 : 3;
        const int wild = values.wildChannel();
        for (int c = 0; c < 4; ++c) {
            putFloat(p + 4 * c, c == alpha ? values.anyBits() : values.value(-0.3f, 1.3f, wild == c));
        }
    }
    return row;
}

// Working pixels as the kernels leave them: any chroma and luma, NaN and infinities, alpha
// either a plain float or any bit pattern.
Buffer workingRow(std::int32_t width, std::uint32_t seed) {
    Buffer row(16 * static_cast<std::size_t>(width));
    ValueSource values(seed);
    unsigned char* p = row.data();
    for (std::int32_t i = 0; i < width; ++i, p += 16) {
        const int wild = values.wildChannel();
        putFloat(p, values.value(-0.7f, 0.7f, wild == 0));
        putFloat(p + 4, values.value(-0.7f, 0.7f, wild == 1));
        putFloat(p + 8, values.luma(1.0f, wild == 2));
        // Alpha is converted alone (or moved as bits), so any value is fine.
        putFloat(p + 12, i % 3 == 0 ? values.anyBits() : values.value(-0.2f, 1.2f, true));
    }
    return row;
}

std::vector<unsigned char> convert(RowConversion conversion, Buffer source, std::size_t destinationBytes,
                                   std::int32_t width) {
    Buffer destination(destinationBytes);
    conversion(source.data(), destination.data(), width);
    return destination.bytes;
}

// One host format converted one way: into the working format or out of it.
struct ConversionCase {
    const FormatCase& format;
    bool toWorking;
    int direction() const { return toWorking ? 0 : 1; }
    std::uint32_t from() const { return toWorking ? format.code : kConverterFormatVUya; }
    std::uint32_t to() const { return toWorking ? kConverterFormatVUya : format.code; }
    Buffer sourceRow(std::int32_t width, std::uint32_t seed) const {
        return toWorking ? hostRow(format, width, seed) : workingRow(width, seed);
    }
    std::size_t destinationBytes(std::int32_t width) const {
        return static_cast<std::size_t>(width) * (toWorking ? 16 : format.bytesPerPixel);
    }
    std::string name(InstructionSet set, std::int32_t width) const {
        return std::string(ovfx::pixels::instructionSetName(set)) + ": \"" + format.name +
               (toWorking ? "\" to working" : "\" from working") + ", width " + std::to_string(width);
    }
};

// Every host format both ways, each with its scalar reference conversion.
template <typename Check>
void forEveryConversion(Check check) {
    for (const FormatCase& format : kHostFormats) {
        for (bool toWorking : {true, false}) {
            const ConversionCase conversion{format, toWorking};
            const RowConversion reference = findScalarRowConversion(conversion.from(), conversion.to());
            ASSERT_NE(reference, nullptr) << format.name;
            check(conversion, reference);
        }
    }
}

TEST(RowConversionEquivalence, EveryFormatBothWaysEveryWidth) {
    forEveryConversion([](const ConversionCase& conversion, RowConversion reference) {
        for (std::int32_t width = 0; width <= 70; width += width < 33 ? 1 : 37) {
            const std::uint32_t seed = static_cast<std::uint32_t>(width * 31 + conversion.direction());
            const Buffer source = conversion.sourceRow(width, seed);
            const std::size_t destinationBytes = conversion.destinationBytes(width);
            const std::vector<unsigned char> expected = convert(reference, source, destinationBytes, width);
            for (InstructionSet set : vectorSetsHere()) {
                SCOPED_TRACE(conversion.name(set, width));
                const RowConversion vector = findRowConversion(conversion.from(), conversion.to(), set);
                ASSERT_NE(vector, nullptr);
                const long at = firstDifference(expected, convert(vector, source, destinationBytes, width));
                EXPECT_EQ(at, -1) << "first differing byte " << at - static_cast<long>(Buffer::kLead);
            }
        }
    });
}

// Bytes of `size` at a chosen offset from a 64-byte boundary, between sentinels: rows on
// and off the grids of the wider stores.
struct AlignedBuffer {
    static constexpr std::size_t kTail = 40;
    std::vector<unsigned char> bytes;
    std::size_t lead;
    AlignedBuffer(std::size_t size, std::size_t offset) : bytes(64 + 64 + size + kTail, 0xA5) {
        const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(bytes.data()) + 64;
        lead = 64 + (offset + 64 - address % 64) % 64;
    }
    unsigned char* data() { return bytes.data() + lead; }
    // The row with the 64 bytes before it and the tail after it.
    std::vector<unsigned char> window(std::size_t size) const {
        return {bytes.begin() + static_cast<long>(lead) - 64, bytes.begin() + static_cast<long>(lead + size + kTail)};
    }
};

// Destinations at every 4-byte offset from a 64-byte boundary, with sources at odd
// addresses: the conversions that take another store where the destination allows it give
// the same bytes wherever it lies and leave the bytes around it alone.
TEST(RowConversionEquivalence, EveryFormatBothWaysAtEveryDestinationAlignment) {
    forEveryConversion([](const ConversionCase& conversion, RowConversion reference) {
        for (std::int32_t width : {1, 3, 8, 9, 17, 40, 67}) {
            const std::uint32_t seed = static_cast<std::uint32_t>(width * 57 + conversion.direction());
            Buffer source = conversion.sourceRow(width, seed);
            const std::size_t destinationBytes = conversion.destinationBytes(width);
            for (std::size_t offset = 0; offset < 64; offset += 4) {
                AlignedBuffer expected(destinationBytes, offset);
                reference(source.data(), expected.data(), width);
                for (InstructionSet set : vectorSetsHere()) {
                    SCOPED_TRACE(conversion.name(set, width) + ", destination at 64n + " + std::to_string(offset));
                    AlignedBuffer actual(destinationBytes, offset);
                    findRowConversion(conversion.from(), conversion.to(), set)(source.data(), actual.data(), width);
                    const long at = firstDifference(expected.window(destinationBytes), actual.window(destinationBytes));
                    EXPECT_EQ(at, -1) << "first differing byte " << at - 64;
                }
            }
        }
    });
}

// The vector decoding of 8-bit codes replaces the division by a product and a sum that
// match it code by code: every code in every channel of every 8-bit format, and back.
TEST(RowConversionEquivalence, EveryByteCodeInEveryChannel) {
    constexpr std::int32_t kWidth = 256 + 5;  // the tail goes to the scalar conversion
    for (const FormatCase& format : kHostFormats) {
        if (format.bytesPerPixel != 4) {
            continue;
        }
        Buffer source(4 * kWidth);
        for (std::int32_t i = 0; i < kWidth; ++i) {
            for (int b = 0; b < 4; ++b) {
                source.data()[4 * i + b] = static_cast<unsigned char>(i + 67 * b);
            }
        }
        const RowConversion reference = findScalarRowConversion(format.code, kConverterFormatVUya);
        const std::vector<unsigned char> expected = convert(reference, source, 16 * kWidth, kWidth);
        Buffer working(16 * kWidth);
        std::memcpy(working.data(), expected.data() + Buffer::kLead, 16 * kWidth);
        const std::vector<unsigned char> expectedBack =
            convert(findScalarRowConversion(kConverterFormatVUya, format.code), working, 4 * kWidth, kWidth);
        for (InstructionSet set : vectorSetsHere()) {
            SCOPED_TRACE(std::string(ovfx::pixels::instructionSetName(set)) + ": \"" + format.name + "\"");
            const long in = firstDifference(
                expected, convert(findRowConversion(format.code, kConverterFormatVUya, set), source, 16 * kWidth, kWidth));
            EXPECT_EQ(in, -1) << "to working: first differing byte " << in - static_cast<long>(Buffer::kLead);
            const long out = firstDifference(
                expectedBack,
                convert(findRowConversion(kConverterFormatVUya, format.code, set), working, 4 * kWidth, kWidth));
            EXPECT_EQ(out, -1) << "from working: first differing byte " << out - static_cast<long>(Buffer::kLead);
        }
    }
}

// The 8-bit, float and 16-bit luma/chroma formats have vector conversions of their own; the
// 16-bit RGB ones and the copy of working rows keep the scalar conversion on every set.
TEST(RowConversionEquivalence, WhichPairsAreVectorised) {
    for (const FormatCase& format : kHostFormats) {
        const bool vectorised = (format.bytesPerPixel != 8 || format.code == kConverterFormat_Vuya) &&
                                format.code != kConverterFormatVUya;
        for (InstructionSet set : vectorSetsHere()) {
            SCOPED_TRACE(std::string(ovfx::pixels::instructionSetName(set)) + ": \"" + format.name + "\"");
            EXPECT_EQ(findRowConversion(format.code, kConverterFormatVUya, set) !=
                          findScalarRowConversion(format.code, kConverterFormatVUya),
                      vectorised);
            EXPECT_EQ(findRowConversion(kConverterFormatVUya, format.code, set) !=
                          findScalarRowConversion(kConverterFormatVUya, format.code),
                      vectorised);
        }
    }
}

}  // namespace
