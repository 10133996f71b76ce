// A Y4M clip's codes, handed to the module and given back by a neutral render, come back
// unchanged for every matrix, range and depth, except the codes whose BT.601 luma, as the
// module sees it, lies below black by half a luma code or more: the module raises that luma to
// black by its definition, which raises the clip's luma code by as much and leaves its chroma.
// Every code triple at 8 bits; a random sample at 10, 12 and 16 (bench/y4m_matrix_sample
// takes a larger one).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "conversion/pixel_conversion.h"
#include "conversion/sample_coding.h"
#include "looks/colour_matrix.h"
#include "y4m/sample_coding.h"
#include "pixels/pixel_formats.h"
#include "tests/y4m/neutral_render.h"

namespace y4m {
namespace {

struct CodingCase {
    ColourMatrix matrix;
    bool fullRange;
};

std::vector<CodingCase> everyMatrixAndRange() {
    std::vector<CodingCase> cases;
    for (const ColourMatrixInfo& info : colourMatrices()) {
        cases.push_back({info.matrix, false});
        cases.push_back({info.matrix, true});
    }
    return cases;
}

std::string describe(const Y4mSampleCoding& coding) {
    return std::string(colourMatrixInfo(coding.matrix).name) + (coding.fullRange ? " full" : " video") + " range, " +
           std::to_string(coding.bitDepth) + " bits";
}

// Checks one row of code triples; false once a triple failed, so that a broken case names its
// first triple only.
bool checkRow(const Y4mSampleCoding& coding, const CodeRow& in) {
    const CodeRow out = neutralRoundTrip(coding, in);
    for (std::size_t i = 0; i < in.y.size(); ++i) {
        const ClippedCode expected = clippedLumaCode(coding, in.y[i], in.u[i], in.v[i]);
        if (!expected.admits(out.y[i]) || out.u[i] != in.u[i] || out.v[i] != in.v[i]) {
            ADD_FAILURE() << describe(coding) << ": (" << in.y[i] << ", " << in.u[i] << ", " << in.v[i]
                          << ") came back as (" << out.y[i] << ", " << out.u[i] << ", " << out.v[i]
                          << "), not with luma " << expected.y;
            return false;
        }
    }
    return true;
}

TEST(Y4mNeutralRoundTrip, EveryEightBitTripleComesBackUnlessItsLumaIsBelowBlack) {
    for (const CodingCase& c : everyMatrixAndRange()) {
        const Y4mSampleCoding coding{8, c.fullRange, c.matrix};
        CodeRow row(256 * 256);
        bool ok = true;
        for (int y = 0; y < 256 && ok; ++y) {
            for (int i = 0; i < 256 * 256; ++i) {
                row.y[i] = static_cast<std::uint16_t>(y);
                row.u[i] = static_cast<std::uint16_t>(i >> 8);
                row.v[i] = static_cast<std::uint16_t>(i & 0xFF);
            }
            ok = checkRow(coding, row);
        }
    }
}

TEST(Y4mNeutralRoundTrip, DeepCodesComeBackUnlessTheirLumaIsBelowBlack) {
    std::mt19937 random(24);
    for (const int depth : {10, 12, 16}) {
        for (const CodingCase& c : everyMatrixAndRange()) {
            const Y4mSampleCoding coding{depth, c.fullRange, c.matrix};
            std::uniform_int_distribution<int> code(0, coding.maxCode());
            CodeRow row(1 << 16);
            for (int pass = 0; pass < 4; ++pass) {
                for (std::size_t i = 0; i < row.y.size(); ++i) {
                    row.y[i] = static_cast<std::uint16_t>(code(random));
                    row.u[i] = static_cast<std::uint16_t>(code(random));
                    row.v[i] = static_cast<std::uint16_t>(code(random));
                }
                if (!checkRow(coding, row)) break;
            }
        }
    }
}

// The codes that the clipping changes, named: BT.601 video range below its black code only,
// BT.601 full range none, the other matrices also codes at or above black whose colour lies
// outside RGB, where BT.601's luma weights give less than black by half a code or more.
TEST(Y4mNeutralRoundTrip, ClippedCodesAreTheNamedOnes) {
    struct Named {
        ColourMatrix matrix;
        bool fullRange;
        std::uint16_t y, u, v;
        bool clipped;
    };
    const Named cases[] = {
        {ColourMatrix::Bt601, false, 15, 128, 128, true},
        {ColourMatrix::Bt601, false, 16, 16, 16, false},
        {ColourMatrix::Bt601, true, 0, 0, 0, false},
        // Y' at black, Cb and Cr both low: R and B below black pull the BT.601 luma under.
        {ColourMatrix::Bt709, false, 16, 100, 100, true},
        {ColourMatrix::Bt709, false, 40, 16, 16, true},
        {ColourMatrix::Bt709, false, 50, 16, 16, false},
        // Below black by less than half a code: the luma rounds back to the code it came from.
        {ColourMatrix::Bt2020, true, 0, 127, 127, false},
        {ColourMatrix::Bt2020, true, 0, 120, 120, true},
    };
    for (const Named& c : cases) {
        const Y4mSampleCoding coding{8, c.fullRange, c.matrix};
        CodeRow row(1);
        row.y[0] = c.y;
        row.u[0] = c.u;
        row.v[0] = c.v;
        const CodeRow out = neutralRoundTrip(coding, row);
        const bool changed = out.y[0] != c.y || out.u[0] != c.u || out.v[0] != c.v;
        EXPECT_EQ(changed, c.clipped) << describe(coding) << " (" << c.y << ", " << c.u << ", " << c.v << ")";
    }
}

}  // namespace
}  // namespace y4m
