// `ovhost guide-pictures DIR`: the pictures of the user's guide (docs/guide.md), each drawn from
// what the effect does when ovhost drives it through `main`: the directions of the balance
// angles, the tonal weights against luma, before and after on the test chart and on the
// photographic-style scene, half strength, and what Balance Gain scales. The same bytes on
// every run, so a redraw that changes nothing shows as no change.
#pragma once

#include <string>

namespace ovhost {

int runGuidePictures(const std::string& folder, const std::string& modulePath);

}  // namespace ovhost
