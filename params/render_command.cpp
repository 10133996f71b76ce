/*
 * Gathers one frame's parameter values, image descriptions and histogram block from the host's
 * records and hands them to renderFrame, which knows nothing of those records. The pixel formats
 * come from a leased host suite, so the lease is taken before the images are described and given
 * back after rendering. The value returned to the host is the result of that lease.
 */
#include "params/render_command.h"

#include "protocol/host_interface.h"
#include "params/host_suite_lease.h"
#include "params/param_index.h"
#include "params/range_indices.h"
#include "params/render_settings.h"

namespace ovfx {

namespace {

// The index set picks the range, so one function serves all three. Angles arrive as degrees times
// 65536: a stored 5898240 becomes 90.0f.
RangeParameters readRange(ParamRecord* const* params, const RangeIndices& range) {
    RangeParameters values;
    values.hueAngleDegrees = degreesFromFixed(params[range.hueAngle]->u.angle.value);
    values.balanceMagnitudePercent = params[range.balanceMagnitude]->u.slider.value;
    values.balanceGainPercent = params[range.balanceGain]->u.slider.value;
    values.balanceAngleDegrees = degreesFromFixed(params[range.balanceAngle]->u.angle.value);
    values.saturationPercent = params[range.saturation]->u.slider.value;
    values.showImpactArea = params[range.showImpactArea]->u.checkBox.value;
    return values;
}

RenderParameters readRenderParameters(ParamRecord* const* params) {
    RenderParameters values;
    values.previewTonalRanges = params[PreviewTonalRanges]->u.checkBox.value;
    values.shadows = readRange(params, kShadowsIndices);
    values.midtones = readRange(params, kMidtonesIndices);
    values.highlights = readRange(params, kHighlightsIndices);
    return values;
}

OvFilter::ImageDescriptor describe(const ImageRecord& image, ovfx::pixels::PixelFormat format) {
    return OvFilter::ImageDescriptor{image.rowBytes, image.width, image.height, image.data, format};
}

// sequenceData points to a pointer to the block, hence the extra dereference. A null result is
// allowed: renderFrame then counts into a block of its own.
ovfx::HistogramBlock* histogramOf(const InputRecord* input) {
    if (input->sequenceData == nullptr) return nullptr;
    return static_cast<ovfx::HistogramBlock*>(*input->sequenceData);
}

}  // namespace

std::int32_t renderCommand(InputRecord* input, OutputRecord* output, ParamRecord** params, ImageRecord* outputImage) {
    const ImageRecord& inputImage = params[Input]->u.inputLayer;

    // Without the suite both frames are taken as "bgra"; the failure is already reported.
    ovfx::pixels::PixelFormat inputFormat = ovfx::pixels::kFormat_bgra;
    ovfx::pixels::PixelFormat outputFormat = ovfx::pixels::kFormat_bgra;
    HostSuiteLease<PixelFormatSuite> formats(input, output, kPixelFormatSuiteName, kPixelFormatSuiteVersion);
    if (formats.suite() != nullptr) {
        formats.suite()->getPixelFormat(&inputImage, &inputFormat);
        formats.suite()->getPixelFormat(outputImage, &outputFormat);
    }

    renderFrame(readRenderParameters(params), describe(inputImage, inputFormat), describe(*outputImage, outputFormat),
                histogramOf(input));

    // A lease that got no suite has nothing to give back, so its acquire result is returned;
    // otherwise the result of the release is.
    if (formats.suite() == nullptr) return formats.acquireResult();
    return formats.release();
}

}  // namespace ovfx
