// JPEG stills through libjpeg-turbo, as "bgra" frames with opaque alpha: greyscale, YCbCr and
// RGB pictures of 8 bits per sample, baseline, progressive or arithmetic-coded, read with
// their ICC profile and Exif block. CMYK, YCCK and the other colour spaces are refused by name.
// Written as baseline YCbCr, with the profile and the Exif block of the metadata.
#pragma once

#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/still_metadata.h"

namespace ovhost {

// The start-of-image marker and the first byte of the marker after it.
inline constexpr unsigned char kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

// Reads the whole stream. `depth` 16 gives a "Bgra" frame (each sample v × 257), 8 or 0 a
// "bgra" frame. A warning of the decoder (corrupt or truncated data, which it would fill in) is
// an error, and so is a second picture after the first. Throws an input error naming the
// stream, or a memory error for a picture that does not fit in memory.
Frame readJpeg(InputStream& input, int depth = 0);
// The same with the picture's profile and Exif block.
Frame readJpeg(InputStream& input, int depth, StillMetadata& metadata);

inline constexpr int kMinJpegQuality = 1;
inline constexpr int kMaxJpegQuality = 100;
inline constexpr int kDefaultJpegQuality = 95;

struct JpegSettings {
    int quality = kDefaultJpegQuality;
    bool halfChroma = false;  // 4:2:0; else a chroma sample per pixel
};

// `frame` must be "bgra"; its alpha is not written. Throws an output error naming `displayName`.
void writeJpeg(const Frame& frame, const StillMetadata& metadata, const JpegSettings& settings, std::FILE* file,
               const std::string& displayName);

}  // namespace ovhost
