// An area of a picture that the statistics of a match are taken over: a face, a grey card, or
// the whole picture.
#pragma once

#include <string>

#include "looks/frame.h"

namespace matching {

struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

inline Region wholePicture(const looks::Frame& frame) { return {0, 0, frame.width, frame.height}; }

// Throws a BadPicture error "WHAT: region X,Y,WxH is empty" or "... lies outside the
// WxH picture" for a region that is not a non-empty part of `frame`.
void checkRegion(const Region& region, const looks::Frame& frame, const std::string& what);

// Every `step`-th pixel of every `step`-th row of the region, from its top-left pixel: a
// reduced copy whose pixels are pixels of the picture, so the tonal ranges keep their shares.
looks::Frame sampledRegion(const looks::Frame& frame, const Region& region, int step);

}  // namespace matching
