// PNG pictures through libpng: 8-bit files as "bgra" frames, 16-bit files as "Bgra" frames,
// with the metadata chunks that describe the picture (png_metadata.h).
#pragma once

#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/png_metadata.h"

namespace ovhost {

inline constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct PngPicture {
    Frame frame;            // "bgra" or "Bgra"
    bool hasAlpha = false;  // an alpha channel or a transparency chunk; else alpha is opaque
    PngMetadata metadata;
};

// One picture from where `input` stands, which is left just after it (at the next picture of a
// stream). Grey, palette and low-depth pictures are expanded to RGB; a picture without alpha
// gets opaque alpha. `depth` 8 or 16 gives the picture in that depth (16 bits from 8 by
// repeating each byte, v × 257; 8 from 16 rounded to nearest), 0 in its own. Throws an input
// error naming `name` (the stream's name when empty) for a damaged, truncated or oversized
// picture; a failure to read the stream itself keeps its own message.
PngPicture readPng(InputStream& input, int depth = 0, const std::string& name = std::string());

// `frame` must be "bgra" (written as 8-bit) or "Bgra" (16-bit). Without alpha, the alpha
// channel is dropped. Throws an output error naming `displayName`.
void writePng(const Frame& frame, bool withAlpha, std::FILE* file, const std::string& displayName);
// The same with the picture's metadata chunks, each where it stood in the input.
void writePng(const Frame& frame, bool withAlpha, const PngMetadata& metadata, std::FILE* file,
              const std::string& displayName);

}  // namespace ovhost
