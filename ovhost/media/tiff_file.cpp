/*
 * Reads and writes single-page RGB and RGBA TIFF files through libtiff, which works on a byte
 * vector in memory and not on the stream itself. TiffHandle joins the vector, the client
 * procedures and the error handler; the handler keeps libtiff's first message, which readTiff()
 * and writeTiff() put into the error they raise. Reading checks the layout before it allocates the
 * frame, then spreads the samples into four-channel BGRA pixels. Writing packs them back, and the
 * output file gets its first byte only once the whole TIFF is complete in memory.
 */
#include "ovhost/media/tiff_file.h"

#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "looks/quoted_text.h"
#include "ovhost/media/sample_depth.h"
#include "ovhost/media/whole_stream.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// The largest single allocation that libtiff may make for a file's own structures: a frame at
// the dimension limit in float RGBA, so that a lying strip or tile size is refused by libtiff.
constexpr tmsize_t kMaxTiffAllocation = tmsize_t(1) << 30;
// Where each TIFF sample (R, G, B, A) goes in a pixel of the module's BGRA formats.
constexpr int kFramePlaceOfSample[4] = {2, 1, 0, 3};

// A file in memory, as libtiff's client procedures see it.
struct MemoryFile {
    // Not owned: the vector must outlive the libtiff handle.
    std::vector<unsigned char>* bytes;
    // May lie beyond the end after a seek; a read there gets nothing, and a write fills the gap
    // with zeros.
    std::size_t position = 0;
};

// Gives what is left when less than `count` remains: with 100 bytes, position 90 and a count of
// 20, it copies 10 and returns 10. The comparison before the subtraction keeps the unsigned
// difference from wrapping when the position is past the end.
tmsize_t memoryRead(thandle_t handle, void* out, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    const std::size_t left = file->position < file->bytes->size() ? file->bytes->size() - file->position : 0;
    const std::size_t done = std::min(left, static_cast<std::size_t>(count));
    if (done > 0) std::memcpy(out, file->bytes->data() + file->position, done);
    file->position += done;
    return static_cast<tmsize_t>(done);
}

// The vector only grows, so libtiff can go back and patch earlier bytes: 4 bytes written at
// position 4 of a 100-byte file leave its size at 100.
tmsize_t memoryWrite(thandle_t handle, void* in, tmsize_t count) {
    auto* file = static_cast<MemoryFile*>(handle);
    const std::size_t end = file->position + static_cast<std::size_t>(count);
    if (end > file->bytes->size()) file->bytes->resize(end);
    std::memcpy(file->bytes->data() + file->position, in, static_cast<std::size_t>(count));
    file->position = end;
    return count;
}

// Given to handles opened for reading, so that libtiff cannot change the input's bytes.
tmsize_t refuseWrite(thandle_t, void*, tmsize_t) { return -1; }

// A backward offset arrives as a huge unsigned number and turns negative again in the cast: -4
// from the end of 100 bytes gives 96. A target below zero or above kMaxStillFileBytes is refused
// and leaves the position as it was.
toff_t memorySeek(thandle_t handle, toff_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(handle);
    const long long base = whence == SEEK_CUR ? static_cast<long long>(file->position)
                           : whence == SEEK_END ? static_cast<long long>(file->bytes->size())
                                                : 0;
    const long long to = base + static_cast<long long>(offset);
    if (to < 0 || static_cast<unsigned long long>(to) > kMaxStillFileBytes) return static_cast<toff_t>(-1);
    file->position = static_cast<std::size_t>(to);
    return static_cast<toff_t>(to);
}

// Nothing to release: the vector belongs to the caller of TiffHandle.
int memoryClose(thandle_t) { return 0; }
toff_t memorySize(thandle_t handle) { return static_cast<MemoryFile*>(handle)->bytes->size(); }
// Returning 0 says that the file cannot be mapped, so libtiff uses the read procedure.
int noMapping(thandle_t, void**, toff_t*) { return 0; }
void noUnmapping(thandle_t, void*, toff_t) {}

