/*
 * Tunes balance angles, magnitudes and, if asked, saturations until the rendered shot has the
 * reference's chroma statistics. matchLook() measures both pictures, keeps the ranges with enough
 * weight in each, and hands a thinned copy of the shot to Search. Search writes each candidate
 * into the shared controls, renders it and compares the statistics. The controls therefore change
 * throughout: the "before" figures must be taken ahead of the search, and the "after" figures once
 * run() has put the best values back.
 */
#include "matching/look_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "looks/angle_range.h"
#include "looks/control_changes.h"
#include "looks/looks_error.h"
#include "matching/linear_system.h"
#include "matching/polar_angle.h"

namespace matching {

namespace {

using ovfx::kTonalRangeCount;

// The radius of the circle of chroma that every balance pulls towards (the renderer's sqrt(2)
// times its chroma radius). Only the search's first guess uses it: the renders decide the rest.
constexpr double kBalanceTargetRadius = 0.70710677;
// A range with less weight than one whole pixel has no statistics worth matching.
constexpr double kMinRangeWeight = 1.0;
// The controls' values are searched on this grid (1/100 degree, 1/100 percent): a look of
// short numbers, and candidates that are exactly the looks the effect is given.
constexpr double kValueGrid = 100.0;
// The forward differences of the Jacobian, in degrees and percent.
constexpr double kStep = 0.5;
// A pass takes one render per variable for the Jacobian and at most 6 for its attempts, after 2
// renders ahead of the first pass. With 6 variables that is at most 2 + 12 * (6 + 6) = 146.
constexpr int kPasses = 12;
constexpr double kInitialDamping = 1e-3;

enum Kind { Angle, Magnitude, Saturation };

struct Variable {
    int range;  // row of the tonal-range table
    Kind kind;
    int index;  // parameter index
    double low, high;
};

double onGrid(double value) { return std::round(value * kValueGrid) / kValueGrid; }

double wrapDegrees(double degrees) {
    while (degrees >= 360.0) degrees -= 360.0;
    while (degrees < 0.0) degrees += 360.0;
    return degrees;
}

// Keeps references to the controls, the render function, the shot and the target, so these must
// outlive it. variables_, every vector x and the Jacobian's columns share one order.
class Search {
public:
    Search(looks::EffectControls& controls, const looks::RenderThroughEffect& render, const looks::Frame& shot,
           const PictureStatistics& target, const std::array<bool, kTonalRangeCount>& active, bool saturation)
        : controls_(controls), render_(render), shot_(shot), target_(target), active_(active), saturation_(saturation) {
        for (int r = 0; r < kTonalRangeCount; ++r) {
            if (!active[static_cast<std::size_t>(r)]) continue;
            const ovfx::RangeParamIndices& p = ovfx::kTonalRanges[r].params;
            // The magnitude must directly follow its angle, because legal() and firstGuess() reach
            // the partner as x[i - 1] and x[i + 1]. An angle wraps and is not clamped, hence the
            // huge bounds.
            variables_.push_back({r, Angle, p.balanceAngle, -1e300, 1e300});
            variables_.push_back({r, Magnitude, p.balanceMagnitude, slider(p.balanceMagnitude).validMin,
                                  slider(p.balanceMagnitude).validMax});
            if (saturation) {
                variables_.push_back({r, Saturation, p.saturation, slider(p.saturation).validMin,
                                      slider(p.saturation).validMax});
            }
        }
    }

    std::vector<double> current() {
        std::vector<double> x;
        for (const Variable& v : variables_) {
            const ovfx::ParamRecord& record = controls_.param(v.index);
            x.push_back(v.kind == Angle ? record.u.angle.value / 65536.0 : record.u.slider.value);
        }
        return x;
    }

    // The values as the controls will hold them: on the grid, within the sliders' ranges, a
    // negative magnitude turned into the opposite angle.
    std::vector<double> legal(std::vector<double> x) const {
        // Runs before the second loop because it can push an angle past 360: angle 200 with
        // magnitude -5 becomes 380 and 5, and the angle then wraps to 20.
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            const Variable& v = variables_[i];
            if (v.kind == Magnitude && x[i] < 0.0) {
                x[i] = -x[i];
                x[i - 1] += 180.0;
            }
        }
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            const Variable& v = variables_[i];
            x[i] = v.kind == Angle ? onGrid(wrapDegrees(x[i])) : onGrid(std::clamp(x[i], v.low, v.high));
        }
        return x;
    }

