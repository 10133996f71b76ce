// Every input kept under fuzz/regressions/<fuzzer>/ (the fuzzers' findings and the bad files
// that ovhost must refuse) replayed through the fuzzer's own checks, in the normal builds and
// under the sanitizers, so that a finding stays fixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/look_file_check.h"
#include "fuzz/param_changed_check.h"
#include "fuzz/pixel_processor_check.h"
#include "hostkit/module_loader.h"
#if !defined(_WIN32)
#include "fuzz/image_reader_check.h"
#endif

namespace ovfx::test {
namespace {

using Check = std::string (*)(const std::uint8_t*, std::size_t);

struct Target {
    const char* folder;
    Check check;
};

const Target kTargets[] = {
    {"pixel_processor", &fuzz::checkPixelProcessor},
    {"param_changed", &fuzz::checkParamChanged},
    {"look_file", &fuzz::checkLookFile},
#if !defined(_WIN32)
    {"png_reader", &fuzz::checkPngReader},
    {"jpeg_reader", &fuzz::checkJpegReader},
#if OVFX_FUZZ_OPENEXR
    {"exr_reader", &fuzz::checkExrReader},
#endif
    {"tiff_reader", &fuzz::checkTiffReader},
    {"y4m_reader", &fuzz::checkY4mReader},
#endif
};

std::vector<std::uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(FuzzRegressions, EveryKeptInputPassesItsFuzzersChecks) {
    const std::filesystem::path root(host::loaderPath(OVFX_FUZZ_REGRESSIONS));
    for (const Target& target : kTargets) {
        const std::filesystem::path folder = root / target.folder;
        if (!std::filesystem::is_directory(folder)) continue;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            SCOPED_TRACE(std::string(target.folder) + "/" + entry.path().filename().string());
            const std::vector<std::uint8_t> bytes = readFile(entry.path());
            EXPECT_EQ(target.check(bytes.data(), bytes.size()), "");
        }
    }
}

}  // namespace
}  // namespace ovfx::test
