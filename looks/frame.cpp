/*
 * Answers questions about pixel formats, allocates packed frames and converts a frame from one
 * format to another. The queries that take a format code share one lookup, which treats a known
 * but unregistered format like an unknown one, so byte count, name and luma-chroma test agree on
 * what counts as a format. The byte count sizes a frame's buffer and its rows, and the conversion
 * walks those rows one at a time.
 */
#include "looks/frame.h"

#include <cstdio>

#include "conversion/pixel_conversion.h"
#include "looks/looks_error.h"

namespace looks {

namespace pixels = ovfx::pixels;

namespace {

// ovhost reads and writes only the formats that the conversion service converts.
const pixels::PixelFormatInfo* findFormat(pixels::PixelFormat format) {
    const pixels::PixelFormatInfo* info = pixels::findPixelFormat(format);
    return info && info->registered() ? info : nullptr;
}

}  // namespace

int bytesPerPixel(pixels::PixelFormat format) {
    // With 0 for an unregistered format, a Frame of that format holds no bytes and its rows have
    // length 0.
    const pixels::PixelFormatInfo* info = findFormat(format);
    return info ? info->bytesPerPixel() : 0;
}

std::string formatName(pixels::PixelFormat format) {
    if (const pixels::PixelFormatInfo* info = findFormat(format)) return info->name;
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(format));
    return text;
}

bool parseFormatName(const std::string& text, pixels::PixelFormat& format) {
    for (const pixels::PixelFormatInfo& info : pixels::kPixelFormats) {
        if (info.registered() && text == info.name) {
            format = info.code();
            return true;
        }
    }
    // `format` still holds the caller's value here; it is written only on a match.
    return false;
}

bool isLumaChromaFormat(pixels::PixelFormat format) {
    const pixels::PixelFormatInfo* info = findFormat(format);
    return info && info->colourModel == pixels::ColourModel::LumaChroma;
}

// Each factor is widened before multiplying, so the product is not limited to the range of an int.
// Dimensions must not be negative, because the cast would turn them into huge counts.
Frame::Frame(int w, int h, ovfx::pixels::PixelFormat f)
    : width(w), height(h), format(f),
      bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(bytesPerPixel(f))) {}

void checkFrameDimensions(long long width, long long height, const std::string& what) {
    // The comparison is made in long long, before a size is narrowed to the int that Frame takes.
    if (width <= 0 || height <= 0) {
        fail(ErrorKind::BadPicture, what + ": empty picture (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    }
    if (width > kMaxFrameDimension || height > kMaxFrameDimension) {
        fail(ErrorKind::BadPicture, what + ": " + std::to_string(width) + "x" + std::to_string(height) +
                             " is larger than the limit of " + std::to_string(kMaxFrameDimension) + "x" +
                             std::to_string(kMaxFrameDimension) + " pixels");
    }
}

Frame convertFrame(const Frame& source, ovfx::pixels::PixelFormat format) {
    if (format == source.format) return source;
    namespace conv = ovfx::conversion;
    Frame result(source.width, source.height, format);
    const std::uint32_t from = conv::converterFormatFor(conv::describePixelFormat(source.format));
    const std::uint32_t to = conv::converterFormatFor(conv::describePixelFormat(format));
    // One row of the working format, at 16 bytes per pixel, is reused for every line, so the extra
    // memory does not grow with the height.
    std::vector<std::uint8_t> working(static_cast<std::size_t>(source.width) * 16);
    const std::int32_t workingRowBytes = source.width * 16;
    for (int y = 0; y < source.height; ++y) {
        std::int32_t status = conv::convertPixels(source.row(y), source.rowBytes(), from, working.data(),
                                                  workingRowBytes, conv::kConverterFormatVUya, source.width, 1, 4);
        // The second half runs only on a row that the first half filled; `status` then carries the
        // failure of either half to the single check below.
        if (status == conv::kConversionOk) {
            status = conv::convertPixels(working.data(), workingRowBytes, conv::kConverterFormatVUya, result.row(y),
                                         result.rowBytes(), to, source.width, 1, 4);
        }
        if (status != conv::kConversionOk) {
            fail(ErrorKind::Conversion, "cannot convert pixels from \"" + formatName(source.format) + "\" to \"" +
                                  formatName(format) + "\"");
        }
    }
    return result;
}

}  // namespace looks
