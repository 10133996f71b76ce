// The match on the effect hosted in-process: a cast that the effect itself gave a picture is
// taken back out, range by range; the controls that it must not touch stay; and the pictures
// and regions that cannot be matched are refused with their message.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "designer/effect_session.h"
#include "looks/looks_error.h"
#include "matching/look_match.h"

namespace matching {
namespace {

// Luma rising from left to right through all three ranges, hue turning from top to bottom,
// chroma growing from the middle row out: every range holds many colours.
looks::Frame testPicture(int width, int height) {
    looks::Frame frame(width, height, ovfx::pixels::kFormat_bgra);
    for (int y = 0; y < height; ++y) {
        // The hue makes one full turn over the height. 2.0944 is a third of a turn in radians,
        // which spaces the three channels evenly.
        const double hue = 6.283185307179586 * y / height;
        // Chroma is 0.05 in the middle row and 0.2 in the top row.
        const double chroma = 0.05 + 0.15 * std::fabs(2.0 * y / height - 1.0);
        for (int x = 0; x < width; ++x) {
            const double luma = (x + 0.5) / width;
            const double rgb[3] = {luma + chroma * std::cos(hue), luma + chroma * std::cos(hue - 2.0944),
                                   luma + chroma * std::cos(hue + 2.0944)};
            std::uint8_t* p = frame.row(y) + 4 * x;
            // BGRA stores blue first, so red (c = 0) goes to byte 2. Luma plus chroma can leave 0
            // to 1, for example 0.99 + 0.2, and must be clamped before the cast, because
            // converting a double that does not fit into uint8_t is undefined. Adding 0.5 rounds
            // to the nearest code.
            for (int c = 0; c < 3; ++c) p[2 - c] = static_cast<std::uint8_t>(std::clamp(rgb[c], 0.0, 1.0) * 255.0 + 0.5);
            p[3] = 255;
        }
    }
    return frame;
}

// The angle is in degrees; magnitude and saturation are in percent, as their sliders hold them.
struct RangeCast {
    double angle, magnitude, saturation;
};

// Writes one range's three controls and reports each change with paramChanged right after the
// write. The angle is stored in 1/65536 degree, so 30 degrees becomes 1966080.
void setCast(designer::EffectSession& session, const ovfx::TonalRangeRow& row, const RangeCast& cast) {
    session.param(row.params.balanceAngle).u.angle.value = static_cast<std::int32_t>(cast.angle * 65536.0);
    session.paramChanged(row.params.balanceAngle);
    session.param(row.params.balanceMagnitude).u.slider.value = cast.magnitude;
    session.paramChanged(row.params.balanceMagnitude);
    session.param(row.params.saturation).u.slider.value = cast.saturation;
    session.paramChanged(row.params.saturation);
}

// The lambda refers to the session, so the session must outlive it. matchLook gets the same
// session for its controls, which means that each render uses the values those controls hold at
// that moment.
looks::RenderThroughEffect renderOf(designer::EffectSession& session) {
    return [&session](looks::Frame& in, looks::Frame& out) { session.render(in, out); };
}

// The cast is rendered in a session of its own, so the session that is matched later knows nothing
// of the values that made it.
looks::Frame castPicture(const looks::Frame& picture, const std::array<RangeCast, 3>& cast) {
    designer::EffectSession session;
    // The cast is looked up by row.id, not by the row's place in kTonalRanges, so the arrays must
    // follow the numbering of TonalRangeId.
    for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) setCast(session, row, cast[static_cast<std::size_t>(row.id)]);
    // picture is const, so the render works on a copy.
    looks::Frame input = picture;
    looks::Frame output(picture.width, picture.height, picture.format);
    session.render(input, output);
    return output;
}

// Matches whole pictures. The labels "SHOT" and "REF" are the ones that come back in messages and
// in emptyIn.
MatchResult match(designer::EffectSession& session, const looks::Frame& shot, const looks::Frame& reference,
                  MatchOptions options = {}) {
    return matchLook(session, renderOf(session), {&shot, wholePicture(shot), "SHOT"},
                     {&reference, wholePicture(reference), "REF"}, options);
}

// The effect itself turns the original into the shot, so a good match is known to exist. Matching
// the shot to the original must then remove at least 90 % of the colour distance in each range and
// bring the spread to within 10 % of the reference.
TEST(LookMatch, TakesBackACastOfEveryRange) {
    const looks::Frame original = testPicture(320, 180);
    // Midtones, highlights, shadows: casts in every direction, magnitudes up to 50 %.
    const std::array<RangeCast, 3> casts[] = {
        {{{30, 50, 100}, {200, 35, 100}, {300, 20, 100}}},
        {{{135, 10, 100}, {10, 50, 100}, {90, 50, 100}}},
        {{{250, 40, 130}, {80, 25, 70}, {170, 45, 100}}},
    };
    for (const auto& cast : casts) {
        const looks::Frame shot = castPicture(original, cast);
        designer::EffectSession session;
        const MatchResult result = match(session, shot, original);
        for (const ovfx::TonalRangeRow& row : ovfx::kTonalRanges) {
            const RangeMatch& range = result.ranges[static_cast<std::size_t>(row.id)];
            EXPECT_TRUE(range.matched);
            // Without a real distance at the start, the next check could pass with nothing
            // matched: 0 <= 0.1 x 0 holds.
            EXPECT_GT(range.distanceBefore, 0.005) << row.name;
            EXPECT_LE(range.distanceAfter, 0.1 * range.distanceBefore)
                << row.name << " cast at " << cast[static_cast<std::size_t>(row.id)].angle << " deg";
            EXPECT_NEAR(range.after.spread, range.reference.spread, 0.1 * range.reference.spread) << row.name;
        }
    }
}

TEST(LookMatch, KeepsTheSaturationWhenAskedAndTheControlsOfAnEmptyRange) {
    const looks::Frame original = testPicture(240, 120);
    const looks::Frame shot = castPicture(original, {{{30, 30, 100}, {200, 30, 100}, {300, 30, 100}}});
    designer::EffectSession session;
    const ovfx::TonalRangeRow& midtones = ovfx::tonalRange(ovfx::TonalRangeId::Midtones);
    // The value is set before the match so that leaving it alone can be told from writing some
    // other result.
    session.param(midtones.params.saturation).u.slider.value = 120.0;
    session.paramChanged(midtones.params.saturation);
    match(session, shot, original, {false});
    EXPECT_EQ(session.param(midtones.params.saturation).u.slider.value, 120.0);
    // The balance must have moved, which shows that the match ran and did not simply leave every
    // control as it was.
    EXPECT_NE(session.param(midtones.params.balanceMagnitude).u.slider.value, 0.0);

    // The left third of the picture holds no highlights: their controls stay as they were.
    const looks::Frame dark = [&] {
        // 80 of the 240 columns are kept, so luma ends at 79.5 / 240 = 0.33.
        looks::Frame left(80, 120, original.format);
        // The count is the row length of the narrow picture; that of the original would write past
        // the end of each row.
        for (int y = 0; y < left.height; ++y) std::copy_n(original.row(y), left.rowBytes(), left.row(y));
        return left;
    }();
    designer::EffectSession second;
    const ovfx::TonalRangeRow& highlights = ovfx::tonalRange(ovfx::TonalRangeId::Highlights);
    // 77 degrees in units of 1/65536, compared exactly after the match.
    second.param(highlights.params.balanceAngle).u.angle.value = 77 << 16;
    const MatchResult result = matchLook(second, renderOf(second), {&dark, wholePicture(dark), "SHOT"},
                                         {&original, wholePicture(original), "REF"}, {});
    EXPECT_FALSE(result.ranges[static_cast<std::size_t>(highlights.id)].matched);
    EXPECT_EQ(result.ranges[static_cast<std::size_t>(highlights.id)].emptyIn, "SHOT");
    EXPECT_EQ(second.param(highlights.params.balanceAngle).u.angle.value, 77 << 16);
    // One empty range must not stop the match of the others.
    EXPECT_TRUE(result.ranges[static_cast<std::size_t>(ovfx::TonalRangeId::Shadows)].matched);
}

TEST(LookMatch, RefusesRegionsOutsideOrEmptyAndPicturesWithNoRangeInCommon) {
    const looks::Frame picture = testPicture(64, 32);
    looks::Frame black(16, 16, ovfx::pixels::kFormat_bgra);
    looks::Frame white(16, 16, ovfx::pixels::kFormat_bgra);
    std::fill(white.bytes.begin(), white.bytes.end(), std::uint8_t{255});
    struct Case {
        const looks::Frame* shot;
        Region shotRegion;
        const looks::Frame* reference;
        std::string message;
    };
    // A region is x, y, width, height, and its far edge counts: 10 + 55 = 65 exceeds the width of
    // 64, and 30 + 3 = 33 exceeds the height of 32. In the last case both regions are valid, but
    // black and white pixels fall into different ranges.
    const Case cases[] = {
        {&picture, {0, 0, 0, 10}, &picture, "SHOT: region 0,0,0x10 is empty"},
        {&picture, {10, 5, 55, 10}, &picture, "SHOT: region 10,5,55x10 lies outside the 64x32 picture"},
        {&picture, {-1, 0, 10, 10}, &picture, "SHOT: region -1,0,10x10 lies outside the 64x32 picture"},
        {&picture, {0, 30, 10, 3}, &picture, "SHOT: region 0,30,10x3 lies outside the 64x32 picture"},
        {&black, {0, 0, 16, 16}, &white, "no tonal range has pixels in both SHOT and REF"},
    };
    for (const Case& c : cases) {
        designer::EffectSession session;
        try {
            matchLook(session, renderOf(session), {c.shot, c.shotRegion, "SHOT"},
                      {c.reference, wholePicture(*c.reference), "REF"}, {});
            // ADD_FAILURE records the failure without leaving the test, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const looks::LooksError& e) {
            EXPECT_EQ(e.kind(), looks::ErrorKind::BadPicture);
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

}  // namespace
}  // namespace matching
