#include "params/param_changed.h"

namespace ovfx {

std::int32_t handleParamChanged(InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*, void*) { return 0; }

}  // namespace ovfx
