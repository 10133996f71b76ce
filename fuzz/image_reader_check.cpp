#include "fuzz/image_reader_check.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

#include "fuzz/message_check.h"
#if OVFX_FUZZ_OPENEXR
#include "ovhost/media/exr_file.h"
#endif
#include "ovhost/media/input_stream.h"
#include "ovhost/media/jpeg_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/png_stream.h"
#include "ovhost/media/tiff_file.h"
#include "y4m/planes.h"
#include "ovhost/media/y4m_writer.h"
#include "y4m/reader.h"
#include "ovhost/ovhost_error.h"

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

// The file that a picture is written to and read back from, while the input is still read.
MemoryFile& rewrittenFile() {
    static MemoryFile file;
    return file;
}

// What `write` writes to its file, put in the rewritten file: empty with `path` set to it, or
// what went wrong.
template <typename Write>
std::string rewritten(Write write, std::string& path) {
    char* bytes = nullptr;
    std::size_t length = 0;
    std::FILE* file = open_memstream(&bytes, &length);
    if (file == nullptr) return "the in-memory output could not be opened";
    std::string problem;
    try {
        write(file);
    } catch (const std::exception& error) {
        problem = std::string("a picture that was read cannot be written: ") + error.what();
    }
    std::fclose(file);
    path = rewrittenFile().holding(reinterpret_cast<const std::uint8_t*>(bytes), length);
    std::free(bytes);
    if (!problem.empty()) return problem;
    if (path.empty()) return "the in-memory file could not be written";
    return {};
}

