/*
 * Decodes one PNG from an InputStream into a four-channel frame, and encodes such a frame to a
 * FILE. Each direction runs as short steps that set their own jump buffer and return false on a
 * libpng error. The public functions own the frames, vectors and libpng structs, and turn that
 * false into an exception, so destructors run normally. The error text travels in a PngErrorState,
 * which libpng reaches through its error pointer. Reading must go header, dimension check,
 * transformations, rows, metadata, as each step relies on the one before.
 */
#include "ovhost/media/png_file.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <vector>

#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// A picture's bytes as libpng asks for them; this bounds what one picture may take of a stream.
constexpr std::size_t kMaxPngFileBytes = std::size_t(1) << 29;

// libpng reports errors by a long jump back into the function that set the jump buffer, so
// the functions that call libpng below hold no object with a destructor after their setjmp.
struct PngErrorState {
    char message[256] = "";
    bool keptChunk = false;  // the error is a kept chunk that libpng would have dropped
};

// Copies the text into the caller's state, cut to 255 characters, because the jump abandons
// libpng's own frames. libpng requires that an error handler does not return.
void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

void onPngWarning(png_structp, png_const_charp) {}

// A kept chunk that libpng would drop with a warning fails the picture instead.
void onPngReadWarning(png_structp png, png_const_charp message) {
    if (!isKeptChunkWarning(message)) return;
    // Set before png_error, which does not come back; readPng picks its message by this flag.
    static_cast<PngErrorState*>(png_get_error_ptr(png))->keptChunk = true;
    png_error(png, message);
}

// libpng asks for exactly the bytes of the chunks it reads, so the stream is left just after
// the picture's end chunk. A failure of the stream itself is kept to be rethrown as it was.
struct StreamReader {
    InputStream* input;
    std::size_t consumed;
    std::exception_ptr streamFailure;
};

// Hands libpng exactly `count` bytes or raises an error; a short read means the stream ended
// inside the picture.
void readFromStream(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<StreamReader*>(png_get_io_ptr(png));
    // `consumed` never exceeds the limit, so the subtraction cannot wrap, as adding `count` to it
    // might. With 536870900 bytes consumed, 12 more are accepted and 13 are refused.
    if (count > kMaxPngFileBytes - reader->consumed) png_error(png, "the picture is larger than 512 MiB");
    std::size_t got = 0;
    try {
        got = reader->input->read(out, count);
    } catch (...) {
        // An exception must not unwind through libpng's C frames, so it is parked here. png_error
        // is called after the handler has ended, since a long jump out of a catch block would skip
        // its cleanup.
        reader->streamFailure = std::current_exception();
    }
    if (reader->streamFailure) png_error(png, "the stream cannot be read");
    reader->consumed += got;
    if (got < count) png_error(png, "the file is truncated");
}

// The values of the file's header before any transformation. It lives in readPng, so it outlasts
// the function that fills it.
struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;  // as stored
    int colorType = 0;
    bool hasAlpha = false;
};

bool readInfo(png_structp png, png_infop info, PngHeader& header) {
    if (setjmp(png_jmpbuf(png))) return false;
    // The dimension limit is checked by the caller, with the documented message, before
    // any transformation is set up and any row is allocated.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    // Must precede png_read_info, which already reads the chunks that stand before the image data.
    keepMetadataChunks(png);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    header.width = width;
    header.height = height;
    header.bitDepth = bitDepth;
    header.colorType = colorType;
    // A tRNS chunk makes a palette, grey or RGB picture transparent without the alpha bit in its
    // colour type.
    header.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    return true;
}

// Brings every colour type to four channels in blue, green, red, alpha order. An 8-bit palette
// picture without tRNS, read at depth 8, becomes RGB, gains a 0xFF filler and is swapped to B, G,
// R, 0xFF: four bytes a pixel.
bool setUpTransformations(png_structp png, png_infop info, const PngHeader& header, int outputDepth) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int colorType = header.colorType;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && header.bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // Depths 1, 2 and 4 count as 8, because the palette and grey expansions above have already
    // widened them.
    const int storedDepth = header.bitDepth == 16 ? 16 : 8;
    if (outputDepth == 16 && storedDepth == 8) png_set_expand_16(png);
    if (outputDepth == 8 && storedDepth == 16) png_set_scale_16(png);
    if (!header.hasAlpha) png_set_filler(png, outputDepth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // PNG stores 16-bit samples high byte first; the swap puts the low byte first, so 0x1234
    // arrives as 34 12.
    if (outputDepth == 16) png_set_swap(png);
    png_set_interlace_handling(png);
    // Makes `info` describe the transformed rows; the row size check in readPng depends on it.
    png_read_update_info(png, info);
    return true;
}

// png_read_end reads on through the end chunk: it collects metadata that follows the image data
// into `info` and leaves the stream at the next picture.
bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    png_read_end(png, info);
    return true;
}

