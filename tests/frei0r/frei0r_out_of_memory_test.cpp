// A frame that cannot be rendered for want of memory comes out as the input's pixels, in
// place and into a separate buffer, never as what the output buffer held before; and the
// instance renders the next frame normally.
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/frei0r/frei0r_params.h"
#include "tests/frei0r/frei0r_plugin.h"
#include "tests/frei0r/test_frames.h"

namespace {

// Every allocation of this program through operator new, the plug-in's included (it binds to
// these definitions when loaded): while `grantsLeft` is 0 each one is refused, while it is
// positive each one uses up a grant, and while it is negative every one is served.
int grantsLeft = -1;

__attribute__((noinline)) void* allocate(std::size_t bytes) {
    if (grantsLeft == 0) {
        return nullptr;
    }
    if (grantsLeft > 0) {
        --grantsLeft;
    }
    return std::malloc(bytes == 0 ? 1 : bytes);
}

__attribute__((noinline)) void release(void* p) { std::free(p); }

}  // namespace

#include "tests/common/replaced_operator_new.h"

namespace ovfx_test {
namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr std::uint8_t kSentinel = 0xA5;

struct RefusalCase {
    const char* name;
    bool inPlace;
    int grants;  // allocations served during the frame before the refusals begin
};

const RefusalCase kRefusalCases[] = {
    {"separate buffers, every allocation refused", false, 0},
    {"separate buffers, the first allocation served and the rest refused", false, 1},
    {"in place, every allocation refused", true, 0},
    {"in place, the first allocation served and the rest refused", true, 1},
};

class Frei0rOutOfMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(plugin_.error().empty()) << plugin_.error();
        ASSERT_TRUE(instance_.valid());
        // A correction that changes the picture, so that an unchanged frame shows.
        instance_.setNumber(kMidtonesSaturation, 1.0);
        instance_.setNumber(kHighlightsHueAngle, 0.25);
        instance_.setNumber(kShadowsBalanceMagnitude, 0.5);
    }

    BgraFrame renderNormally() {
        BgraFrame output(kWidth, kHeight);
        instance_.update(input_.pixels(), output.pixels());
        return output;
    }

    Frei0rPlugin plugin_{pluginPath()};
    Frei0rInstance instance_{plugin_, kWidth, kHeight};
    const BgraFrame input_ = makeTestFrame(kWidth, kHeight);
};

TEST_F(Frei0rOutOfMemory, AFrameWithoutMemoryPassesUnchanged) {
    const BgraFrame rendered = renderNormally();
    ASSERT_NE(frameDifference(input_, rendered), "") << "the settings must change the frame";

    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        BgraFrame separate(kWidth, kHeight);
        separate.bytes.assign(separate.bytes.size(), kSentinel);
        BgraFrame inPlace = input_;
        BgraFrame& output = c.inPlace ? inPlace : separate;
        const std::uint32_t* source = c.inPlace ? inPlace.pixels() : input_.pixels();

        grantsLeft = c.grants;
        instance_.update(source, output.pixels());
        grantsLeft = -1;

        EXPECT_EQ(frameDifference(input_, output), "");
        EXPECT_EQ(frameDifference(rendered, renderNormally()), "") << "the next frame with memory";
    }
}

}  // namespace
}  // namespace ovfx_test
