// The frames of a render as its output holds them, in clip order: a Y4M stream, a still (PNG,
// JPEG, OpenEXR, TIFF), a stream of PNG pictures, or a numbered series of stills, each of which
// is put in place as soon as it is complete. The frames come packed for the output by the threads that rendered
// them; this writes them only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "ovhost/media/image_sequence.h"
#include "ovhost/media/output_file.h"
#include "ovhost/media/still_file.h"
#include "ovhost/media/still_metadata.h"
#include "ovhost/media/y4m_writer.h"

namespace ovhost {

class FrameWriter {
public:
    // `series` names the files of a numbered output, the first numbered `seriesFirst`; null for
    // a single output at `path` (a file, a FIFO, a device, or "-"), a Y4M stream for `y4m`, else
    // stills of `still` (a stream of PNG pictures where one file takes several).
    // Throws an output error for an output that cannot be opened.
    FrameWriter(const std::string& path, std::unique_ptr<FrameNumberPattern> series, long long seriesFirst,
                const std::optional<Y4mStreamHeader>& y4m, Container still = Container::Png,
                const StillSettings& settings = StillSettings());
    ~FrameWriter();

    // Frame `number` (from 1): `y4mPlanes` for a Y4M stream, else `picture`. Throws an output error.
    void write(long long number, const std::vector<std::uint8_t>& y4mPlanes, const std::string& frameParameters,
               const Frame& picture, bool hasAlpha, const StillMetadata& metadata);
    // After the last frame: everything written out, not yet put in place.
    void finish();
    // After finish(): the output in place.
    void commit();

    // The output as messages name it.
    const std::string& displayName() const { return displayName_; }

private:
    const std::unique_ptr<FrameNumberPattern> series_;
    const long long seriesFirst_;
    const std::unique_ptr<OutputFile> output_;
    const std::string displayName_;
    std::unique_ptr<Y4mWriter> y4m_;
    const Container still_;
    const StillSettings settings_;
};

}  // namespace ovhost
