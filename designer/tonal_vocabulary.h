// The tonal ranges and limits as the page is told them: each range's words and parameters,
// dark to light as the page lays them out, and the luma levels at which the ranges meet.
#pragma once

#include <array>
#include <string>

#include "looks/param_catalogue.h"
#include "params/range_indices.h"

namespace designer {

struct TonalRangeWords {
    std::string id;          // as `ovhost render --reset` names the range: "shadows"
    std::string name;        // the first word of the range's group: "Shadows"
    std::string pick;        // as `ovhost render --pick` names its colour: "black"
    std::string resetLabel;  // its reset button's label
    ovfx::RangeIndices params;
};

struct TonalVocabulary {
    std::array<TonalRangeWords, 3> ranges;
    // Levels of 255, ascending: the end of pure shadows, the end of their transition, the start of
    // the highlights' transition, the start of pure highlights.
    std::array<int, 4> limits;
};

// Every source of the page's tonal words and limits is read here and nowhere else.
TonalVocabulary tonalVocabulary(const looks::ParamCatalogue& catalogue);

}  // namespace designer
