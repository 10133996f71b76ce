// The file that the user chose in the page, as the Y4M library reads it: the worker puts the
// File at self.designerFile and this program reads it slice by slice with FileReaderSync, so a
// clip of any length is read a frame at a time and never held whole.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "y4m/byte_source.h"

namespace designer {

class PageFile final : public y4m::ByteSource {
public:
    // The file at self.designerFile, named `name` in messages.
    explicit PageFile(std::string name);

    const std::string& displayName() const override { return name_; }
    long long fileSize() const override { return size_; }
    std::size_t read(void* buffer, std::size_t count) override;
    int get() override;
    long long position() const override { return position_ - static_cast<long long>(bufferEnd_ - bufferStart_); }
    std::size_t skip(std::size_t count) override;
    std::size_t readAt(long long offset, void* buffer, std::size_t count) const override;
    long long currentSize() const override { return size_; }

private:
    // Header lines are read a byte at a time from this much of the file.
    static constexpr std::size_t kBufferSize = 4096;

    std::string name_;
    long long size_ = 0;
    long long position_ = 0;  // of the next byte after the buffer
    std::vector<unsigned char> buffer_;
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
};

}  // namespace designer
