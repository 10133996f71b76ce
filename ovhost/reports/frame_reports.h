// What a render reports of its frames beside the output, in clip order: the histogram (a CSV,
// or a plot per frame) and the stats when asked for, each a temporary file until commit(),
// and the digests of the frames as written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ovhost/media/output_file.h"
#include "ovhost/reports/frame_histogram.h"
#include "ovhost/reports/frame_stats.h"

namespace ovhost {

struct FrameReportPaths {
    std::string histogram;   // empty: none
    bool histogramPlots;     // a plot per frame rather than a CSV
    bool numberedPlots;      // each plot named for its frame ("plot.png" as "plot-000012.png")
    std::string stats;       // empty: none
    std::string inputName;   // as the stats name the input
    std::string matrixName;  // the stats' Y'CbCr matrix of a Y4M input or output; empty: none
    std::FILE* digests;      // where the digests go; null: none
};

class FrameReports {
public:
    // Throws an output error for a file that cannot be opened.
    explicit FrameReports(FrameReportPaths paths);
    ~FrameReports();

    // Throws an output error.
    void write(long long frameNumber, const FrameHistogram& histogram, std::uint64_t clippedPixels,
               std::uint64_t digest);
    // After the last frame: every file finished and put in place.
    void commit();

private:
    const FrameReportPaths paths_;
    std::unique_ptr<OutputFile> histogramCsv_;
    std::vector<std::unique_ptr<OutputFile>> plots_;
    std::unique_ptr<OutputFile> statsFile_;
    std::unique_ptr<StatsWriter> stats_;
};

}  // namespace ovhost
