/*
 * Counts clipped pixels in a frame and writes the statistics as JSON text piece by piece. The
 * StatsWriter constructor opens the object and its frames array, addFrame() appends one entry and
 * finish() closes both. The calls must come in that order with finish() made once, since the text
 * is not complete JSON before it. The clipped count is passed in by the caller, as addFrame() sees
 * only the histogram.
 */
#include "ovhost/reports/frame_stats.h"

#include <cctype>
#include <cinttypes>
#include <cstring>

#include "looks/json_text.h"
#include "pixels/pixel_formats.h"

namespace ovhost {

namespace {

// Expects four samples per pixel with no padding between rows, the three colour samples starting
// at firstColour. A pixel counts once, however many of its channels sit at 0 or maxCode.
template <typename Sample>
std::uint64_t countIntegerClips(const Frame& frame, int firstColour, Sample maxCode) {
    std::uint64_t clipped = 0;
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    const std::uint8_t* p = frame.bytes.data();
    for (std::size_t i = 0; i < pixels; ++i, p += 4 * sizeof(Sample)) {
        bool atEnd = false;
        for (int c = firstColour; c < firstColour + 3; ++c) {
            Sample s;
            // Copying the bytes avoids reading a Sample through a pointer that may not be aligned
            // for it.
            std::memcpy(&s, p + c * sizeof(Sample), sizeof s);
            atEnd = atEnd || s == 0 || s == maxCode;
        }
        clipped += atEnd ? 1 : 0;
    }
    return clipped;
}

std::uint64_t countFloatClips(const Frame& frame, int firstColour, const float* low, const float* high) {
    std::uint64_t clipped = 0;
    const std::size_t pixels = static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height);
    const std::uint8_t* p = frame.bytes.data();
    for (std::size_t i = 0; i < pixels; ++i, p += 16) {
        bool outside = false;
        for (int c = 0; c < 3; ++c) {
            float v;
            std::memcpy(&v, p + (firstColour + c) * 4, sizeof v);
            // The negated test also counts NaN, for which both comparisons are false. The bounds
            // themselves count too, so a float RGB pixel with one channel at exactly 0.0 is
            // clipped.
            outside = outside || !(v > low[c] && v < high[c]);
        }
        clipped += outside ? 1 : 0;
    }
    return clipped;
}

}  // namespace

std::uint64_t countClippedPixels(const Frame& frame) {
    // The colour channels are the three beside alpha: B, G, R of "bgra", R, G, B of "argb",
    // V, U, Y of "vuya".
    const float rgbLow[3] = {0.0f, 0.0f, 0.0f}, rgbHigh[3] = {1.0f, 1.0f, 1.0f};
    // The bounds follow the order of the samples in memory, V, U, Y, because countFloatClips()
    // indexes them by channel position.
    const float vuyLow[3] = {-0.5f, -0.5f, 0.0f}, vuyHigh[3] = {0.5f, 0.5f, 1.0f};
    const ovfx::pixels::PixelFormatInfo* info = ovfx::pixels::findPixelFormat(frame.format);
    if (info == nullptr) return 0;
    // A name starting with "a" in either case has alpha first, so its colours start at sample 1;
    // in the others alpha is last and they start at 0.
    const int firstColour = std::tolower(static_cast<unsigned char>(info->name[0])) == 'a' ? 1 : 0;
    const bool rgb = info->colourModel == ovfx::pixels::ColourModel::Rgb;
    switch (info->sampleType) {
        case ovfx::pixels::SampleType::UInt8: return countIntegerClips<std::uint8_t>(frame, firstColour, 0xFF);
        case ovfx::pixels::SampleType::UInt16: return countIntegerClips<std::uint16_t>(frame, firstColour, 0xFFFF);
        case ovfx::pixels::SampleType::Float32:
            return countFloatClips(frame, firstColour, rgb ? rgbLow : vuyLow, rgb ? rgbHigh : vuyHigh);
        case ovfx::pixels::SampleType::None: break;
    }
    return 0;
}

StatsWriter::StatsWriter(std::FILE* file, const std::string& inputName, const std::string& matrixName)
    : file_(file) {
    // The format puts no quotes around %s, so jsonString() has to supply them along with the
    // escaping.
    std::fprintf(file_, "{\n  \"input\": %s,\n", looks::jsonString(inputName).c_str());
    if (!matrixName.empty()) std::fprintf(file_, "  \"matrix\": %s,\n", looks::jsonString(matrixName).c_str());
    std::fputs("  \"frames\": [", file_);
}

void StatsWriter::addFrame(long long frameNumber, const FrameHistogram& histogram, std::uint64_t clippedPixels) {
    const TonalShares shares = tonalShares(histogram);
    // The comma goes before every entry but the first, so the array never ends in a trailing comma
    // and the writer need not know which frame is last.
    std::fprintf(file_, "%s\n    {\"frame\": %lld, \"maxCount\": %" PRIu32 ", \"counts\": [", first_ ? "" : ",",
                 frameNumber, histogram.maxCount);
    for (int i = 0; i < ovfx::kHistogramBins; ++i) {
        std::fprintf(file_, "%s%" PRIu32, i == 0 ? "" : ", ", histogram.counts[i]);
    }
    std::fprintf(file_,
                 "],\n     \"shares\": {\"shadows\": %.6f, \"midtones\": %.6f, \"highlights\": %.6f}, "
                 "\"clippedPixels\": %" PRIu64 "}",
                 shares.shadows, shares.midtones, shares.highlights, clippedPixels);
    first_ = false;
}

// If no frame was added, first_ is still true and the bracket closes directly, giving "frames":
// [].
void StatsWriter::finish() { std::fputs(first_ ? "]\n}\n" : "\n  ]\n}\n", file_); }

}  // namespace ovhost
