// What a still carries besides its pixels, in one model for every still format: the ICC
// profile and the descriptive tags that any format can hold, the Exif block, and what only one
// format can hold (a PNG's kept chunks, an OpenEXR header's attributes, the encoding that an
// output of the same format keeps). Each reader fills in what its format has and each writer
// takes what its format can hold, so a profile or a tag goes from any still format to any other.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ovhost/media/png_metadata.h"

namespace ovhost {

// An OpenEXR header's attributes, kept by the OpenEXR reader for the OpenEXR writer.
struct ExrAttributes;

// How the input was encoded, for an output of the same format; -1 where not known.
struct StillEncoding {
    int exrCompression = -1;   // OpenEXR's compression code
    bool exrHalf = false;      // every channel is half floats
    int tiffCompression = -1;  // the TIFF compression code
    int tiffPredictor = -1;
    int tiffAlphaKind = -1;    // the TIFF extra-sample kind of the alpha channel
};

struct StillMetadata {
    std::vector<unsigned char> iccProfile;  // the profile's bytes as they were stored
    // Free text tags; empty when absent. The date is "YYYY:MM:DD HH:MM:SS", as TIFF and
    // OpenEXR store it.
    std::string description;
    std::string artist;
    std::string copyright;
    std::string dateTime;
    // Pixels per inch, 0 when not known.
    double xResolution = 0;
    double yResolution = 0;
    // A JPEG's APP1 Exif segment, without its marker and length; its orientation tag (1 is
    // normal, 0 when there is none).
    std::vector<unsigned char> exif;
    int exifOrientation = 0;

    PngMetadata pngChunks;  // of a PNG input, written back as they were into a PNG output
    std::shared_ptr<const ExrAttributes> exrAttributes;
    StillEncoding encoding;
    // What the reader noticed and did not refuse, each one line for standard error.
    std::vector<std::string> warnings;
};

}  // namespace ovhost
