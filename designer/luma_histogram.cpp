/*
 * Counts a frame's luma by converting one row at a time into a reused buffer of float pixels and
 * adding each pixel's Y to its bin.
 */
#include "designer/luma_histogram.h"

#include <cstring>
#include <vector>

#include "conversion/pixel_conversion.h"
#include "designer/page_error.h"
#include "renderer/pixel_processor.h"

namespace designer {

LumaCounts lumaCounts(const looks::Frame& frame) {
    namespace conv = ovfx::conversion;
    LumaCounts counts{};
    const std::uint32_t from = conv::converterFormatFor(conv::describePixelFormat(frame.format));
    std::vector<float> working(static_cast<std::size_t>(frame.width) * 4);
    // Four floats of 4 bytes make 16 bytes a pixel.
    const std::int32_t workingRowBytes = frame.width * 16;
    for (int y = 0; y < frame.height; ++y) {
        const std::int32_t status = conv::convertPixels(frame.row(y), frame.rowBytes(), from, working.data(),
                                                        workingRowBytes, conv::kConverterFormatVUya, frame.width, 1, 4);
        if (status != conv::kConversionOk) {
            refuse("cannot convert pixels from \"" + looks::formatName(frame.format) +
                                                  "\" for the histogram");
        }
        // Y is the third float of a V, U, Y, A pixel: for x = 3 it is working[14].
        for (int x = 0; x < frame.width; ++x) ++counts[static_cast<std::size_t>(OvFilter::histogramBin(working[4 * x + 2]))];
    }
    return counts;
}

}  // namespace designer
