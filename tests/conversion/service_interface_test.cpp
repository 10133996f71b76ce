// Format look-up, unsupported pairs, argument checks and row strides of the service.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/conversion/conversion_test_support.h"

namespace ovfx::conversion::testing {
namespace {

// The tests cover the service's entry points: describePixelFormat with converterFormatFor, which
// turn a host code into a converter code, and convertPixels, which converts a block of rows.
// Lookup must accept the registered formats and answer kConverterFormatUnknown for the foreign or
// mismatched descriptors tried here. Rejected and empty conversions are checked by return code and
// by a destination pre-filled with kUntouched, which must stay intact. The RowStrides fixture then
// compares padded, bottom-up conversions with rows that were converted singly.
TEST(FormatLookup, RegisteredHostFormatsMapToTheirConverterCodes) {
    for (const HostFormat& format : allHostFormats()) {
        SCOPED_TRACE(format.name);
        EXPECT_EQ(converterFormatFor(describePixelFormat(format.hostCode)), format.converterCode);
    }
    EXPECT_EQ(converterFormatFor(describePixelFormat(ovfx::pixels::kFormat_VUya)), kConverterFormatVUya);
}

// A descriptor pairs a host code with a converter code, and both must belong to the same format.
// Two codes that are valid separately still fail when paired wrongly, as with bgra and ARgb.
// Four-character codes are case-sensitive: "BGRA" is not "bgra".
TEST(FormatLookup, OtherHostCodesAndForeignDescriptorsAreUnknown) {
    struct Case {
        const char* name;
        FormatDescriptor descriptor;
    };
    const Case kCases[] = {
        {"yuy2", describePixelFormat(ovfx::pixels::fourCharCode("yuy2"))},
        {"BGRA", describePixelFormat(ovfx::pixels::fourCharCode("BGRA"))},
        {"zero", describePixelFormat(0)},
        {"a converter code used as a host code", describePixelFormat(kConverterFormatVUya)},
        {"bgra paired with another format's code", {ovfx::pixels::kFormat_bgra, kConverterFormat_ARgb}},
        {"unknown host code with a valid converter code", {ovfx::pixels::fourCharCode("yuy2"), kConverterFormat_bgra}},
        {"all zero", {0, 0}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(converterFormatFor(c.descriptor), kConverterFormatUnknown);
    }
}

// Differs from the 0x40 that fills the source buffers, so a plain copy into the destination would
// show up.
constexpr unsigned char kUntouched = 0xAB;

// A supported pair has the working format on one side and a host format on the other, both given
// as converter codes. Host to host is refused even when the two formats are equal, and so is a
// four-character code in place of a converter code.
TEST(ConvertPixels, UnsupportedPairsFailAndWriteNothing) {
    struct Case {
        const char* name;
        std::uint32_t source;
        std::uint32_t destination;
    };
    const Case kCases[] = {
        {"unknown to working", kConverterFormatUnknown, kConverterFormatVUya},
        {"working to unknown", kConverterFormatVUya, kConverterFormatUnknown},
        {"host to host", kConverterFormat_bgra, kConverterFormat_argb},
        {"host to itself", kConverterFormat_bgra, kConverterFormat_bgra},
        {"host four-character code to working", ovfx::pixels::kFormat_bgra, kConverterFormatVUya},
        {"working to its four-character code", kConverterFormatVUya, ovfx::pixels::kFormat_VUya},
        {"unknown to unknown", 1234, 5678},
    };
    // Four pixels at 16 bytes, the widest pixel used, so the buffers are large enough for
    // whichever format a case names.
    const std::vector<unsigned char> source(4 * 16, 0x40);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> destination(4 * 16, kUntouched);
        EXPECT_EQ(convertPixels(source.data(), 64, c.source, destination.data(), 64, c.destination, 4, 1, 4),
                  kConversionUnsupported);
        EXPECT_EQ(destination, std::vector<unsigned char>(4 * 16, kUntouched));
    }
}

// Negative sizes and null buffers are errors, but a block with no pixels succeeds. The last case
// fixes the order of the checks: with zero width and both pointers null the result is still
// kConversionOk, so emptiness has to be decided before the pointers are rejected.
TEST(ConvertPixels, BadArgumentsFailAndEmptyBlocksSucceedWithoutWriting) {
    std::vector<unsigned char> source(4 * 16, 0x40);
    struct Case {
        const char* name;
        bool nullSource;
        bool nullDestination;
        std::int32_t width;
        std::int32_t height;
        std::int32_t result;
    };
    const Case kCases[] = {
        {"negative width", false, false, -1, 1, kConversionInvalidArgument},
        {"negative height", false, false, 4, -1, kConversionInvalidArgument},
        {"null source", true, false, 4, 1, kConversionInvalidArgument},
        {"null destination", false, true, 4, 1, kConversionInvalidArgument},
        {"zero width", false, false, 0, 1, kConversionOk},
        {"zero height", false, false, 4, 0, kConversionOk},
        {"zero width, null buffers", true, true, 0, 3, kConversionOk},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned char> destination(4 * 16, kUntouched);
        // The strides match four pixels a row: 16 bytes of bgra in, 64 bytes of working floats
        // out.
        EXPECT_EQ(convertPixels(c.nullSource ? nullptr : source.data(), 16, kConverterFormat_bgra,
                                c.nullDestination ? nullptr : destination.data(), 64, kConverterFormatVUya, c.width,
                                c.height, 4),
                  c.result);
        // The whole buffer is compared, which also covers the successful cases: an empty block
        // must leave it alone.
        EXPECT_EQ(destination, std::vector<unsigned char>(4 * 16, kUntouched));
    }
}

// A small frame whose rows carry padding; the padding must stay as it was.
class RowStrides : public ::testing::Test {
protected:
    static constexpr int kWidth = 5;
    static constexpr int kHeight = 3;
    // 20 bytes of pixels and 12 of padding make a 32-byte row; a working row below is 80 + 16 = 96
    // bytes.
    static constexpr int kHostRowBytes = kWidth * 4 + 12;
    static constexpr int kWorkingRowBytes = kWidth * 16 + 16;

