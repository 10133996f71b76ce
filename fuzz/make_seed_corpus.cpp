// Writes the fuzzers' seed corpora, every file made by this project's own code: pixel
// processor inputs with the render command's settings and others, parameter records as the
// module defines them, PNG files and streams from ovhost's writer, with and without metadata,
// JPEG files from libjpeg in every colour space and coding that the reader meets, OpenEXR and
// TIFF stills from ovhost's writers in every depth and compression, Y4M
// streams from ovhost's Y4M writer, and look files: the demo look and a look of every control
// as the looks library saves them, and hand-written spellings that the reader also takes.
//
// make_seed_corpus DIRECTORY: one folder per fuzzer under DIRECTORY.
#include <sys/stat.h>

// jpeglib.h needs size_t and FILE declared before it.
#include <cstdio>
#include <jpeglib.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "entry/commands.h"
#include "fuzz/fuzz_input.h"
#include "designer/effect_session.h"
#include "fuzz/pixel_processor_check.h"
#include "hostkit/host.h"
#include "hostkit/session.h"
#include "looks/control_changes.h"
#include "looks/demo_look.h"
#include "looks/frame.h"
#include "looks/look_controls.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/exr_file.h"
#include "ovhost/media/input_stream.h"
#include "ovhost/media/png_file.h"
#include "ovhost/media/tiff_file.h"
#include "y4m/planes.h"
#include "ovhost/media/y4m_writer.h"
#include "y4m/reader.h"
#include "protocol/angle_format.h"
#include "protocol/tonal_limits.h"

