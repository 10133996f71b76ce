// TIFF stills through libtiff: 8 and 16-bit integer RGB and RGBA as "bgra" and "Bgra" frames,
// 32-bit float as "BGra", contiguous or planar, in strips or tiles, any compression libtiff
// reads. CMYK, palette, other colour spaces and multi-page files are refused by name.
#pragma once

#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/still_metadata.h"

namespace ovhost {

// The byte-order mark and version of a classic TIFF file, little- and big-endian.
inline constexpr unsigned char kTiffSignatureIntel[4] = {'I', 'I', 42, 0};
inline constexpr unsigned char kTiffSignatureMotorola[4] = {'M', 'M', 0, 42};

struct TiffPicture {
    Frame frame;
    bool hasAlpha = false;
    StillMetadata metadata;  // the profile and tags, the compression and the kind of alpha
};

// Reads the whole stream. Throws an input error naming the stream for a damaged, truncated,
// oversized or unsupported file, a memory error for a picture that does not fit.
TiffPicture readTiff(InputStream& input);

// `frame` is "bgra", "Bgra" or "BGra", written as 8, 16-bit or float samples. The compression
// is the input's where libtiff can write it in this depth, else Deflate. Throws an output
// error naming `displayName`.
void writeTiff(const Frame& frame, bool withAlpha, const StillMetadata& metadata, std::FILE* file,
               const std::string& displayName);

}  // namespace ovhost
