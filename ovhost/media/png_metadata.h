// The ancillary chunks of a PNG picture that describe the picture rather than its encoding:
// its colour space (iCCP, sRGB, gAMA, cHRM), its pixel size (pHYs), its texts (tEXt, zTXt,
// iTXt) and its time (tIME). They stay true of the picture after the effect, whatever depth it
// is written in, so they go from the input to the output as they were, byte for byte; the
// chunks that describe the encoding (PLTE, tRNS, sBIT, bKGD, hIST, sPLT) do not survive a
// change of layout and are not kept. libpng reads and writes the kept chunks as raw chunks,
// so it neither checks nor applies them (no gamma or profile reaches the pixels).
#pragma once

#include <png.h>

#include <string>
#include <vector>

namespace ovhost {

inline constexpr const char* kKeptPngChunks[] = {"iCCP", "sRGB", "gAMA", "cHRM", "pHYs",
                                                  "tEXt", "zTXt", "iTXt", "tIME"};
// More kept chunks than this in one picture is refused rather than cut short.
inline constexpr int kMaxKeptPngChunks = 1000;
// The largest kept chunk; an ICC profile is rarely more than a few hundred KiB.
inline constexpr std::size_t kMaxKeptPngChunkBytes = std::size_t(16) << 20;

struct PngChunk {
    std::string name;
    std::vector<unsigned char> data;
    // Where it stood: before the palette (PNG_HAVE_IHDR), before the image data
    // (PNG_HAVE_PLTE) or after it (PNG_AFTER_IDAT).
    int location = PNG_HAVE_IHDR;
};

// In the order of the input file.
using PngMetadata = std::vector<PngChunk>;

// On a read struct, before png_read_info: the kept chunks are saved raw, within the limits above.
void keepMetadataChunks(png_structp png);
// A warning that libpng gives about a kept chunk means that it was dropped (damaged, or beyond
// a limit): the reader turns it into an error instead.
bool isKeptChunkWarning(const char* message);
// After png_read_end.
PngMetadata takeMetadata(png_structp png, png_infop info);

// The chunks as libpng takes them for writing; they point into `metadata`.
std::vector<png_unknown_chunk> chunksForWriting(const PngMetadata& metadata);
// On a write struct, before png_write_info; may end in png_error.
void putMetadata(png_structp png, png_infop info, const std::vector<png_unknown_chunk>& chunks);

}  // namespace ovhost
