// Frames flush against pages that cannot be read or written: the renderer's conversions and
// kernels, on every instruction set, touch no byte outside the rows they are given, with
// rows long enough to cross several pages, from the first byte after an inaccessible page
// and up to the last byte before one. A read ahead that left the row would end the test
// with a fault.
#include <cstdint>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

#include "pixels/instruction_set.h"
#include "pixels/pixel_formats.h"
#include "renderer/color_corrector_three_way_filter_renderer.h"

using namespace OvFilter;
using ovfx::pixels::InstructionSet;

namespace {

// Accessible pages between two that are not.
class GuardedPages {
public:
    explicit GuardedPages(std::size_t bytes) {
#ifdef _WIN32
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page_ = info.dwPageSize;
#else
        page_ = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
#endif
        usable_ = (bytes + page_ - 1) / page_ * page_;
        total_ = usable_ + 2 * page_;
#ifdef _WIN32
        base_ = static_cast<unsigned char*>(VirtualAlloc(nullptr, total_, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
        DWORD old = 0;
        ok_ = base_ != nullptr && VirtualProtect(base_, page_, PAGE_NOACCESS, &old) &&
              VirtualProtect(base_ + page_ + usable_, page_, PAGE_NOACCESS, &old);
#else
        void* p = mmap(nullptr, total_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        base_ = p == MAP_FAILED ? nullptr : static_cast<unsigned char*>(p);
        ok_ = base_ != nullptr && mprotect(base_, page_, PROT_NONE) == 0 &&
              mprotect(base_ + page_ + usable_, page_, PROT_NONE) == 0;
#endif
    }
    ~GuardedPages() {
#ifdef _WIN32
        if (base_) VirtualFree(base_, 0, MEM_RELEASE);
#else
        if (base_) munmap(base_, total_);
#endif
    }
    GuardedPages(const GuardedPages&) = delete;
    GuardedPages& operator=(const GuardedPages&) = delete;

    bool ok() const { return ok_; }
    // `bytes` that begin right after the inaccessible page before, or end right before the one after.
    unsigned char* atStart() { return base_ + page_; }
    unsigned char* atEnd(std::size_t bytes) { return base_ + page_ + usable_ - bytes; }

private:
    std::size_t page_ = 0;
    std::size_t usable_ = 0;
    std::size_t total_ = 0;
    unsigned char* base_ = nullptr;
    bool ok_ = false;
};

struct FormatCase {
    const char* name;
    PixelFormat format;
};

// The formats with vector conversions, and the working format, rendered in place.
const FormatCase kFormats[] = {
    {"VUya", ovfx::pixels::kFormat_VUya}, {"vuya", ovfx::pixels::kFormat_vuya}, {"bgra", ovfx::pixels::kFormat_bgra},
    {"argb", ovfx::pixels::kFormat_argb}, {"BGra", ovfx::pixels::kFormat_BGra}, {"ARgb", ovfx::pixels::kFormat_ARgb},
};

struct ModeCase {
    const char* name;
    std::int32_t previewTonalRanges;
    std::int32_t impactArea;
};

const ModeCase kModes[] = {
    {"correction", 0, ImpactNone},
    {"tonal preview", 1, ImpactNone},
    {"midtones impact preview", 0, ImpactMidtones},
};

void grade(ColorCorrectorThreeWayFilterRenderer& r, const ModeCase& mode) {
    r.setShadowsThreshold(64.0f / 255.0f);
    r.setShadowsSoftness(10.0f / 255.0f);
    r.setHighlightsThreshold(192.0f / 255.0f);
    r.setHighlightsSoftness(10.0f / 255.0f);
    const TonalRange ranges[3] = {Shadows, Midtones, Highlights};
    for (int i = 0; i < 3; ++i) {
        r.setHueAngle(ranges[i], 0.1f * static_cast<float>(i + 1));
        r.setBalanceAngle(ranges[i], 1.0f + static_cast<float>(i));
        r.setBalanceMagnitude(ranges[i], 0.3f);
        r.setBalanceGain(ranges[i], 0.5f);
        r.setSaturation(ranges[i], 1.1f);
    }
    for (int range = 0; range < kTonalRangeCount; ++range) {
        const TonalRange t = static_cast<TonalRange>(range);
        r.setLevelsInputBlack(t, 0.0f);
        r.setLevelsInputWhite(t, 1.0f);
        r.setLevelsGamma(t, 1.0f);
        r.setLevelsOutputBlack(t, 0.0f);
        r.setLevelsOutputWhite(t, 1.0f);
    }
    r.setPreviewTonalRanges(mode.previewTonalRanges);
    r.setImpactArea(mode.impactArea);
}

// Codes of every value, so that every path of the kernels runs.
void fill(unsigned char* bytes, std::size_t size) {
    std::uint32_t state = 12345u;
    for (std::size_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = static_cast<unsigned char>(state >> 24);
    }
}

// Floats from -0.2 to 1.2: random bit patterns would be NaN or huge as often as not.
void fillFloats(unsigned char* bytes, std::size_t size) {
    std::uint32_t state = 2718281u;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        state = state * 1664525u + 1013904223u;
        const float value = static_cast<float>(state >> 8) / 16777216.0f * 1.4f - 0.2f;
        std::memcpy(bytes + i, &value, 4);
    }
}

}  // namespace

TEST(RowBounds, FramesFlushAgainstInaccessiblePages) {
    // Rows of several pages in every format, of a width whose rows cross pages at no fixed
    // place in a block.
    constexpr std::int32_t kWidth = 2501;
    constexpr std::int32_t kHeight = 2;
    for (InstructionSet set : ovfx::pixels::kAllInstructionSets) {
        if (!ovfx::pixels::setInstructionSetOverride(set)) {
            continue;
        }
        for (const FormatCase& format : kFormats) {
            const std::int32_t rowBytes = kWidth * ovfx::pixels::bytesPerPixel(format.format);
            const std::size_t frameBytes = static_cast<std::size_t>(rowBytes) * kHeight;
            const bool inPlace = format.format == ovfx::pixels::kFormat_VUya;
            const bool floats = ovfx::pixels::bytesPerPixel(format.format) == 16;
            for (const ModeCase& mode : kModes) {
                for (const bool flushAtEnd : {false, true}) {
                    SCOPED_TRACE(std::string(ovfx::pixels::instructionSetName(set)) + ", \"" + format.name + "\", " +
                                 mode.name + (flushAtEnd ? ", frames ending at an inaccessible page"
                                                         : ", frames starting after an inaccessible page"));
                    GuardedPages sourcePages(frameBytes);
                    GuardedPages destinationPages(frameBytes);
                    ASSERT_TRUE(sourcePages.ok() && destinationPages.ok());
                    unsigned char* source = flushAtEnd ? sourcePages.atEnd(frameBytes) : sourcePages.atStart();
                    unsigned char* destination =
                        inPlace ? source
                                : (flushAtEnd ? destinationPages.atEnd(frameBytes) : destinationPages.atStart());
                    if (floats) {
                        fillFloats(source, frameBytes);
                    } else {
                        fill(source, frameBytes);
                    }
                    const ImageDescriptor in{rowBytes, kWidth, kHeight, source, format.format};
                    const ImageDescriptor out{rowBytes, kWidth, kHeight, destination, format.format};
                    HistogramBlock histogram{};
                    ColorCorrectorThreeWayFilterRenderer renderer;
                    grade(renderer, mode);
                    EXPECT_TRUE(renderer.render(&in, &out, &histogram));
                }
            }
        }
    }
    ovfx::pixels::clearInstructionSetOverride();
}
