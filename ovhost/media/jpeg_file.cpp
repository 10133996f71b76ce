/*
 * Decodes a JPEG stream into a frame and encodes a frame as a JPEG file through libjpeg.
 * readJpeg() loads the whole stream, reads the header, passes the saved markers to
 * takeJpegSegments(), then allocates the frame and decodes into its rows; writeJpeg() has
 * iccSegments() cut up the profile, then encodes row by row. readHeader(), decode() and encode()
 * each set the jump buffer and return false when a callback jumps back. Their caller turns the
 * message and memory flag left in `errors` into the failure it reports.
 */
#include "ovhost/media/jpeg_file.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "ovhost/media/jpeg_metadata.h"
#include "ovhost/media/whole_stream.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// A progressive picture may hold any number of scans, and every scan costs a pass over the
// whole coefficient buffer: far more than any encoder writes is refused rather than decoded.
constexpr int kMaxJpegScans = 1000;

// libjpeg reports errors, and here its warnings too, by a long jump back into the function
// that set the jump buffer; those functions hold no object with a destructor after setjmp.
struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg's pointer to it is a pointer to the whole
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX + 64];
    bool outOfMemory;
};

// libjpeg requires that error_exit does not return, so this formats the message, notes whether
// memory ran out, and jumps to the setjmp of the function now running.
[[noreturn]] void onJpegError(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    errors->outOfMemory = cinfo->err->msg_code == JERR_OUT_OF_MEMORY;
    std::longjmp(errors->jump, 1);
}

// Level -1 is a warning: damaged data that the decoder would fill in and go on with.
void onJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) onJpegError(cinfo);
}

void onJpegProgress(j_common_ptr cinfo) {
    auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
    // Scans count from 1, so scan 1000 still decodes and scan 1001 stops the picture. The message
    // is written here because the limit is no error code of libjpeg's.
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        errors->outOfMemory = false;
        std::longjmp(errors->jump, 1);
    }
}

