#include "params/render_command.h"

namespace ovfx {

std::int32_t renderCommand(InputRecord*, OutputRecord*, ParamRecord**, ImageRecord*) { return 0; }

}  // namespace ovfx
