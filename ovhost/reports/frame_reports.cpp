/*
 * Hands each frame's results to whichever reports the paths ask for. The constructor opens the CSV
 * and the stats file, while plots get a file each as their frames arrive in write(). A report that
 * was not asked for leaves its pointer null, and write() and commit() skip it.
 */
#include "ovhost/reports/frame_reports.h"

#include <utility>

#include "ovhost/media/png_file.h"
#include "ovhost/reports/frame_digest.h"

namespace ovhost {

namespace {

// "plot.png" becomes "plot-000012.png" for frame 12.
std::string numberedPath(const std::string& path, long long frameNumber) {
    char number[32];
    std::snprintf(number, sizeof number, "-%06lld", frameNumber);
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory, so "runs.v2/plot" becomes
    // "runs.v2/plot-000012" and the directory name stays whole.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + number;
    return path.substr(0, dot) + number + path.substr(dot);
}

}  // namespace

FrameReports::FrameReports(FrameReportPaths paths) : paths_(std::move(paths)) {
    if (!paths_.histogram.empty() && !paths_.histogramPlots) {
        histogramCsv_ = std::make_unique<OutputFile>(paths_.histogram);
        writeHistogramCsvHeader(histogramCsv_->file());
    }
    if (!paths_.stats.empty()) {
        statsFile_ = std::make_unique<OutputFile>(paths_.stats);
        // The writer prints into statsFile_, so that file has to exist first. The member order in
        // the class also destroys the writer before the file.
        stats_ = std::make_unique<StatsWriter>(statsFile_->file(), paths_.inputName, paths_.matrixName);
    }
}

FrameReports::~FrameReports() = default;

void FrameReports::write(long long frameNumber, const FrameHistogram& histogram, std::uint64_t clippedPixels,
                         std::uint64_t digest) {
    if (histogramCsv_) writeHistogramCsvRow(histogramCsv_->file(), frameNumber, histogram);
    if (!paths_.histogram.empty() && paths_.histogramPlots) {
        const std::string path = paths_.numberedPlots ? numberedPath(paths_.histogram, frameNumber) : paths_.histogram;
        // The OutputFile stays in plots_ until commit() puts it in place, but it is closed as soon
        // as its PNG is written, so a long clip does not keep a file open per frame.
        plots_.push_back(std::make_unique<OutputFile>(path));
        writePng(plotHistogram(histogram, "Input luma, frame " + std::to_string(frameNumber)), false,
                 plots_.back()->file(), plots_.back()->displayName());
        plots_.back()->close();
    }
    if (stats_) stats_->addFrame(frameNumber, histogram, clippedPixels);
    if (paths_.digests) std::fprintf(paths_.digests, "frame %lld %s\n", frameNumber, digestText(digest).c_str());
}

void FrameReports::commit() {
    // This writes the closing brackets of the JSON, so it must come before statsFile_ is
    // committed.
    if (stats_) stats_->finish();
    for (auto& plot : plots_) plot->commit();
    if (histogramCsv_) histogramCsv_->commit();
    if (statsFile_) statsFile_->commit();
}

}  // namespace ovhost
