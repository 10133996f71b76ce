/*
 * Translates a host pixel-format code into the converter's code by searching a fixed table of nine
 * pairs from the top. It holds no changing state.
 */
#include "conversion/converter_formats.h"

#include "conversion/pixel_conversion.h"
#include "renderer/pixel_format.h"

namespace ovfx::conversion {

namespace {

struct FormatPair {
    std::uint32_t host;
    std::uint32_t converter;
};

// Each row pairs a host code with the converter constant of the same spelling, so a format added
// to one side needs its partner here.
constexpr FormatPair kFormats[] = {
    {OvFilter::kFormat_vuya, kConverterFormat_vuya}, {OvFilter::kFormat_Vuya, kConverterFormat_Vuya},
    {OvFilter::kFormat_VUya, kConverterFormat_VUya}, {OvFilter::kFormat_bgra, kConverterFormat_bgra},
    {OvFilter::kFormat_Bgra, kConverterFormat_Bgra}, {OvFilter::kFormat_BGra, kConverterFormat_BGra},
    {OvFilter::kFormat_argb, kConverterFormat_argb}, {OvFilter::kFormat_Argb, kConverterFormat_Argb},
    {OvFilter::kFormat_ARgb, kConverterFormat_ARgb},
};

}  // namespace

std::uint32_t converterFormatOfHostFormat(std::uint32_t hostPixelFormat) {
    for (const FormatPair& pair : kFormats) {
        if (pair.host == hostPixelFormat) {
            return pair.converter;
        }
    }
    // A code with no row ends the loop and gets the unknown marker.
    return kConverterFormatUnknown;
}

}  // namespace ovfx::conversion
