// JPEG stills through libjpeg-turbo, as "bgra" frames with opaque alpha: greyscale, YCbCr and
// RGB pictures of 8 bits per sample, baseline, progressive or arithmetic-coded. CMYK, YCCK and
// the other colour spaces are refused by name.
#pragma once

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"

namespace ovhost {

// The start-of-image marker and the first byte of the marker after it.
inline constexpr unsigned char kJpegSignature[3] = {0xFF, 0xD8, 0xFF};

// Reads the whole stream. `depth` 16 gives a "Bgra" frame (each sample v × 257), 8 or 0 a
// "bgra" frame. A warning of the decoder (corrupt or truncated data, which it would fill in) is
// an error, and so is a second picture after the first. Throws an input error naming the
// stream, or a memory error for a picture that does not fit in memory.
Frame readJpeg(InputStream& input, int depth = 0);

}  // namespace ovhost