// libtiff's first error for one file; its warnings are not shown.
struct TiffErrors {
    // Empty means that no error has been reported yet.
    char message[256] = "";
};

// Later errors often only follow from the first, so they are dropped. A longer text is cut to fit
// the buffer. Returning 1 tells libtiff that the message is dealt with, which keeps its global
// handler from printing it too.
int onTiffError(TIFF*, void* user, const char*, const char* format, va_list arguments) {
    auto* errors = static_cast<TiffErrors*>(user);
    if (errors->message[0] == 0) std::vsnprintf(errors->message, sizeof errors->message, format, arguments);
    return 1;
}

int onTiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Owns the open TIFF and closes it on every way out, also when an error is thrown. `bytes` and
// `errors` must outlive it, so callers declare them first. Copying is ruled out because libtiff
// holds the address of file_ and two copies would close the same TIFF.
class TiffHandle {
public:
    // A failed open does not throw: `tiff` stays null and the caller must test it, with the reason
    // in `errors`.
    TiffHandle(std::vector<unsigned char>& bytes, const char* mode, TiffErrors& errors) : file_{&bytes} {
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options) throw std::bad_alloc();
        TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxTiffAllocation);
        TIFFOpenOptionsSetErrorHandlerExtR(options, onTiffError, &errors);
        TIFFOpenOptionsSetWarningHandlerExtR(options, onTiffWarning, nullptr);
        const bool writing = mode[0] == 'w';
        tiff = TIFFClientOpenExt("TIFF", mode, &file_, memoryRead, writing ? memoryWrite : refuseWrite, memorySeek,
                                 memoryClose, memorySize, noMapping, noUnmapping, options);
        // libtiff has taken over the settings by now, so the options can go whether or not the
        // open succeeded.
        TIFFOpenOptionsFree(options);
    }
    ~TiffHandle() {
        if (tiff) TIFFClose(tiff);
    }
    TiffHandle(const TiffHandle&) = delete;
    TiffHandle& operator=(const TiffHandle&) = delete;
    // Writes the directory out; false on failure.
    bool close() {
        TIFF* open = tiff;
        // Cleared first, so that the destructor does not close it a second time.
        tiff = nullptr;
        // TIFFClose() returns nothing, so a failed write can only be noticed by flushing before
        // it.
        const bool flushed = TIFFFlush(open) == 1;
        TIFFClose(open);
        return flushed;
    }

    TIFF* tiff = nullptr;

private:
    MemoryFile file_;
};

// The text belongs to libtiff and goes away with the handle, hence the copy; an absent tag gives
// an empty string.
std::string textTag(TIFF* tiff, ttag_t tag) {
    const char* text = nullptr;
    return TIFFGetField(tiff, tag, &text) == 1 && text ? std::string(text) : std::string();
}

// For a missing tag, libtiff's own default comes first; `absent` is the answer only where it has
// none to give.
std::uint16_t shortTag(TIFF* tiff, ttag_t tag, std::uint16_t absent) {
    std::uint16_t value = absent;
    return TIFFGetFieldDefaulted(tiff, tag, &value) == 1 ? value : absent;
}

// The checked shape of the input. `planar` means that each sample has a plane of its own instead
// of lying next to the others of its pixel.
struct TiffLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int samples = 0;
    int bytesPerSample = 0;
    bool planar = false;
};

