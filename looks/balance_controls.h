// The controls of each range's balance colour picker, by the names ovhost gives them: the
// colour that --pick grey|white|black sets, and the balance angle and magnitude that the
// module turns the colour into. One row per range, in the effect's group order.
#pragma once

#include <string>

namespace looks {

struct BalanceControls {
    const char* pick;       // as --pick names it
    const char* range;      // the group, as --reset names it
    const char* colour;
    const char* angle;
    const char* magnitude;
};

inline constexpr BalanceControls kBalanceControls[] = {
    {"grey", "midtones", "Set Grey Balance", "Midtones Balance Angle", "Midtones Balance Magnitude"},
    {"white", "highlights", "Set White Balance", "Highlights Balance Angle", "Highlights Balance Magnitude"},
    {"black", "shadows", "Set Black Balance", "Shadows Balance Angle", "Shadows Balance Magnitude"},
};

// The row of grey, white or black; null for any other name.
inline const BalanceControls* balanceControlsOf(const std::string& pick) {
    for (const BalanceControls& controls : kBalanceControls) {
        if (pick == controls.pick) return &controls;
    }
    return nullptr;
}

}  // namespace looks
