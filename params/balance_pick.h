// A picked balance colour turned into the tone wheel's balance angle and magnitude.
// Every step has a fixed precision, so the results match bit for bit on every target.
#pragma once

#include <cstdint>

namespace ovfx {

// 8-bit BT.601 chroma of a colour, offset so that neutral is 0: each from -128 to 127.
struct PickedChroma {
    std::int32_t u;
    std::int32_t v;
};

struct BalancePick {
    float angleDegrees;       // 360 to 720: opposite the picked chroma, one full turn above 0..360
    std::int32_t angleValue;  // angleDegrees as degrees x 65536, rounded half up
    float magnitude;          // distance from neutral in 8-bit chroma steps, 0 to 120.25389862060547
};

PickedChroma chromaOfColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
BalancePick balanceFromColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace ovfx
