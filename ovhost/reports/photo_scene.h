// A synthetic picture in the manner of a photograph, for showing the effect on the colours that
// colourists watch: a portrait's skin in light and shade, a blue sky with a warm sun glow, hills
// in the haze and foliage from deep shade to sunlit leaves. Drawn from fixed formulas, so it is
// the same picture, byte for byte, every time.
#pragma once

#include "looks/frame.h"
#include "ovhost/shared_names.h"

namespace ovhost {

inline constexpr int kPhotoSceneWidth = 480;
inline constexpr int kPhotoSceneHeight = 320;

// An 8-bit "bgra" frame, opaque.
Frame drawPhotoScene();

}  // namespace ovhost
