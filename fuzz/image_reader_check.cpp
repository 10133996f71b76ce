#include "fuzz/image_reader_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "host/ovhost/input_stream.h"
#include "host/ovhost/ovhost_error.h"
#include "host/ovhost/png_file.h"
#include "host/ovhost/y4m_stream.h"

namespace ovfx::fuzz {

namespace {

// The readers take a path: the bytes go into an in-memory file, reached through /proc, which
// the readers see as a regular file of that size.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("ovfx-fuzz", 0)) {}
    ~MemoryFile() {
        if (fd_ >= 0) close(fd_);
    }
    std::string holding(const std::uint8_t* data, std::size_t size) {
        if (fd_ < 0 || ftruncate(fd_, 0) != 0) return {};
        std::size_t done = 0;
        while (done < size) {
            const ssize_t wrote = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (wrote <= 0) return {};
            done += static_cast<std::size_t>(wrote);
        }
        return "/proc/self/fd/" + std::to_string(fd_);
    }

private:
    int fd_;
};

MemoryFile& memoryFile() {
    static MemoryFile file;
    return file;
}

std::string checkFrame(const ovhost::Frame& frame, OvFilter::PixelFormat eightBit, OvFilter::PixelFormat sixteenBit) {
    if (frame.format != eightBit && frame.format != sixteenBit) return "a frame in an unexpected format";
    if (frame.width <= 0 || frame.height <= 0 || frame.width > ovhost::kMaxFrameDimension ||
        frame.height > ovhost::kMaxFrameDimension) {
        return "a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height);
    }
    if (frame.bytes.size() != static_cast<std::size_t>(frame.rowBytes()) * static_cast<std::size_t>(frame.height)) {
        return "a frame whose bytes do not match its size";
    }
    return {};
}

template <typename Read>
std::string guarded(const std::uint8_t* data, std::size_t size, Read read) {
    const std::string path = memoryFile().holding(data, size);
    if (path.empty()) return "the in-memory file could not be written";
    try {
        ovhost::InputStream input(path);
        return read(input);
    } catch (const ovhost::OvhostError& error) {
        if (error.code() != ovhost::kExitInput && error.code() != ovhost::kExitMemory) {
            return std::string("an error other than an input error: ") + error.what();
        }
        return {};
    } catch (const std::bad_alloc&) {
        return {};  // ovhost reports an allocation failure as a frame that does not fit in memory
    } catch (const std::exception& error) {
        return std::string("an unexpected exception: ") + error.what();
    }
}

}  // namespace

std::string checkPngReader(const std::uint8_t* data, std::size_t size) {
    return guarded(data, size, [](ovhost::InputStream& input) {
        const ovhost::PngPicture picture = ovhost::readPng(input);
        return checkFrame(picture.frame, OvFilter::kFormat_bgra, OvFilter::kFormat_Bgra);
    });
}

std::string checkY4mReader(const std::uint8_t* data, std::size_t size) {
    return guarded(data, size, [](ovhost::InputStream& input) -> std::string {
        ovhost::Y4mReader reader(input);
        std::vector<unsigned char> planes;
        ovhost::Frame frame;
        for (int n = 0; n < 64 && reader.readPlanes(planes); ++n) {
            if (planes.size() != reader.header().planeBytes()) return "planes of another size than the header's";
            ovhost::unpackY4mPlanes(reader.header(), planes, frame);
            const std::string problem = checkFrame(frame, OvFilter::kFormat_vuya, OvFilter::kFormat_Vuya);
            if (!problem.empty()) return problem;
            if (frame.width != reader.header().width || frame.height != reader.header().height) {
                return "a frame of another size than the header's";
            }
        }
        return {};
    });
}

}  // namespace ovfx::fuzz
