/*
 * Copies the module's histogram block into a FrameHistogram and derives the reports from it: tonal
 * shares, CSV text and a plot. The functions keep no state, and each needs only the histogram it
 * is given. The CSV header and rows both run over the same bins in the same order, so columns
 * match as long as the header is written once before the rows. The plot is painted back to front,
 * with later drawing covering earlier.
 */
#include "ovhost/reports/frame_histogram.h"

#include <cinttypes>
#include <cmath>

#include "pictures/canvas.h"
#include "ovhost/shared_names.h"

namespace ovhost {

FrameHistogram FrameHistogram::fromBlock(const ovfx::HistogramBlock& block) {
    FrameHistogram histogram;
    histogram.maxCount = block.maxCount;
    for (int i = 0; i < ovfx::kHistogramBins; ++i) histogram.counts[i] = block.counts[i];
    return histogram;
}

std::uint64_t FrameHistogram::total() const {
    // The sum is 64 bits wide because the 32-bit counts of all bins together can exceed 32 bits.
    std::uint64_t sum = 0;
    for (std::uint32_t count : counts) sum += count;
    return sum;
}

TonalShares tonalShares(const FrameHistogram& histogram) {
    std::uint64_t shadows = 0, midtones = 0, highlights = 0;
    for (int i = 0; i < ovfx::kHistogramBins; ++i) {
        // Both boundary bins go to the outer ranges: a bin equal to kLastShadowsBin is shadows and
        // one equal to kFirstHighlightsBin is highlights. Each bin lands in exactly one sum, so
        // the three add up to the total.
        if (i <= kLastShadowsBin) {
            shadows += histogram.counts[i];
        } else if (i >= kFirstHighlightsBin) {
            highlights += histogram.counts[i];
        } else {
            midtones += histogram.counts[i];
        }
    }
    const std::uint64_t total = shadows + midtones + highlights;
    TonalShares shares;
    // A histogram without counts keeps the shares at 0.0 instead of dividing by zero.
    if (total != 0) {
        shares.shadows = static_cast<double>(shadows) / static_cast<double>(total);
        shares.midtones = static_cast<double>(midtones) / static_cast<double>(total);
        shares.highlights = static_cast<double>(highlights) / static_cast<double>(total);
    }
    return shares;
}

void writeHistogramCsvHeader(std::FILE* file) {
    std::fputs("frame,maxCount", file);
    for (int i = 0; i < ovfx::kHistogramBins; ++i) std::fprintf(file, ",bin%d", i);
    std::fputc('\n', file);
}

void writeHistogramCsvRow(std::FILE* file, long long frameNumber, const FrameHistogram& histogram) {
    std::fprintf(file, "%lld,%" PRIu32, frameNumber, histogram.maxCount);
    for (std::uint32_t count : histogram.counts) std::fprintf(file, ",%" PRIu32, count);
    std::fputc('\n', file);
}

Frame plotHistogram(const FrameHistogram& histogram, const std::string& title) {
    constexpr int kLeft = 16, kTop = 28, kBarWidth = 2, kPlotHeight = 200;
    constexpr int kPlotWidth = ovfx::kHistogramBins * kBarWidth;
    constexpr int kWidth = kLeft + kPlotWidth + 16, kHeight = kTop + kPlotHeight + 34;
    const Rgb8 background{250, 250, 250}, ink{20, 20, 20}, bar{40, 70, 140}, limit{200, 30, 30};
    Canvas canvas(kWidth, kHeight, background);
    canvas.drawText(kLeft, 8, title, 2, ink);

    struct Band {
        int from, to;
        Rgb8 colour;
    };
    const int* limits = ovfx::kTonalLimitCodes;
    // Each band covers the bins from `from` up to but not including `to`, so neighbours share a
    // limit without overlapping. This relies on the limits being in ascending order.
    const Band bands[] = {{0, limits[0], {215, 215, 222}},
                          {limits[0], limits[1], {232, 228, 214}},
                          {limits[1], limits[2], {244, 244, 244}},
                          {limits[2], limits[3], {232, 228, 214}},
                          {limits[3], ovfx::kHistogramBins, {226, 226, 232}}};
    for (const Band& band : bands) {
        canvas.fillRect(kLeft + band.from * kBarWidth, kTop, (band.to - band.from) * kBarWidth, kPlotHeight,
                        band.colour);
    }
    // Square-root heights: one large flat area would otherwise flatten every other bar.
    if (histogram.maxCount != 0) {
        const double top = std::sqrt(static_cast<double>(histogram.maxCount));
        for (int i = 0; i < ovfx::kHistogramBins; ++i) {
            // With maxCount 10000, a count of 2500 gives 50 / 100 * 200, a bar 100 pixels high,
            // where a linear scale would give 50. Adding 0.5 rounds to the nearest pixel. A bar
            // stays inside the plot only while maxCount is at least as large as the count.
            const int h = static_cast<int>(std::sqrt(static_cast<double>(histogram.counts[i])) / top * kPlotHeight + 0.5);
            canvas.fillRect(kLeft + i * kBarWidth, kTop + kPlotHeight - h, kBarWidth, h, bar);
        }
    }
    canvas.drawText(kLeft + kPlotWidth - textWidth("sqrt scale", 1), 14, "sqrt scale", 1, ink);
    for (int i = 0; i < ovfx::kTonalLimitCount; ++i) {
        const int level = limits[i];
        const int x = kLeft + level * kBarWidth;
        // Setting every second pixel makes a dotted line, which leaves the bar behind it visible.
        for (int y = kTop; y < kTop + kPlotHeight; y += 2) canvas.setPixel(x, y, limit);
        const std::string text = std::to_string(level);
        // The two labels of a transition sit left and right of it so that they do not overlap:
        // limits come in pairs, the start of a transition first.
        const int labelX = i % 2 == 0 ? x - textWidth(text, 1) - 1 : x + 2;
        canvas.drawText(labelX, kTop + kPlotHeight + 4, text, 1, limit);
    }
    // The frame starts one pixel outside the plot area, so it does not cover the outermost bars.
    canvas.strokeRect(kLeft - 1, kTop - 1, kPlotWidth + 2, kPlotHeight + 2, ink);
    canvas.drawText(kLeft, kTop + kPlotHeight + 16, "shadows", 1, ink);
    canvas.drawText(kLeft + 112 * kBarWidth, kTop + kPlotHeight + 16, "midtones", 1, ink);
    canvas.drawText(kLeft + kPlotWidth - textWidth("highlights", 1), kTop + kPlotHeight + 16, "highlights", 1, ink);
    return canvas.frame();
}

}  // namespace ovhost