// Owns libpng's read structs from readPng's frame, outside the functions that are jumped out of,
// so they are freed when an error is thrown there.
class ReadStruct {
public:
    explicit ReadStruct(PngErrorState& errors) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngReadWarning);
        if (png) info = png_create_info_struct(png);
        if (!png || !info) throw std::bad_alloc();
    }
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// `chunks` and `rows` are built by the caller, because a long jump would skip their destructors
// here.
bool writeAll(png_structp png, png_infop info, const Frame& frame, bool withAlpha,
              const std::vector<png_unknown_chunk>& chunks, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    // writePng has already refused formats other than these two.
    const int depth = frame.format == ovfx::pixels::kFormat_Bgra ? 16 : 8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), depth,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Goes before png_write_info, which writes the chunks placed ahead of the image data;
    // png_write_end writes those placed after it.
    putMetadata(png, info, chunks);
    png_write_info(png, info);
    png_set_bgr(png);
    if (depth == 16) png_set_swap(png);
    // On writing, the filler tells libpng to drop the fourth channel.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

class WriteStruct {
public:
    explicit WriteStruct(PngErrorState& errors) {
        png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
        if (png) info = png_create_info_struct(png);
        if (!png || !info) throw std::bad_alloc();
    }
    ~WriteStruct() { png_destroy_write_struct(&png, info ? &info : nullptr); }
    png_structp png = nullptr;
    png_infop info = nullptr;
};

}  // namespace

PngPicture readPng(InputStream& input, int depth, const std::string& givenName) {
    const std::string& name = givenName.empty() ? input.displayName() : givenName;
    unsigned char signature[8];
    // Only peeked at: libpng is not told of any bytes already taken, so it reads the signature
    // again itself.
    if (input.peek(signature, sizeof signature) < sizeof signature ||
        std::memcmp(signature, kPngSignature, sizeof signature) != 0) {
        fail(kExitInput, name + ": not a PNG file");
    }

    PngErrorState errors;
    ReadStruct reader(errors);
    StreamReader stream{&input, 0, nullptr};
    png_set_read_fn(reader.png, &stream, readFromStream);
    // Always throws. The stream's own failure comes first, since libpng's message would then only
    // say that the stream cannot be read.
    auto damaged = [&]() {
        if (stream.streamFailure) std::rethrow_exception(stream.streamFailure);
        if (errors.keptChunk) {
            fail(kExitInput, name + ": cannot keep the PNG metadata: " + errors.message + " (at most " +
                                 std::to_string(kMaxKeptPngChunks) + " chunks of at most " +
                                 std::to_string(kMaxKeptPngChunkBytes >> 20) + " MiB each)");
        }
        fail(kExitInput, name + ": damaged PNG file: " + errors.message);
    };

    PngHeader header;
    if (!readInfo(reader.png, reader.info, header)) damaged();
    checkFrameDimensions(header.width, header.height, name);
    // With depth 0, a 16-bit file stays at 16, and files of 1, 2, 4 or 8 bits give 8.
    const int outputDepth = depth != 0 ? depth : (header.bitDepth == 16 ? 16 : 8);
    if (!setUpTransformations(reader.png, reader.info, header, outputDepth)) damaged();

    PngPicture picture;
    picture.hasAlpha = header.hasAlpha;
    picture.frame = Frame(static_cast<int>(header.width), static_cast<int>(header.height),
                          outputDepth == 16 ? ovfx::pixels::kFormat_Bgra : ovfx::pixels::kFormat_bgra);
    // libpng writes whole rows through bare pointers, so its row size must equal the frame's: at
    // width 3, four channels take 12 bytes at depth 8 and 24 at depth 16.
    if (png_get_rowbytes(reader.png, reader.info) != static_cast<std::size_t>(picture.frame.rowBytes())) {
        fail(kExitInput, name + ": unsupported PNG layout");
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.frame.height));
    for (int y = 0; y < picture.frame.height; ++y) rows[static_cast<std::size_t>(y)] = picture.frame.row(y);
    if (!readRows(reader.png, reader.info, rows.data())) damaged();
    // Taken after readRows, as chunks behind the image data are known only then, and copied before
    // `reader` frees them.
    picture.metadata = takeMetadata(reader.png, reader.info);
    return picture;
}

void writePng(const Frame& frame, bool withAlpha, std::FILE* file, const std::string& displayName) {
    writePng(frame, withAlpha, PngMetadata(), file, displayName);
}

void writePng(const Frame& frame, bool withAlpha, const PngMetadata& metadata, std::FILE* file,
              const std::string& displayName) {
    if (frame.format != ovfx::pixels::kFormat_bgra && frame.format != ovfx::pixels::kFormat_Bgra) {
        fail(kExitOutput, displayName + ": a PNG holds \"bgra\" or \"Bgra\" pixels, not \"" +
                              formatName(frame.format) + "\"");
    }
    PngErrorState errors;
    WriteStruct writer(errors);
    png_init_io(writer.png, file);
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        // The cast is for libpng's signature; it transforms its own copy of each row, so the frame
        // is not changed.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(frame.row(y));
    }
    // The entries point into the data of `metadata` without copying it, so it must stay alive and
    // unchanged until writeAll returns.
    const std::vector<png_unknown_chunk> chunks = chunksForWriting(metadata);
    if (!writeAll(writer.png, writer.info, frame, withAlpha, chunks, rows.data())) {
        fail(kExitOutput, "cannot write " + displayName + ": " + errors.message);
    }
    // Bytes may still sit in the FILE buffer, so a full disk can show up only at this flush. The
    // file stays open for the caller to close.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(errno));
    }
}

}  // namespace ovhost
