// The pixel processor's working memory is two rows whatever the frame's height: the most
// memory that it holds during a whole 4K frame equals what it holds for a single row, two
// buffers of pixelsPerRow x 16 + 160 bytes, in every kind of format.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "renderer/pixel_processor.h"

namespace {

// Every allocation of this program through operator new, counted: the bytes held now and
// the most held since the last reset. A header in front of each block keeps its size; the
// two functions stay out of line so that the compiler does not pair a new with this free.
constexpr std::size_t kHeader = 16;
std::size_t heldBytes = 0;
std::size_t mostHeldBytes = 0;

__attribute__((noinline)) void* allocate(std::size_t bytes) {
    unsigned char* block = static_cast<unsigned char*>(std::malloc(bytes + kHeader));
    if (block == nullptr) {
        return nullptr;
    }
    *reinterpret_cast<std::size_t*>(block) = bytes;
    heldBytes += bytes;
    mostHeldBytes = std::max(mostHeldBytes, heldBytes);
    return block + kHeader;
}

__attribute__((noinline)) void release(void* p) {
    if (p == nullptr) {
        return;
    }
    unsigned char* block = static_cast<unsigned char*>(p) - kHeader;
    heldBytes -= *reinterpret_cast<std::size_t*>(block);
    std::free(block);
}

}  // namespace

#include "tests/common/replaced_operator_new.h"

namespace {

using namespace OvFilter;
using namespace ovfx::pixels;

struct FormatCase {
    const char* name;
    PixelFormat format;
    std::int32_t bytesPerPixel;
};

// The working format in place, an 8-bit and a float format through the conversions.
const FormatCase kFormats[] = {{"VUya", kFormat_VUya, 16}, {"bgra", kFormat_bgra, 4}, {"BGra", kFormat_BGra, 16}};

// The most memory held during one frame's processing, beyond what was held before it.
std::size_t mostHeldDuring(const FormatCase& format, std::int32_t width, std::int32_t height) {
    // The frames are allocated with malloc, so only the pixel processor's own memory is counted.
    const std::size_t frameBytes = static_cast<std::size_t>(width) * format.bytesPerPixel * height;
    unsigned char* source = static_cast<unsigned char*>(std::calloc(frameBytes, 1));
    unsigned char* destination = static_cast<unsigned char*>(std::calloc(frameBytes, 1));
    EXPECT_NE(source, nullptr);
    EXPECT_NE(destination, nullptr);
    CorrectionSettings settings{};
    settings.shadowsThreshold = 64.0f / 255.0f;
    settings.shadowsUpperLimit = 74.0f / 255.0f;
    settings.highlightsLowerLimit = 182.0f / 255.0f;
    settings.highlightsThreshold = 192.0f / 255.0f;
    settings.fullScale = 1.0f;
    settings.midGrey = 0.5f;
    for (LevelsSettings& levels : settings.levels) {
        levels = LevelsSettings{0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    }
    HistogramBlock block{};
    RenderJob job{};
    job.rowCount = static_cast<std::uint32_t>(height);
    job.pixelsPerRow = width;
    job.srcRow = source;
    job.srcRowBytes = width * format.bytesPerPixel;
    job.srcFormat = format.format;
    job.dstRow = destination;
    job.dstRowBytes = width * format.bytesPerPixel;
    job.dstFormat = format.format;
    job.histogram = &block;
    job.settings = &settings;

    const std::size_t before = heldBytes;
    mostHeldBytes = heldBytes;
    processPixels(job);
    const std::size_t most = mostHeldBytes - before;
    EXPECT_EQ(heldBytes, before) << "memory still held after the frame";
    EXPECT_EQ(block.counts[0], static_cast<std::uint32_t>(width) * static_cast<std::uint32_t>(height));
    std::free(source);
    std::free(destination);
    return most;
}

TEST(WorkingMemory, TwoRowsWhateverTheHeight) {
    constexpr std::int32_t kWidth = 3840;
    const std::size_t twoRows = 2 * (static_cast<std::size_t>(kWidth) * 16 + 160);
    for (const FormatCase& format : kFormats) {
        for (std::int32_t height : {1, 2160}) {
            SCOPED_TRACE(std::string("\"") + format.name + "\", " + std::to_string(kWidth) + " x " +
                         std::to_string(height));
            EXPECT_EQ(mostHeldDuring(format, kWidth, height), twoRows);
        }
    }
}

}  // namespace
