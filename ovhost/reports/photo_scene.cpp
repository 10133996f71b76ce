/*
 * Paints the picture by working out a colour for each pixel from its position alone, so no pixel
 * depends on another. The portrait is tried first; where it does not cover the point, two wavy
 * boundaries choose between sky, hills and foliage. Colours stay as doubles, nominally 0..1,
 * through all the mixing and become 8-bit codes only at the end. Coordinates are pixels with y
 * growing downwards, and the texture comes from hashed noise with fixed seeds.
 */
#include "ovhost/reports/photo_scene.h"

#include <cmath>
#include <cstdint>

#include "pictures/canvas.h"
#include "ovhost/shared_names.h"

namespace ovhost {

namespace {

struct Colour {
    double r, g, b;  // 0..1
};

// A t of 0 gives a and 1 gives b. It is not clamped here, so a value beyond 0..1 would
// extrapolate.
Colour mix(Colour a, Colour b, double t) {
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Colour scale(Colour c, double f) { return Colour{c.r * f, c.g * f, c.b * f}; }
double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }
// Eases from 0 at e0 to 1 at e1 and stays flat beyond them. The edges must differ, as their
// difference is the divisor.
double smoothstep(double e0, double e1, double x) {
    const double t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0 - 2.0 * t);
}

// Rounds to the nearest code, so 0.5 becomes 128. The clamp has to come before the cast, since
// converting a value outside the type's range is undefined.
std::uint8_t toCode(double v) { return static_cast<std::uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5)); }

// A fixed pseudo-random value 0..1 per lattice point.
double lattice(int x, int y, int seed) {
    // The arithmetic is unsigned so that negative coordinates and overflow wrap in a defined way,
    // which keeps the value the same on every platform.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps the low 24 bits and divides by their largest value, so both 0 and 1 can occur.
    return (h & 0xFFFFFF) / 16777215.0;
}

// Smooth value noise 0..1 with features `cell` pixels wide, three octaves.
double noise(double x, double y, double cell, int seed) {
    double sum = 0.0, weight = 0.0, amplitude = 1.0;
    for (int octave = 0; octave < 3; ++octave) {
        const double fx = x / cell, fy = y / cell;
        // floor() rather than a plain cast keeps the fraction within 0..1 for negative coordinates
        // too.
        const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        const double tx = smoothstep(0.0, 1.0, fx - ix), ty = smoothstep(0.0, 1.0, fy - iy);
        const double top = lattice(ix, iy, seed + octave) + (lattice(ix + 1, iy, seed + octave) - lattice(ix, iy, seed + octave)) * tx;
        const double bottom =
            lattice(ix, iy + 1, seed + octave) + (lattice(ix + 1, iy + 1, seed + octave) - lattice(ix, iy + 1, seed + octave)) * tx;
        // The octaves weigh 1, 0.5 and 0.25 while the cell halves each time, for example 48, 24
        // and 12 pixels. Dividing by their sum, 1.75, brings the result back to 0..1.
        sum += (top + (bottom - top) * ty) * amplitude;
        weight += amplitude;
        amplitude *= 0.5;
        cell *= 0.5;
    }
    return sum / weight;
}

constexpr double kHorizon = 150.0;
constexpr double kSunX = 400.0, kSunY = 48.0;

Colour sky(double x, double y) {
    const Colour zenith{0.13, 0.33, 0.66}, horizon{0.70, 0.80, 0.88}, glow{1.0, 0.86, 0.62};
    Colour c = mix(zenith, horizon, std::pow(clamp01(y / kHorizon), 1.6));
    const double d = std::hypot(x - kSunX, y - kSunY);
    c = mix(c, glow, 0.85 * std::exp(-d / 55.0));
    if (d < 14.0) c = Colour{1.0, 0.98, 0.92};
    // Thin clouds, lit from the sun's side.
    const double cloud = smoothstep(0.55, 0.75, noise(x * 0.6, y * 2.2, 48.0, 11)) * smoothstep(20.0, 60.0, y) *
                         (1.0 - smoothstep(100.0, 140.0, y));
    return mix(c, Colour{0.95, 0.93, 0.90}, cloud * 0.7);
}

// The two waves add at most 21 pixels either way to 132, so the ridge lies between y 111 and 153.
// The sky can therefore reach slightly below kHorizon, where the clamp in sky() holds its gradient
// at the end.
double ridge(double x) { return kHorizon - 18.0 - 14.0 * std::sin(x / 70.0 + 0.8) - 7.0 * std::sin(x / 23.0); }

Colour hills(double x, double y) {
    const Colour haze{0.52, 0.62, 0.66}, green{0.30, 0.42, 0.36};
    return mix(haze, green, clamp01((y - ridge(x)) / 70.0) * 0.7 + 0.15 * noise(x, y, 16.0, 5));
}

Colour foliage(double x, double y) {
    const Colour shade{0.04, 0.12, 0.05}, leaf{0.22, 0.42, 0.14}, sunlit{0.62, 0.74, 0.26};
    const double n = noise(x, y, 22.0, 3);
    // Noise sets the light and dark patches, the x term brightens towards the sun on the right,
    // and the last term darkens towards the bottom edge, 170 pixels below the horizon.
    const double light = clamp01(0.25 + 0.9 * (n - 0.5) + 0.45 * (x / kPhotoSceneWidth) - 0.25 * ((y - kHorizon) / 170.0));
    // Two ramps meet at leaf when light is 0.5, so there is no jump; a light of 0.75 is halfway
    // from leaf to sunlit.
    return light < 0.5 ? mix(shade, leaf, light * 2.0) : mix(leaf, sunlit, (light - 0.5) * 2.0);
}

