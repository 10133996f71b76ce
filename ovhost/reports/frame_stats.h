// The per-frame statistics of `--stats FILE.json`, written as the frames are rendered:
//   {"input": ..., "matrix": "BT.709", "frames": [{"frame": 1, "maxCount": ..., "counts": [256 numbers],
//     "shares": {"shadows": ..., "midtones": ..., "highlights": ...}, "clippedPixels": ...}, ...]}
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/reports/frame_histogram.h"

namespace ovhost {

// Pixels of which at least one colour channel (R, G, B, or Y, U, V) lies at or beyond an end
// of its format's code range: 0 or the largest code for integer formats, outside 0..1 for
// float RGB, luma outside 0..1 and chroma outside -0.5..0.5 for float "VUya".
std::uint64_t countClippedPixels(const Frame& frame);

class StatsWriter {
public:
    // `matrixName` empty: a run without Y4M, whose stats name no matrix.
    StatsWriter(std::FILE* file, const std::string& inputName, const std::string& matrixName);
    void addFrame(long long frameNumber, const FrameHistogram& histogram, std::uint64_t clippedPixels);
    void finish();

private:
    std::FILE* file_;
    bool first_ = true;
};

}  // namespace ovhost
