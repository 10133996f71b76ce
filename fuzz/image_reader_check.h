// ovhost's PNG, JPEG, Y4M, OpenEXR and TIFF readers with any file: a damaged, truncated or oversized file must
// end in ovhost's input error (or, for a frame too large for memory, an allocation failure that
// ovhost reports as such), whose message shows its input escaped and cut, never in a crash or an access outside a buffer; a file that is read
// must give frames of the documented format and size. Every picture of a PNG stream, written
// back with its metadata, reads back as the same picture with the same metadata; a picture read
// in 16 bits is the 8-bit one with every byte repeated; a JPEG is opaque. A Y4M stream read at
// the planes' offsets (as ovhost's workers read a file) gives the same frames, or the same
// refusal, as one read in order, and Y4M planes unpacked into a frame and packed again from it
// are the same planes, whatever the chroma layout, depth and range (samples above their depth's
// largest code aside). An OpenEXR or TIFF still that is read, written back in its own
// encoding with its metadata, reads back as the same samples, bit for bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace ovfx::fuzz {

std::string checkPngReader(const std::uint8_t* data, std::size_t size);
std::string checkJpegReader(const std::uint8_t* data, std::size_t size);
std::string checkY4mReader(const std::uint8_t* data, std::size_t size);
// Where OpenEXR is built in (the 32-bit builds).
#if OVFX_FUZZ_OPENEXR
std::string checkExrReader(const std::uint8_t* data, std::size_t size);
#endif
std::string checkTiffReader(const std::uint8_t* data, std::size_t size);

}  // namespace ovfx::fuzz
