#include "designer/tonal_vocabulary.h"

#include <cmath>

#include "designer/page_error.h"
#include "looks/balance_controls.h"
#include "params/render_settings.h"

namespace designer {

namespace {

constexpr const ovfx::RangeIndices* kDarkToLight[] = {&ovfx::kShadowsIndices, &ovfx::kMidtonesIndices,
                                                      &ovfx::kHighlightsIndices};

TonalRangeWords wordsOf(const looks::ParamCatalogue& catalogue, const ovfx::RangeIndices& params) {
    for (const looks::BalanceControls& row : looks::kBalanceControls) {
        if (catalogue.resolve(row.colour) != params.balanceColor) continue;
        const std::string& group = catalogue.at(params.group).name;
        return {row.range, group.substr(0, group.find(' ')), row.pick, catalogue.uniqueName(params.reset), params};
    }
    refuse("no balance picker sets parameter " + std::to_string(params.balanceColor));
}

// The limits as the render command hands them to the renderer, in levels of 255.
std::array<int, 4> renderedLimits() {
    OvFilter::ColorCorrectorThreeWayFilterRenderer renderer;
    ovfx::applyRenderSettings(ovfx::RenderParameters{}, renderer);
    const OvFilter::CorrectionSettings& s = renderer.correctionSettings();
    const auto level = [](double fraction) { return static_cast<int>(std::lround(fraction * 255.0)); };
    return {level(s.shadowsThreshold), level(s.shadowsThreshold + s.shadowsSoftness),
            level(s.highlightsThreshold - s.highlightsSoftness), level(s.highlightsThreshold)};
}

}  // namespace

TonalVocabulary tonalVocabulary(const looks::ParamCatalogue& catalogue) {
    TonalVocabulary vocabulary{};
    for (std::size_t i = 0; i < vocabulary.ranges.size(); ++i) vocabulary.ranges[i] = wordsOf(catalogue, *kDarkToLight[i]);
    vocabulary.limits = renderedLimits();
    return vocabulary;
}

}  // namespace designer
