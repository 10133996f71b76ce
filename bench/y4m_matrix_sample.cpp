// A large random sample of 10-, 12- and 16-bit Y4M code triples of every matrix and range
// through a neutral render: how many come back other than as the clipping below black
// predicts (tests/y4m/neutral_render.h). Shown, never asserted; the unit test takes a
// smaller sample. Usage: y4m_matrix_sample [TRIPLES PER CASE, default 16777216]
#include <cstdio>
#include <cstdlib>
#include <random>

#include "looks/colour_matrix.h"
#include "y4m/sample_coding.h"
#include "tests/y4m/neutral_render.h"

int main(int argc, char** argv) {
    using namespace y4m;
    using namespace looks;
    const long long perCase = argc > 1 ? std::atoll(argv[1]) : 1LL << 24;
    constexpr std::size_t kRow = 1 << 16;
    std::mt19937_64 random(2027);
    int failed = 0;
    for (const int depth : {10, 12, 16}) {
        for (const ColourMatrixInfo& info : colourMatrices()) {
            for (const bool fullRange : {false, true}) {
                const Y4mSampleCoding coding{depth, fullRange, info.matrix};
                std::uniform_int_distribution<int> code(0, coding.maxCode());
                long long wrong = 0, clipped = 0, unchanged = 0;
                CodeRow row(kRow);
                for (long long done = 0; done < perCase; done += static_cast<long long>(kRow)) {
                    for (std::size_t i = 0; i < kRow; ++i) {
                        row.y[i] = static_cast<std::uint16_t>(code(random));
                        row.u[i] = static_cast<std::uint16_t>(code(random));
                        row.v[i] = static_cast<std::uint16_t>(code(random));
                    }
                    const CodeRow out = neutralRoundTrip(coding, row);
                    for (std::size_t i = 0; i < kRow; ++i) {
                        const ClippedCode expected = clippedLumaCode(coding, row.y[i], row.u[i], row.v[i]);
                        const bool right = expected.admits(out.y[i]) && out.u[i] == row.u[i] && out.v[i] == row.v[i];
                        wrong += right ? 0 : 1;
                        clipped += out.y[i] != row.y[i] ? 1 : 0;
                        unchanged += out.y[i] == row.y[i] && out.u[i] == row.u[i] && out.v[i] == row.v[i] ? 1 : 0;
                    }
                }
                std::printf("%-6s %s range %2d bits: %lld triples, %lld unchanged, %lld luma raised by the clip, %lld wrong\n",
                            info.name, fullRange ? "full " : "video", depth, perCase, unchanged, clipped, wrong);
                failed += wrong != 0;
            }
        }
    }
    return failed == 0 ? 0 : 1;
}
