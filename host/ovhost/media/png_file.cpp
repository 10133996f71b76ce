/*
 * Reads and writes PNG pictures by way of libpng, with frames in blue, green, red, alpha order.
 * Reading loads the whole stream into memory, lets libpng parse the header and set up its
 * transformations, checks the size, and then decodes straight into the frame's rows. Writing
 * points libpng at the frame's rows and flushes the file at the end. Errors from libpng land in a
 * shared message buffer and jump back to a small helper, which returns false so that its caller
 * can throw.
 */
#include "host/ovhost/media/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "host/ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// A file is read into memory whole; this bounds that copy.
constexpr std::size_t kMaxPngFileBytes = std::size_t(1) << 29;

// libpng reports errors by a long jump back into the function that set the jump buffer, so
// the functions that call libpng below hold no object with a destructor after their setjmp.
struct PngErrorState {
    // Lives in the caller's frame, so the text survives the jump. Longer messages are cut to fit.
    char message[256] = "";
};

// libpng requires that an error handler does not return, hence the jump. The message is copied
// first because the helper that is jumped into reports nothing but false.
void onPngError(png_structp png, png_const_charp message) {
    auto* state = static_cast<PngErrorState*>(png_get_error_ptr(png));
    std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
    png_longjmp(png, 1);
}

// Warnings are dropped: libpng carries on after them, and its default handler would print to
// standard error.
void onPngWarning(png_structp, png_const_charp) {}

struct MemoryReader {
    const unsigned char* data;
    std::size_t size;
    std::size_t offset;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // The offset never passes the size, so the subtraction cannot wrap. png_error does not return,
    // so the copy below runs only when enough bytes remain.
    if (reader->size - reader->offset < count) png_error(png, "the file is truncated");
    std::memcpy(out, reader->data + reader->offset, count);
    reader->offset += count;
}

struct PngHeader {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bitDepth = 0;
    bool hasAlpha = false;
};

bool readHeader(png_structp png, png_infop info, PngHeader& header) {
    // A libpng error in any call below resumes here with a nonzero value. The setjmp must be in
    // this function, since its buffer is invalid once the function has returned.
    if (setjmp(png_jmpbuf(png))) return false;
    // The dimension limit is checked again by the caller, with the documented message; this
    // keeps libpng from allocating for absurd sizes before that.
    png_set_user_limits(png, 0x7FFFFFFF, 0x7FFFFFFF);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    header.width = width;
    header.height = height;
    // Transparency may come from an alpha channel or from a tRNS chunk, which palette and plain
    // grey or RGB files use instead.
    header.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // Depths 1, 2 and 4 become 8, so the caller has two cases to deal with.
    header.bitDepth = bitDepth == 16 ? 16 : 8;

    // From here on the calls register transformations that bring the various layouts to four
    // channels. An 8-bit grey file, for instance, becomes RGB, gains an opaque filler byte and
    // comes out as B, G, R, A.
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    // The filler is the largest value of the sample, which makes the added alpha opaque.
    if (!header.hasAlpha) png_set_filler(png, header.bitDepth == 16 ? 0xFFFF : 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    // PNG stores 16-bit samples with the high byte first, while the frame wants them in
    // little-endian order.
    if (header.bitDepth == 16) png_set_swap(png);
    png_set_interlace_handling(png);
    // Makes libpng recompute its row size with the transformations included; readPng compares that
    // size with the frame's.
    png_read_update_info(png, info);
    return true;
}

// The row pointers come from the caller, because a vector in here could be skipped by the jump
// without being destroyed.
bool readRows(png_structp png, png_infop info, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    // Reads on to the end of the file, so damage after the pixel data is reported too.
    png_read_end(png, info);
    return true;
}

// Frees libpng's structures when readPng is left, including by an exception. The error state
// passed in must outlive it, as libpng keeps its address.
class ReadStruct {
public:
    explicit ReadStruct(PngErrorState& errors) {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, onPngError, onPngWarning);
        if (png) info = png_create_info_struct(png);
        if (!png || !info) throw std::bad_alloc();
    }
    ~ReadStruct() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    png_structp png = nullptr;
    png_infop info = nullptr;
};

