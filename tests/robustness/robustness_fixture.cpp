/*
 * Supplies the stress tests with a shared module instance, a leak count, guarded frame buffers and
 * random input. A frame buffer fills its whole storage with a sentinel byte, places the pixels
 * inside it, and can later tell whether anything outside them changed. The random helpers draw
 * from the caller's ByteSource, so the same seed and the same order of calls reproduce the same
 * data.
 */
#include "tests/robustness/robustness_fixture.h"

#include <cstdint>

namespace ovfx::test {

using namespace ovfx::pixels;

std::string modulePath() { return host::loaderPath(OVFX_MODULE_PATH); }

host::Module& module() {
    static host::Module loaded(modulePath());
    return loaded;
}

std::size_t strayModuleHandles(TestHost& host) {
    std::size_t stray = 0;
    const Handle sequence = host.input().sequenceData;
    for (Handle handle : host.handles().liveHandles()) {
        if (host.handles().creator(handle) == host::HandleCreator::Module && handle != sequence) ++stray;
    }
    return stray;
}

std::string formatName(PixelFormat format) {
    std::string name(4, ' ');
    // The lowest byte becomes the first character: 0x64636261 gives "abcd".
    for (int i = 0; i < 4; ++i) name[i] = static_cast<char>((format >> (8 * i)) & 0xFF);
    return name;
}

FrameBuffer::FrameBuffer(PixelFormat f, std::int32_t w, std::int32_t h, std::int32_t rowPadding, bool bottomUp,
                         std::size_t misalignment)
    : format(f), width(w), height(h) {
    const std::int32_t stride = w * bytesPerPixel(f) + rowPadding;
    const std::size_t span = static_cast<std::size_t>(stride) * static_cast<std::size_t>(h > 0 ? h : 0);
    // Besides both margins and the misalignment, the 16 spare bytes cover the up to 15 that
    // alignment may skip.
    storage.assign(span + 2 * kMargin + 16 + misalignment, kSentinel);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(storage.data());
    // If the address ends in 4, 12 bytes are skipped and the base is 76 plus the misalignment. The
    // outer mask turns 16 into 0 for an address already aligned. The offset fits this allocation
    // only, so storage must not be reallocated.
    base_ = ((16 - (address & 15)) & 15) + kMargin + misalignment;
    rowBytes = bottomUp ? -stride : stride;
    // With a stride of 40 and 3 rows, bottom-up starts at base + 80, and row(2) steps back to
    // base.
    firstRow = bottomUp && h > 0 ? base_ + static_cast<std::size_t>(stride) * static_cast<std::size_t>(h - 1) : base_;
}

std::vector<unsigned char> FrameBuffer::pixels() const {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixelBytes() * static_cast<std::size_t>(height > 0 ? height : 0));
    for (std::int32_t y = 0; y < height; ++y) bytes.insert(bytes.end(), row(y), row(y) + pixelBytes());
    return bytes;
}

void FrameBuffer::setPixels(const std::vector<unsigned char>& bytes) {
    for (std::int32_t y = 0; y < height; ++y) {
        // The caller must pass at least height * pixelBytes() bytes, as the size isn't checked
        // here.
        std::memcpy(row(y), bytes.data() + static_cast<std::size_t>(y) * pixelBytes(), pixelBytes());
    }
}

bool FrameBuffer::sentinelsIntact() const {
    // Marking pixels through row() makes one check serve both row directions, with row padding
    // tested like the margins.
    std::vector<bool> pixel(storage.size(), false);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::size_t start = static_cast<std::size_t>(row(y) - storage.data());
        for (std::size_t i = 0; i < pixelBytes(); ++i) pixel[start + i] = true;
    }
    for (std::size_t i = 0; i < storage.size(); ++i) {
        if (!pixel[i] && storage[i] != kSentinel) return false;
    }
    return true;
}

std::vector<unsigned char> plausiblePixels(PixelFormat format, std::size_t pixelCount, ByteSource& source) {
    std::vector<unsigned char> bytes(pixelCount * bytesPerPixel(format));
    if (bytesPerPixel(format) != 16) {
        source.fill(bytes);
        return bytes;
    }
    for (std::size_t i = 0; i < pixelCount * 4; ++i) {
        // Draws of 0 to 6000 become 0 to 1.5, then -0.25 to 1.25; the chroma shift below makes
        // that -0.75 to 0.75.
        float value = static_cast<float>(source.below(6001)) / 4000.0f - 0.25f;
        if (format == kFormat_VUya && i % 4 < 2) value -= 0.5f;  // chroma around 0
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        if (i % 4 == 3) bits = source.next();  // any alpha bit pattern, NaNs included
        std::memcpy(&bytes[i * 4], &bits, 4);
    }
    return bytes;
}

void randomParameterValues(host::Session& session, ByteSource& source) {
    const std::int32_t angles[] = {7, 10, 21, 24, 35, 38};
    for (std::int32_t index : angles) {
        // The cast comes before the subtraction so that the result can be negative: -23592960 to
        // 23592959.
        session.param(index).u.angle.value = static_cast<std::int32_t>(source.below(720u * 65536u)) - 360 * 65536;
    }
    const std::int32_t magnitudes[] = {8, 22, 36};
    for (std::int32_t index : magnitudes) session.param(index).u.slider.value = source.below(10001) / 100.0;
    const std::int32_t gains[] = {9, 23, 37};
    // Gains start at 1, not 0: 0 to 9900 hundredths are added, up to 100.
    for (std::int32_t index : gains) session.param(index).u.slider.value = 1.0 + source.below(9901) / 100.0;
    const std::int32_t saturations[] = {13, 27, 41};
    for (std::int32_t index : saturations) session.param(index).u.slider.value = source.below(20001) / 100.0;
    const std::int32_t colours[] = {4, 18, 32};
    for (std::int32_t index : colours) {
        const std::uint32_t argb = source.next();
        std::memcpy(&session.param(index).u.color.value, &argb, sizeof argb);
    }
    // Previews stay rare, so most renders correct colour.
    const std::int32_t boxes[] = {1, 3, 17, 31};
    for (std::int32_t index : boxes) session.param(index).u.checkBox.value = source.below(8) == 0 ? 1 : 0;
}

}  // namespace ovfx::test
