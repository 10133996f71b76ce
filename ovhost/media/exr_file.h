// OpenEXR stills through the OpenEXR library, as "BGra" frames: half or float RGB and RGBA,
// scanline or tiled, any compression the library reads. Half samples widen to float exactly
// and a half output narrows them back exactly, so a picture that the effect leaves as it was
// comes back bit for bit. Multi-part, deep and subsampled files are refused by name.
#pragma once

#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/still_metadata.h"

namespace ovhost {

// The magic number that opens every OpenEXR file.
inline constexpr unsigned char kExrSignature[4] = {0x76, 0x2F, 0x31, 0x01};

struct ExrPicture {
    Frame frame;  // "BGra", the size of the data window
    bool hasAlpha = false;
    StillMetadata metadata;  // the header's attributes, windows, channel type and compression
};

// Reads the whole stream. Throws an input error naming the stream for a damaged, truncated,
// oversized or unsupported file, a memory error for a picture that does not fit.
ExrPicture readExr(InputStream& input);

// `frame` must be "BGra". The channels are half when the input's were, else float; the
// compression is the input's, else ZIP. Throws an output error naming `displayName`.
void writeExr(const Frame& frame, bool withAlpha, const StillMetadata& metadata, std::FILE* file,
              const std::string& displayName);

}  // namespace ovhost
