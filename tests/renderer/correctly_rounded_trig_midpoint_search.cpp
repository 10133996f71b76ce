// How close the cosines and sines of every float argument that the settings can take come to
// a midpoint between two floats, measured on the double-word values before their rounding.
// A value whose error bound (2^-90, relative) is smaller than its distance to every midpoint
// rounds to the nearest float for certain, so the search proves the rounding for:
//   - the hue rotations: every float |x| <= 1144, the sum of two angles of 32767.99998 degrees;
//   - the balance targets: every float phi in [-pi, pi], times the radius 0.70710677.
// Negative arguments give the same values negated exactly, and below 2^-30 the series leaves
// the cosine within 2^-61 of 1 and the sine within 2^-61 of x, both far from any midpoint,
// so the search covers [2^-30, limit].
//
// Usage: renderer_trig_midpoint_search [threads]. It takes minutes of CPU, so it is run by
// hand after a change to the trigonometry, not by ctest. Exit code 1 when a value comes
// closer to a midpoint than 2^-88.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

// The search needs the double words that the functions round, which only their own unit has.
#include "renderer/correctly_rounded_trig.cpp"

namespace ovfx {
namespace {

// |v - nearest midpoint| / |v| for v > 0.
double relativeDistanceToMidpoint(DoubleWord v) {
    const float f = nearestFloat(v);
    double closest = 1.0;
    for (const float neighbour : {std::nextafter(f, 1e30f), std::nextafter(f, 0.0f)}) {
        const double midpoint = (static_cast<double>(f) + static_cast<double>(neighbour)) * 0.5;
        const double distance = magnitude(plus(v, -midpoint).hi) / v.hi;
        if (distance < closest) closest = distance;
    }
    return closest;
}

DoubleWord positive(DoubleWord v) { return v.hi < 0.0 ? negate(v) : v; }

struct Closest {
    double distance = 1.0;
    float x = 0.0f;
};

Closest search(float from, float to, float m, unsigned threads) {
    std::uint32_t first, last;
    std::memcpy(&first, &from, sizeof first);
    std::memcpy(&last, &to, sizeof last);
    std::vector<Closest> closest(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (std::uint32_t bits = first + t; bits <= last; bits += threads) {
                float x;
                std::memcpy(&x, &bits, sizeof x);
                const DoubleWordPair cs = cosineAndSineWords(x);
                for (const DoubleWord v : {cs.cosine, cs.sine}) {
                    const double d = relativeDistanceToMidpoint(times(positive(v), static_cast<double>(m)));
                    if (d < closest[t].distance) closest[t] = Closest{d, x};
                }
            }
        });
    }
    for (std::thread& w : workers) w.join();
    Closest best;
    for (const Closest& c : closest) {
        if (c.distance < best.distance) best = c;
    }
    return best;
}

}  // namespace
}  // namespace ovfx

int main(int argc, char** argv) {
    const unsigned threads = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 4u;
    const struct {
        const char* name;
        float limit;
        float m;
    } ranges[] = {
        {"hue rotations", 1144.0f, 1.0f},
        {"balance targets", 3.14159274f, 0.70710677f},
    };
    bool close = false;
    for (const auto& range : ranges) {
        const ovfx::Closest c = ovfx::search(0x1p-30f, range.limit, range.m, threads < 1 ? 1u : threads);
        std::printf("%s: every float in [2^-30, %a] times %a: closest to a midpoint 2^%.2f, at %a\n", range.name,
                    range.limit, range.m, std::log2(c.distance), c.x);
        close = close || c.distance < 0x1p-88;
    }
    return close ? 1 : 0;
}
