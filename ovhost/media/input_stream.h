// A file or standard input, read strictly in order, with a few bytes of look-ahead so that the
// container can be told from its first bytes. Large reads go straight from the descriptor into
// the caller's memory; small ones (the header lines) come from a buffer of the stream's own.
// A regular file can also be passed over and read at any position, by any thread, so that
// each worker reads the frame it renders.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "y4m/byte_source.h"

namespace ovhost {

class InputStream final : public y4m::ByteSource {
public:
    // "-" is standard input. Throws an input error when the file cannot be opened.
    explicit InputStream(const std::string& path);
    ~InputStream() override;
    InputStream(const InputStream&) = delete;
    InputStream& operator=(const InputStream&) = delete;

    // The name for messages: the path, or "standard input".
    const std::string& displayName() const override { return displayName_; }
    bool isStandardInput() const { return owned_ == false; }
    // The size in bytes of a regular file, -1 for a pipe or a terminal.
    long long fileSize() const override { return fileSize_; }

    // Up to `count` bytes; fewer only at the end of the data. Throws an input error on a read error.
    std::size_t read(void* buffer, std::size_t count) override;
    // Next byte, or -1 at the end of the data.
    int get() override { return bufferStart_ < bufferEnd_ ? buffer_[bufferStart_++] : getSlow(); }
    // Looks at the first `count` bytes (count <= 16) without consuming them; returns how many exist.
    std::size_t peek(void* buffer, std::size_t count);

    // A regular file (standard input too, when it is one), for the calls below.
    bool positional() const { return fileOffset_ >= 0; }
    // Where the byte that read() returns next is in the file.
    long long position() const override { return fileOffset_ - static_cast<long long>(bufferEnd_ - bufferStart_); }
    // Like read() without the copy: passes over up to `count` bytes and returns how many.
    std::size_t skip(std::size_t count) override;
    // Up to `count` bytes at `offset`; fewer only at the end of the file. Leaves the stream where
    // it is, and may run on any thread at the same time as the stream is read.
    std::size_t readAt(long long offset, void* buffer, std::size_t count) const override;
    // The size of the file now: a file that is still being written grows while it is read.
    long long currentSize() const override;

    // May be called from any thread, at most once: a read that waits for a pipe or a terminal,
    // or any later one, ends with an input error instead of waiting on. A regular file never
    // keeps a read waiting, so its reads go on as before.
    void stopWaiting();

private:
    int getSlow();
    // One read() of at most `count` bytes, after waiting for data or for stopWaiting(); 0 at the end.
    std::size_t readSome(unsigned char* out, std::size_t count);
    // Reads into the buffer, after what it holds; false at the end of the data.
    bool refill();

    static constexpr std::size_t kBufferSize = 64 * 1024;
    // The size asked for an input pipe: Linux's limit for unprivileged processes by default.
    static constexpr int kPipeBytes = 1024 * 1024;
    static constexpr std::size_t kPeekLimit = 16;

    int fd_ = -1;
    bool owned_ = true;
    std::string displayName_;
    long long fileSize_ = -1;
    long long fileOffset_ = -1;  // of the descriptor, for a positional stream; -1 otherwise
    // Both ends of a pipe whose read end becomes readable on stopWaiting(); -1 for a regular file.
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::unique_ptr<unsigned char[]> buffer_;
    std::size_t bufferStart_ = 0;
    std::size_t bufferEnd_ = 0;
    bool ended_ = false;  // the end once seen stays, as with a terminal's end-of-file
};

}  // namespace ovhost
