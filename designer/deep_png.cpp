// The 16-bit PNG samples unfiltered pass by pass, then set out as ovhost's reader sets them.
#include "designer/deep_png.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "designer/page_error.h"
#include "looks/colour_text.h"

namespace designer {
namespace {

// A pass takes the picture's pixels at column x0 + c * dx and row y0 + r * dy, with c and r
// counted from 0.
struct Pass {
    int x0, y0, dx, dy;
};

constexpr Pass kWholePicture[] = {{0, 0, 1, 1}};
// Keep this order: the passes' rows follow one another in the data, and the decoder reads them
// with one running offset.
constexpr Pass kAdam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                           {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

int channelsOf(int colourType) {
    switch (colourType) {
        case 0: return 1;
        case 2: return 3;
        case 4: return 2;
        case 6: return 4;
        default: refuse("a 16-bit PNG of colour type " + std::to_string(colourType) + " is not a PNG");
    }
}

// Picks whichever neighbour lies nearest to a + b - c; ties go to a, then b, and the encoder
// counted on that order. With a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2
// and 6, and b is returned.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter in place; `previous` is the row above unfiltered, or zeros.
void unfilter(int filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t bytes, int stride) {
    // Must run left to right, since `left` has to be a byte that is already unfiltered.
    for (std::size_t i = 0; i < bytes; ++i) {
        // The neighbour is a whole pixel back, so high bytes are predicted from high bytes; the
        // first pixel has none and uses 0.
        const int left = i >= static_cast<std::size_t>(stride) ? row[i - stride] : 0;
        const int up = previous[i];
        const int upLeft = i >= static_cast<std::size_t>(stride) ? previous[i - stride] : 0;
        int predicted = 0;
        switch (filter) {
            case 0: predicted = 0; break;
            case 1: predicted = left; break;
            case 2: predicted = up; break;
            case 3: predicted = (left + up) / 2; break;
            case 4: predicted = paeth(left, up, upLeft); break;
            default: refuse("the PNG has a row of unknown filter " + std::to_string(filter));
        }
        // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
        row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
}

}  // namespace

void decodeDeepPng(const DeepPngLayout& layout, const std::uint8_t* data, std::size_t size, std::uint8_t* bgra) {
    const int channels = channelsOf(layout.colourType);
    const int stride = channels * 2;
    const bool grey = channels <= 2;
    const bool alpha = channels % 2 == 0;
    std::size_t at = 0;
    for (const Pass& pass : layout.interlaced ? std::vector<Pass>(std::begin(kAdam7), std::end(kAdam7))
                                              : std::vector<Pass>(std::begin(kWholePicture), std::end(kWholePicture))) {
        // Rounds up, so a partly filled last step still counts: with x0 = 4 and dx = 8, a width of
        // 5 gives 1 column and a width of 4 gives 0.
        const int columns = (layout.width - pass.x0 + pass.dx - 1) / pass.dx;
        const int rows = (layout.height - pass.y0 + pass.dy - 1) / pass.dy;
        // An empty pass has no bytes in the data, not even filter bytes, so `at` stays where it
        // is.
        if (columns <= 0 || rows <= 0) continue;
        const std::size_t rowBytes = static_cast<std::size_t>(columns) * stride;
        // Fresh zeros for each pass: its first row must not be predicted from the last row of the
        // pass before.
        std::vector<std::uint8_t> previous(rowBytes, 0), row(rowBytes);
        for (int r = 0; r < rows; ++r) {
            // Testing `at` first keeps size - at from wrapping; the extra byte is the row's filter
            // number.
            if (at > size || size - at < rowBytes + 1) refuse("the PNG's image data ends early");
            const int filter = data[at];
            row.assign(data + at + 1, data + at + 1 + rowBytes);
            at += rowBytes + 1;
            unfilter(filter, row.data(), previous.data(), rowBytes, stride);
            const int y = pass.y0 + r * pass.dy;
            for (int c = 0; c < columns; ++c) {
                std::uint16_t sample[4];
                const std::uint8_t* stored = row.data() + static_cast<std::size_t>(c) * stride;
                for (int k = 0; k < channels; ++k) sample[k] = static_cast<std::uint16_t>(stored[2 * k] << 8 | stored[2 * k + 1]);
                const std::uint16_t rgb[3] = {sample[0], grey ? sample[0] : sample[1], grey ? sample[0] : sample[2]};
                int a = 255;
                if (alpha) {
                    a = looks::eightBitCode(sample[channels - 1]);
                } else if (layout.keyed) {
                    // Compared at the full 16 bits, because a sample that merely rounds to the
                    // same 8-bit code as the key must stay opaque.
                    const bool transparent =
                        grey ? sample[0] == layout.key[0]
                             : rgb[0] == layout.key[0] && rgb[1] == layout.key[1] && rgb[2] == layout.key[2];
                    a = transparent ? 0 : 255;
                }
                std::uint8_t* pixel = bgra + (static_cast<std::size_t>(y) * layout.width + pass.x0 + c * pass.dx) * 4;
                pixel[0] = static_cast<std::uint8_t>(looks::eightBitCode(rgb[2]));
                pixel[1] = static_cast<std::uint8_t>(looks::eightBitCode(rgb[1]));
                pixel[2] = static_cast<std::uint8_t>(looks::eightBitCode(rgb[0]));
                pixel[3] = static_cast<std::uint8_t>(a);
            }
            previous.swap(row);
        }
    }
}

}  // namespace designer
