/*
 * Turns a Lut3d into text on an open stdio stream. lutFormatOfName() picks the format from a path,
 * and writeLut() hands the stream to the writer of that format, then tests it once for errors.
 * Both writers read the same table: .cube takes it in stored order, while .clf has to reorder it.
 */
#include "looks/lut_writer.h"

#include <cctype>

#include "looks/looks_error.h"
#include "looks/text_matching.h"

namespace looks {

namespace {

// .cube keeps its title in double quotes and knows no escapes.
std::string cubeTitle(const std::string& title) {
    std::string text;
    for (char c : title) text += c == '"' ? '\'' : c;
    return text;
}

// Serves both the name attribute and element text, hence the escaped quote. Each input character
// is handled once, so the & of an entity just added is not escaped again.
std::string xmlText(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&': escaped += "&amp;"; break;
            case '<': escaped += "&lt;"; break;
            case '>': escaped += "&gt;"; break;
            case '"': escaped += "&quot;"; break;
            default: escaped += c;
        }
    }
    return escaped;
}

void writeCube(const Lut3d& lut, std::FILE* file) {
    std::fprintf(file, "TITLE \"%s\"\n", cubeTitle(lut.title).c_str());
    // A note must be a single line: after a line break the rest would stand outside the # comment.
    for (const std::string& note : lut.notes) std::fprintf(file, "# %s\n", note.c_str());
    std::fprintf(file, "LUT_3D_SIZE %d\nDOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 1 1\n", lut.size);
    const std::size_t points = static_cast<std::size_t>(lut.size) * lut.size * lut.size;
    for (std::size_t i = 0; i < points; ++i) {
        const float* c = &lut.rgb[i * 3];
        std::fprintf(file, "%.9g %.9g %.9g\n", static_cast<double>(c[0]), static_cast<double>(c[1]),
                     static_cast<double>(c[2]));
    }
}

void writeClf(const Lut3d& lut, std::FILE* file) {
    std::fprintf(file,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<ProcessList compCLFversion=\"3\" id=\"ovhost-look\" name=\"%s\">\n",
                 xmlText(lut.title).c_str());
    for (const std::string& note : lut.notes) std::fprintf(file, "    <Description>%s</Description>\n", xmlText(note).c_str());
    std::fprintf(file,
                 "    <InputDescriptor>RGB 0 to 1</InputDescriptor>\n"
                 "    <OutputDescriptor>RGB, the effect's output</OutputDescriptor>\n"
                 "    <LUT3D id=\"look\" inBitDepth=\"32f\" outBitDepth=\"32f\" interpolation=\"tetrahedral\">\n"
                 "        <Array dim=\"%d %d %d 3\">\n",
                 lut.size, lut.size, lut.size);
    const std::size_t n = static_cast<std::size_t>(lut.size);
    // Blue has to run fastest here, so it is the inner loop and the index is computed. With n = 2
    // the second line written is r = 0, g = 0, b = 1, read from ((1 * 2 + 0) * 2 + 0) * 3 = 12.
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t g = 0; g < n; ++g) {
            for (std::size_t b = 0; b < n; ++b) {
                const float* c = &lut.rgb[((b * n + g) * n + r) * 3];
                std::fprintf(file, "%.9g %.9g %.9g\n", static_cast<double>(c[0]), static_cast<double>(c[1]),
                             static_cast<double>(c[2]));
            }
        }
    }
    std::fprintf(file, "        </Array>\n    </LUT3D>\n</ProcessList>\n");
}

}  // namespace

bool lutFormatOfName(const std::string& path, LutFormat& format) {
    if (endsWithIgnoringCase(path, ".cube")) {
        format = LutFormat::Cube;
        return true;
    }
    if (endsWithIgnoringCase(path, ".clf")) {
        format = LutFormat::Clf;
        return true;
    }
    // format keeps the caller's value here.
    return false;
}

void writeLut(const Lut3d& lut, LutFormat format, std::FILE* file, const std::string& displayName) {
    if (format == LutFormat::Cube) {
        writeCube(lut, file);
    } else {
        writeClf(lut, file);
    }
    // A stream's error flag stays set after a failed write, so one test covers the fprintf calls
    // of either writer. The stream is left open for the caller.
    if (std::ferror(file)) fail(ErrorKind::CannotWrite, "cannot write '" + displayName + "'");
}

}  // namespace looks
