#pragma once

#include "renderer/pixel_format.h"

namespace ovfx {

// Registered with the host at GlobalSetup, in this order.
inline constexpr OvFilter::PixelFormat kRegisteredPixelFormats[] = {
    OvFilter::kFormat_vuya, OvFilter::kFormat_Vuya, OvFilter::kFormat_VUya,
    OvFilter::kFormat_bgra, OvFilter::kFormat_Bgra, OvFilter::kFormat_BGra,
    OvFilter::kFormat_argb, OvFilter::kFormat_Argb, OvFilter::kFormat_ARgb,
};

}  // namespace ovfx
