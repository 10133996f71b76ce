// Our stand-in for the host's pixel conversion service.
//
// It converts between the working layout (converter format 2309: four 32-bit floats V, U, Y, A
// in memory order per pixel; Y luma 0..1 for black..white, V and U chroma centred on 0) and the
// host formats that the module registers.
//
// Host formats: the registered rows of the pixel-format catalogue (pixels/pixel_formats.h), whose
// header says how a code spells its channel order and sample type, and whose rows give each
// format's colour model and converter code.
//
// Value ranges.
// - RGB is full range: 8-bit 0..255, 16-bit 0..65535 and float 0..1 map to 0..1.
// - Integer luma/chroma is video (studio) range: 8-bit Y 16..235 is luma 0..1, chroma 16..240
//   is -0.5..0.5 centred on 128; 16-bit uses the 8-bit values times 256 (Y 4096..60160, chroma
//   centred on 32768 with 57344 codes per unit). Codes outside the nominal range are kept: they
//   decode to luma below 0 or above 1 and chroma beyond +-0.5, and encode back to the same code.
// - Alpha: 8-bit a/255, 16-bit a/65535; float alpha is copied bit for bit.
//
// Colour matrix: BT.601, Kr 0.299, Kb 0.114, Kg 0.587:
//   Y = G + Kr (R - G) + Kb (B - G),  U = (B - Y) / 1.772,  V = (R - Y) / 1.402,
//   R = Y + 1.402 V,  B = Y + 1.772 U,  G = Y - (Kr 1.402 / Kg) V - (Kb 1.772 / Kg) U.
// Luma is formed from differences to G so that a grey gives exactly Y = G and U = V = 0.
//
// Arithmetic. 8- and 16-bit formats are computed in single precision with the operation order
// written in bt601.h and sample_coding.h (no fused multiply-add; the SSE2 and AVX2 conversions
// reproduce these bits). Decoding divides the integer code by its scale (c / 255, (c - 16) / 219,
// ...) so that the nominal end points decode exactly to 0 and 1. Float RGB formats are computed
// in double precision and rounded to single once per channel: in double the round trip stays
// within 2^-23 (measured 2^-24) for channels in 0..1. Single precision both ways drifts by 2^-22
// at 1.0; single precision out of the working format alone reaches 2^-23 exactly and moves about
// 40% of the float outputs by up to 2^-22, and the Render of a 4K float frame, which waits on
// memory there, was no faster with it. The float "VUya" format is the working layout: rows are
// copied.
//
// Writing an integer sample: the scaled value is clamped to the code range (NaN and -inf give 0,
// +inf and values above the range give the largest code), then rounded to nearest with ties
// upward by an exact truncate-and-compare on the fraction, so the result never depends on the
// caller's floating-point rounding mode (the vector conversions reach the same codes with an
// add-and-truncate, conversion/byte_code_lanes.h). Nothing is clamped when the destination holds floats;
// NaN and infinities then pass through the matrix as IEEE arithmetic carries them.
//
// Conversions supported: every registered host format to 2309 and 2309 to every registered host
// format (2309 to 2309 copies). Row strides may be negative; source and destination must not
// overlap. The last argument of convertPixels is accepted and not used (the pixel processor
// always passes 4).
#pragma once

#include <cstdint>

#include "pixels/pixel_formats.h"

namespace ovfx::conversion {

// Two 32-bit words; the internal form is the service's own.
struct FormatDescriptor {
    std::uint32_t hostFormat;       // the host pixel-format code described
    std::uint32_t converterFormat;  // its converter code, kConverterFormatUnknown if it has none
};

// The converter's code for the working layout: four floats V, U, Y, A per pixel.
inline constexpr std::uint32_t kConverterFormatVUya = pixels::converterFormatOf(pixels::kFormat_VUya);

// The converter codes of the other host formats, as the pixel-format catalogue gives them.
inline constexpr std::uint32_t kConverterFormatUnknown = pixels::kNoConverterFormat;
inline constexpr std::uint32_t kConverterFormat_vuya = pixels::converterFormatOf(pixels::kFormat_vuya);
inline constexpr std::uint32_t kConverterFormat_Vuya = pixels::converterFormatOf(pixels::kFormat_Vuya);
inline constexpr std::uint32_t kConverterFormat_VUya = kConverterFormatVUya;
inline constexpr std::uint32_t kConverterFormat_bgra = pixels::converterFormatOf(pixels::kFormat_bgra);
inline constexpr std::uint32_t kConverterFormat_Bgra = pixels::converterFormatOf(pixels::kFormat_Bgra);
inline constexpr std::uint32_t kConverterFormat_BGra = pixels::converterFormatOf(pixels::kFormat_BGra);
inline constexpr std::uint32_t kConverterFormat_argb = pixels::converterFormatOf(pixels::kFormat_argb);
inline constexpr std::uint32_t kConverterFormat_Argb = pixels::converterFormatOf(pixels::kFormat_Argb);
inline constexpr std::uint32_t kConverterFormat_ARgb = pixels::converterFormatOf(pixels::kFormat_ARgb);
static_assert(kConverterFormatVUya == 2309);

// Results of convertPixels. Nothing is written unless the result is kConversionOk.
inline constexpr std::int32_t kConversionOk = 0;
// The pair of converter formats is not supported (an unknown code on either side, or two host
// formats with no 2309 between them).
inline constexpr std::int32_t kConversionUnsupported = 1;
// A negative width or height, or a null buffer while there are pixels to convert.
inline constexpr std::int32_t kConversionInvalidArgument = 2;

FormatDescriptor describePixelFormat(std::uint32_t hostPixelFormat);
// A descriptor that describePixelFormat did not produce gives kConverterFormatUnknown.
std::uint32_t converterFormatFor(FormatDescriptor descriptor);

// Converts width x height pixels; `flags` is always 4 when the pixel processor calls it.
// A width or height of 0 converts nothing and succeeds.
std::int32_t convertPixels(const void* source, std::int32_t sourceRowBytes, std::uint32_t sourceFormat,
                           void* destination, std::int32_t destinationRowBytes, std::uint32_t destinationFormat,
                           std::int32_t width, std::int32_t height, std::int32_t flags);

}  // namespace ovfx::conversion
