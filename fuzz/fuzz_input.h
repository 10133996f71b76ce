// Reads a fuzzer's bytes as typed fields, front to back; past the end every field reads 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ovfx::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t byte() { return offset_ < size_ ? data_[offset_++] : 0; }
    std::uint32_t word() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(byte()) << (8 * i);
        return value;
    }
    std::int32_t int32() { return static_cast<std::int32_t>(word()); }
    // Any bit pattern: NaNs, infinities, denormals and huge values included.
    float anyFloat() {
        const std::uint32_t bits = word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // The remaining bytes repeated to `count` bytes (zeros if none remain).
    std::vector<std::uint8_t> bytes(std::size_t count) {
        std::vector<std::uint8_t> out(count, 0);
        const std::size_t left = size_ - offset_;
        if (left == 0) return out;
        for (std::size_t i = 0; i < count; ++i) out[i] = data_[offset_ + i % left];
        return out;
    }
    std::size_t remaining() const { return size_ - offset_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

// The writer of the same layout, for the seed corpus.
class FuzzInputWriter {
public:
    void byte(std::uint8_t value) { bytes_.push_back(value); }
    void word(std::uint32_t value) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(value >> (8 * i)));
    }
    void anyFloat(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        word(bits);
    }
    void raw(const void* data, std::size_t size) {
        const auto* p = static_cast<const std::uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace ovfx::fuzz
