#include "params/balance_pick.h"

#include <algorithm>
#include <cmath>

#include "params/pi.h"
#include "renderer/correctly_rounded_trig.h"

namespace ovfx {

namespace {

// Truncation first, so a value just below an integer (cb of the grey 3 is
// 127.99999999999999) falls to the integer below.
std::int32_t chromaStep(double c) {
    const std::int32_t truncated = static_cast<std::int32_t>(c);
    return std::clamp(truncated, 0, 255) - 128;
}

}  // namespace

PickedChroma chromaOfColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const double r = red;
    const double g = green;
    const double b = blue;
    // The order of the terms is part of the result: other orders round differently.
    const double cb = ((-0.148 * r + 128.0) - 0.291 * g) + 0.439 * b;
    const double cr = ((128.0 + 0.439 * r) - 0.368 * g) - 0.071 * b;
    return PickedChroma{chromaStep(cb), chromaStep(cr)};
}

BalancePick balanceFromColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const PickedChroma chroma = chromaOfColor(red, green, blue);
    const float u = static_cast<float>(chroma.u);
    const float v = static_cast<float>(chroma.v);

    const float theta = arcTangent2(v, u);
    const float degrees = static_cast<float>(static_cast<double>(theta) * (180.0 / kPi));
    const float angle = 540.0f - degrees;
    const float scaled = angle * 65536.0f;
    const std::int32_t angleValue = static_cast<std::int32_t>(static_cast<double>(scaled) + 0.5);

    const float magnitude = std::sqrt(u * u + v * v);
    return BalancePick{angle, angleValue, magnitude};
}

}  // namespace ovfx
