/*
 * Serves a browser File as a byte source through synchronous slices, which works only in a worker
 * because FileReaderSync exists only there. readAt fetches from a given offset and changes no
 * member, while get, read and skip share one sequential position. Only get fills the buffer, and
 * position_ stands just after the buffered bytes, so read and skip use those up first.
 */
#include "designer/page_file.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "looks/looks_error.h"

namespace {

// A double holds sizes beyond 32 bits exactly, and -1 tells a missing file from an empty one.
EM_JS(double, pageFileSize, (), {
    return self.designerFile ? self.designerFile.size : -1;
});

// Up to `count` bytes at `offset` into `out`: how many there were, -1 if the file cannot be
// read (it was moved or changed since it was chosen).
EM_JS(double, pageFileRead, (double offset, double count, unsigned char* out), {
    try {
        const slice = self.designerFile.slice(offset, offset + count);
        const bytes = new Uint8Array(new FileReaderSync().readAsArrayBuffer(slice));
        // The pointer arrives as a plain number, the offset into the module's memory at which the
        // bytes are written.
        HEAPU8.set(bytes, out);
        return bytes.length;
    } catch (error) {
        return -1;
    }
});

}  // namespace

namespace designer {

PageFile::PageFile(std::string name) : name_(std::move(name)), buffer_(kBufferSize) {
    size_ = static_cast<long long>(pageFileSize());
    if (size_ < 0) looks::fail(looks::ErrorKind::BadInput, name_ + ": no file was given");
}

// Near the end the slice is cut short: with 100 bytes in the file, asking for 20 at offset 90
// returns 10.
std::size_t PageFile::readAt(long long offset, void* buffer, std::size_t count) const {
    if (offset >= size_ || count == 0) return 0;
    const double got = pageFileRead(static_cast<double>(offset), static_cast<double>(count),
                                    static_cast<unsigned char*>(buffer));
    if (got < 0) looks::fail(looks::ErrorKind::BadInput, "cannot read " + name_ + ": the file can no longer be read");
    return static_cast<std::size_t>(got);
}

std::size_t PageFile::read(void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    const std::size_t buffered = std::min(count, bufferEnd_ - bufferStart_);
    std::memcpy(out, buffer_.data() + bufferStart_, buffered);
    bufferStart_ += buffered;
    std::size_t done = buffered;
    // The remainder bypasses the buffer. With 3996 bytes still buffered, a read of 5000 takes
    // those and fetches 1004 from position_.
    while (done < count) {
        const std::size_t got = readAt(position_, out + done, count - done);
        if (got == 0) break;
        position_ += static_cast<long long>(got);
        done += got;
    }
    return done;
}

int PageFile::get() {
    if (bufferStart_ == bufferEnd_) {
        bufferStart_ = 0;
        bufferEnd_ = readAt(position_, buffer_.data(), buffer_.size());
        position_ += static_cast<long long>(bufferEnd_);
        if (bufferEnd_ == 0) return -1;
    }
    // The bytes are unsigned, so a value of 255 stays distinct from the -1 that marks the end.
    return buffer_[bufferStart_++];
}

std::size_t PageFile::skip(std::size_t count) {
    const std::size_t buffered = std::min(count, bufferEnd_ - bufferStart_);
    bufferStart_ += buffered;
    // Stops at the end of the file: with 20 bytes buffered and 100 after them, skipping 200
    // returns 120.
    const long long rest = std::min(static_cast<long long>(count - buffered), std::max(0LL, size_ - position_));
    position_ += rest;
    return buffered + static_cast<std::size_t>(rest);
}

}  // namespace designer
