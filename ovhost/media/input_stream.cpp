#include "ovhost/media/input_stream.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "ovhost/ovhost_error.h"

namespace ovhost {

InputStream::InputStream(const std::string& path) : buffer_(new unsigned char[kBufferSize]) {
    if (path == "-") {
        fd_ = STDIN_FILENO;
        owned_ = false;
        displayName_ = "standard input";
    } else {
        displayName_ = "'" + path + "'";
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            fail(kExitInput, "cannot open " + displayName_ + ": " + std::strerror(errno));
        }
        if (S_ISDIR(info.st_mode)) fail(kExitInput, "cannot read " + displayName_ + ": it is a folder");
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) fail(kExitInput, "cannot open " + displayName_ + ": " + std::strerror(errno));
        if (S_ISREG(info.st_mode)) fileSize_ = static_cast<long long>(info.st_size);
    }
    // A closed standard input is left to fail at its first read, as it would without the
    // pipe, which would otherwise take its place.
    struct stat opened {};
    if (::fstat(fd_, &opened) != 0) return;
    if (S_ISREG(opened.st_mode)) {
        const off_t offset = ::lseek(fd_, 0, SEEK_CUR);
        if (offset >= 0) fileOffset_ = static_cast<long long>(offset);
        return;
    }
#ifdef F_SETPIPE_SZ
    // A frame crosses a pipe in pipe-fulls, each a wake-up of the reader and of the writer: in
    // a pipe of the size that any process may ask for, a frame costs a sixteenth of the wake-ups
    // of the default 64 KiB. Refused (a lower limit), the pipe stays as it was.
    if (S_ISFIFO(opened.st_mode)) ::fcntl(fd_, F_SETPIPE_SZ, kPipeBytes);
#endif
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) == 0) {
        wakeRead_ = ends[0];
        wakeWrite_ = ends[1];
    }
}

InputStream::~InputStream() {
    if (owned_ && fd_ >= 0) ::close(fd_);
    if (wakeRead_ >= 0) ::close(wakeRead_);
    if (wakeWrite_ >= 0) ::close(wakeWrite_);
}

void InputStream::stopWaiting() {
    if (wakeWrite_ < 0) return;
    const unsigned char byte = 0;
    while (::write(wakeWrite_, &byte, 1) < 0 && errno == EINTR) {
    }
}

std::size_t InputStream::readSome(unsigned char* out, std::size_t count) {
    if (ended_) return 0;
    // Without the pipe a waiting read cannot be stopped, only ended by data or the end of it.
    bool wait = wakeRead_ >= 0;
    for (;;) {
        if (wait) {
            pollfd waits[2] = {{fd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
            const int ready = ::poll(waits, wakeRead_ >= 0 ? 2 : 1, -1);
            if (ready < 0 && errno != EINTR) {
                fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
            }
            if (ready < 0) continue;
            if (wakeRead_ >= 0 && waits[1].revents != 0) fail(kExitInput, "reading " + displayName_ + " was stopped");
            // A hang-up or an error of the input shows in the read.
        }
        const ssize_t got = ::read(fd_, out, count);
        if (got > 0) {
            if (fileOffset_ >= 0) fileOffset_ += got;
            return static_cast<std::size_t>(got);
        }
        if (got == 0) {
            ended_ = true;
            return 0;
        }
        if (errno == EINTR) continue;
        // A descriptor left non-blocking by whoever handed it over.
        wait = errno == EAGAIN || errno == EWOULDBLOCK;
        if (!wait) fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
    }
}

bool InputStream::refill() {
    if (bufferStart_ == bufferEnd_) bufferStart_ = bufferEnd_ = 0;
    const std::size_t got = readSome(buffer_.get() + bufferEnd_, kBufferSize - bufferEnd_);
    bufferEnd_ += got;
    return got > 0;
}

std::size_t InputStream::read(void* buffer, std::size_t count) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = std::min(count, bufferEnd_ - bufferStart_);
    if (done > 0) std::memcpy(out, buffer_.get() + bufferStart_, done);
    bufferStart_ += done;
    // What the buffer cannot hold goes straight into `out`; the rest through the buffer.
    while (count - done >= kBufferSize) {
        const std::size_t got = readSome(out + done, count - done);
        if (got == 0) return done;
        done += got;
    }
    while (done < count) {
        if (bufferStart_ == bufferEnd_ && !refill()) return done;
        const std::size_t part = std::min(count - done, bufferEnd_ - bufferStart_);
        std::memcpy(out + done, buffer_.get() + bufferStart_, part);
        bufferStart_ += part;
        done += part;
    }
    return done;
}

int InputStream::getSlow() { return refill() ? buffer_[bufferStart_++] : -1; }

std::size_t InputStream::peek(void* buffer, std::size_t count) {
    if (count > kPeekLimit) count = kPeekLimit;
    if (bufferEnd_ - bufferStart_ < count && bufferStart_ != 0) {
        std::memmove(buffer_.get(), buffer_.get() + bufferStart_, bufferEnd_ - bufferStart_);
        bufferEnd_ -= bufferStart_;
        bufferStart_ = 0;
    }
    while (bufferEnd_ - bufferStart_ < count && refill()) {
    }
    const std::size_t available = std::min(count, bufferEnd_ - bufferStart_);
    if (available > 0) std::memcpy(buffer, buffer_.get() + bufferStart_, available);
    return available;
}

std::size_t InputStream::skip(std::size_t count) {
    std::size_t done = std::min(count, bufferEnd_ - bufferStart_);
    bufferStart_ += done;
    if (done == count || ended_) return done;
    const long long available = std::max(0LL, currentSize() - fileOffset_);
    const std::size_t passed = static_cast<std::size_t>(std::min<long long>(available, static_cast<long long>(count - done)));
    if (::lseek(fd_, static_cast<off_t>(fileOffset_ + static_cast<long long>(passed)), SEEK_SET) < 0) {
        fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
    }
    fileOffset_ += static_cast<long long>(passed);
    done += passed;
    if (done < count) ended_ = true;
    return done;
}

std::size_t InputStream::readAt(long long offset, void* buffer, std::size_t count) const {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::pread(fd_, out + done, count - done, static_cast<off_t>(offset + static_cast<long long>(done)));
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
        done += static_cast<std::size_t>(got);
    }
    return done;
}

long long InputStream::currentSize() const {
    struct stat info {};
    if (::fstat(fd_, &info) != 0) fail(kExitInput, "cannot read " + displayName_ + ": " + std::strerror(errno));
    return static_cast<long long>(info.st_size);
}

}  // namespace ovhost
