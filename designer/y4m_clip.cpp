/*
 * Builds an index of the clip once and then serves single frames from it. The constructor has the
 * reader step over one frame's planes after another and stores where each begins. readFrame turns
 * a frame number into one of these offsets, reads the planes' bytes and unpacks them. The list of
 * offsets also gives the frame count.
 */
#include "designer/y4m_clip.h"

#include <utility>
#include <vector>

#include "designer/page_error.h"
#include "looks/looks_error.h"
#include "y4m/planes.h"
#include "y4m/refusal.h"

namespace designer {

// file_ is declared before reader_, so it already owns the file when the reader is built from it.
// A null file must not be passed, as it is dereferenced here.
Y4mClip::Y4mClip(std::unique_ptr<PageFile> file) : file_(std::move(file)), reader_(*file_) {
    long long offset = 0;
    try {
        while (reader_.skipPlanes(offset)) planesOffsets_.push_back(offset);
    } catch (const looks::LooksError& error) {
        if (planesOffsets_.empty()) throw;
        const long long kept = frameCount();
        fault_ = std::string(error.what()) + (kept == 1 ? "; the frame before it can be graded"
                                                        : "; the " + std::to_string(kept) +
                                                              " frames before it can be graded");
    }
}

void Y4mClip::readFrame(long long number, looks::Frame& frame) const {
    if (number < 1 || number > frameCount()) {
        refuse("the clip has no frame " + std::to_string(number) + " (it has " + std::to_string(frameCount()) + ")");
    }
    // The planes in one read: each read of the page's file is a call into the browser, which
    // costs more than the bytes it brings.
    const long long offset = planesOffsets_[static_cast<std::size_t>(number - 1)];
    std::vector<unsigned char> planes(header().planeBytes());
    const std::size_t got = file_->readAt(offset, planes.data(), planes.size());
    if (got < planes.size()) {
        y4m::refuseTruncatedFrame(file_->displayName(), number, static_cast<long long>(got),
                                  static_cast<long long>(planes.size()));
    }
    y4m::unpackY4mPlanes(header(), planes, frame);
}

}  // namespace designer
