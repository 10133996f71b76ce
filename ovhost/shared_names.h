// ovhost is written on the looks library and the pictures that the front ends share: their names
// are used in ovhost's own code as if they were its own.
#pragma once

namespace looks {}
namespace pictures {}

namespace ovhost {
using namespace ::looks;
using namespace ::pictures;
}  // namespace ovhost
