/*
 * Makes headers for new streams or for a 4:4:4 copy of one, and derives plane sizes from the
 * current members on each call. The typed members and the text in `fields` state the same colour
 * space, so both must change together.
 */
#include "y4m/stream_header.h"

namespace y4m {

namespace {

std::string upperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

}  // namespace

Y4mStreamHeader Y4mStreamHeader::forPicture(int width, int height, int bitDepth) {
    Y4mStreamHeader header;
    header.width = width;
    header.height = height;
    header.bitDepth = bitDepth;
    header.matrix = looks::defaultMatrixFor(height);
    // The tag depends on the depth and on the default 4:4:4 chroma, so bitDepth must be set first.
    const std::string tag = y4mColourSpaceTag(header.colourSpace());
    header.fields = {"W" + std::to_string(width), "H" + std::to_string(height), "F25:1", "Ip", "A1:1",
                     "C" + tag, "XYSCSS=" + upperCase(tag)};
    return header;
}

int Y4mStreamHeader::chromaWidth() const {
    const int shift = chromaLayoutInfo(chroma).horizontalShift;
    // Rounds up, so an odd last column keeps its chroma: width 5 at shift 1 gives (5 + 1) >> 1 =
    // 3.
    return (width + (1 << shift) - 1) >> shift;
}

int Y4mStreamHeader::chromaHeight() const {
    const int shift = chromaLayoutInfo(chroma).verticalShift;
    return (height + (1 << shift) - 1) >> shift;
}

std::size_t Y4mStreamHeader::lumaPlaneBytes() const {
    // Widened before multiplying, so the product is not formed in int.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * sampleBytes();
}

std::size_t Y4mStreamHeader::chromaPlaneBytes() const {
    return static_cast<std::size_t>(chromaWidth()) * static_cast<std::size_t>(chromaHeight()) * sampleBytes();
}

Y4mStreamHeader Y4mStreamHeader::withFullResolutionChroma() const {
    Y4mStreamHeader header = *this;
    header.chroma = ChromaLayout::C444;
    // Must follow the chroma change, which colourSpace() reads.
    const std::string tag = y4mColourSpaceTag(header.colourSpace());
    bool tagged = false;
    for (std::string& field : header.fields) {
        // An empty field reads as the null character here and stays as it is.
        if (field[0] == 'C') {
            field = "C" + tag;
            tagged = true;
        } else if (field.rfind("XYSCSS=", 0) == 0) {
            field = "XYSCSS=" + upperCase(tag);
        }
    }
    // Without a 'C' field a stream is 4:2:0.
    if (!tagged) header.fields.push_back("C" + tag);
    return header;
}

}  // namespace y4m