// Owns the decoder outside the functions that call setjmp, so its destructor still runs after a
// long jump. A copy would keep pointing at the original's `errors` and `progress`, hence no
// copying.
class Decompressor {
public:
    Decompressor() {
        std::memset(&errors, 0, sizeof errors);
        cinfo.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = onJpegError;
        errors.manager.emit_message = onJpegMessage;
        progress.progress_monitor = onJpegProgress;
    }
    ~Decompressor() {
        if (created) jpeg_destroy_decompress(&cinfo);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    jpeg_decompress_struct cinfo{};
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    bool created = false;
};

bool readHeader(Decompressor& d, const unsigned char* data, std::size_t size) {
    if (setjmp(d.errors.jump)) return false;
    jpeg_create_decompress(&d.cinfo);
    d.created = true;
    // Creating the decoder clears this pointer with most of the struct, so the monitor is attached
    // afterwards.
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    // Markers are dropped unless asked for before the header is read. 0xFFFF is more than a
    // marker's payload can hold, so Exif (APP1) and ICC (APP2) segments are kept whole.
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_save_markers(&d.cinfo, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

bool decode(Decompressor& d, unsigned char* const* rows) {
    if (setjmp(d.errors.jump)) return false;
    // jpeg_read_header() sets a default output space, so this choice has to come after it and
    // before the start.
    d.cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = rows[d.cinfo.output_scanline];
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    // Reads on to the end-of-image marker, which readJpeg() relies on when it looks at the bytes
    // left over.
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// 16-bit samples from 8-bit ones, each v × 257, so that 0 and 255 stay the ends of the range.
Frame widenedToSixteenBits(const Frame& frame) {
    Frame wide(frame.width, frame.height, ovfx::pixels::kFormat_Bgra);
    for (std::size_t i = 0; i < frame.bytes.size(); ++i) {
        // Both bytes are the same, so byte order does not matter: 0x80 becomes 0x8080, which is
        // 128 × 257 = 32896.
        wide.bytes[2 * i] = frame.bytes[i];
        wide.bytes[2 * i + 1] = frame.bytes[i];
    }
    return wide;
}

}  // namespace

Frame readJpeg(InputStream& input, int depth) {
    StillMetadata metadata;
    return readJpeg(input, depth, metadata);
}

Frame readJpeg(InputStream& input, int depth, StillMetadata& metadata) {
    const std::string& name = input.displayName();
    const std::vector<unsigned char> data = readWholeStream(input, "JPEG");
    if (data.size() < sizeof kJpegSignature || std::memcmp(data.data(), kJpegSignature, sizeof kJpegSignature) != 0) {
        fail(kExitInput, name + ": not a JPEG file");
    }

    // Declared after `data`, so destroyed before it: the decoder reads straight from that memory.
    Decompressor d;
    auto refuse = [&](const char* what) {
        if (d.errors.outOfMemory) fail(kExitMemory, name + ": the JPEG picture does not fit in memory");
        fail(kExitInput, name + ": " + what + ": " + d.errors.message);
    };
    if (!readHeader(d, data.data(), data.size())) refuse("damaged JPEG file");
    switch (d.cinfo.jpeg_color_space) {
        case JCS_GRAYSCALE:
        case JCS_YCbCr:
        case JCS_RGB: break;
        case JCS_CMYK:
        case JCS_YCCK:
            fail(kExitInput, name + ": CMYK JPEG is not supported (only greyscale, YCbCr and RGB): convert it to "
                                    "RGB first, for example with ImageMagick's convert -colorspace sRGB");
        default:
            fail(kExitInput, name + ": unsupported JPEG colour space with " + std::to_string(d.cinfo.num_components) +
                                 " components (only greyscale, YCbCr and RGB)");
    }
    checkFrameDimensions(d.cinfo.image_width, d.cinfo.image_height, name);
    std::vector<JpegSegment> segments;
    // The segments only point into the decoder's marker list, which jpeg_finish_decompress()
    // frees, so takeJpegSegments() has to copy what it keeps before decode() runs.
    for (jpeg_saved_marker_ptr marker = d.cinfo.marker_list; marker; marker = marker->next) {
        segments.push_back({marker->marker, marker->data, marker->data_length});
    }
    takeJpegSegments(segments, name, metadata);

    Frame frame(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height),
                ovfx::pixels::kFormat_bgra);
    // decode() writes through these pointers straight into the frame, with no copy of the picture
    // in between.
    std::vector<unsigned char*> rows(static_cast<std::size_t>(frame.height));
    for (int y = 0; y < frame.height; ++y) rows[static_cast<std::size_t>(y)] = frame.row(y);
    if (!decode(d, rows.data())) refuse("damaged JPEG file");

    // A stream of JPEG pictures (ffmpeg's image2pipe of mjpeg) would lose every picture but
    // the first; bytes after the end marker that are not another picture are left alone, as
    // every JPEG reader leaves them.
    const jpeg_source_mgr* source = d.cinfo.src;
    if (source->bytes_in_buffer >= sizeof kJpegSignature &&
        std::memcmp(source->next_input_byte, kJpegSignature, sizeof kJpegSignature) == 0) {
        fail(kExitInput, name + ": more than one JPEG picture, and a stream of JPEG pictures is not read: "
                                "send PNG pictures instead (ffmpeg -c:v png -f image2pipe -)");
    }
    return depth == 16 ? widenedToSixteenBits(frame) : frame;
}

namespace {

// The counterpart of Decompressor for writing, with the same rule on lifetime. Only the error exit
// is replaced here.
class Compressor {
public:
    Compressor() {
        std::memset(&errors, 0, sizeof errors);
        cinfo.err = jpeg_std_error(&errors.manager);
        errors.manager.error_exit = onJpegError;
    }
    ~Compressor() {
        if (created) jpeg_destroy_compress(&cinfo);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    jpeg_compress_struct cinfo{};
    JpegErrors errors;
    bool created = false;
};

// A false return may leave part of a picture in `file`. The order of the calls matters: the input
// space comes before the defaults derived from it, and quality and sampling come after, since the
// defaults would overwrite them.
bool encode(Compressor& c, const Frame& frame, const std::vector<unsigned char>& exif,
            const std::vector<std::vector<unsigned char>>& iccSegments, const JpegSettings& settings, std::FILE* file) {
    if (setjmp(c.errors.jump)) return false;
    jpeg_create_compress(&c.cinfo);
    c.created = true;
    jpeg_stdio_dest(&c.cinfo, file);
    c.cinfo.image_width = static_cast<JDIMENSION>(frame.width);
    c.cinfo.image_height = static_cast<JDIMENSION>(frame.height);
    c.cinfo.input_components = 4;
    c.cinfo.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&c.cinfo);
    // TRUE caps the quantisation steps at 255, as baseline needs: at quality 1 the scale is 5000%,
    // and a step of 16 would become 800.
    jpeg_set_quality(&c.cinfo, settings.quality, TRUE);
    // The factors are relative: luma 2 by 2 against chroma 1 by 1 gives one chroma sample for four
    // pixels.
    const int luma = settings.halfChroma ? 2 : 1;
    c.cinfo.comp_info[0].h_samp_factor = luma;
    c.cinfo.comp_info[0].v_samp_factor = luma;
    for (int i = 1; i < 3; ++i) {
        c.cinfo.comp_info[i].h_samp_factor = 1;
        c.cinfo.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&c.cinfo, TRUE);
    // A marker's two-byte length counts itself, which leaves 65535 - 2 = 65533 bytes; a larger
    // Exif block is left out. Markers must go between the start and the first scanline.
    if (!exif.empty() && exif.size() <= 65533) {
        jpeg_write_marker(&c.cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    for (const std::vector<unsigned char>& segment : iccSegments) {
        jpeg_write_marker(&c.cinfo, JPEG_APP0 + 2, segment.data(), static_cast<unsigned>(segment.size()));
    }
    while (c.cinfo.next_scanline < c.cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(frame.row(static_cast<int>(c.cinfo.next_scanline)));
        jpeg_write_scanlines(&c.cinfo, &row, 1);
    }
    jpeg_finish_compress(&c.cinfo);
    return true;
}

}  // namespace

void writeJpeg(const Frame& frame, const StillMetadata& metadata, const JpegSettings& settings, std::FILE* file,
               const std::string& displayName) {
    // encode() reads four bytes a pixel in BGRA order, so another layout is turned away before it.
    if (frame.format != ovfx::pixels::kFormat_bgra) {
        fail(kExitOutput, displayName + ": a JPEG file holds \"bgra\" pixels, not \"" + formatName(frame.format) + "\"");
    }
    Compressor c;
    const std::vector<std::vector<unsigned char>> segments = iccSegments(metadata.iccProfile);
    if (!encode(c, frame, metadata.exif, segments, settings, file)) {
        if (c.errors.outOfMemory) fail(kExitMemory, displayName + ": the JPEG picture does not fit in memory");
        fail(kExitOutput, "cannot write " + displayName + ": " + c.errors.message);
    }
    if (std::fflush(file) != 0 || std::ferror(file)) {
        fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(errno));
    }
}

}  // namespace ovhost
