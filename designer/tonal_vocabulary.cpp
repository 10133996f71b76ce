/*
 * Gathers the effect's range table and limit codes into one value, with the ranges put in renderer
 * order on the way.
 */
#include "designer/tonal_vocabulary.h"

#include <algorithm>

#include "protocol/tonal_limits.h"
#include "protocol/tonal_ranges.h"

namespace designer {

TonalVocabulary tonalVocabulary() {
    TonalVocabulary vocabulary{};
    // The renderer numbers its ranges from dark to light, which is the page's order.
    std::array<const ovfx::TonalRangeRow*, ovfx::kTonalRangeCount> rows{};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = &ovfx::kTonalRanges[i];
    // Sorts pointers, so the shared table keeps its own order: rows numbered 2, 0, 1 are visited
    // as 0, 1, 2.
    std::sort(rows.begin(), rows.end(), [](const ovfx::TonalRangeRow* a, const ovfx::TonalRangeRow* b) {
        return a->rendererRange < b->rendererRange;
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ovfx::TonalRangeRow& row = *rows[i];
        vocabulary.ranges[i] = {row.word, row.name, row.pick, row.resetLabel, row.params};
    }
    // The limits are copied in table order, without sorting.
    std::copy(std::begin(ovfx::kTonalLimitCodes), std::end(ovfx::kTonalLimitCodes), vocabulary.limits.begin());
    return vocabulary;
}

}  // namespace designer