    void apply(const std::vector<double>& x) {
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            const Variable& v = variables_[i];
            ovfx::ParamRecord& record = controls_.param(v.index);
            if (v.kind == Angle) {
                record.u.angle.value = looks::storedAngle(x[i]).value_or(0);
            } else {
                record.u.slider.value = x[i];
            }
            looks::notifyChange(controls_, v.index);
        }
    }

    // Leaves x in the controls. The render gets a fresh copy of the shot, so each candidate starts
    // from the same pixels.
    PictureStatistics statistics(const std::vector<double>& x) {
        apply(x);
        looks::Frame input = shot_;
        looks::Frame output(shot_.width, shot_.height, ovfx::pixels::kFormat_VUya);
        render_(input, output);
        ++renders_;
        return rangeStatistics(output);
    }

    // Two entries per active range, or three with saturation: as many as the range has variables,
    // which makes the Jacobian square.
    std::vector<double> residuals(const PictureStatistics& s) const {
        std::vector<double> r;
        for (int range = 0; range < kTonalRangeCount; ++range) {
            const std::size_t i = static_cast<std::size_t>(range);
            if (!active_[i]) continue;
            r.push_back(s[i].u - target_[i].u);
            r.push_back(s[i].v - target_[i].v);
            if (saturation_) r.push_back(s[i].spread - target_[i].spread);
        }
        return r;
    }

    static double cost(const std::vector<double>& r) {
        double sum = 0.0;
        for (double e : r) sum += e * e;
        return sum;
    }

    // Each active range whose balance is off: the angle and magnitude that pull its mean chroma
    // straight onto the reference's, as if the range's pixels lay wholly inside it.
    std::vector<double> firstGuess(std::vector<double> x, const PictureStatistics& s) {
        for (std::size_t i = 0; i < variables_.size(); ++i) {
            const Variable& v = variables_[i];
            // A range whose balance already has a magnitude keeps its starting angle and
            // magnitude, as does one that meets a later continue.
            if (v.kind != Angle || x[i + 1] != 0.0) continue;
            const std::size_t r = static_cast<std::size_t>(v.range);
            const double cu = s[r].u, cv = s[r].v;
            const double du = target_[r].u - cu, dv = target_[r].v - cv;
            const double distance = std::sqrt(du * du + dv * dv);
            if (distance == 0.0) continue;
            const double eu = du / distance, ev = dv / distance;
            const double along = cu * eu + cv * ev;
            // A point t away from the mean c along the unit vector e lies on the circle of radius
            // R when t^2 + 2t(c.e) + |c|^2 - R^2 = 0. reach is the larger root.
            const double discriminant = along * along - (cu * cu + cv * cv) + kBalanceTargetRadius * kBalanceTargetRadius;
            if (discriminant <= 0.0) continue;
            const double reach = -along + std::sqrt(discriminant);
            const double tu = cu + reach * eu, tv = cv + reach * ev;
            const double gain = controls_.param(ovfx::kTonalRanges[r].params.balanceGain).u.slider.value / 100.0;
            if (gain <= 0.0) continue;
            // With the mean at (0, 0), the reference at (0.1, 0) and a gain of 50, reach is 0.7071
            // and strength 0.2828, so the magnitude becomes 56.57 if the slider's range allows it.
            const double strength = 2.0 * distance / reach;
            x[i] = polarAngleDegrees(-tv, tu);
            x[i + 1] = strength / gain * 100.0;
        }
        return legal(x);
    }

    // A candidate replaces x only when its cost is strictly lower, so on the reduced shot the
    // result is no worse than the starting values as legal() rounds them.
    std::vector<double> run() {
        std::vector<double> x = legal(current());
        PictureStatistics s = statistics(x);
        {
            const std::vector<double> guess = firstGuess(x, s);
            const PictureStatistics g = statistics(guess);
            if (cost(residuals(g)) < cost(residuals(s))) {
                x = guess;
                s = g;
            }
        }
        std::vector<double> r = residuals(s);
        double best = cost(r);
        double damping = kInitialDamping;
        const std::size_t n = variables_.size();
        const std::size_t m = r.size();
        for (int pass = 0; pass < kPasses && best > 0.0; ++pass) {
            std::vector<double> jacobian(m * n);
            for (std::size_t j = 0; j < n; ++j) {
                std::vector<double> probe = x;
                // A control within 0.5 of its upper bound is probed downwards; clamping would
                // otherwise shorten the step while the division below still used 0.5. An angle of
                // 359.8 wraps to 0.3, which is still a step of 0.5.
                const double step = probe[j] + kStep > variables_[j].high ? -kStep : kStep;
                probe[j] += step;
                probe = legal(probe);
                const std::vector<double> rp = residuals(statistics(probe));
                for (std::size_t i = 0; i < m; ++i) jacobian[i * n + j] = (rp[i] - r[i]) / step;
            }
            std::vector<double> normal(n * n, 0.0), gradient(n, 0.0);
            for (std::size_t i = 0; i < m; ++i) {
                for (std::size_t a = 0; a < n; ++a) {
                    gradient[a] -= jacobian[i * n + a] * r[i];
                    for (std::size_t b = 0; b < n; ++b) normal[a * n + b] += jacobian[i * n + a] * jacobian[i * n + b];
                }
            }
            double largest = 0.0;
            for (std::size_t a = 0; a < n; ++a) largest = std::max(largest, normal[a * n + a]);
            bool improved = false;
            for (int attempt = 0; attempt < 6 && !improved; ++attempt) {
                std::vector<double> damped = normal;
                for (std::size_t a = 0; a < n; ++a) {
                    // Damping in proportion to the diagonal treats strong and weak controls alike.
                    // The floor gives a control that changed nothing in this pass a non-zero
                    // pivot, provided another one had an effect.
                    damped[a * n + a] += damping * std::max(normal[a * n + a], 1e-9 * largest);
                }
                std::vector<double> delta;
                if (!solveLinearSystem(damped, gradient, delta)) break;
                std::vector<double> candidate = x;
                for (std::size_t a = 0; a < n; ++a) candidate[a] += delta[a];
                candidate = legal(candidate);
                // The step has vanished in the grid's rounding and more damping would shorten it
                // further, so the search ends here.
                if (candidate == x) break;
                const PictureStatistics cs = statistics(candidate);
                const std::vector<double> cr = residuals(cs);
                const double c = cost(cr);
                if (c < best) {
                    x = candidate;
                    r = cr;
                    best = c;
                    // Damping carries over between passes: a success at 0.001 goes on with
                    // 0.00025, while a failure retries with 0.008 on the same Jacobian.
                    damping = std::max(damping / 4.0, 1e-7);
                    improved = true;
                } else {
                    damping *= 8.0;
                }
            }
            if (!improved) break;
        }
        // The last render may have been a probe or a rejected candidate, whose values would
        // otherwise stay in the controls.
        apply(x);
        return x;
    }

    int renders() const { return renders_; }

