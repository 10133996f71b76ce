/*
 * Sends each frame to the Y4M writer, to a file of its own in a series, or to the single output.
 * The single output is opened by the constructor and put in place by commit(), after finish(). A
 * series has no shared output: write() opens, fills and commits each file, which leaves nothing
 * for commit().
 */
#include "ovhost/media/frame_writer.h"

#include <utility>


namespace ovhost {

FrameWriter::FrameWriter(const std::string& path, std::unique_ptr<FrameNumberPattern> series, long long seriesFirst,
                         const std::optional<Y4mStreamHeader>& y4m, Container still, const StillSettings& settings)
    : series_(std::move(series)),
      seriesFirst_(seriesFirst),
      output_(series_ ? nullptr : std::make_unique<OutputFile>(path)),
      displayName_(series_ ? "'" + series_->text() + "'" : output_->displayName()),
      still_(still),
      settings_(settings) {
    // Needs output_, so `y4m` must be empty when a series is given.
    if (y4m) y4m_ = std::make_unique<Y4mWriter>(output_->file(), output_->displayName(), *y4m);
}

FrameWriter::~FrameWriter() = default;

void FrameWriter::write(long long number, const std::vector<std::uint8_t>& y4mPlanes,
                        const std::string& frameParameters, const Frame& picture, bool hasAlpha,
                        const StillMetadata& metadata) {
    if (y4m_) {
        y4m_->writePlanes(y4mPlanes, frameParameters);
    } else if (series_) {
        // Frame numbers count from 1: with seriesFirst_ 5, frame 3 goes to file number 7.
        OutputFile file(series_->pathOf(seriesFirst_ + number - 1));
        writeStill(still_, picture, hasAlpha, metadata, settings_, file.file(), file.displayName());
        file.commit();
    } else {
        writeStill(still_, picture, hasAlpha, metadata, settings_, output_->file(), output_->displayName());
    }
}

void FrameWriter::finish() {
    if (y4m_) y4m_->finish();
}

void FrameWriter::commit() {
    if (output_) output_->commit();
}

}  // namespace ovhost