// The portrait: head, hair, neck and shirt, lit from the sun's side (the right).
constexpr double kHeadX = 200.0, kHeadY = 190.0, kHeadRx = 50.0, kHeadRy = 64.0;

// Tries the parts in a fixed order, and the first one that contains the point sets the colour and
// returns. On false `out` is left untouched, so the caller must choose the colour itself.
bool portrait(double x, double y, Colour& out) {
    const Colour skinLit{0.96, 0.78, 0.64}, skinShade{0.55, 0.36, 0.28};
    const Colour hair{0.20, 0.12, 0.07}, shirt{0.78, 0.16, 0.12};
    const double hx = (x - kHeadX) / kHeadRx, hy = (y - kHeadY) / kHeadRy;
    // At most 1 inside the face's ellipse. The value is used again below to darken the skin
    // towards the rim.
    const double head = hx * hx + hy * hy;
    // Shoulders and shirt: a wide rounded shape from below the chin to the bottom edge.
    const double sx = (x - kHeadX) / 120.0, sy = (y - 330.0) / 75.0;
    if (sx * sx + sy * sy <= 1.0 && y > kHeadY + 40.0) {
        const double fold = 0.75 + 0.25 * std::sin((x - kHeadX) / 9.0) * smoothstep(270.0, 320.0, y);
        out = scale(shirt, (0.55 + 0.45 * smoothstep(kHeadX - 120.0, kHeadX + 100.0, x)) * fold);
        return true;
    }
    const double neckHalfWidth = 20.0 + 10.0 * smoothstep(kHeadY + 70.0, kHeadY + 100.0, y);
    if (std::fabs(x - kHeadX) < neckHalfWidth && y > kHeadY + 30.0 && y < 290.0) {
        // In the chin's shadow at the top, lit from the right below it.
        const double lit = 0.2 + 0.35 * smoothstep(kHeadX - neckHalfWidth, kHeadX + neckHalfWidth, x);
        out = mix(skinShade, skinLit, lit * smoothstep(kHeadY + 50.0, kHeadY + 90.0, y) + 0.1);
        return true;
    }
    if (head > 1.0) {
        // Hair beyond the face, over the top and the left of the head.
        const double rx = (x - kHeadX - 4.0) / (kHeadRx + 10.0), ry = (y - kHeadY + 6.0) / (kHeadRy + 10.0);
        // The hair's ellipse is larger than the face and would run round below the chin, so it is
        // cut off at y 210.
        if (rx * rx + ry * ry <= 1.0 && y < kHeadY + 20.0) {
            out = scale(hair, 0.7 + 0.6 * noise(x * 3.0, y, 6.0, 7));
            return true;
        }
        return false;
    }
    // The cosine makes the hairline dip in the middle: at the centre hair reaches down to hy
    // -0.30, about y 171, and towards the sides it ends higher up.
    if (hy < -0.55 + 0.25 * std::cos(hx * 2.5)) {
        out = scale(hair, 0.8 + 0.6 * noise(x * 3.0, y, 6.0, 7));
        return true;
    }
    // Light grows towards the right and falls slightly downwards; the last factor takes off up to
    // 35 percent near the rim, which makes the head look round.
    const double lit = clamp01(0.5 + 0.55 * hx - 0.15 * hy) * (1.0 - 0.35 * smoothstep(0.6, 1.0, head));
    Colour skin = mix(skinShade, skinLit, lit);
    const double eyeL = std::hypot((x - (kHeadX - 18.0)) / 7.0, (y - (kHeadY - 6.0)) / 3.5);
    const double eyeR = std::hypot((x - (kHeadX + 18.0)) / 7.0, (y - (kHeadY - 6.0)) / 3.5);
    if (eyeL < 1.0 || eyeR < 1.0) skin = Colour{0.16, 0.10, 0.08};
    // The blush fades with distance: 12 pixels from its centre it is down to about 0.37 of its
    // strength.
    const double cheek = std::exp(-std::pow(std::hypot(x - (kHeadX + 24.0), y - (kHeadY + 14.0)) / 12.0, 2.0));
    skin = mix(skin, Colour{0.90, 0.52, 0.48}, 0.35 * cheek);
    const double lips = std::hypot((x - kHeadX) / 14.0, (y - (kHeadY + 34.0)) / 4.5);
    if (lips < 1.0) skin = mix(skin, Colour{0.70, 0.28, 0.30}, 0.8);
    out = skin;
    return true;
}

}  // namespace

Frame drawPhotoScene() {
    Canvas canvas(kPhotoSceneWidth, kPhotoSceneHeight, Rgb8{0, 0, 0});
    for (int j = 0; j < kPhotoSceneHeight; ++j) {
        for (int i = 0; i < kPhotoSceneWidth; ++i) {
            // Samples at the pixel's centre, hence the added half.
            const double x = i + 0.5, y = j + 0.5;
            Colour c;
            if (!portrait(x, y, c)) {
                if (y < ridge(x)) {
                    c = sky(x, y);
                } else if (y < kHorizon + 18.0 + 10.0 * std::sin(x / 41.0) + 14.0 * noise(x, 0.0, 20.0, 9)) {
                    c = hills(x, y);
                } else {
                    c = foliage(x, y);
                }
            }
            canvas.setPixel(i, j, Rgb8{toCode(c.r), toCode(c.g), toCode(c.b)});
        }
    }
    return canvas.frame();
}

}  // namespace ovhost
