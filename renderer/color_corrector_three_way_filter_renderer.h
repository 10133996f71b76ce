#pragma once

#include <cstdint>

#include "renderer/correction_settings.h"
#include "renderer/filter_renderer.h"
#include "protocol/histogram_block.h"
#include "renderer/image_descriptor.h"

namespace OvFilter {

using ovfx::HistogramBlock;

// One renderer per frame: constructed on the render command's stack, given every
// setting, rendered once and destroyed. Setters never clamp or wrap.
class ColorCorrectorThreeWayFilterRenderer : public FilterRenderer {
public:
    static constexpr int kSupportedPixelFormatCount = 6;

    // Seeds the standard library's generator from the clock, which the dither draws from.
    ColorCorrectorThreeWayFilterRenderer();
    ~ColorCorrectorThreeWayFilterRenderer() override = default;

    void resetSettings() override;
    std::int32_t getPixelFormats(const PixelFormat** out) const override;
    std::int32_t canRender() const override;
    virtual void initialize(std::int32_t a, std::int32_t b, std::int32_t c);
    // false when the output was left unwritten (see processPixels); the histogram is finished either way.
    virtual bool render(const ImageDescriptor* input, const ImageDescriptor* output, HistogramBlock* histogram);

    void setShadowsThreshold(float v);
    void setShadowsSoftness(float v);
    void setHighlightsThreshold(float v);
    void setHighlightsSoftness(float v);

    void setHueAngle(TonalRange range, float radians);
    void setSaturation(TonalRange range, float factor);
    void setBalanceGain(TonalRange range, float fraction);
    void setBalanceAngle(TonalRange range, float radians);
    void setBalanceMagnitude(TonalRange range, float fraction);

    void setLevelsInputBlack(TonalRange range, float v);
    void setLevelsInputWhite(TonalRange range, float v);
    void setLevelsGamma(TonalRange range, float v);
    void setLevelsOutputBlack(TonalRange range, float v);
    void setLevelsOutputWhite(TonalRange range, float v);

    void setPreviewTonalRanges(std::int32_t v);
    void setImpactArea(std::int32_t v);

    void updateBalanceVector(TonalRange range);

    const CorrectionSettings& correctionSettings() const { return settings; }
    std::int32_t previewTonalRangesSetting() const { return previewTonalRanges; }
    std::int32_t impactAreaSetting() const { return impactArea; }

private:
    void setDefaults();

    PixelFormat supportedPixelFormats[kSupportedPixelFormatCount];
    std::int32_t previewTonalRanges;
    std::int32_t impactArea;
    CorrectionSettings settings;
};

}  // namespace OvFilter
