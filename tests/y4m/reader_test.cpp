// The Y4M reader over a byte source of known size, as the designer reads a chosen file: every
// frame found by passing over the planes and read at its offset gives the frame that reading
// the stream in order gives; a frame cut short, a stream without frames and a header it does
// not take are refused as bad input, naming the source.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "looks/frame.h"
#include "looks/looks_error.h"
#include "y4m/planes.h"
#include "y4m/reader.h"

namespace y4m {
namespace {

// Holds the clip in memory and keeps the reading position itself, so that the same bytes can be
// read in order and by offset. With `sized` false only fileSize() changes, to the -1 of a pipe;
// the other calls work as before.
class MemorySource final : public ByteSource {
public:
    MemorySource(std::string bytes, bool sized = true) : bytes_(std::move(bytes)), sized_(sized) {}

    const std::string& displayName() const override { return name_; }
    long long fileSize() const override { return sized_ ? static_cast<long long>(bytes_.size()) : -1; }
    std::size_t read(void* buffer, std::size_t count) override {
        const std::size_t got = readAt(position_, buffer, count);
        position_ += static_cast<long long>(got);
        return got;
    }
    int get() override {
        // The byte goes through an unsigned char, so that 0xFF comes back as 255 and not as the -1
        // that marks the end.
        unsigned char c = 0;
        return read(&c, 1) == 1 ? c : -1;
    }
    long long position() const override { return position_; }
    std::size_t skip(std::size_t count) override {
        const std::size_t passed = std::min(count, bytes_.size() - static_cast<std::size_t>(position_));
        position_ += static_cast<long long>(passed);
        return passed;
    }
    std::size_t readAt(long long offset, void* buffer, std::size_t count) const override {
        // An offset past the end is brought down to the size, which leaves 0 bytes to copy. With
        // 10 bytes, an offset of 8 and a count of 5, `got` is 2.
        const std::size_t at = std::min(static_cast<std::size_t>(offset), bytes_.size());
        const std::size_t got = std::min(count, bytes_.size() - at);
        std::memcpy(buffer, bytes_.data() + at, got);
        return got;
    }
    long long currentSize() const override { return static_cast<long long>(bytes_.size()); }

private:
    std::string bytes_;
    bool sized_;
    std::string name_ = "clip.y4m";
    long long position_ = 0;
};

// A 6x4 4:2:0 clip of `frames` frames, every sample a different code, each frame header with
// `parameters` after FRAME (the reader keeps them and must step over them).
std::string clip(const std::string& colourSpace, int sampleBytes, int frames, const std::string& parameters = "") {
    std::string bytes = "YUV4MPEG2 W6 H4 F25:1 Ip A1:1 " + colourSpace + "\n";
    const int samples = 6 * 4 + 2 * 3 * 2;
    for (int f = 0; f < frames; ++f) {
        bytes += parameters.empty() ? "FRAME\n" : "FRAME " + parameters + "\n";
        for (int i = 0; i < samples; ++i) {
            // Steps of 5 stay below 200 over the 36 samples (35 * 5 = 175), so no code repeats
            // within a frame. The 37 per frame shifts the pattern, so that frames taken in the
            // wrong order would differ. The codes lie in 16 to 215.
            const int code = 16 + (f * 37 + i * 5) % 200;
            // Two-byte samples hold the code times 4, low byte first: code 100 becomes 400, stored
            // as 0x90 and 0x01.
            bytes += static_cast<char>(sampleBytes == 2 ? (code << 2) & 0xFF : code);
            if (sampleBytes == 2) bytes += static_cast<char>(code >> 6);
        }
    }
    return bytes;
}

TEST(Y4mReader, FramesFoundAndReadAtTheirOffsetsAreTheFramesReadInOrder) {
    struct Case {
        const char* colourSpace;
        int sampleBytes;
        const char* parameters;
    };
    for (const Case& c : {Case{"C420jpeg", 1, ""}, Case{"C420p10", 2, ""}, Case{"C420jpeg", 1, "Ixyz"}}) {
        const std::string bytes = clip(c.colourSpace, c.sampleBytes, 3, c.parameters);
        // Two readers over the same bytes: one takes the frames in order from a source of unknown
        // size, the other only finds their offsets, and the planes are then read from `positional`
        // by offset.
        MemorySource inOrder(bytes, false);
        Y4mReader streamed(inOrder);
        MemorySource positional(bytes);
        Y4mReader indexed(positional);
        std::vector<long long> offsets;
        for (long long offset = 0; indexed.skipPlanes(offset);) offsets.push_back(offset);
        ASSERT_EQ(offsets.size(), 3u) << c.colourSpace;
        std::vector<unsigned char> planes;
        for (std::size_t n = 0; n < offsets.size(); ++n) {
            ASSERT_TRUE(streamed.readPlanes(planes));
            looks::Frame expected, got;
            unpackY4mPlanes(streamed.header(), planes, expected);
            readY4mPlanesAt(indexed.header(), positional, offsets[n], static_cast<long long>(n + 1), got);
            EXPECT_EQ(got.format, expected.format);
            EXPECT_EQ(got.bytes, expected.bytes) << c.colourSpace << " " << c.parameters << ", frame " << n + 1;
        }
        EXPECT_FALSE(streamed.readPlanes(planes));
    }
}

TEST(Y4mReader, RefusesAsBadInputNamingTheSource) {
    // Two frames of 36 bytes, so that cutting off 5 bytes leaves the first one whole and 31 bytes
    // of the second, the count in the message.
    const std::string whole = clip("C420jpeg", 1, 2);
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    const Case cases[] = {
        {"cut inside frame 2", whole.substr(0, whole.size() - 5),
         "clip.y4m: truncated Y4M stream: frame 2 has 31 of 36 bytes"},
        {"no frame", "YUV4MPEG2 W6 H4 C420jpeg\n", "clip.y4m: the Y4M stream holds no frame"},
        {"an unknown field", "YUV4MPEG2 W6 H4 Q1\n", "clip.y4m: corrupt Y4M header: unknown field 'Q1'"},
        {"not Y4M", "RIFF....", "clip.y4m: not a Y4M stream"},
    };
    for (const Case& c : cases) {
        MemorySource source(c.bytes);
        try {
            // The constructor stands inside the try, so that a refusal of the header and one of a
            // frame are checked the same way. The loop runs on to the end, as a cut in frame 2
            // shows only after frame 1 is passed.
            Y4mReader reader(source);
            for (long long offset = 0; reader.skipPlanes(offset);) {
            }
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const looks::LooksError& error) {
            EXPECT_EQ(error.kind(), looks::ErrorKind::BadInput) << c.what;
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
    }
}

}  // namespace
}  // namespace y4m
