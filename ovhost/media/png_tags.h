// The metadata that every still format shares, as PNG holds it: the ICC profile in iCCP
// (compressed), the tags as tEXt chunks with PNG's registered keywords, the resolution in pHYs.
#pragma once

#include "ovhost/media/png_metadata.h"
#include "ovhost/media/still_metadata.h"

namespace ovhost {

// The profile, tags and resolution that `chunks` hold, into `metadata`; a profile that does not
// decompress is left out with a warning naming `name`.
void takePngTags(const PngMetadata& chunks, const std::string& name, StillMetadata& metadata);

// The chunks to write: a PNG input's own chunks as they were, else chunks made from the
// profile, the tags and the resolution.
PngMetadata pngChunksOf(const StillMetadata& metadata);

}  // namespace ovhost
