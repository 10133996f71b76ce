// The segments of a JPEG still that describe the picture: its ICC profile, split over APP2
// segments that each name their place and the count, and its Exif block (APP1), whose
// orientation tag says how the picture is meant to be turned for display.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "ovhost/media/still_metadata.h"

namespace ovhost {

// A segment as the decoder saved it: its marker code and its payload.
struct JpegSegment {
    int marker;
    const unsigned char* data;
    std::size_t size;
};

// The profile joined from its segments in order, the Exif block and its orientation, into
// `metadata`. Segments that do not form one whole profile (one missing, out of order, counted
// differently) leave no profile and a warning naming `name`.
void takeJpegSegments(const std::vector<JpegSegment>& segments, const std::string& name, StillMetadata& metadata);

// The Exif orientation tag of the Exif block (with its "Exif\0\0" header); 0 when there is none
// or the block cannot be read.
int exifOrientation(const std::vector<unsigned char>& exif);

// The APP2 payloads that carry `profile`, each with its header; none for a profile too large
// to be numbered in 255 segments.
std::vector<std::vector<unsigned char>> iccSegments(const std::vector<unsigned char>& profile);

}  // namespace ovhost
