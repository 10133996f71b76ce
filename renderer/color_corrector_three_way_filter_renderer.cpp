/*
 * Holds the settings of a colour correction split into a master and three tonal ranges, and runs a
 * frame through it. Setters store their values as given, and a change to a balance angle or
 * magnitude also refreshes that wheel's cached vector. Rendering clears the histogram, derives the
 * per-frame values from the settings, hands a job describing both images to the pixel processor
 * and then finishes the histogram. Initializing restores the defaults, so it has to come before
 * the setters.
 */
#include "renderer/color_corrector_three_way_filter_renderer.h"

#include <cstdlib>
#include <ctime>

#include "renderer/correctly_rounded_trig.h"
#include "renderer/histogram_statistics.h"
#include "renderer/pixel_processor.h"
#include "renderer/prepared_frame.h"

namespace OvFilter {

ColorCorrectorThreeWayFilterRenderer::ColorCorrectorThreeWayFilterRenderer()
    : supportedPixelFormats{pixels::kFormat_BGra, pixels::kFormat_Bgra, pixels::kFormat_bgra, pixels::kFormat_VUya, pixels::kFormat_Vuya, pixels::kFormat_vuya},
      previewTonalRanges(0),
      impactArea(ImpactNone),
      settings{} {
    setDefaults();
    // The seed has one-second steps and the generator is shared by the whole process, so
    // constructing a renderer restarts the sequence for every user of rand.
    std::srand(static_cast<unsigned>(static_cast<std::uint32_t>(std::time(nullptr))));
}

// Leaves the preview and impact area selections alone: they live outside settings, so a reset
// keeps them.
void ColorCorrectorThreeWayFilterRenderer::setDefaults() {
    settings.shadowsThreshold = 0.2f;
    settings.shadowsSoftness = 0.1f;
    settings.highlightsThreshold = 0.8f;
    settings.highlightsSoftness = 0.1f;
    for (int r = 0; r < kTonalRangeCount; ++r) {
        ToneWheelSettings& wheel = settings.wheels[r];
        wheel.balanceAngle = 0.0f;
        wheel.balanceMagnitude = 0.0f;
        wheel.balanceGain = 0.5f;
        // Reads the angle and magnitude written just above; with both 0 the vector becomes (0, 0).
        updateBalanceVector(static_cast<TonalRange>(r));
        wheel.hueAngle = 0.0f;
        wheel.saturation = 1.0f;
    }
    for (LevelsSettings& l : settings.levels) {
        // An identity mapping: with exponent 1 / gamma = 1, a luma of 0.3 gives (0.3 - 0) / 1 x 1
        // + 0 = 0.3.
        l = LevelsSettings{0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
    }
    // Chroma is centred on 0 here, which correctChroma relies on: it rotates and scales without
    // subtracting a neutral value first.
    settings.neutralU = 0.0f;
    settings.neutralV = 0.0f;
    settings.fullScale = 1.0f;
    settings.midGrey = 0.5f;
    settings.balanceScaleU = 0.5f;
    settings.balanceScaleV = 0.5f;
    settings.chromaRadius = 0.5f;
}

// The generator is seeded at construction only.
void ColorCorrectorThreeWayFilterRenderer::resetSettings() { setDefaults(); }

// Hands out a pointer to the member array, valid only while this renderer lives; the caller must
// not free it.
std::int32_t ColorCorrectorThreeWayFilterRenderer::getPixelFormats(const PixelFormat** out) const {
    *out = supportedPixelFormats;
    return kSupportedPixelFormatCount;
}

std::int32_t ColorCorrectorThreeWayFilterRenderer::canRender() const { return 1; }

// The three arguments are ignored.
void ColorCorrectorThreeWayFilterRenderer::initialize(std::int32_t, std::int32_t, std::int32_t) {
    resetSettings();
}

void ColorCorrectorThreeWayFilterRenderer::setShadowsThreshold(float v) { settings.shadowsThreshold = v; }
void ColorCorrectorThreeWayFilterRenderer::setShadowsSoftness(float v) { settings.shadowsSoftness = v; }
void ColorCorrectorThreeWayFilterRenderer::setHighlightsThreshold(float v) { settings.highlightsThreshold = v; }
void ColorCorrectorThreeWayFilterRenderer::setHighlightsSoftness(float v) { settings.highlightsSoftness = v; }

// Stores the angle alone; the cosine and sine used per pixel are derived in render.
void ColorCorrectorThreeWayFilterRenderer::setHueAngle(TonalRange range, float radians) {
    settings.wheels[range].hueAngle = radians;
}
void ColorCorrectorThreeWayFilterRenderer::setSaturation(TonalRange range, float factor) {
    settings.wheels[range].saturation = factor;
}
// The gain is not part of the balance vector, so nothing needs refreshing.
void ColorCorrectorThreeWayFilterRenderer::setBalanceGain(TonalRange range, float fraction) {
    settings.wheels[range].balanceGain = fraction;
}
void ColorCorrectorThreeWayFilterRenderer::setBalanceAngle(TonalRange range, float radians) {
    settings.wheels[range].balanceAngle = radians;
    updateBalanceVector(range);
}
void ColorCorrectorThreeWayFilterRenderer::setBalanceMagnitude(TonalRange range, float fraction) {
    settings.wheels[range].balanceMagnitude = fraction;
    updateBalanceVector(range);
}

void ColorCorrectorThreeWayFilterRenderer::setLevelsInputBlack(TonalRange range, float v) {
    settings.levels[range].inputBlack = v;
}
void ColorCorrectorThreeWayFilterRenderer::setLevelsInputWhite(TonalRange range, float v) {
    settings.levels[range].inputWhite = v;
}
void ColorCorrectorThreeWayFilterRenderer::setLevelsGamma(TonalRange range, float v) {
    settings.levels[range].gamma = v;
}
void ColorCorrectorThreeWayFilterRenderer::setLevelsOutputBlack(TonalRange range, float v) {
    settings.levels[range].outputBlack = v;
}
void ColorCorrectorThreeWayFilterRenderer::setLevelsOutputWhite(TonalRange range, float v) {
    settings.levels[range].outputWhite = v;
}

void ColorCorrectorThreeWayFilterRenderer::setPreviewTonalRanges(std::int32_t v) { previewTonalRanges = v; }
// Expects ImpactArea numbering: 1 is highlights here, whereas 1 is shadows in TonalRange.
void ColorCorrectorThreeWayFilterRenderer::setImpactArea(std::int32_t v) { impactArea = v; }

// The vector depends only on the current angle and magnitude, so the order in which
// they are set does not matter.
void ColorCorrectorThreeWayFilterRenderer::updateBalanceVector(TonalRange range) {
    ToneWheelSettings& wheel = settings.wheels[range];
    // The magnitude is multiplied in before the single rounding to float. Angle 0 with magnitude
    // 0.25 gives (0.25, 0); a NaN or infinite angle makes both parts NaN.
    const ovfx::CosineSine vector = ovfx::cosineAndSineTimes(wheel.balanceAngle, wheel.balanceMagnitude);
    wheel.balanceX = vector.cosine;
    wheel.balanceY = vector.sine;
}

bool ColorCorrectorThreeWayFilterRenderer::render(const ImageDescriptor* input, const ImageDescriptor* output,
                                                  HistogramBlock* histogram) {
    clearHistogramCounts(*histogram);

    // Writes its results back into settings, so it must run after the last setter and before the
    // pixels are processed.
    deriveRenderValues(settings);

    // The frame is processed at the input's size; a negative height is no frame at all.
    RenderJob job;
    job.rowCount = input->height > 0 ? static_cast<std::uint32_t>(input->height) : 0u;
    job.pixelsPerRow = input->width;
    job.srcRow = static_cast<const unsigned char*>(input->data);
    job.srcRowBytes = input->rowBytes;
    job.srcFormat = input->pixelFormat;
    // The output's own width and height are not consulted, so its buffer must hold a picture of
    // the input's size.
    job.dstRow = static_cast<unsigned char*>(output->data);
    job.dstRowBytes = output->rowBytes;
    job.dstFormat = output->pixelFormat;
    job.histogram = histogram;
    job.previewTonalRanges = previewTonalRanges;
    job.impactArea = impactArea;
    // A pointer, not a copy: the settings must stay unchanged until processPixels returns.
    job.settings = &settings;
    const bool processed = processPixels(job);

    finishHistogram(*histogram);
    return processed;
}

}  // namespace OvFilter