private:
    const ovfx::FloatSliderValue& slider(int index) { return controls_.param(index).u.slider; }

    looks::EffectControls& controls_;
    const looks::RenderThroughEffect& render_;
    const looks::Frame& shot_;
    const PictureStatistics& target_;
    std::array<bool, kTonalRangeCount> active_;
    bool saturation_;
    std::vector<Variable> variables_;
    int renders_ = 0;
};

// The region is checked first because sampledRegion() does no bounds checks of its own.
looks::Frame workingCopy(const MatchPicture& picture) {
    checkRegion(picture.region, *picture.picture, picture.name);
    const looks::Frame area = sampledRegion(*picture.picture, picture.region, 1);
    return area.format == ovfx::pixels::kFormat_VUya ? area : looks::convertFrame(area, ovfx::pixels::kFormat_VUya);
}

PictureStatistics renderedStatistics(const looks::RenderThroughEffect& render, const looks::Frame& shot) {
    looks::Frame input = shot;
    looks::Frame output(shot.width, shot.height, ovfx::pixels::kFormat_VUya);
    render(input, output);
    return rangeStatistics(output);
}

}  // namespace

MatchResult matchLook(looks::EffectControls& controls, const looks::RenderThroughEffect& render,
                      const MatchPicture& shot, const MatchPicture& reference, const MatchOptions& options) {
    const looks::Frame shotArea = workingCopy(shot);
    const looks::Frame referenceArea = workingCopy(reference);
    const PictureStatistics target = rangeStatistics(referenceArea);
    const PictureStatistics before = renderedStatistics(render, shotArea);

    MatchResult result;
    std::array<bool, kTonalRangeCount> active{};
    bool any = false;
    for (std::size_t r = 0; r < active.size(); ++r) {
        RangeMatch& range = result.ranges[r];
        range.reference = target[r];
        range.before = before[r];
        range.distanceBefore = chromaDistance(before[r], target[r]);
        // The shot's weight comes from its render under the starting look, not from its raw
        // pixels, so that look can itself leave a range empty.
        if (before[r].weight < kMinRangeWeight) range.emptyIn = shot.name;
        if (target[r].weight < kMinRangeWeight) range.emptyIn = range.emptyIn.empty() ? reference.name : "both pictures";
        range.matched = active[r] = range.emptyIn.empty();
        any = any || active[r];
    }
    if (!any) {
        looks::fail(looks::ErrorKind::BadPicture,
                    "no tonal range has pixels in both " + shot.name + " and " + reference.name);
    }

    const int side = std::max(shotArea.width, shotArea.height);
    // Rounded up to keep the longer side within kSearchSide: 1920 gives step 4 and 480 pixels, 481
    // gives step 2 and 241.
    const int step = (side + kSearchSide - 1) / kSearchSide;
    const looks::Frame reduced = sampledRegion(shotArea, wholePicture(shotArea), step);
    Search search(controls, render, reduced, target, active, options.saturation);
    search.run();
    result.renders = search.renders();

    // Renders the full-size area with the values run() left in the controls, so these figures can
    // differ from those the search saw.
    const PictureStatistics after = renderedStatistics(render, shotArea);
    for (std::size_t r = 0; r < active.size(); ++r) {
        result.ranges[r].after = after[r];
        result.ranges[r].distanceAfter = chromaDistance(after[r], target[r]);
    }
    return result;
}

}  // namespace matching
