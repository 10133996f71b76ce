// The look that brings one picture's tonal ranges to another's: each range's balance angle and
// magnitude, and its saturation unless it is kept, chosen so that the shot's weighted mean
// chroma and chroma spread per range under the look equal the reference's. Every candidate
// is rendered through the effect itself (on a reduced copy of the shot during the search, on
// the whole shot for the result), so the look found is the look the effect applies. The
// search is a damped Gauss-Newton on those statistics with fixed steps and a fixed number of
// passes: the same pictures and starting look give the same look on every machine.
#pragma once

#include <array>
#include <string>

#include "looks/effect_controls.h"
#include "looks/frame.h"
#include "looks/lut_grid.h"
#include "matching/picture_region.h"
#include "matching/range_statistics.h"

namespace matching {

struct MatchPicture {
    const looks::Frame* picture = nullptr;  // any registered format
    Region region;
    std::string name;  // how a message names it
};

struct MatchOptions {
    bool saturation = true;  // false: each range's saturation stays the starting look's
};

struct RangeMatch {
    // False when the range has no pixels in one of the pictures: its controls stay the
    // starting look's, and `emptyIn` names that picture.
    bool matched = false;
    std::string emptyIn;
    RangeStatistics reference;
    RangeStatistics before;  // the shot under the starting look
    RangeStatistics after;   // the shot under the look found
    double distanceBefore = 0.0;
    double distanceAfter = 0.0;
};

struct MatchResult {
    std::array<RangeMatch, ovfx::kTonalRangeCount> ranges;  // in the tonal-range table's order
    int renders = 0;                                        // of the reduced copy, during the search
};

// The longer side of the reduced copy that the search renders, at most.
inline constexpr int kSearchSide = 480;

// `controls` hold the starting look and are left holding the look found; `render` renders
// through the effect with the controls in force. Throws a BadPicture error for a region that
// is not part of its picture, or when no range has pixels in both pictures.
MatchResult matchLook(looks::EffectControls& controls, const looks::RenderThroughEffect& render,
                      const MatchPicture& shot, const MatchPicture& reference, const MatchOptions& options);

}  // namespace matching