    void SetUp() override {
        // Padding keeps this fill value because the loop below writes only the pixel bytes.
        host.assign(kHostRowBytes * kHeight, kUntouched);
        for (int row = 0; row < kHeight; ++row) {
            for (int i = 0; i < kWidth * 4; ++i) {
                // The sum wraps to a byte: row 2, byte 19 gives 987, stored as 219. Neighbouring
                // rows differ by 17 in each byte, so rows in the wrong order are noticed.
                host[row * kHostRowBytes + i] = static_cast<unsigned char>(17 * row + 50 * i + 3);
            }
        }
        for (int row = 0; row < kHeight; ++row) {
            // The padding is cut off first, so the reference rows come from tightly packed input
            // and do not depend on stride handling.
            std::vector<unsigned char> rowPixels(host.begin() + row * kHostRowBytes,
                                                 host.begin() + row * kHostRowBytes + kWidth * 4);
            workingRows.push_back(toWorking(kBgra8, rowPixels, kWidth));
        }
    }

    std::vector<unsigned char> host;
    std::vector<std::vector<float>> workingRows;  // each host row converted alone
};

TEST_F(RowStrides, NegativeSourceStrideReadsRowsBottomUp) {
    std::vector<unsigned char> working(kWorkingRowBytes * kHeight, kUntouched);
    // With a negative stride the pointer must address the start of the last row, here byte 64, and
    // each step moves back 32 bytes.
    ASSERT_EQ(convertPixels(host.data() + (kHeight - 1) * kHostRowBytes, -kHostRowBytes, kConverterFormat_bgra,
                            working.data(), kWorkingRowBytes, kConverterFormatVUya, kWidth, kHeight, 4),
              kConversionOk);
    for (int row = 0; row < kHeight; ++row) {
        SCOPED_TRACE(::testing::Message() << "destination row " << row);
        const unsigned char* out = working.data() + row * kWorkingRowBytes;
        // Destination row 0 must hold host row 2, row 1 host row 1, and row 2 host row 0.
        EXPECT_EQ(std::memcmp(out, workingRows[kHeight - 1 - row].data(), kWidth * 16), 0);
        EXPECT_EQ(std::vector<unsigned char>(out + kWidth * 16, out + kWorkingRowBytes),
                  std::vector<unsigned char>(16, kUntouched))
            << "padding written";
    }
}

TEST_F(RowStrides, NegativeDestinationStrideWritesRowsBottomUp) {
    std::vector<unsigned char> working(kWorkingRowBytes * kHeight, kUntouched);
    // The reference rows are packed, so each is copied separately to its place in the padded
    // working buffer.
    for (int row = 0; row < kHeight; ++row) {
        std::memcpy(working.data() + row * kWorkingRowBytes, workingRows[row].data(), kWidth * 16);
    }
    std::vector<unsigned char> back(kHostRowBytes * kHeight, kUntouched);
    // The first working row goes to the last host row, and later ones move towards the start of
    // the buffer.
    ASSERT_EQ(convertPixels(working.data(), kWorkingRowBytes, kConverterFormatVUya,
                            back.data() + (kHeight - 1) * kHostRowBytes, -kHostRowBytes, kConverterFormat_bgra,
                            kWidth, kHeight, 4),
              kConversionOk);
    for (int row = 0; row < kHeight; ++row) {
        SCOPED_TRACE(::testing::Message() << "destination row " << row);
        const int from = (kHeight - 1 - row) * kHostRowBytes;
        // Full rows are compared, padding included. That works because both buffers started out
        // filled with kUntouched, and because 8-bit colours survive the trip through the working
        // format exactly.
        EXPECT_EQ(std::vector<unsigned char>(back.begin() + row * kHostRowBytes,
                                             back.begin() + (row + 1) * kHostRowBytes),
                  std::vector<unsigned char>(host.begin() + from, host.begin() + from + kHostRowBytes));
    }
}

}  // namespace
}  // namespace ovfx::conversion::testing
