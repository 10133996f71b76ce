// BT.601 luma/chroma matrix with the operation order that every conversion path shares:
// written once over the number type, float or double for the scalar conversions and float
// or double lanes (pixels/lane_values.h) for the vector ones, which so give the same bits.
#pragma once

#include "pixels/element_of.h"

namespace ovfx::conversion::bt601 {

// Coefficients in the precision T that a path computes in (for lanes, their element's);
// every derived constant is formed in double and rounded once to T, so the float and the
// double paths share the same definitions.
template <typename T>
struct Coefficients {
    static constexpr T kRed = static_cast<T>(0.299);
    static constexpr T kBlue = static_cast<T>(0.114);
    static constexpr T kUFromBlueMinusLuma = static_cast<T>(1.0 / 1.772);
    static constexpr T kVFromRedMinusLuma = static_cast<T>(1.0 / 1.402);
    static constexpr T kRedFromV = static_cast<T>(1.402);
    static constexpr T kBlueFromU = static_cast<T>(1.772);
    static constexpr T kGreenFromV = static_cast<T>(0.299 * 1.402 / 0.587);
    static constexpr T kGreenFromU = static_cast<T>(0.114 * 1.772 / 0.587);
};

template <typename T>
struct LumaChroma {
    T v;
    T u;
    T y;
};

template <typename T>
struct Rgb {
    T r;
    T g;
    T b;
};

// Luma from differences to green: a grey gives y == g and u == v == 0 exactly.
template <typename T>
inline LumaChroma<T> fromRgb(T r, T g, T b) {
    using C = Coefficients<pixels::ElementOf<T>>;
    const T y = (g + C::kRed * (r - g)) + C::kBlue * (b - g);
    return {(r - y) * C::kVFromRedMinusLuma, (b - y) * C::kUFromBlueMinusLuma, y};
}

template <typename T>
inline Rgb<T> toRgb(T v, T u, T y) {
    using C = Coefficients<pixels::ElementOf<T>>;
    return {y + C::kRedFromV * v, (y - C::kGreenFromV * v) - C::kGreenFromU * u, y + C::kBlueFromU * u};
}

}  // namespace ovfx::conversion::bt601
