// The tonal weights against the effect's own blend: a pure balance of one range moves each grey
// by half the range's weight of the pull, so the weights are read back from the module.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "designer/effect_session.h"
#include "matching/range_weights.h"
#include "protocol/tonal_limits.h"

namespace matching {
namespace {

// Lumas on every code of 255 and on quarter codes through both transitions.
std::vector<float> testLumas() {
    std::vector<float> lumas;
    for (int code = 0; code <= ovfx::kTonalCodeMax; ++code) lumas.push_back(ovfx::tonalFraction(code));
    for (int limit = 0; limit < ovfx::kTonalLimitCount; limit += 2) {
        for (int q = 0; q <= 4 * ovfx::kRangeSoftnessCodes; ++q) {
            lumas.push_back((static_cast<float>(ovfx::kTonalLimitCodes[limit]) + 0.25f * static_cast<float>(q)) / 255.0f);
        }
    }
    return lumas;
}

TEST(RangeWeights, EqualTheEffectsBlendAtEveryLuma) {
    const std::vector<float> lumas = testLumas();
    for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) {
        designer::EffectSession session;
        session.param(row.params.balanceMagnitude).u.slider.value = 100.0;
        session.paramChanged(row.params.balanceMagnitude);
        session.param(row.params.balanceGain).u.slider.value = 100.0;
        session.paramChanged(row.params.balanceGain);
        looks::Frame input(static_cast<int>(lumas.size()), 1, ovfx::pixels::kFormat_VUya);
        for (std::size_t i = 0; i < lumas.size(); ++i) {
            const float pixel[4] = {0.0f, 0.0f, lumas[i], 1.0f};
            std::memcpy(input.bytes.data() + 16 * i, pixel, sizeof pixel);
        }
        looks::Frame output(input.width, 1, ovfx::pixels::kFormat_VUya);
        session.render(input, output);
        // At full strength a grey wholly in the range moves to half the target: the reference.
        float full[4];
        std::memcpy(full, output.bytes.data() + 16 * 0, sizeof full);
        for (std::size_t i = 0; i < lumas.size(); ++i) {
            if (rangeWeights(lumas[i])[static_cast<std::size_t>(row.id)] == 1.0f) std::memcpy(full, output.bytes.data() + 16 * i, sizeof full);
        }
        const float reach = std::hypot(full[0], full[1]);
        ASSERT_GT(reach, 0.1f) << row.name;
        for (std::size_t i = 0; i < lumas.size(); ++i) {
            float pixel[4];
            std::memcpy(pixel, output.bytes.data() + 16 * i, sizeof pixel);
            const RangeWeights w = rangeWeights(lumas[i]);
            EXPECT_NEAR(std::hypot(pixel[0], pixel[1]) / reach, w[static_cast<std::size_t>(row.id)], 1e-5)
                << row.name << " at luma " << lumas[i] * 255.0f << "/255";
            EXPECT_EQ(w[0] + w[1] + w[2], 1.0f) << "at luma " << lumas[i] * 255.0f << "/255";
        }
    }
}

}  // namespace
}  // namespace matching
