// A still whose library reads it at any position (JPEG, OpenEXR, TIFF) is read into memory
// whole first, from a file or a pipe alike, within one bound for every such format.
#pragma once

#include <cstddef>
#include <vector>

#include "ovhost/media/input_stream.h"

namespace ovhost {

inline constexpr std::size_t kMaxStillFileBytes = std::size_t(1) << 29;

// The rest of `input`. Throws an input error naming `formatName` for a file beyond the bound.
std::vector<unsigned char> readWholeStream(InputStream& input, const char* formatName);

}  // namespace ovhost
