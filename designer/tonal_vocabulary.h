// The tonal ranges and limits as the page is told them: each range's words and parameters,
// dark to light as the page lays them out, and the luma levels at which the ranges meet.
#pragma once

#include <array>
#include <string>

#include "protocol/tonal_limits.h"
#include "protocol/tonal_ranges.h"

namespace designer {

struct TonalRangeWords {
    std::string id;          // as `ovhost render --reset` names the range: "shadows"
    std::string name;        // the first word of the range's group: "Shadows"
    std::string pick;        // as `ovhost render --pick` names its colour: "black"
    std::string resetLabel;  // its reset button's label
    ovfx::RangeParamIndices params;
};

struct TonalVocabulary {
    std::array<TonalRangeWords, ovfx::kTonalRangeCount> ranges;
    // Levels of 255, ascending: the end of pure shadows, the end of their transition, the start of
    // the highlights' transition, the start of pure highlights.
    std::array<int, ovfx::kTonalLimitCount> limits;
};

// The page's tonal words and limits, from the effect's table of ranges and its tonal limits.
TonalVocabulary tonalVocabulary();

}  // namespace designer
