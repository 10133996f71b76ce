#include "fuzz/image_reader_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <vector>

#include "host/ovhost/media/input_stream.h"
#include "host/ovhost/media/png_file.h"
#include "host/ovhost/media/y4m_stream.h"
#include "host/ovhost/ovhost_error.h"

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

std::string checkFrame(const ovhost::Frame& frame, ovfx::pixels::PixelFormat expected) {
    if (frame.format != expected) return "a frame in an unexpected format";
    if (frame.width <= 0 || frame.height <= 0 || frame.width > ovhost::kMaxFrameDimension ||
        frame.height > ovhost::kMaxFrameDimension) {
        return "a frame of " + std::to_string(frame.width) + " x " + std::to_string(frame.height);
    }
    if (frame.bytes.size() != static_cast<std::size_t>(frame.rowBytes()) * static_cast<std::size_t>(frame.height)) {
        return "a frame whose bytes do not match its size";
    }
    return {};
}

// Runs `read` on the file at `path`: empty when it returned nothing wrong or the input was
// refused as ovhost refuses bad input (`refused` tells which), else what went wrong.
template <typename Read>
std::string guardedPath(const std::string& path, Read read, bool& refused) {
    refused = false;
    try {
        ovhost::InputStream input(path);
        return read(input);
    } catch (const ovhost::OvhostError& error) {
        if (error.code() != ovhost::kExitInput && error.code() != ovhost::kExitMemory) {
            return std::string("an error other than an input error: ") + error.what();
        }
    } catch (const std::bad_alloc&) {
        // ovhost reports an allocation failure as a frame that does not fit in memory.
    } catch (const std::exception& error) {
        return std::string("an unexpected exception: ") + error.what();
    }
    refused = true;
    return {};
}

template <typename Read>
std::string guarded(const std::uint8_t* data, std::size_t size, Read read) {
    const std::string path = memoryFile().holding(data, size);
    if (path.empty()) return "the in-memory file could not be written";
    bool refused = false;
    return guardedPath(path, read, refused);
}

}  // namespace

std::string checkPngReader(const std::uint8_t* data, std::size_t size) {
    return guarded(data, size, [](ovhost::InputStream& input) {
        const ovhost::PngPicture picture = ovhost::readPng(input);
        const ovfx::pixels::PixelFormat expected =
            picture.frame.format == ovfx::pixels::kFormat_Bgra ? ovfx::pixels::kFormat_Bgra : ovfx::pixels::kFormat_bgra;
        return checkFrame(picture.frame, expected);
    });
}

namespace {

// Every frame of a Y4M stream, read one way or the other: in order with readPlanes(), or as
// ovhost's workers read a regular file, passed over with skipPlanes() and read at the planes'
// offsets with readY4mPlanesAt().
bool samplesBeyondTheirDepth(const ovhost::Y4mStreamHeader& header, const std::vector<unsigned char>& planes) {
    if (header.bitDepth == 8 || header.bitDepth == 16) return false;
    for (std::size_t i = 0; i + 1 < planes.size(); i += 2) {
        if ((planes[i] | planes[i + 1] << 8) >> header.bitDepth != 0) return true;
    }
    return false;
}

struct Y4mReading {
    std::vector<std::vector<std::uint8_t>> frames;
    bool refused = false;  // an input error (or an allocation failure) ended the reading
    std::string problem;
};

Y4mReading readY4m(const std::string& path, bool positional) {
    Y4mReading reading;
    reading.problem = guardedPath(path, [&](ovhost::InputStream& input) -> std::string {
        ovhost::Y4mReader reader(input);
        std::vector<unsigned char> planes, repacked;
        ovhost::Frame frame;
        if (positional && !input.positional()) return "an in-memory file that is not positional";
        for (int n = 0; n < 64; ++n) {
            if (positional) {
                long long offset = 0;
                if (!reader.skipPlanes(offset)) break;
                ovhost::readY4mPlanesAt(reader.header(), input, offset, n + 1, frame);
            } else {
                if (!reader.readPlanes(planes)) break;
                if (planes.size() != reader.header().planeBytes()) return "planes of another size than the header's";
                ovhost::unpackY4mPlanes(reader.header(), planes, frame);
            }
            const ovhost::Y4mStreamHeader& header = reader.header();
            const std::string problem = checkFrame(frame, header.pixelFormat());
            if (!problem.empty()) return problem;
            if (frame.width != header.width || frame.height != header.height) {
                return "a frame of another size than the header's";
            }
            // Planes packed from the frame that they were read into are the planes again, except
            // for samples above the depth's largest code, which are read as that code.
            if (!positional && !samplesBeyondTheirDepth(header, planes)) {
                ovhost::packY4mPlanes(header, frame, repacked);
                if (repacked != planes) return "planes read and packed again differ from the planes read";
            }
            reading.frames.push_back(frame.bytes);
        }
        return {};
    }, reading.refused);
    return reading;
}

}  // namespace

std::string checkY4mReader(const std::uint8_t* data, std::size_t size) {
    const std::string path = memoryFile().holding(data, size);
    if (path.empty()) return "the in-memory file could not be written";
    const Y4mReading sequential = readY4m(path, false);
    if (!sequential.problem.empty()) return "reading in order: " + sequential.problem;
    const Y4mReading positional = readY4m(path, true);
    if (!positional.problem.empty()) return "reading at offsets: " + positional.problem;
    if (positional.frames != sequential.frames || positional.refused != sequential.refused) {
        return "reading at offsets gives other frames than reading in order (" +
               std::to_string(positional.frames.size()) + " and " + std::to_string(sequential.frames.size()) +
               " frames" + (positional.refused ? ", refused" : "") + (sequential.refused ? ", refused" : "") + ")";
    }
    return {};
}

}  // namespace ovfx::fuzz
