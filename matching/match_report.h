// A match's outcome for one tonal range as one line of text, as both front ends show it.
#pragma once

#include <string>

#include "matching/look_match.h"

namespace matching {

// "midtones: mean chroma distance 0.03678 -> 0.00003, chroma spread 0.05329 -> 0.05575
// (reference 0.05573)", or "shadows: no pixels in REF: its balance was left at the starting
// look's".
std::string matchReportLine(const ovfx::TonalRangeRow& row, const RangeMatch& range);

}  // namespace matching
