// A Y4M clip that the user opened in the page, read by the Y4M library as ovhost reads it: the
// header once, then every frame's header passed over to find where its planes are, so that a
// scrub reads and unpacks the one frame it lands on.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "designer/page_file.h"
#include "looks/frame.h"
#include "y4m/reader.h"

namespace designer {

class Y4mClip {
public:
    // Reads the header and finds every frame; throws the reader's refusal for a clip without a
    // readable frame. A damaged frame after the first ends the clip before it, with fault().
    explicit Y4mClip(std::unique_ptr<PageFile> file);

    const y4m::Y4mStreamHeader& header() const { return reader_.header(); }
    long long frameCount() const { return static_cast<long long>(planesOffsets_.size()); }
    // Why the clip ends before the end of the file, naming the frame; empty when it does not.
    const std::string& fault() const { return fault_; }
    // Frame `number` (from 1) in the header's pixelFormat(), as ovhost hands it to the module.
    void readFrame(long long number, looks::Frame& frame) const;

private:
    std::unique_ptr<PageFile> file_;
    y4m::Y4mReader reader_;
    std::vector<long long> planesOffsets_;
    std::string fault_;
};

}  // namespace designer
