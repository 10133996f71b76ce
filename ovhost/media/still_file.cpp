/*
 * Sends a still to the reader or writer of its container and brings what the readers return into
 * one StillPicture. PNG takes an extra step each way, because its metadata comes as raw chunks:
 * stillOfPng() fills the model from them and pngChunksOf() turns the model back into chunks.
 * Warnings gathered while reading stay in the metadata until writeStill() prints them.
 */
#include "ovhost/media/still_file.h"

#include <utility>

#include "ovhost/media/exr_file.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/png_tags.h"
#include "ovhost/media/tiff_file.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// Exif's orientation 1 is the picture as stored.
constexpr int kExifNormalOrientation = 1;

// Works for any picture type with `frame`, `hasAlpha` and `metadata` members; the frame and
// metadata are moved out of the argument.
template <typename Picture>
StillPicture still(Picture&& picture) {
    StillPicture result;
    result.frame = std::move(picture.frame);
    result.hasAlpha = picture.hasAlpha;
    result.metadata = std::move(picture.metadata);
    return result;
}

}  // namespace

StillPicture stillOfPng(PngPicture&& png, const std::string& name) {
    StillPicture picture;
    picture.frame = std::move(png.frame);
    picture.hasAlpha = png.hasAlpha;
    picture.metadata.pngChunks = std::move(png.metadata);
    // The chunks are read from the same object that is being filled, which works because
    // takePngTags() leaves pngChunks alone.
    takePngTags(picture.metadata.pngChunks, name, picture.metadata);
    return picture;
}

StillPicture readStill(Container container, InputStream& input, int depth) {
    // Float and unknown depths become 0, the picture's own depth: 32 gives 0, 16 stays 16.
    const int integerDepth = depth == 8 || depth == 16 ? depth : 0;
    switch (container) {
        case Container::Png: return stillOfPng(readPng(input, integerDepth), input.displayName());
        case Container::Jpeg: {
            StillPicture picture;
            // hasAlpha keeps its default, false.
            picture.frame = readJpeg(input, integerDepth, picture.metadata);
            return picture;
        }
        case Container::Exr: return still(readExr(input));
        case Container::Tiff: return still(readTiff(input));
        case Container::Y4m: break;
    }
    fail(kExitInput, input.displayName() + ": a Y4M clip is not a still");
}

void writeStill(Container container, const Frame& frame, bool hasAlpha, const StillMetadata& metadata,
                const StillSettings& settings, std::FILE* file, const std::string& displayName) {
    for (const std::string& warning : metadata.warnings) std::fprintf(stderr, "ovhost: warning: %s\n", warning.c_str());
    // Orientation 0 (no tag) and 1 need no warning; 6, for example, gets one for every output but
    // JPEG.
    if (container != Container::Jpeg && metadata.exifOrientation > kExifNormalOrientation) {
        std::fprintf(stderr, "ovhost: warning: the input's Exif orientation is %d, not normal: %s is written "
                             "unrotated\n",
                     metadata.exifOrientation, displayName.c_str());
    }
    switch (container) {
        case Container::Png: writePng(frame, hasAlpha, pngChunksOf(metadata), file, displayName); return;
        case Container::Jpeg: writeJpeg(frame, metadata, settings.jpeg, file, displayName); return;
        case Container::Exr: writeExr(frame, hasAlpha, metadata, file, displayName); return;
        case Container::Tiff: writeTiff(frame, hasAlpha, metadata, file, displayName); return;
        case Container::Y4m: break;
    }
    fail(kExitOutput, displayName + ": a Y4M clip is not a still");
}

}  // namespace ovhost
