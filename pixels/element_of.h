// The scalar type of a number type that formulas are written over: float and double stand
// for themselves, lanes (pixels/lane_values.h) for their Element. Constants of a formula
// are formed in it, so the lanes use the scalar code's constants bit for bit.
#pragma once

#include <type_traits>

namespace ovfx::pixels {

template <typename T, typename = void>
struct ElementOfType {
    using type = T;
};

template <typename T>
struct ElementOfType<T, std::void_t<typename T::Element>> {
    using type = typename T::Element;
};

template <typename T>
using ElementOf = typename ElementOfType<T>::type;

}  // namespace ovfx::pixels
