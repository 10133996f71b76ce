// The designer's way to the scopes: the counts of bands of rows, measured apart and added in
// their flat form, are the whole frame's, and draw the same scopes as ovhost's measure does.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "looks/colour_matrix.h"
#include "looks/frame.h"
#include "pixels/pixel_formats.h"
#include "scopes/frame_scopes.h"
#include "scopes/scope_counts.h"
#include "scopes/scope_kinds.h"
#include "scopes/scope_sheet.h"

namespace scopes {
namespace {

// Colours that spread over every scope: each component its own function of x and y.
looks::Frame variedPicture(int width, int height) {
    looks::Frame frame(width, height, ovfx::pixels::kFormat_bgra);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = frame.row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 7 + y * 3);
            p[1] = static_cast<std::uint8_t>(x * 2 + y * 11);
            p[2] = static_cast<std::uint8_t>(255 - x * 5 + y);
            p[3] = 255;
        }
    }
    return frame;
}

looks::Frame rowsOf(const looks::Frame& frame, int first, int rows) {
    looks::Frame band(frame.width, rows, frame.format);
    for (int y = 0; y < rows; ++y) std::copy(frame.row(first + y), frame.row(first + y) + frame.rowBytes(), band.row(y));
    return band;
}

TEST(BandCountsTest, BandsAddUpToTheWholeFrame) {
    const looks::Frame picture = variedPicture(300, 23);  // wider than the waveform: columns share cells
    const int bandStarts[] = {0, 7, 8, 15, 23};
    for (const looks::ColourMatrixInfo& matrix : looks::colourMatrices()) {
        SCOPED_TRACE(matrix.name);
        const FrameScopes whole = measureScopes(picture, matrix.matrix);
        std::vector<std::uint32_t> sum(flatCountsSize(kWaveformColumns), 0u);
        for (std::size_t b = 0; b + 1 < std::size(bandStarts); ++b) {
            const looks::Frame band = rowsOf(picture, bandStarts[b], bandStarts[b + 1] - bandStarts[b]);
            const std::vector<std::uint32_t> counts = flatCounts(measureScopes(band, matrix.matrix));
            ASSERT_EQ(counts.size(), sum.size());
            for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += counts[i];
        }
        EXPECT_EQ(sum, flatCounts(whole));
        const FrameScopes added = scopesOfFlatCounts(sum.data(), matrix.matrix, kWaveformColumns);
        EXPECT_EQ(drawScopeSheet("", added, added).bytes, drawScopeSheet("", whole, whole).bytes);
    }
}

TEST(BandCountsTest, EachScopeDrawsFromItsSpanAlone) {
    // The designer counts the scope shown alone and sends its span, the other counts left 0: the
    // scope must not change.
    const FrameScopes whole = measureScopes(variedPicture(64, 16), looks::ColourMatrix::Bt601);
    const std::vector<std::uint32_t> counts = flatCounts(whole);
    std::size_t covered = 0;
    for (std::size_t k = 0; k < scopeKinds().size(); ++k) {
        SCOPED_TRACE(scopeKinds()[k].name);
        const FlatSpan span = flatSpanOf(k, kWaveformColumns);
        EXPECT_EQ(span.offset, covered);
        covered += span.size;
        std::vector<std::uint32_t> alone(counts.size(), 0u);
        std::copy(counts.begin() + span.offset, counts.begin() + span.offset + span.size, alone.begin() + span.offset);
        const FrameScopes partial = scopesOfFlatCounts(alone.data(), whole.matrix, kWaveformColumns);
        EXPECT_EQ(scopeKinds()[k].draw(partial).frame().bytes, scopeKinds()[k].draw(whole).frame().bytes);
        const FrameScopes measuredAlone = measureScopes(variedPicture(64, 16), whole.matrix, kWaveformColumns,
                                                        scopeKinds()[k].counted);
        EXPECT_EQ(scopeKinds()[k].draw(measuredAlone).frame().bytes, scopeKinds()[k].draw(whole).frame().bytes)
            << "measured alone";
    }
    EXPECT_EQ(covered, counts.size());
}

}  // namespace
}  // namespace scopes
