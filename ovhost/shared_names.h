// ovhost is written on the looks library, the pictures and the Y4M library that the front ends
// share: their names are used in ovhost's own code as if they were its own.
#pragma once

namespace looks {}
namespace pictures {}
namespace y4m {}

namespace ovhost {
using namespace ::looks;
using namespace ::pictures;
using namespace ::y4m;
}  // namespace ovhost
