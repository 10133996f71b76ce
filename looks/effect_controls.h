// The controls of one effect instance as a host keeps them: the catalogue of names, the host's
// record of every parameter, and the change report that follows a user's change of a
// supervised one. ovhost's module session and the look designer's in-process host both
// provide it, so that a value typed, a look loaded or a colour picked goes through the same code.
#pragma once

#include "looks/param_catalogue.h"
#include "protocol/host_records.h"

namespace looks {

class EffectControls {
public:
    virtual ~EffectControls() = default;

    virtual const ParamCatalogue& catalogue() const = 0;
    // The host's record of parameter `index` (1..43): what its control shows.
    virtual ovfx::ParamRecord& param(int index) = 0;
    // Tells the effect that the user changed parameter `index` and takes over the values it
    // wrote back.
    virtual void paramChanged(int index) = 0;
};

}  // namespace looks
