#include "params/define_parameters.h"

namespace ovfx {

std::int32_t defineParameters(InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*) { return 0; }

}  // namespace ovfx
