// The controls of each range's balance colour picker, by the names ovhost gives them: the
// colour that --pick grey|white|black sets, and the balance angle and magnitude that the
// module turns the colour into. One entry per row of the tonal-range table, in its order.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "looks/range_control_names.h"
#include "protocol/tonal_ranges.h"

namespace looks {

struct BalanceControls {
    std::string colour;
    std::string angle;
    std::string magnitude;
};

inline BalanceControls balanceControlsOf(const ovfx::TonalRangeRow& row) {
    return {row.colourLabel, rangeControlName(row, "Balance Angle"), rangeControlName(row, "Balance Magnitude")};
}

inline const std::array<BalanceControls, ovfx::kTonalRangeCount> kBalanceControls = [] {
    std::array<BalanceControls, ovfx::kTonalRangeCount> all;
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = balanceControlsOf(ovfx::kTonalRanges[i]);
    return all;
}();

// The entry of grey, white or black; null for any other name.
inline const BalanceControls* balanceControlsOf(const std::string& pick) {
    const ovfx::TonalRangeRow* row = ovfx::tonalRangeOfPick(pick);
    return row != nullptr ? &kBalanceControls[static_cast<std::size_t>(row->id)] : nullptr;
}

}  // namespace looks
