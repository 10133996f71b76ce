// A 32-bit Windows host guarantees only 4-byte stack alignment when it calls `main`. The
// module's vector code keeps 16-byte values on the stack, so the module must realign on
// entry: here `main` is called with the stack 4, 8 and 12 bytes off a 16-byte boundary,
// with Render commands that take the vector kernels and conversions of every mode and
// benchmark format, and must give exactly the frames and histograms of an aligned call.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "hostkit/module_loader.h"
#include "hostkit/session.h"
#include "tests/test_host/test_host.h"
#include "pixels/pixel_formats.h"

namespace {

using ovfx::host::EntryPoint;

// callMisaligned(entry, offset, six arguments of main): calls entry with the six
// arguments and the stack pointer `offset` bytes below a 16-byte boundary at the call.
extern "C" std::int32_t OVFX_CDECL callMisaligned(EntryPoint entry, std::int32_t offset, std::int32_t command,
                                                  ovfx::InputRecord* input, ovfx::OutputRecord* output,
                                                  ovfx::ParamRecord** params, ovfx::ImageRecord* outputImage,
                                                  void* extra) __asm__("ovfx_call_misaligned");

__asm__(
    ".text\n"
    ".globl ovfx_call_misaligned\n"
    "ovfx_call_misaligned:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    andl $-16, %esp\n"
    "    subl 12(%ebp), %esp\n"  // offset
    "    subl $8, %esp\n"        // with the 24 bytes of arguments: a multiple of 16
    "    pushl 36(%ebp)\n"
    "    pushl 32(%ebp)\n"
    "    pushl 28(%ebp)\n"
    "    pushl 24(%ebp)\n"
    "    pushl 20(%ebp)\n"
    "    pushl 16(%ebp)\n"
    "    call *8(%ebp)\n"
    "    movl %ebp, %esp\n"
    "    popl %ebp\n"
    "    ret\n");

EntryPoint realMain = nullptr;
std::int32_t stackOffset = 0;

std::int32_t OVFX_CDECL misalignedMain(std::int32_t command, ovfx::InputRecord* input, ovfx::OutputRecord* output,
                                       ovfx::ParamRecord** params, ovfx::ImageRecord* outputImage, void* extra) {
    return callMisaligned(realMain, stackOffset, command, input, output, params, outputImage, extra);
}

ovfx::host::Module& module() {
    static ovfx::host::Module loaded(ovfx::host::loaderPath(OVFX_MODULE_PATH));
    return loaded;
}

struct FormatCase {
    const char* name;
    ovfx::pixels::PixelFormat format;
    std::int32_t bytesPerPixel;
    bool inPlace;
};

const FormatCase kFormats[] = {
    {"VUya", ovfx::pixels::kFormat_VUya, 16, true},
    {"bgra", ovfx::pixels::kFormat_bgra, 4, false},
    {"BGra", ovfx::pixels::kFormat_BGra, 16, false},
    {"vuya", ovfx::pixels::kFormat_vuya, 4, false},
};

struct ModeCase {
    const char* name;
    std::int32_t param;  // the check box switched on; 0: the correction
};

// "Preview Tonal Ranges" and the three "Preview Impact Area" boxes.
const ModeCase kModes[] = {{"correction", 0}, {"tonal preview", 1}, {"highlights impact", 17},
                           {"midtones impact", 3}, {"shadows impact", 31}};

struct Rendered {
    std::vector<unsigned char> frame;
    std::vector<std::uint32_t> counts;
};

constexpr std::int32_t kWidth = 45;  // five AVX2 vectors and a tail
constexpr std::int32_t kHeight = 7;

std::vector<unsigned char> pictureIn(const FormatCase& format) {
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kWidth) * kHeight * format.bytesPerPixel);
    std::uint32_t state = 2463534242u;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        bytes[i] = static_cast<unsigned char>(state);
    }
    if (format.bytesPerPixel == 16) {
        // Floats: luma across every range, chroma around the wheel, alpha 1.
        for (std::int32_t p = 0; p < kWidth * kHeight; ++p) {
            const float t = static_cast<float>(p) / (kWidth * kHeight);
            const float pixel[4] = {0.3f - 0.6f * t, 0.2f * t, t * 1.1f - 0.05f, 1.0f};
            std::memcpy(&bytes[static_cast<std::size_t>(p) * 16], pixel, 16);
        }
    }
    return bytes;
}

Rendered render(EntryPoint entry, const FormatCase& format, const ModeCase& mode) {
    ovfx::test::TestHost host(entry);
    ovfx::host::Session session(host);
    EXPECT_EQ(session.start(), 0);
    // A grade that moves every range.
    const int rangeParams[3][5] = {{35, 36, 37, 38, 41}, {7, 8, 9, 10, 13}, {21, 22, 23, 24, 27}};
    for (int r = 0; r < 3; ++r) {
        session.param(rangeParams[r][0]).u.angle.value = (15 + 20 * r) << 16;
        session.param(rangeParams[r][1]).u.slider.value = 40.0;
        session.param(rangeParams[r][2]).u.slider.value = 50.0;
        session.param(rangeParams[r][3]).u.angle.value = (100 * r + 30) << 16;
        session.param(rangeParams[r][4]).u.slider.value = 90.0 + 15.0 * r;
    }
    if (mode.param != 0) {
        session.param(mode.param).u.checkBox.value = 1;
    }
    std::vector<unsigned char> source = pictureIn(format);
    std::vector<unsigned char> separate(source.size(), 0x5A);
    std::vector<unsigned char>& destination = format.inPlace ? source : separate;
    const std::int32_t rowBytes = kWidth * format.bytesPerPixel;
    const ovfx::host::Frame in{source.data(), rowBytes, kWidth, kHeight, format.format};
    const ovfx::host::Frame out{destination.data(), rowBytes, kWidth, kHeight, format.format};
    EXPECT_EQ(session.render(in, out), 0);
    EXPECT_TRUE(host.violations().empty()) << host.describeViolations();
    Rendered result;
    result.frame = destination;
    if (const ovfx::HistogramBlock* block = session.histogram()) {
        result.counts.assign(block->counts, block->counts + ovfx::kHistogramBins);
    }
    EXPECT_EQ(session.globalShutdown(), 0);
    return result;
}

TEST(MisalignedStack, RenderGivesTheAlignedCallsBits) {
    ASSERT_TRUE(module().loaded()) << module().error();
    realMain = module().entryPoint();
    for (const FormatCase& format : kFormats) {
        for (const ModeCase& mode : kModes) {
            stackOffset = 0;
            const Rendered aligned = render(misalignedMain, format, mode);
            ASSERT_EQ(aligned.counts.size(), static_cast<std::size_t>(ovfx::kHistogramBins));
            for (std::int32_t offset : {4, 8, 12}) {
                SCOPED_TRACE(std::string("\"") + format.name + "\", " + mode.name + ", stack " + std::to_string(offset) +
                             " bytes off");
                stackOffset = offset;
                const Rendered misaligned = render(misalignedMain, format, mode);
                EXPECT_TRUE(misaligned.frame == aligned.frame);
                EXPECT_EQ(misaligned.counts, aligned.counts);
            }
        }
    }
}

}  // namespace
