/*
 * Describes the pixel formats a frame can hold and converts frames between them. One table
 * supplies names, pixel sizes and the luma-chroma property, and the lookups search it, so a format
 * missing there has size 0 and no parsable name. Conversion goes row by row through a common wide
 * format, which needs one path into and one out of it instead of a path for each pair.
 */
#include "host/ovhost/media/frame.h"

#include <cstdio>

#include "conversion/converter_formats.h"
#include "conversion/pixel_conversion.h"
#include "host/ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// One row of the format table. Names differ by letter case alone, and the case goes with the pixel
// size: "vuya" takes 4 bytes, "Vuya" 8 and "VUya" 16.
struct FormatInfo {
    OvFilter::PixelFormat format;
    const char* name;
    int bytesPerPixel;
    bool lumaChroma;
};

constexpr FormatInfo kFormats[] = {
    {OvFilter::kFormat_vuya, "vuya", 4, true},   {OvFilter::kFormat_Vuya, "Vuya", 8, true},
    {OvFilter::kFormat_VUya, "VUya", 16, true},  {OvFilter::kFormat_bgra, "bgra", 4, false},
    {OvFilter::kFormat_Bgra, "Bgra", 8, false},  {OvFilter::kFormat_BGra, "BGra", 16, false},
    {OvFilter::kFormat_argb, "argb", 4, false},  {OvFilter::kFormat_Argb, "Argb", 8, false},
    {OvFilter::kFormat_ARgb, "ARgb", 16, false},
};

const FormatInfo* findFormat(OvFilter::PixelFormat format) {
    for (const FormatInfo& info : kFormats) {
        if (info.format == format) return &info;
    }
    return nullptr;
}

}  // namespace

// Returns 0 for a format outside the table, which makes a Frame of that format hold no bytes.
int bytesPerPixel(OvFilter::PixelFormat format) {
    const FormatInfo* info = findFormat(format);
    return info ? info->bytesPerPixel : 0;
}

std::string formatName(OvFilter::PixelFormat format) {
    if (const FormatInfo* info = findFormat(format)) return info->name;
    // "0x" with eight digits and the terminator needs 11 characters, so 16 is enough for an
    // unknown format's code.
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(format));
    return text;
}

// The comparison respects case, since "bgra" and "Bgra" are different formats. On failure `format`
// keeps its old value.
bool parseFormatName(const std::string& text, OvFilter::PixelFormat& format) {
    for (const FormatInfo& info : kFormats) {
        if (text == info.name) {
            format = info.format;
            return true;
        }
    }
    return false;
}

bool isLumaChromaFormat(OvFilter::PixelFormat format) {
    const FormatInfo* info = findFormat(format);
    return info && info->lumaChroma;
}

// The factors are widened before multiplying, so the product is not computed in int. Nothing is
// checked here; sizes that come from a file go through checkFrameDimensions first.
Frame::Frame(int w, int h, OvFilter::PixelFormat f)
    : width(w), height(h), format(f),
      bytes(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * static_cast<std::size_t>(bytesPerPixel(f))) {}

// Takes long long so that a caller can pass the numbers as read from a header and narrow them to
// int after they have passed.
void checkFrameDimensions(long long width, long long height, const std::string& what) {
    if (width <= 0 || height <= 0) {
        fail(kExitInput, what + ": empty picture (" + std::to_string(width) + "x" + std::to_string(height) + ")");
    }
    if (width > kMaxFrameDimension || height > kMaxFrameDimension) {
        fail(kExitInput, what + ": " + std::to_string(width) + "x" + std::to_string(height) +
                             " is larger than the limit of " + std::to_string(kMaxFrameDimension) + "x" +
                             std::to_string(kMaxFrameDimension) + " pixels");
    }
}

Frame convertFrame(const Frame& source, OvFilter::PixelFormat format) {
    // An equal format returns a copy, which spares the two conversions and keeps the bytes exactly
    // as they are.
    if (format == source.format) return source;
    namespace conv = ovfx::conversion;
    Frame result(source.width, source.height, format);
    const std::uint32_t from = conv::converterFormatFor(conv::describePixelFormat(source.format));
    const std::uint32_t to = conv::converterFormatFor(conv::describePixelFormat(format));
    // Holds a single row in the intermediate format at 16 bytes per pixel, so the extra memory
    // grows with the width and not with the picture.
    std::vector<std::uint8_t> working(static_cast<std::size_t>(source.width) * 16);
    const std::int32_t workingRowBytes = source.width * 16;
    for (int y = 0; y < source.height; ++y) {
        std::int32_t status = conv::convertPixels(source.row(y), source.rowBytes(), from, working.data(),
                                                  workingRowBytes, conv::kConverterFormatVUya, source.width, 1, 4);
        // The second step runs only if the first succeeded, as the working row would otherwise
        // hold no valid pixels. One check below then serves both steps.
        if (status == conv::kConversionOk) {
            status = conv::convertPixels(working.data(), workingRowBytes, conv::kConverterFormatVUya, result.row(y),
                                         result.rowBytes(), to, source.width, 1, 4);
        }
        if (status != conv::kConversionOk) {
            fail(kExitModule, "cannot convert pixels from \"" + formatName(source.format) + "\" to \"" +
                                  formatName(format) + "\"");
        }
    }
    return result;
}

}  // namespace ovhost
