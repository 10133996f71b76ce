// A balance colour whose pick gives a wanted balance angle and magnitude, found by asking the
// module: the one way for a front end that can only pass a colour (the frei0r filter) to reach
// a pick's angle, which lies between 360 and 720 degrees, or a magnitude above 100 %.
#pragma once

#include <memory>
#include <string>

#include "looks/frei0r_form.h"
#include "ovhost/shared_names.h"
#include "ovhost/engine/module_session.h"

namespace ovhost {

class PickSearch {
public:
    explicit PickSearch(std::string modulePath);
    ~PickSearch();

    // `tryFirst` is tried before any other colour. A pick's result depends only on the colour's 8-bit chroma steps: the candidates are the
    // steps that lie at the wanted magnitude, or on the wanted angle's ray, each tried in
    // colours of several lightnesses; the module's own answer decides.
    std::optional<PickedColour> find(const BalanceControls& range, const std::array<int, 3>& tryFirst,
                                     std::optional<std::int32_t> angle, std::optional<double> magnitude);

private:
    std::optional<PickedColour> pick(const BalanceControls& range, int r, int g, int b);

    std::string modulePath_;
    std::unique_ptr<ModuleSession> session_;  // an instance of its own, loaded when first needed
};

}  // namespace ovhost
