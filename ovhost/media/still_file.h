// One still of any format that ovhost reads and writes as a single picture (PNG, JPEG, OpenEXR,
// TIFF), with its alpha and its metadata in the one model of every format: the reader and the
// writer of each format chosen by its container.
#pragma once

#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/container_table.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/jpeg_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/still_metadata.h"

namespace ovhost {

struct StillPicture {
    Frame frame;
    bool hasAlpha = false;  // else alpha is opaque
    StillMetadata metadata;
};

// The picture of `container` from where `input` stands. `depth` 8 or 16 gives a PNG or JPEG
// picture in that depth, any other value in its own; the other formats come in their own.
// Throws an input error naming the stream.
StillPicture readStill(Container container, InputStream& input, int depth);

// A PNG picture as read, with its chunks' profile and tags in the model (`name` for warnings).
StillPicture stillOfPng(PngPicture&& png, const std::string& name);

// What a still output is written with, besides the picture and its metadata.
struct StillSettings {
    JpegSettings jpeg;
};

// `frame` in a format that `container` holds (container_table.h). The metadata that the format
// cannot hold is left out; an Exif orientation that the output does not carry gets a warning,
// which goes to standard error with the reader's warnings. Throws an output error.
void writeStill(Container container, const Frame& frame, bool hasAlpha, const StillMetadata& metadata,
                const StillSettings& settings, std::FILE* file, const std::string& displayName);

}  // namespace ovhost