// Samples of `count` pixels from a TIFF buffer, `samplesThere` samples per pixel there from
// sample `first` on, into the frame at (x, y).
void placeSamples(Frame& frame, const TiffLayout& layout, const unsigned char* from, std::uint32_t count,
                  int first, int samplesThere, std::uint32_t x, std::uint32_t y) {
    const int size = layout.bytesPerSample;
    unsigned char* to = frame.row(static_cast<int>(y)) + static_cast<std::size_t>(x) * 4 * size;
    for (std::uint32_t i = 0; i < count; ++i) {
        for (int s = 0; s < samplesThere; ++s) {
            // For 16-bit interleaved RGB, the red of pixel 1 goes from byte 6 to byte 12: 8 for
            // the pixel before it and 4 for red's place. In a planar file `first` is the plane, so
            // plane 2 (blue) lands in place 0.
            std::memcpy(to + 4 * size * i + kFramePlaceOfSample[first + s] * size,
                        from + (static_cast<std::size_t>(i) * samplesThere + s) * size, static_cast<std::size_t>(size));
        }
    }
}

// Sets the alpha that a three-sample file does not supply. Bytes of 0xFF are the integer maximum
// at 8 and 16 bits, while float needs 1.0. The frame is addressed as one run of pixels, so its
// rows must lie end to end.
void fillOpaque(Frame& frame, int bytesPerSample) {
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * frame.height;
    unsigned char opaque[4];
    if (bytesPerSample == 4) {
        const float one = 1.0f;
        std::memcpy(opaque, &one, 4);
    } else {
        std::memset(opaque, 0xFF, sizeof opaque);
    }
    for (std::size_t i = 0; i < pixels; ++i) {
        std::memcpy(frame.bytes.data() + (4 * i + 3) * bytesPerSample, opaque, static_cast<std::size_t>(bytesPerSample));
    }
}

}  // namespace

