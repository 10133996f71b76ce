// The bytes of a clip as the Y4M reader takes them: read in order, with a few bytes of
// look-ahead, and, where the source is a file of known size, passed over and read at any
// position. ovhost's file or pipe and the page's chosen file are such sources.
#pragma once

#include <cstddef>
#include <string>

namespace y4m {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    // The name for messages: a path, "standard input", a file's name.
    virtual const std::string& displayName() const = 0;
    // The size in bytes of a source whose end is known in advance, -1 for a pipe.
    virtual long long fileSize() const = 0;
    // Up to `count` bytes; fewer only at the end of the data. A failed read throws.
    virtual std::size_t read(void* buffer, std::size_t count) = 0;
    // Next byte, or -1 at the end of the data.
    virtual int get() = 0;

    // The calls below are for a source of known size only.
    // Where the byte that read() returns next is in the source.
    virtual long long position() const = 0;
    // Like read() without the copy: passes over up to `count` bytes and returns how many.
    virtual std::size_t skip(std::size_t count) = 0;
    // Up to `count` bytes at `offset`; fewer only at the end. Leaves the reading position where
    // it is, and may run on any thread while the source is read.
    virtual std::size_t readAt(long long offset, void* buffer, std::size_t count) const = 0;
    // The size now: a file that is still being written grows while it is read.
    virtual long long currentSize() const = 0;
};

}  // namespace y4m
