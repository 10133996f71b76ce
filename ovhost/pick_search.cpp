/*
 * Looks for an RGB colour that makes the module choose a wanted angle, magnitude or both. find()
 * tries the caller's colour, then works out which whole chroma steps could give the wanted values
 * and turns each into nearby RGB colours at every video-range luma. The arithmetic only narrows
 * the field: pick() puts each colour to the module, and its answer decides. One session serves all
 * picks, so its controls hold the last colour tried.
 */
#include "ovhost/pick_search.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "protocol/angle_format.h"

namespace ovhost {

namespace {

constexpr double kPi = 3.14159265358979323846;
// The limits of an 8-bit chroma sample less 128: 0 gives -128 and 255 gives 127.
constexpr int kChromaLow = -128;
constexpr int kChromaHigh = 127;

// The chroma steps (cb - 128, cr - 128) at `magnitude` exactly: u^2 + v^2 = magnitude^2.
std::vector<std::pair<int, int>> stepsAtMagnitude(double magnitude) {
    // For each u, solves for v. Magnitude 5 gives 25; u = 3 leaves 16, so v is 4 and both (3, 4)
    // and (3, -4) are kept, while u = 2 leaves 21, which is no square.
    std::vector<std::pair<int, int>> steps;
    const long long squared = std::llround(magnitude * magnitude);
    for (int u = kChromaLow; u <= kChromaHigh; ++u) {
        const long long rest = squared - static_cast<long long>(u) * u;
        if (rest < 0) continue;
        const int v = static_cast<int>(std::llround(std::sqrt(static_cast<double>(rest))));
        // Checked in whole numbers, so the rounding of the square root cannot let a near miss
        // through.
        if (static_cast<long long>(v) * v != rest) continue;
        for (int s : {v, -v}) {
            // The limits are not symmetric: at magnitude 128 with u = 0, v = -128 is kept and 128
            // dropped.
            if (s >= kChromaLow && s <= kChromaHigh) steps.emplace_back(u, s);
        }
    }
    return steps;
}

// The pick turns chroma (u, v) into the angle 540 - atan2(v, u) in degrees.
double pickDirection(std::int32_t angle) { return (540.0 - ovfx::degreesOfAngle(angle)) * kPi / 180.0; }

// Runs from 360 up to but not including 720: (1, 0) gives 540 and (0, 1) gives 450. nearAngle
// compares without wrapping, so 90 does not match 450.
double angleOfSteps(int u, int v) { return 540.0 - std::atan2(static_cast<double>(v), u) * 180.0 / kPi; }

// The module works the angle out in single precision, within a ten-thousandth of a degree of
// the exact one; steps farther off the wanted angle than that cannot give it.
bool nearAngle(int u, int v, std::int32_t angle) {
    constexpr double kTolerance = 0.001;
    return std::fabs(angleOfSteps(u, v) - ovfx::degreesOfAngle(angle)) < kTolerance;
}

// At least one of the two must be given, as the angle is dereferenced when there is no magnitude;
// find() returns early when both are missing.
std::vector<std::pair<int, int>> candidateSteps(std::optional<std::int32_t> angle, std::optional<double> magnitude) {
    std::vector<std::pair<int, int>> steps;
    if (magnitude) {
        for (const auto& step : stepsAtMagnitude(*magnitude)) {
            if (!angle || nearAngle(step.first, step.second, *angle)) steps.push_back(step);
        }
        return steps;
    }
    const double direction = pickDirection(*angle);
    std::set<std::pair<int, int>> seen;
    // Walks outward along the wanted direction, past the farthest step, (-128, -128), at a length
    // of about 181.02. Rounding can land on the same step twice: at 495 degrees, k = 1 and k = 2
    // both give (1, 1), and `seen` drops the second.
    for (int k = 1; k <= 182; ++k) {
        const int u = static_cast<int>(std::lround(k * std::cos(direction)));
        const int v = static_cast<int>(std::lround(k * std::sin(direction)));
        if (u < kChromaLow || u > kChromaHigh || v < kChromaLow || v > kChromaHigh) continue;
        if (nearAngle(u, v, *angle) && seen.insert({u, v}).second) steps.emplace_back(u, v);
    }
    return steps;
}

}  // namespace

PickSearch::PickSearch(std::string modulePath) : modulePath_(std::move(modulePath)) {}
PickSearch::~PickSearch() = default;

// Expects r, g and b from 0 to 255, since the casts would turn 256 into 0. The module is loaded on
// the first call.
std::optional<PickedColour> PickSearch::pick(const BalanceControls& range, int r, int g, int b) {
    if (!session_) session_ = std::make_unique<ModuleSession>(modulePath_);
    const ParamCatalogue& catalogue = session_->catalogue();
    const int colour = catalogue.resolve(range.colour);
    ovfx::ColorValue& value = session_->param(colour).u.color.value;
    value.red = static_cast<std::uint8_t>(r);
    value.green = static_cast<std::uint8_t>(g);
    value.blue = static_cast<std::uint8_t>(b);
    // The module works out the angle and magnitude during this call; read any earlier, they would
    // belong to the previous pick.
    session_->paramChanged(colour);
    PickedColour picked;
    picked.rgb = {r, g, b};
    picked.angle = session_->param(catalogue.resolve(range.angle)).u.angle.value;
    picked.magnitude = session_->param(catalogue.resolve(range.magnitude)).u.slider.value;
    return picked;
}

std::optional<PickedColour> PickSearch::find(const BalanceControls& range, const std::array<int, 3>& tryFirst,
                                             std::optional<std::int32_t> angle, std::optional<double> magnitude) {
    if (!angle && !magnitude) return std::nullopt;
    auto gives = [&](const PickedColour& picked) {
        // A value that was not asked for matches anything; one that was must be equal exactly,
        // with no tolerance.
        return (!angle || picked.angle == *angle) && (!magnitude || picked.magnitude == *magnitude);
    };
    const std::optional<PickedColour> first = pick(range, tryFirst[0], tryFirst[1], tryFirst[2]);
    if (gives(*first)) return first;
    for (const auto& [u, v] : candidateSteps(angle, magnitude)) {
        // A first guess at colours of that chroma, by the inverse of BT.601 in video range at the
        // middle of the step; the module's pick of each guess is what counts.
        const double cb = u + 0.5;
        const double cr = v + 0.5;
        for (int luma = 16; luma <= 235; ++luma) {
            // Spreads the video range over nearly the full scale: luma 16 gives 0 and 235 gives
            // 254.916.
            const double y = 1.164 * (luma - 16);
            const int r0 = static_cast<int>(std::lround(y + 1.596 * cr));
            const int g0 = static_cast<int>(std::lround(y - 0.392 * cb - 0.813 * cr));
            const int b0 = static_cast<int>(std::lround(y + 2.017 * cb));
            // One beyond either end is kept because the neighbours tried below can bring it back:
            // -1 becomes 0 with a step of +1, but -2 cannot.
            if (r0 < -1 || r0 > 256 || g0 < -1 || g0 > 256 || b0 < -1 || b0 > 256) continue;
            // Tries the guess and its neighbours, 27 colours at most, to absorb rounding. Over 220
            // lumas that is up to 5940 module calls for one chroma step.
            for (int dr = -1; dr <= 1; ++dr) {
                for (int dg = -1; dg <= 1; ++dg) {
                    for (int db = -1; db <= 1; ++db) {
                        const int r = r0 + dr, g = g0 + dg, b = b0 + db;
                        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255) continue;
                        const std::optional<PickedColour> picked = pick(range, r, g, b);
                        if (gives(*picked)) return picked;
                    }
                }
            }
        }
    }
    // Means that none of the colours tried gave the wanted values, not that no colour can.
    return std::nullopt;
}

}  // namespace ovhost