bool writeAll(png_structp png, png_infop info, const Frame& frame, bool withAlpha, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    const int depth = frame.format == ovfx::pixels::kFormat_Bgra ? 16 : 8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height), depth,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Output transformations belong after png_write_info and before the first row. They change the
    // rows on their way to the file, not the frame.
    png_set_bgr(png);
    if (depth == 16) png_set_swap(png);
    // On writing, the filler tells libpng to drop the fourth channel.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

// Counterpart of ReadStruct for writing, with the same demand on the lifetime of the error state.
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

PngPicture readPng(InputStream& input) {
    const std::string& name = input.displayName();
    std::vector<unsigned char> data;
    // The size is a hint that avoids regrowth; a negative one means it is unknown, so the loop
    // reads until the stream ends in either case.
    if (input.fileSize() >= 0) data.reserve(static_cast<std::size_t>(input.fileSize()));
    unsigned char chunk[65536];
    for (;;) {
        const std::size_t got = input.read(chunk, sizeof chunk);
        if (got == 0) break;
        // Tested before the chunk is appended, so the buffer stays within the limit. The shift
        // turns 536870912 bytes into the 512 of the message.
        if (data.size() + got > kMaxPngFileBytes) {
            fail(kExitInput, name + ": PNG file is larger than " + std::to_string(kMaxPngFileBytes >> 20) + " MiB");
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    // The length test comes first, so that memcmp does not read past a shorter file.
    if (data.size() < 8 || std::memcmp(data.data(), kPngSignature, 8) != 0) {
        fail(kExitInput, name + ": not a PNG file");
    }

    PngErrorState errors;
    ReadStruct reader(errors);
    MemoryReader memory{data.data(), data.size(), 0};
    png_set_read_fn(reader.png, &memory, readFromMemory);

    PngHeader header;
    if (!readHeader(reader.png, reader.info, header)) {
        fail(kExitInput, name + ": damaged PNG file: " + errors.message);
    }
    // Comes before the frame is allocated and before the sizes are narrowed to int.
    checkFrameDimensions(header.width, header.height, name);

    PngPicture picture;
    picture.hasAlpha = header.hasAlpha;
    picture.frame = Frame(static_cast<int>(header.width), static_cast<int>(header.height),
                          header.bitDepth == 16 ? ovfx::pixels::kFormat_Bgra : ovfx::pixels::kFormat_bgra);
    // libpng writes this many bytes to each row pointer, so a mismatch would overrun or misplace
    // rows. A width of 100 must give 400 bytes at 8 bits and 800 at 16.
    if (png_get_rowbytes(reader.png, reader.info) != static_cast<std::size_t>(picture.frame.rowBytes())) {
        fail(kExitInput, name + ": unsupported PNG layout");
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.frame.height));
    for (int y = 0; y < picture.frame.height; ++y) rows[static_cast<std::size_t>(y)] = picture.frame.row(y);
    if (!readRows(reader.png, reader.info, rows.data())) {
        fail(kExitInput, name + ": damaged PNG file: " + errors.message);
    }
    return picture;
}

void writePng(const Frame& frame, bool withAlpha, std::FILE* file, const std::string& displayName) {
    if (frame.format != ovfx::pixels::kFormat_bgra && frame.format != ovfx::pixels::kFormat_Bgra) {
        fail(kExitOutput, displayName + ": a PNG holds \"bgra\" or \"Bgra\" pixels, not \"" +
                              formatName(frame.format) + "\"");
    }
    PngErrorState errors;
    WriteStruct writer(errors);
    png_init_io(writer.png, file);
    std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) {
        // The cast serves libpng's pointer type; the pixels themselves are not modified.
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(frame.row(y));
    }
    if (!writeAll(writer.png, writer.info, frame, withAlpha, rows.data())) {
        fail(kExitOutput, "cannot write " + displayName + ": " + errors.message);
    }
    // Data may still sit in the stream's buffer after libpng has finished, so a full disk can show
    // up only here. The file is left open for its owner.
    if (std::fflush(file) != 0 || std::ferror(file)) {
        fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(errno));
    }
}

}  // namespace ovhost
