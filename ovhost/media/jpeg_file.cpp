#include "ovhost/media/jpeg_file.h"

#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

#include "ovhost/ovhost_error.h"

namespace ovhost {

namespace {

// A file is read into memory whole; this bounds that copy.
constexpr std::size_t kMaxJpegFileBytes = std::size_t(1) << 29;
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
    if (decompress->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        errors->outOfMemory = false;
        std::longjmp(errors->jump, 1);
    }
}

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
    d.cinfo.progress = &d.progress;
    jpeg_mem_src(&d.cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&d.cinfo, TRUE);
    return true;
}

bool decode(Decompressor& d, unsigned char* const* rows) {
    if (setjmp(d.errors.jump)) return false;
    d.cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&d.cinfo);
    while (d.cinfo.output_scanline < d.cinfo.output_height) {
        JSAMPROW row = rows[d.cinfo.output_scanline];
        jpeg_read_scanlines(&d.cinfo, &row, 1);
    }
    jpeg_finish_decompress(&d.cinfo);
    return true;
}

// 16-bit samples from 8-bit ones, each v × 257, so that 0 and 255 stay the ends of the range.
Frame widenedToSixteenBits(const Frame& frame) {
    Frame wide(frame.width, frame.height, ovfx::pixels::kFormat_Bgra);
    for (std::size_t i = 0; i < frame.bytes.size(); ++i) {
        wide.bytes[2 * i] = frame.bytes[i];
        wide.bytes[2 * i + 1] = frame.bytes[i];
    }
    return wide;
}

}  // namespace

Frame readJpeg(InputStream& input, int depth) {
    const std::string& name = input.displayName();
    std::vector<unsigned char> data;
    if (input.fileSize() >= 0 && static_cast<unsigned long long>(input.fileSize()) <= kMaxJpegFileBytes) {
        data.reserve(static_cast<std::size_t>(input.fileSize()));
    }
    unsigned char chunk[65536];
    for (;;) {
        const std::size_t got = input.read(chunk, sizeof chunk);
        if (got == 0) break;
        if (data.size() + got > kMaxJpegFileBytes) {
            fail(kExitInput, name + ": JPEG file is larger than " + std::to_string(kMaxJpegFileBytes >> 20) + " MiB");
        }
        data.insert(data.end(), chunk, chunk + got);
    }
    if (data.size() < sizeof kJpegSignature || std::memcmp(data.data(), kJpegSignature, sizeof kJpegSignature) != 0) {
        fail(kExitInput, name + ": not a JPEG file");
    }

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

    Frame frame(static_cast<int>(d.cinfo.image_width), static_cast<int>(d.cinfo.image_height),
                ovfx::pixels::kFormat_bgra);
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

}  // namespace ovhost
