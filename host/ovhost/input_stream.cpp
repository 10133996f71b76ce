/*
 * Reads a file or standard input in order, with a small look-ahead buffer in front of the stream.
 * peek fills that buffer without consuming it, and read empties it before going on to the stream,
 * so bytes looked at are still delivered, once and in order.
 */
#include "host/ovhost/input_stream.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "host/ovhost/ovhost_error.h"

namespace ovhost {

InputStream::InputStream(const std::string& path) {
    if (path == "-") {
        file_ = stdin;
        owned_ = false;
        displayName_ = "standard input";
    } else {
        displayName_ = "'" + path + "'";
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            fail(kExitInput, "cannot open " + displayName_ + ": " + std::strerror(errno));
        }
        // Checked before opening, because fopen can succeed on a folder and the failure would then
        // show only at the first read.
        if (S_ISDIR(info.st_mode)) fail(kExitInput, "cannot read " + displayName_ + ": it is a folder");
        file_ = std::fopen(path.c_str(), "rb");
        if (!file_) fail(kExitInput, "cannot open " + displayName_ + ": " + std::strerror(errno));
        if (S_ISREG(info.st_mode)) fileSize_ = static_cast<long long>(info.st_size);
    }
}

InputStream::~InputStream() {
    if (owned_ && file_) std::fclose(file_);
}

std::size_t InputStream::read(void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count && pendingStart_ < pendingCount_) out[done++] = pending_[pendingStart_++];
    if (done < count) {
        done += std::fread(out + done, 1, count - done, file_);
        // A short fread means either the end of the data or an error; only ferror tells them
        // apart.
        if (done < count && std::ferror(file_)) {
            fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
        }
    }
    return done;
}

int InputStream::get() {
    unsigned char byte;
    // The byte is unsigned, so 0xFF comes back as 255 and cannot be mistaken for the -1 of the
    // end.
    return read(&byte, 1) == 1 ? byte : -1;
}

std::size_t InputStream::peek(void* buffer, std::size_t count) {
    if (count > sizeof pending_) count = sizeof pending_;
    // Unread bytes move to the front to make room: with 16 held and 4 consumed, the other 12 move
    // down and 4 more fit.
    if (pendingStart_ != 0) {
        std::memmove(pending_, pending_ + pendingStart_, pendingCount_ - pendingStart_);
        pendingCount_ -= pendingStart_;
        pendingStart_ = 0;
    }
    while (pendingCount_ < count) {
        const std::size_t got = std::fread(pending_ + pendingCount_, 1, count - pendingCount_, file_);
        if (got == 0) {
            if (std::ferror(file_)) fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
            break;
        }
        pendingCount_ += got;
    }
    // An earlier, longer peek may have left more bytes than are asked for now.
    const std::size_t available = pendingCount_ < count ? pendingCount_ : count;
    std::memcpy(buffer, pending_, available);
    return available;
}

}  // namespace ovhost