std::string checkFrame(const ovhost::Frame& frame, ovfx::pixels::PixelFormat eightBit, ovfx::pixels::PixelFormat sixteenBit) {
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
        if (std::string problem = messageProblem(error.what()); !problem.empty()) return problem;
    } catch (const looks::LooksError& error) {
        if (ovhost::exitCodeOf(error.kind()) != ovhost::kExitInput) {
            return std::string("an error other than an input error: ") + error.what();
        }
        if (std::string problem = messageProblem(error.what()); !problem.empty()) return problem;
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

namespace {

// The picture as ovhost writes it, with its alpha and metadata, read back again.
std::string checkRewritten(const ovhost::PngPicture& picture) {
    std::string path;
    const std::string problem = rewritten(
        [&](std::FILE* file) {
            ovhost::writePng(picture.frame, picture.hasAlpha, picture.metadata, file, "the rewritten picture");
        },
        path);
    if (!problem.empty()) return problem;
    try {
        ovhost::InputStream input(path);
        const ovhost::PngPicture again = ovhost::readPng(input);
        if (again.frame.format != picture.frame.format || again.frame.bytes != picture.frame.bytes) {
            return "a picture written and read back has other pixels";
        }
        if (again.hasAlpha != picture.hasAlpha) return "a picture written and read back has lost or gained alpha";
        if (again.metadata.size() != picture.metadata.size()) return "a picture written and read back has other metadata";
        for (std::size_t i = 0; i < again.metadata.size(); ++i) {
            const ovhost::PngChunk& a = again.metadata[i];
            const ovhost::PngChunk& b = picture.metadata[i];
            if (a.name != b.name || a.data != b.data || a.location != b.location) {
                return "a picture written and read back has other metadata (chunk " + b.name + ")";
            }
        }
    } catch (const std::exception& error) {
        return std::string("a picture written by ovhost cannot be read back: ") + error.what();
    }
    return {};
}

bool isKeptChunkName(const std::string& name) {
    for (const char* kept : ovhost::kKeptPngChunks) {
        if (name == kept) return true;
    }
    return false;
}

// A picture given in 16 bits is the one given in 8 bits with every byte repeated.
bool widensExactly(const ovhost::Frame& narrow, const ovhost::Frame& wide) {
    if (wide.format != ovfx::pixels::kFormat_Bgra || wide.bytes.size() != 2 * narrow.bytes.size()) return false;
    for (std::size_t i = 0; i < narrow.bytes.size(); ++i) {
        if (wide.bytes[2 * i] != narrow.bytes[i] || wide.bytes[2 * i + 1] != narrow.bytes[i]) return false;
    }
    return true;
}

// More pictures than this in one input are not read: the properties are those of each picture.
constexpr int kMaxPicturesChecked = 16;

}  // namespace

std::string checkPngReader(const std::uint8_t* data, std::size_t size) {
    std::vector<ovhost::PngPicture> eightBit;
    const std::string problem = guarded(data, size, [&](ovhost::InputStream& input) -> std::string {
        ovhost::PngStreamReader reader(input, 0);
        ovhost::PngPicture picture;
        while (reader.picturesRead() < kMaxPicturesChecked && reader.next(picture)) {
            std::string found = checkFrame(picture.frame, ovfx::pixels::kFormat_bgra, ovfx::pixels::kFormat_Bgra);
            for (const ovhost::PngChunk& chunk : picture.metadata) {
                if (!isKeptChunkName(chunk.name)) found = "a chunk kept that is not metadata: " + chunk.name;
            }
            if (picture.metadata.size() > static_cast<std::size_t>(ovhost::kMaxKeptPngChunks)) {
                found = "more metadata chunks kept than the limit";
            }
            if (found.empty()) found = checkRewritten(picture);
            if (!found.empty()) return "picture " + std::to_string(reader.picturesRead()) + ": " + found;
            if (reader.picturesRead() == 1 && picture.frame.format == ovfx::pixels::kFormat_bgra) {
                eightBit.push_back(std::move(picture));
            }
        }
        return {};
    });
    if (!problem.empty() || eightBit.empty()) return problem;
    // Only the first picture is read again in 16 bits: a second decode of every one would halve
    // the fuzzing rate for no other path.
    return guarded(data, size, [&](ovhost::InputStream& input) -> std::string {
        const ovhost::PngPicture wide = ovhost::readPng(input, 16);
        return widensExactly(eightBit.front().frame, wide.frame) ? "" : "a picture read in 16 bits is not the "
                                                                        "8-bit picture with every byte repeated";
    });
}

std::string checkJpegReader(const std::uint8_t* data, std::size_t size) {
    ovhost::Frame narrow;
    const std::string problem = guarded(data, size, [&](ovhost::InputStream& input) -> std::string {
        narrow = ovhost::readJpeg(input);
        const std::string found = checkFrame(narrow, ovfx::pixels::kFormat_bgra, ovfx::pixels::kFormat_bgra);
        if (!found.empty()) return found;
        for (std::size_t i = 3; i < narrow.bytes.size(); i += 4) {
            if (narrow.bytes[i] != 0xFF) return "a JPEG picture that is not opaque";
        }
        return {};
    });
    if (!problem.empty() || narrow.bytes.empty()) return problem;
    return guarded(data, size, [&](ovhost::InputStream& input) -> std::string {
        const ovhost::Frame wide = ovhost::readJpeg(input, 16);
        return widensExactly(narrow, wide) ? "" : "a JPEG read in 16 bits is not the 8-bit picture with every "
                                                  "byte repeated";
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
            const std::string problem = checkFrame(frame, header.pixelFormat(), header.pixelFormat());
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

namespace ovfx::fuzz {

namespace {

// The same samples, where any NaN matches any NaN: a half output narrows a float NaN's payload.
bool sameSamples(const ovhost::Frame& a, const ovhost::Frame& b) {
    if (a.format != b.format || a.bytes.size() != b.bytes.size()) return false;
    if (a.format != ovfx::pixels::kFormat_BGra) return a.bytes == b.bytes;
    for (std::size_t i = 0; i < a.bytes.size(); i += 4) {
        float x, y;
        std::memcpy(&x, a.bytes.data() + i, 4);
        std::memcpy(&y, b.bytes.data() + i, 4);
        if (std::memcmp(&x, &y, 4) != 0 && !(x != x && y != y)) return false;
    }
    return true;
}

// OpenEXR's PXR24, B44, B44A, DWAA and DWAB codecs drop precision: an output that keeps one
// of them keeps its loss too.
bool lossy(const ovhost::StillMetadata& metadata) {
    constexpr int kFirstLossyExrCompression = 5;
    return metadata.encoding.exrCompression >= kFirstLossyExrCompression;
}

// A still as `read` gives it from the input, written by `write` and read back by `read`.
template <typename Picture, typename Read, typename Write>
std::string checkStill(const std::uint8_t* data, std::size_t size, std::initializer_list<ovfx::pixels::PixelFormat> formats,
                       Read read, Write write) {
    return guarded(data, size, [&](ovhost::InputStream& input) -> std::string {
        const Picture picture = read(input);
        bool known = false;
        for (ovfx::pixels::PixelFormat format : formats) known = known || picture.frame.format == format;
        if (!known) return "a frame in an unexpected format";
        if (std::string found = checkFrame(picture.frame, picture.frame.format, picture.frame.format); !found.empty()) {
            return found;
        }
        std::string path;
        const std::string problem = rewritten([&](std::FILE* file) { write(picture, file); }, path);
        if (!problem.empty()) return problem;
        try {
            ovhost::InputStream again(path);
            const Picture back = read(again);
            if (!lossy(picture.metadata) && !sameSamples(back.frame, picture.frame)) {
                return "a picture written and read back has other samples";
            }
            if (back.hasAlpha != picture.hasAlpha) return "a picture written and read back has lost or gained alpha";
            if (back.metadata.iccProfile != picture.metadata.iccProfile) {
                return "a picture written and read back has another profile";
            }
        } catch (const std::exception& error) {
            return std::string("a picture written by ovhost cannot be read back: ") + error.what();
        }
        return {};
    });
}

}  // namespace

#if OVFX_FUZZ_OPENEXR
std::string checkExrReader(const std::uint8_t* data, std::size_t size) {
    return checkStill<ovhost::ExrPicture>(
        data, size, {ovfx::pixels::kFormat_BGra}, [](ovhost::InputStream& input) { return ovhost::readExr(input); },
        [](const ovhost::ExrPicture& picture, std::FILE* file) {
            ovhost::writeExr(picture.frame, picture.hasAlpha, picture.metadata, file, "the rewritten picture");
        });
}
#endif

std::string checkTiffReader(const std::uint8_t* data, std::size_t size) {
    return checkStill<ovhost::TiffPicture>(
        data, size, {ovfx::pixels::kFormat_bgra, ovfx::pixels::kFormat_Bgra, ovfx::pixels::kFormat_BGra},
        [](ovhost::InputStream& input) { return ovhost::readTiff(input); },
        [](const ovhost::TiffPicture& picture, std::FILE* file) {
            ovhost::writeTiff(picture.frame, picture.hasAlpha, picture.metadata, file, "the rewritten picture");
        });
}

}  // namespace ovfx::fuzz
