// PNG pictures through libpng: 8-bit files as "bgra" frames, 16-bit files as "Bgra" frames.
#pragma once

#include <cstdio>

#include "host/ovhost/media/frame.h"
#include "host/ovhost/media/input_stream.h"

namespace ovhost {

inline constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngPicture {
    Frame frame;            // "bgra" or "Bgra"
    bool hasAlpha = false;  // an alpha channel or a transparency chunk; else alpha is opaque
};

// Grey, palette and low-depth pictures are expanded to RGB; a picture without alpha gets opaque
// alpha. Throws an input error naming the stream for a damaged, truncated or oversized file.
PngPicture readPng(InputStream& input);

// `frame` must be "bgra" (written as 8-bit) or "Bgra" (16-bit). Without alpha, the alpha
// channel is dropped. Throws an output error naming `displayName`.
void writePng(const Frame& frame, bool withAlpha, std::FILE* file, const std::string& displayName);

}  // namespace ovhost