namespace {

using namespace ovfx;
using ovfx::fuzz::FuzzInputWriter;

// An empty vector gives an empty file: fwrite then returns 0, which equals the size. A failure to
// open or write ends the whole program with status 1.
void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        std::fprintf(stderr, "make_seed_corpus: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    std::fclose(file);
}

// Returns the fuzzer's folder, made if needed. The results of mkdir are ignored, so folders from
// an earlier run are used again and files of the same name overwritten. Only the last component of
// root is created: its parent must exist.
std::string folder(const std::string& root, const char* name) {
    const std::string path = root + "/" + name;
    ::mkdir(root.c_str(), 0755);
    ::mkdir(path.c_str(), 0755);
    return path;
}

// A xorshift generator: the caller's state is advanced in place and is also the result. The state
// must not be zero, since shifts and exclusive ors of zero give zero for ever. A fixed start gives
// the same bytes on every run.
std::uint32_t next(std::uint32_t& state) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// ----- pixel processor -----

// The settings that the render command makes, with the three range wheels turned.
fuzz::PixelProcessorCase renderCommandCase() {
    // Value initialisation zeroes the settings that nothing below fills, so no stray memory gets
    // into a seed.
    fuzz::PixelProcessorCase c{};
    float* s = c.settings;
    s[0] = tonalFraction(kShadowsThresholdCode);
    s[1] = tonalFraction(kRangeSoftnessCodes);
    s[2] = tonalFraction(kHighlightsThresholdCode);
    s[3] = tonalFraction(kRangeSoftnessCodes);
    // Per range: hue, saturation, gain, balance angle, balance magnitude.
    const float wheels[4][5] = {{0.0f, 1.0f, 0.2f, 0.0f, 0.0f},
                                {0.5f, 1.2f, 0.2f, 2.0f, 0.3f},
                                {-0.3f, 0.8f, 0.5f, 4.0f, 0.6f},
                                {1.5f, 1.5f, 0.9f, -1.0f, 1.0f}};
    for (int r = 0; r < 4; ++r) {
        // Range r starts at 4 + 5 * r, so the four ranges fill settings 4 to 23: the saturation of
        // range 2 lands at 4 + 10 + 1 = 15 with the value 0.8.
        for (int k = 0; k < 5; ++k) s[4 + 5 * r + k] = wheels[r][k];
    }
    for (int r = 0; r < 4; ++r) {
        const float identity[5] = {0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
        // A second block of five per range fills settings 24 to 43. Its third value is the gamma
        // that pixelSeeds changes.
        for (int k = 0; k < 5; ++k) s[24 + 5 * r + k] = identity[k];
    }
    c.width = 15;
    c.height = 3;
    return c;
}

void pixelSeeds(const std::string& root) {
    const std::string dir = folder(root, "pixel_processor");
    std::uint32_t state = 0xC0FFEE;
    int n = 0;
    for (std::uint8_t source = 0; source < 9; ++source) {
        // Each source format is paired with itself and with format 2, which gives 18 files; for
        // source 2 the pairs are equal but the settings derived from n differ.
        for (std::uint8_t destination : {source, static_cast<std::uint8_t>(2)}) {
            fuzz::PixelProcessorCase c = renderCommandCase();
            c.sourceFormat = source;
            c.destinationFormat = destination;
            // The moduli differ, so the options combine in changing ways as n grows: seed-17 has
            // source 8, destination 2, layout 1, preview on, impact 2 and, as 17 % 4 is 1, the
            // changed gamma.
            c.layout = static_cast<std::uint8_t>(n % 8);
            c.preview = static_cast<std::uint8_t>(n % 7 == 3 ? 1 : 0);
            c.impact = static_cast<std::uint8_t>(n % 5);
            // 24 + 5 + 2 is index 31, the third value of range 1 in the second block.
            if (n % 4 == 1) c.settings[24 + 5 + 2] = 2.2f;  // a gamma that is not 1: the dither runs
            FuzzInputWriter out;
            fuzz::writePixelProcessorCase(c, out);
            // Float formats get floats in their range, integer formats any bytes.
            const bool floats = source == 2 || source == 5 || source == 8;
            for (int i = 0; i < 16 * 16; ++i) {
                if (floats) {
                    // The remainder runs from 0 to 1199, so the values go from -0.1 to 1.099, a
                    // little past both ends of 0 to 1.
                    out.anyFloat(static_cast<float>(next(state) % 1200) / 1000.0f - 0.1f);
                } else {
                    out.byte(static_cast<std::uint8_t>(next(state)));
                }
            }
            writeFile(dir + "/seed-" + std::to_string(n++), out.bytes());
        }
    }
    // Settings that are not numbers or are infinite.
    fuzz::PixelProcessorCase c = renderCommandCase();
    // Every third setting up to index 51 becomes NaN. Index 25 is not a multiple of 3, so the
    // infinity below adds to them and replaces none.
    for (int i = 0; i < 52; i += 3) c.settings[i] = std::nanf("");
    c.settings[25] = INFINITY;
    c.sourceFormat = 2;
    c.destinationFormat = 2;
    FuzzInputWriter out;
    fuzz::writePixelProcessorCase(c, out);
    for (int i = 0; i < 64; ++i) out.anyFloat(i % 2 ? -INFINITY : 0.5f);
    writeFile(dir + "/seed-" + std::to_string(n++), out.bytes());
}

// ----- parameter changes -----

std::int32_t OVFX_CDECL moduleEntry(std::int32_t command, InputRecord* input, OutputRecord* output, ParamRecord** params,
                                    ImageRecord* outputImage, void* extra) {
    return dispatchCommand(command, input, output, params, outputImage, extra);
}

void paramSeeds(const std::string& root) {
    const std::string dir = folder(root, "param_changed");
    host::Host host(&moduleEntry);
    host::Session session(host);
    if (session.start() != 0) {
        std::fprintf(stderr, "make_seed_corpus: the parameters could not be defined\n");
        std::exit(1);
    }
    const std::uint32_t colours[] = {0x0000FFFFu, 0x808080FFu, 0xFF0000FFu, 0x030303FFu};
    const std::int32_t indices[] = {1, 3, 17, 31, 4, 18, 32, 14, 28, 42, 0, 7, 43, 45, -1};
    int n = 0;
    for (std::int32_t index : indices) {
        // Indices 1 and 17 get all six host behaviours, the other 13 just 0 and 3, which makes 12
        // + 26 = 38 files.
        for (std::uint8_t behaviour = 0; behaviour < 6; behaviour += (index == 1 || index == 17) ? 1 : 3) {
            session.param(17).u.checkBox.value = n % 2;
            const std::uint32_t colour = colours[n % 4];
            std::memcpy(&session.param(18).u.color.value, &colour, sizeof colour);
            session.param(21).u.angle.value = n * kAngleOne;
            FuzzInputWriter out;
            // The order must match what checkParamChanged reads: choice byte, index word,
            // behaviour byte, records. It turns the choice back with choice % 48 - 2, so index 45
            // is written as 47 and -1 as 1. All choices here are below 192, where the word is read
            // but not used.
            out.byte(static_cast<std::uint8_t>(index + 2));
            out.word(static_cast<std::uint32_t>(index));
            out.byte(behaviour);
            for (std::int32_t i = 0; i < host::Session::kParamCount; ++i) out.raw(&session.param(i), sizeof(ParamRecord));
            writeFile(dir + "/seed-" + std::to_string(n++), out.bytes());
        }
    }
    session.globalShutdown();
}

// ----- PNG and Y4M -----

ovhost::Frame patternFrame(int width, int height, ovfx::pixels::PixelFormat format, std::uint32_t seed) {
    ovhost::Frame frame(width, height, format);
    // The seed is a copy, so the caller's value does not advance and equal arguments give equal
    // frames. It must not be zero, or each byte would be zero.
    for (std::uint8_t& b : frame.bytes) b = static_cast<std::uint8_t>(next(seed));
    return frame;
}

void pngSeeds(const std::string& root) {
    const std::string dir = folder(root, "png_reader");
    struct Picture {
        int width, height;
        ovfx::pixels::PixelFormat format;
        bool alpha;
    };
    const Picture pictures[] = {{4, 3, ovfx::pixels::kFormat_bgra, true}, {4, 3, ovfx::pixels::kFormat_bgra, false},
                                {3, 2, ovfx::pixels::kFormat_Bgra, true}, {1, 1, ovfx::pixels::kFormat_Bgra, false},
                                {17, 5, ovfx::pixels::kFormat_bgra, true}};
    int n = 0;
    for (const Picture& p : pictures) {
        const std::string path = dir + "/seed-" + std::to_string(n++) + ".png";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ovhost::writePng(patternFrame(p.width, p.height, p.format, 7u + n), p.alpha, file, path);
        std::fclose(file);
    }
}

// Metadata of every kept kind, some after the image data, as ovhost writes it back.
ovhost::PngMetadata seedMetadata() {
    auto chunk = [](const char* name, const std::string& data, int location) {
        ovhost::PngChunk c;
        c.name = name;
        c.data.assign(data.begin(), data.end());
        c.location = location;
        return c;
    };
    // A one-character string, because appending a literal that holds just a zero would append
    // nothing. In the iTXt chunk the three after Author end the keyword and give the compression
    // flag and method; the two after en end the language and an empty translated keyword.
    const std::string nul(1, '\0');
    // Data with zero bytes is built with an explicit length, since a string made from a literal
    // alone stops at the first zero.
    return {chunk("sRGB", std::string(1, '\1'), PNG_HAVE_IHDR),
            chunk("gAMA", std::string("\0\0\xb1\x8f", 4), PNG_HAVE_IHDR),
            chunk("pHYs", std::string("\0\0\x0b\x13\0\0\x0b\x13\1", 9), PNG_HAVE_PLTE),
            chunk("tEXt", "Title" + nul + "seed", PNG_HAVE_PLTE),
            chunk("iTXt", "Author" + nul + nul + nul + "en" + nul + nul + "ovhost", PNG_HAVE_PLTE),
            chunk("tIME", std::string("\x07\xea\x0c\x1f\x0b\0\0", 7), PNG_AFTER_IDAT)};
}

void pngStreamSeeds(const std::string& root) {
    // The same folder as pngSeeds uses; the stream- prefix keeps the names apart.
    const std::string dir = folder(root, "png_reader");
    struct Stream {
        int width, height, pictures;
        ovfx::pixels::PixelFormat format;
        bool alpha, metadata;
    };
    const Stream streams[] = {{4, 3, 3, ovfx::pixels::kFormat_bgra, false, false},
                              {3, 2, 2, ovfx::pixels::kFormat_Bgra, true, true},
                              {5, 4, 1, ovfx::pixels::kFormat_bgra, true, true}};
    int n = 0;
    for (const Stream& s : streams) {
        const std::string path = dir + "/stream-" + std::to_string(n++) + ".pngs";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        for (int p = 0; p < s.pictures; ++p) {
            // Each call appends a whole PNG to the open file, so the pictures follow one another
            // in one stream. As n is already raised, the first stream's three pictures use the
            // states 31, 32 and 33.
            ovhost::writePng(patternFrame(s.width, s.height, s.format, 31u * n + p), s.alpha,
                             s.metadata ? seedMetadata() : ovhost::PngMetadata(), file, path);
        }
        std::fclose(file);
    }
}

// ----- JPEG -----

void writeJpeg(const std::string& path, int width, int height, J_COLOR_SPACE space, int components, bool progressive,
               bool arithmetic, std::uint32_t seed) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_seed_corpus: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr errors{};
    // The error manager must be in place before jpeg_create_compress, which can already report
    // errors. The standard one prints the message and exits the program, so the calls below return
    // only when they succeed.
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = space;
    // The defaults depend on in_color_space and overwrite earlier choices, so the colour space is
    // set before this call, and quality, progression and arithmetic coding after it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 75, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    cinfo.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(static_cast<std::size_t>(width * components));
    // jpeg_write_scanlines advances next_scanline, which ends the loop. All rows must be written
    // before jpeg_finish_compress, as libjpeg treats missing rows as an error.
    while (cinfo.next_scanline < cinfo.image_height) {
        for (JSAMPLE& sample : row) sample = static_cast<JSAMPLE>(next(seed));
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    // Writes what is still buffered and the end marker, so it comes before the destroy and the
    // fclose.
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

void jpegSeeds(const std::string& root) {
    const std::string dir = folder(root, "jpeg_reader");
    struct Picture {
        int width, height;
        J_COLOR_SPACE space;
        int components;
        bool progressive, arithmetic;
    };
    // CMYK is refused, the others read; odd sizes leave partial blocks.
    const Picture pictures[] = {{16, 8, JCS_RGB, 3, false, false}, {17, 9, JCS_RGB, 3, true, false},
                                {8, 8, JCS_GRAYSCALE, 1, false, false}, {9, 5, JCS_RGB, 3, false, true},
                                {8, 8, JCS_CMYK, 4, false, false}};
    int n = 0;
    for (const Picture& p : pictures) {
        writeJpeg(dir + "/seed-" + std::to_string(n) + ".jpg", p.width, p.height, p.space, p.components, p.progressive,
                  p.arithmetic, 5u + static_cast<std::uint32_t>(n));
        ++n;
    }
}

// OpenEXR stills as ovhost writes them: half and float, with and without alpha, in each
// compression the library has, one with the descriptive attributes.
void exrSeeds(const std::string& root) {
    const std::string dir = folder(root, "exr_reader");
    // OpenEXR's compression codes: none, RLE, ZIPS, ZIP, PIZ, PXR24, B44, B44A, DWAA, DWAB.
    for (int compression = 0; compression < 10; ++compression) {
        ovhost::StillMetadata metadata;
        metadata.encoding.exrCompression = compression;
        // Half storage goes with the even codes and alpha with those that 3 does not divide: code
        // 3 is float without alpha, code 4 half with alpha.
        metadata.encoding.exrHalf = compression % 2 == 0;
        if (compression == 3) {
            metadata.description = "seed";
            metadata.copyright = "ovhost";
            metadata.dateTime = "2027:01:03 08:00:00";
        }
        const std::string path = dir + "/seed-" + std::to_string(compression) + ".exr";
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ovhost::writeExr(patternFrame(5 + compression, 3, ovfx::pixels::kFormat_BGra, 11u + compression),
                         compression % 3 != 0, metadata, file, path);
        std::fclose(file);
    }
}

// TIFF stills as ovhost writes them: every depth, with and without alpha, in the compressions
// libtiff writes, with the profile and tags.
void tiffSeeds(const std::string& root) {
    const std::string dir = folder(root, "tiff_reader");
    const ovfx::pixels::PixelFormat formats[] = {ovfx::pixels::kFormat_bgra, ovfx::pixels::kFormat_Bgra,
                                                 ovfx::pixels::kFormat_BGra};
    // libtiff's codes: none, LZW, Adobe Deflate, PackBits.
    const int compressions[] = {1, 5, 8, 32773};
    int n = 0;
    for (ovfx::pixels::PixelFormat format : formats) {
        for (int compression : compressions) {
            ovhost::StillMetadata metadata;
            metadata.encoding.tiffCompression = compression;
            // Four compressions per format keep the parity of n in step with the code: 1 and 8 are
            // written with predictor 2 and without alpha, 5 and 32773 with predictor 1 and with
            // alpha.
            metadata.encoding.tiffPredictor = n % 2 == 0 ? 2 : 1;
            // Only the third file, of the first format with code 8, carries the profile, texts and
            // resolution.
            if (n == 2) {
                metadata.iccProfile.assign(200, 7);
                metadata.description = "seed";
                metadata.artist = "ovhost";
                metadata.xResolution = metadata.yResolution = 300;
            }
            const std::string path = dir + "/seed-" + std::to_string(n) + ".tif";
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ovhost::writeTiff(patternFrame(4 + n % 5, 3, format, 13u + n), n % 2 == 1, metadata, file, path);
            std::fclose(file);
            ++n;
        }
    }
}

// A header as ovhost reads it from the fields ffmpeg writes; `colourSpace` without the 'C'.
ovhost::Y4mStreamHeader y4mHeader(int width, int height, const std::string& colourSpace, bool fullRange) {
    // The header is parsed from text by ovhost's own reader rather than filled in field by field,
    // so it is what the reader makes of such a stream. 420p10 at full range gives a line ending in
    // C420p10 XCOLORRANGE=FULL.
    std::string line = "YUV4MPEG2 W" + std::to_string(width) + " H" + std::to_string(height) + " F25:1 Ip A1:1 C" +
                       colourSpace + (fullRange ? " XCOLORRANGE=FULL" : "") + "\n";
    std::FILE* file = std::tmpfile();
    std::fputs(line.c_str(), file);
    std::fputs("FRAME\n", file);
    // Without the flush the text could still be in the stdio buffer, and a second opening of the
    // file would find it empty.
    std::fflush(file);
    // tmpfile gives no name, so the file is reached through its descriptor on Linux. Opening that
    // path starts at offset 0, so no rewind is needed.
    const std::string path = "/proc/self/fd/" + std::to_string(fileno(file));
    ovhost::InputStream input(path);
    ovhost::Y4mStreamHeader header = ovhost::Y4mReader(input).header();
    // Closing deletes the temporary file, so this waits until the header has been read.
    std::fclose(file);
    return header;
}

void y4mSeeds(const std::string& root) {
    const std::string dir = folder(root, "y4m_reader");
    struct Stream {
        int width, height;
        const char* colourSpace;
        bool fullRange;
        int frames;
    };
    // Every chroma layout and depth, both ranges, odd sizes that leave part blocks of chroma.
    const Stream streams[] = {{4, 3, "444", false, 2},     {2, 2, "444p16", false, 1}, {1, 1, "444", false, 3},
                              {9, 2, "444p16", false, 2},  {5, 3, "420jpeg", false, 2}, {6, 4, "420mpeg2", true, 1},
                              {3, 5, "420paldv", false, 1}, {7, 2, "420", true, 2},     {5, 3, "422", false, 2},
                              {9, 2, "411", true, 1},       {4, 3, "420p10", false, 2}, {5, 2, "422p12", true, 1},
                              {3, 3, "444p10", true, 2},    {6, 3, "411p16", false, 1}, {2, 1, "444p12", false, 1}};
    int n = 0;
    for (const Stream& s : streams) {
        const std::string path = dir + "/seed-" + std::to_string(n++) + ".y4m";
        const ovhost::Y4mStreamHeader header = y4mHeader(s.width, s.height, s.colourSpace, s.fullRange);
        std::FILE* file = std::fopen(path.c_str(), "wb");
        ovhost::Y4mWriter writer(file, path, header);
        std::vector<unsigned char> planes;
        for (int f = 0; f < s.frames; ++f) {
            ovhost::Frame frame = patternFrame(s.width, s.height, header.pixelFormat(), 99u + f);
            // Floats of the full-range frames within their range, as the module leaves them.
            if (header.fullRange) {
                // The samples are four bytes wide here. Just the first byte of each four is used:
                // 0 gives -0.25 and 255 gives 0.75. The result then overwrites all four.
                for (std::size_t i = 0; i + 4 <= frame.bytes.size(); i += 4) {
                    const float value = static_cast<float>(frame.bytes[i]) / 255.0f - 0.25f;
                    std::memcpy(&frame.bytes[i], &value, 4);
                }
            }
            ovhost::packY4mPlanes(header, frame, planes);
            // The second frame alone carries a frame parameter, so streams of two or more frames
            // hold both kinds of frame line.
            writer.writePlanes(planes, f == 1 ? "Ixyz" : "");
        }
        writer.finish();
        std::fclose(file);
    }
}

void writeText(const std::string& path, const std::string& text) {
    writeFile(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void lookSeeds(const std::string& root) {
    const std::string dir = folder(root, "look_file");
    designer::EffectSession controls;
    looks::applyDemoLook(controls);
    writeText(dir + "/demo.look", looks::lookFileTextOf(controls));

    // Every angle and slider away from its default, each colour picked: a value in every unit.
    controls.reset();
    std::string everyControl;
    int n = 0;
    for (const looks::ParamEntry& entry : controls.catalogue().entries()) {
        const ParamRecord& record = controls.param(entry.index);
        const std::string name = controls.catalogue().uniqueName(entry.index);
        ++n;
        // The fraction is appended as text: n = 1 gives -363.25 and n = 11 gives 7.25.
        if (record.type == Angle) everyControl += name + " = " + std::to_string(n * 37 - 400) + ".25 deg\n";
        if (record.type == FloatSlider) {
            // The shift of n / 8 has at most three decimals, so the six that std::to_string prints
            // lose nothing of it. With a range of 0 to 200, n = 9 gives 101.125.
            const double middle = (record.u.slider.validMin + record.u.slider.validMax) / 2.0 + n / 8.0;
            everyControl += name + " = " + std::to_string(middle) + " %\n";
        }
        // The decimal digits are read as hexadecimal ones: n = 1 gives #107919. The number keeps
        // six digits up to n = 113.
        if (record.type == Color) everyControl += name + " = #" + std::to_string(100000 + n * 7919) + "\n";
    }
    writeText(dir + "/every-control.look", everyControl);
    // Loading the text and saving it again gives a second file in the library's own spelling. The
    // load starts from the controls as reset above; a refusal would throw, and nothing here
    // catches it.
    looks::applyLookText(controls, everyControl, "every-control.look", "seed");
    writeText(dir + "/every-control-saved.look", looks::lookFileTextOf(controls));

    // The spellings of one value that the reader takes, and the line endings and marks of
    // files from other editors.
    const char* const spellings[] = {
        "\xEF\xBB\xBFmidtones saturation = 120\r\nShadows Balance Angle = 45deg # comment\r\n",
        "Highlights Balance Angle=-1e2deg\rMidtones Saturation\t=\t+150.5%\r# only a comment\r",
        "# heading\n\nSet Gray Balance = 204,128,77   # a pick\n",
        "Set White Balance = #CC804D#no space\nHighlights Balance Magnitude = 181 %\nShadows Hue Angle = 32767 deg\n",
        "Midtones Hue Angle = -32767.000001\nShadows Balance Magnitude = 0.0000001e3\n",
    };
    n = 0;
    for (const char* text : spellings) writeText(dir + "/spelling-" + std::to_string(n++) + ".look", text);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus DIRECTORY\n");
        return 2;
    }
    const std::string root = argv[1];
    // No random state is shared between these functions, so a change in one leaves the bytes that
    // the others write as they were.
    pixelSeeds(root);
    paramSeeds(root);
    pngSeeds(root);
    pngStreamSeeds(root);
    jpegSeeds(root);
    exrSeeds(root);
    tiffSeeds(root);
    y4mSeeds(root);
    lookSeeds(root);
    return 0;
}
