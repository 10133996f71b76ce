/*
 * Formats one range's result, either as figures or as the reason it was skipped.
 */
#include "matching/match_report.h"

#include <cstdio>

namespace matching {

std::string matchReportLine(const ovfx::TonalRangeRow& row, const RangeMatch& range) {
    if (!range.matched) {
        return std::string(row.word) + ": no pixels in " + range.emptyIn + ": its balance was left at the starting look's";
    }
    // The range's word is joined on outside this buffer, so its length takes none of the 160 bytes
    // that snprintf keeps to.
    char text[160];
    std::snprintf(text, sizeof text, ": mean chroma distance %.5f -> %.5f, chroma spread %.5f -> %.5f (reference %.5f)",
                  range.distanceBefore, range.distanceAfter, range.before.spread, range.after.spread,
                  range.reference.spread);
    return row.word + std::string(text);
}

}  // namespace matching