TiffPicture readTiff(InputStream& input) {
    const std::string& name = input.displayName();
    std::vector<unsigned char> data = readWholeStream(input, "TIFF");
    // The length is tested first, so the comparisons cannot read past a short input; 8 bytes is
    // the size of a classic TIFF header.
    if (data.size() < 8 || (std::memcmp(data.data(), kTiffSignatureIntel, 4) != 0 &&
                            std::memcmp(data.data(), kTiffSignatureMotorola, 4) != 0)) {
        fail(kExitInput, name + ": not a TIFF file");
    }
    TiffErrors errors;
    // The "m" turns memory mapping off.
    TiffHandle handle(data, "rm", errors);
    // Does not return, as fail() throws; the checks below rely on that.
    auto damaged = [&]() {
        fail(kExitInput, name + ": damaged TIFF file: " + (errors.message[0] ? quotedText(errors.message) : "cannot be read"));
    };
    TIFF* tiff = handle.tiff;
    if (!tiff) damaged();
    if (TIFFNumberOfDirectories(tiff) > 1) {
        fail(kExitInput, name + ": a multi-page TIFF file: only single-page files are read (tiffsplit splits one)");
    }
    TiffLayout layout;
    if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &layout.width) != 1 ||
        TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &layout.height) != 1) {
        damaged();
    }
    // Comes before the casts to int and the allocation of the frame, which both need a bounded
    // size.
    checkFrameDimensions(layout.width, layout.height, name);
    // 0xFFFF matches no case below, so a file without the tag is refused; 0 would have passed for
    // PHOTOMETRIC_MINISWHITE.
    const std::uint16_t photometric = shortTag(tiff, TIFFTAG_PHOTOMETRIC, 0xFFFF);
    switch (photometric) {
        case PHOTOMETRIC_RGB: break;
        case PHOTOMETRIC_PALETTE: fail(kExitInput, name + ": a palette TIFF file is not supported (only RGB and RGBA)");
        case PHOTOMETRIC_SEPARATED: fail(kExitInput, name + ": a CMYK TIFF file is not supported (only RGB and RGBA)");
        case PHOTOMETRIC_MINISBLACK:
        case PHOTOMETRIC_MINISWHITE: fail(kExitInput, name + ": a greyscale TIFF file is not supported (only RGB and RGBA)");
        default:
            fail(kExitInput, name + ": TIFF colour space " + std::to_string(photometric) +
                                 " is not supported (only RGB and RGBA)");
    }
    layout.samples = shortTag(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    const int bits = shortTag(tiff, TIFFTAG_BITSPERSAMPLE, 1);
    const int sampleFormat = shortTag(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT);
    if (layout.samples != 3 && layout.samples != 4) {
        fail(kExitInput, name + ": " + std::to_string(layout.samples) + " samples per pixel: only RGB and RGBA TIFF "
                                "files are read");
    }
    const bool integer = sampleFormat == SAMPLEFORMAT_UINT && (bits == 8 || bits == 16);
    const bool floating = sampleFormat == SAMPLEFORMAT_IEEEFP && bits == 32;
    if (!integer && !floating) {
        fail(kExitInput, name + ": " + std::to_string(bits) + "-bit " +
                             (sampleFormat == SAMPLEFORMAT_IEEEFP ? "float" : sampleFormat == SAMPLEFORMAT_INT ? "signed" : "integer") +
                             " samples: only 8 and 16-bit integer and 32-bit float TIFF files are read");
    }
    layout.bytesPerSample = bits / 8;
    layout.planar = shortTag(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) == PLANARCONFIG_SEPARATE;

    TiffPicture picture;
    picture.hasAlpha = layout.samples == 4;
    picture.frame = Frame(static_cast<int>(layout.width), static_cast<int>(layout.height),
                          sampleDepth(floating ? kFloatBits : bits).format);
    // Interleaved RGBA is one plane of 4 samples, planar RGB three planes of 1. The loops can then
    // pass `plane` as the first sample in both layouts.
    const int planes = layout.planar ? layout.samples : 1;
    const int perPlane = layout.planar ? 1 : layout.samples;
    if (TIFFIsTiled(tiff)) {
        std::uint32_t tileWidth = 0, tileHeight = 0;
        TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tileWidth);
        TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tileHeight);
        const tmsize_t tileBytes = TIFFTileSize(tiff);
        // placeSamples() trusts the sizes it is given, so the tile buffer must hold at least what
        // they imply: 256 x 256 interleaved 16-bit RGB needs 393216 bytes.
        if (tileWidth == 0 || tileHeight == 0 || tileBytes <= 0 ||
            static_cast<unsigned long long>(tileBytes) <
                static_cast<unsigned long long>(tileWidth) * tileHeight * perPlane * layout.bytesPerSample) {
            damaged();
        }
        std::vector<unsigned char> tile(static_cast<std::size_t>(tileBytes));
        for (int plane = 0; plane < planes; ++plane) {
            for (std::uint32_t y = 0; y < layout.height; y += tileHeight) {
                for (std::uint32_t x = 0; x < layout.width; x += tileWidth) {
                    if (TIFFReadTile(tiff, tile.data(), x, y, 0, static_cast<std::uint16_t>(plane)) < 0) damaged();
                    // Tiles at the right and bottom edges are stored full size with padding. In a
                    // picture 600 wide with tiles of 256, the third starts at 512 and gives 88
                    // columns; its rows still lie a full tile width apart in the buffer.
                    const std::uint32_t columns = std::min(tileWidth, layout.width - x);
                    for (std::uint32_t row = 0; row < tileHeight && y + row < layout.height; ++row) {
                        placeSamples(picture.frame, layout,
                                     tile.data() + static_cast<std::size_t>(row) * tileWidth * perPlane * layout.bytesPerSample,
                                     columns, plane, perPlane, x, y + row);
                    }
                }
            }
        }
    } else {
        // The size of one row, of a single plane if the file is planar; the check below protects
        // placeSamples() as in the tiled case.
        const tmsize_t rowBytes = TIFFScanlineSize(tiff);
        if (rowBytes <= 0 || static_cast<unsigned long long>(rowBytes) <
                                 static_cast<unsigned long long>(layout.width) * perPlane * layout.bytesPerSample) {
            damaged();
        }
        std::vector<unsigned char> row(static_cast<std::size_t>(rowBytes));
        for (int plane = 0; plane < planes; ++plane) {
            // Rows are read in rising order within a plane, because a compressed strip decodes
            // from its start onwards.
            for (std::uint32_t y = 0; y < layout.height; ++y) {
                if (TIFFReadScanline(tiff, row.data(), y, static_cast<std::uint16_t>(plane)) < 0) damaged();
                placeSamples(picture.frame, layout, row.data(), layout.width, plane, perPlane, 0, y);
            }
        }
    }
    if (!picture.hasAlpha) fillOpaque(picture.frame, layout.bytesPerSample);

    StillMetadata& metadata = picture.metadata;
    std::uint32_t profileBytes = 0;
    void* profile = nullptr;
    // The profile's memory is libtiff's, so the bytes are copied while the handle is open.
    if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileBytes, &profile) == 1 && profile) {
        const auto* bytes = static_cast<const unsigned char*>(profile);
        metadata.iccProfile.assign(bytes, bytes + profileBytes);
    }
    metadata.description = textTag(tiff, TIFFTAG_IMAGEDESCRIPTION);
    metadata.artist = textTag(tiff, TIFFTAG_ARTIST);
    metadata.copyright = textTag(tiff, TIFFTAG_COPYRIGHT);
    metadata.dateTime = textTag(tiff, TIFFTAG_DATETIME);
    float xResolution = 0, yResolution = 0;
    if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &xResolution) == 1 &&
        TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &yResolution) == 1) {
        const std::uint16_t unit = shortTag(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        // The model holds pixels per inch: 118.11 per centimetre * 2.54 gives 300. Without an
        // absolute unit the factor 0 makes the resolution unknown.
        const double perInch = unit == RESUNIT_CENTIMETER ? 2.54 : unit == RESUNIT_INCH ? 1.0 : 0.0;
        metadata.xResolution = xResolution * perInch;
        metadata.yResolution = yResolution * perInch;
    }
    metadata.encoding.tiffCompression = shortTag(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    metadata.encoding.tiffPredictor = shortTag(tiff, TIFFTAG_PREDICTOR, PREDICTOR_NONE);
    std::uint16_t extraCount = 0;
    std::uint16_t* extraKinds = nullptr;
    // Alpha samples are stored as they come, whether or not colour is multiplied by them; the kind
    // recorded here lets writeTiff() label them the same way.
    if (picture.hasAlpha && TIFFGetField(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extraKinds) == 1 && extraCount == 1) {
        metadata.encoding.tiffAlphaKind = extraKinds[0];
    }
    return picture;
}

void writeTiff(const Frame& frame, bool withAlpha, const StillMetadata& metadata, std::FILE* file,
               const std::string& displayName) {
    const SampleDepthRow& depth = sampleDepthOf(frame.format);
    // sampleDepthOf() falls back to its first row, so a row with another format means that this
    // one is not supported.
    if (frame.format != depth.format) {
        fail(kExitOutput, displayName + ": a TIFF file holds \"bgra\", \"Bgra\" or \"BGra\" pixels, not \"" +
                              formatName(frame.format) + "\"");
    }
    // Four channels per pixel: 8 bytes for "Bgra" make 2 per sample.
    const int bytesPerSample = bytesPerPixel(frame.format) / 4;
    const bool floating = depth.bits == kFloatBits;
    std::vector<unsigned char> bytes;
    TiffErrors errors;
    TiffHandle handle(bytes, "w", errors);
    auto failed = [&]() {
        fail(kExitOutput, "cannot write " + displayName + ": " + (errors.message[0] ? errors.message : "libtiff failed"));
    };
    TIFF* tiff = handle.tiff;
    if (!tiff) failed();
    const int samples = withAlpha ? 4 : 3;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(frame.width));
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(frame.height));
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(samples));
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(8 * bytesPerSample));
    TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, floating ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    if (withAlpha) {
        // With no kind known from a TIFF input, alpha is labelled as unassociated.
        const std::uint16_t kind = metadata.encoding.tiffAlphaKind >= 0
                                       ? static_cast<std::uint16_t>(metadata.encoding.tiffAlphaKind)
                                       : static_cast<std::uint16_t>(EXTRASAMPLE_UNASSALPHA);
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &kind);
    }
    // JPEG's codec holds 8-bit samples only; a codec that this libtiff cannot write falls back too.
    int compression = metadata.encoding.tiffCompression >= 0 ? metadata.encoding.tiffCompression : COMPRESSION_ADOBE_DEFLATE;
    // The order matters: the codec is set only after the first two tests pass, and a refusal by
    // TIFFSetField() also leads to the fallback.
    if (!TIFFIsCODECConfigured(static_cast<std::uint16_t>(compression)) ||
        (compression == COMPRESSION_JPEG && bytesPerSample != 1) || TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression) != 1) {
        compression = COMPRESSION_ADOBE_DEFLATE;
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    }
    const bool predicts = compression == COMPRESSION_LZW || compression == COMPRESSION_ADOBE_DEFLATE ||
                          compression == COMPRESSION_DEFLATE || compression == COMPRESSION_ZSTD;
    const int predictor = metadata.encoding.tiffPredictor;
    // The predictor belongs to the codec, so it is set after the compression. A floating-point
    // predictor from a float input is dropped when the output has integer samples.
    if (predicts && ((predictor == PREDICTOR_HORIZONTAL) || (predictor == PREDICTOR_FLOATINGPOINT && floating))) {
        TIFFSetField(tiff, TIFFTAG_PREDICTOR, static_cast<std::uint16_t>(predictor));
    }
    if (!metadata.iccProfile.empty()) {
        TIFFSetField(tiff, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(metadata.iccProfile.size()),
                     metadata.iccProfile.data());
    }
    auto setText = [&](ttag_t tag, const std::string& text) {
        // An empty field means an absent tag, so no empty tag is written.
        if (!text.empty()) TIFFSetField(tiff, tag, text.c_str());
    };
    setText(TIFFTAG_IMAGEDESCRIPTION, metadata.description);
    setText(TIFFTAG_ARTIST, metadata.artist);
    setText(TIFFTAG_COPYRIGHT, metadata.copyright);
    setText(TIFFTAG_DATETIME, metadata.dateTime);
    if (metadata.xResolution > 0 && metadata.yResolution > 0) {
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(metadata.xResolution));
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(metadata.yResolution));
        TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    // The default depends on the row size and the codec, so this follows the tags that set them.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));

    std::vector<unsigned char> row(static_cast<std::size_t>(frame.width) * samples * bytesPerSample);
    for (int y = 0; y < frame.height; ++y) {
        const unsigned char* pixel = frame.row(y);
        for (int x = 0; x < frame.width; ++x) {
            for (int s = 0; s < samples; ++s) {
                // The reverse of placeSamples(): in 8-bit RGB, the red of pixel 1 goes from byte 6
                // of the frame's row to byte 3 of the packed one. With three samples alpha is
                // never copied.
                std::memcpy(row.data() + (static_cast<std::size_t>(x) * samples + s) * bytesPerSample,
                            pixel + (4 * static_cast<std::size_t>(x) + kFramePlaceOfSample[s]) * bytesPerSample,
                            static_cast<std::size_t>(bytesPerSample));
            }
        }
        if (TIFFWriteScanline(tiff, row.data(), static_cast<std::uint32_t>(y), 0) != 1) failed();
    }
    // The bytes are not a complete TIFF until this has written the directory, so it must come
    // before fwrite().
    if (!handle.close()) failed();
    // Flushing here brings out a write error, such as a full disk, while it can still be reported.
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fflush(file) != 0) {
        fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(errno));
    }
}

}  // namespace ovhost
