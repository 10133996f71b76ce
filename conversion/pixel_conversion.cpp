/*
 * Converts a rectangle of pixels between two converter formats by looking up one row function for
 * the pair and calling it for each row in turn. The descriptor functions carry a host code and its
 * converter code together, so that the second can be checked against the first later.
 */
#include "conversion/pixel_conversion.h"

#include <cstddef>

#include "conversion/row_conversion.h"

namespace ovfx::conversion {

FormatDescriptor describePixelFormat(std::uint32_t hostPixelFormat) {
    return {hostPixelFormat, pixels::converterFormatOf(hostPixelFormat)};
}

// The code is looked up again from the host format and compared, so a descriptor whose two words
// disagree is turned down.
std::uint32_t converterFormatFor(FormatDescriptor descriptor) {
    const std::uint32_t code = pixels::converterFormatOf(descriptor.hostFormat);
    return code == descriptor.converterFormat ? code : kConverterFormatUnknown;
}

std::int32_t convertPixels(const void* source, std::int32_t sourceRowBytes, std::uint32_t sourceFormat,
                           void* destination, std::int32_t destinationRowBytes, std::uint32_t destinationFormat,
                           std::int32_t width, std::int32_t height, std::int32_t /*flags*/) {
    // The pair is checked before the size, so an unsupported pair with a negative width reports
    // kConversionUnsupported.
    const RowConversion convertRow = findRowConversion(sourceFormat, destinationFormat);
    if (convertRow == nullptr) {
        return kConversionUnsupported;
    }
    if (width < 0 || height < 0) {
        return kConversionInvalidArgument;
    }
    // This comes before the null check, so an empty rectangle succeeds even with null buffers.
    if (width == 0 || height == 0) {
        return kConversionOk;
    }
    if (source == nullptr || destination == nullptr) {
        return kConversionInvalidArgument;
    }
    // Row offsets are formed in ptrdiff_t: height x stride may exceed the 32-bit range, and no
    // pointer is formed beyond the last row of either buffer.
    const auto* sourceBytes = static_cast<const unsigned char*>(source);
    auto* destinationBytes = static_cast<unsigned char*>(destination);
    for (std::int32_t row = 0; row < height; ++row) {
        // With a negative stride the buffer pointer addresses row 0 and later rows lie at lower
        // addresses.
        convertRow(sourceBytes + static_cast<std::ptrdiff_t>(row) * sourceRowBytes,
                   destinationBytes + static_cast<std::ptrdiff_t>(row) * destinationRowBytes, width);
    }
    return kConversionOk;
}

}  // namespace ovfx::conversion
