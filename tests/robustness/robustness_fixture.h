// The robustness tests drive the built module through the test host with a checked entry
// point (callee-saved registers, stack, floating-point control state and locale verified at
// every call) and a fault injector between the module and the host.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "hostkit/module_loader.h"
#include "hostkit/session.h"
#include "tests/test_host/test_host.h"
#include "pixels/pixel_formats.h"
#include "pixels/pixel_formats.h"
#include "tests/robustness/caller_state.h"
#include "tests/robustness/fault_injection.h"

namespace ovfx::test {

// The module of this build, loaded once per test program.
host::Module& module();
std::string modulePath();

// A host with its session, calling the module through the checked entry. Rigs nest: the
// latest one on a thread is the one whose calls are checked, until it goes.
struct Rig {
    CallerStateCheck check;
    TestHost host{&checkedMain};
    FaultInjector injector{host};
    host::Session session{host};

    explicit Rig(host::EntryPoint entry = module().entryPoint()) : previous_(bindCheckedEntry(entry, &check)) {}
    ~Rig() { bindCheckedEntry(previous_.module, previous_.check); }
    Rig(const Rig&) = delete;
    Rig& operator=(const Rig&) = delete;

private:
    CheckedEntryBinding previous_;
};

// Live handles that the module created and the host does not hold as sequence data: at the
// end of a session there must be none.
std::size_t strayModuleHandles(TestHost& host);

using ovfx::pixels::bytesPerPixel;

// The nine registered formats in their order of registration.
inline constexpr const auto& kRegisteredFormats = ovfx::pixels::kRegisteredPixelFormats;
std::string formatName(ovfx::pixels::PixelFormat format);

// A frame's pixels in host memory, with room before and after for sentinels, a row stride
// of its own and an offset that moves the first byte off 16-byte alignment.
struct FrameBuffer {
    ovfx::pixels::PixelFormat format = ovfx::pixels::kFormat_bgra;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t rowBytes = 0;  // positive: top-down; negative: the first row lies last in memory
    std::vector<unsigned char> storage;
    std::size_t firstRow = 0;  // offset of the first row in `storage`

    static constexpr unsigned char kSentinel = 0xA7;
    static constexpr std::size_t kMargin = 64;

    // rowPadding bytes after each row; misalignment bytes added to the 16-aligned start.
    FrameBuffer(ovfx::pixels::PixelFormat format, std::int32_t width, std::int32_t height, std::int32_t rowPadding = 0,
                bool bottomUp = false, std::size_t misalignment = 0);

    unsigned char* row(std::int32_t y) {
        return storage.data() + static_cast<std::ptrdiff_t>(firstRow) + static_cast<std::ptrdiff_t>(y) * rowBytes;
    }
    const unsigned char* row(std::int32_t y) const {
        return storage.data() + static_cast<std::ptrdiff_t>(firstRow) + static_cast<std::ptrdiff_t>(y) * rowBytes;
    }
    std::size_t pixelBytes() const { return static_cast<std::size_t>(width) * bytesPerPixel(format); }
    host::Frame frame(bool formatKnown = true) {
        host::Frame f;
        f.data = row(0);
        f.rowBytes = rowBytes;
        f.width = width;
        f.height = height;
        if (formatKnown) f.format = format;
        return f;
    }
    // The pixel bytes, row by row from the first row, without padding.
    std::vector<unsigned char> pixels() const;
    void setPixels(const std::vector<unsigned char>& bytes);
    // True when every byte outside the pixels (margins and row padding) is still the sentinel.
    bool sentinelsIntact() const;

private:
    std::size_t base_ = 0;  // 16-byte aligned offset in storage
};

// Bytes from a small deterministic generator (xorshift32).
class ByteSource {
public:
    explicit ByteSource(std::uint32_t seed) : state_(seed != 0 ? seed : 0x9E3779B9u) {}
    std::uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    std::uint32_t below(std::uint32_t bound) { return next() % bound; }
    void fill(std::vector<unsigned char>& bytes) {
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(next() >> 24);
    }

private:
    std::uint32_t state_;
};

// Pixels that every format can hold: integer formats take any byte; float formats get
// floats in -0.25..1.25 with the given alpha bits.
std::vector<unsigned char> plausiblePixels(ovfx::pixels::PixelFormat format, std::size_t pixelCount, ByteSource& source);

// Values for the 43 parameters, as a user could set them within the sliders' ranges.
void randomParameterValues(host::Session& session, ByteSource& source);

}  // namespace ovfx::test
