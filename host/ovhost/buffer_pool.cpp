/*
 * Recycles byte buffers, so that a taken buffer can reuse storage allocated earlier. Callers take
 * raw bytes or a whole frame and hand the bytes back through give. The spares and their limit are
 * shared state, touched only under the one mutex.
 */
#include "host/ovhost/buffer_pool.h"

#include <utility>

namespace ovhost {

std::vector<std::uint8_t> BufferPool::take(std::size_t size) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::size_t chosen = spares_.size();
        for (std::size_t i = 0; i < spares_.size(); ++i) {
            if (spares_[i].size() == size) {
                chosen = i;
                break;
            }
            // The first spare that is large enough is only a fallback while the search for an
            // exact size goes on: asked for 100 with spares of 200 and 100, the second is taken.
            if (chosen == spares_.size() && spares_[i].capacity() >= size) chosen = i;
        }
        if (chosen < spares_.size()) {
            std::swap(spares_[chosen], spares_.back());
            std::vector<std::uint8_t> buffer = std::move(spares_.back());
            spares_.pop_back();
            // A recycled buffer keeps its old bytes; only a fresh one is all zeros.
            buffer.resize(size);
            return buffer;
        }
    }
    return std::vector<std::uint8_t>(size);
}

void BufferPool::setMaxSpares(std::size_t maxSpares) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxSpares_ = maxSpares;
    if (spares_.size() > maxSpares_) spares_.resize(maxSpares_);
}

Frame BufferPool::takeFrame(int width, int height, OvFilter::PixelFormat format) {
    Frame frame;
    frame.width = width;
    frame.height = height;
    frame.format = format;
    frame.bytes = take(static_cast<std::size_t>(frame.rowBytes()) * static_cast<std::size_t>(height));
    return frame;
}

void BufferPool::give(std::vector<std::uint8_t>& buffer) {
    std::vector<std::uint8_t> given = std::move(buffer);
    buffer = std::vector<std::uint8_t>();
    // A buffer without storage would use up a spare's place and save no allocation.
    if (given.capacity() == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (spares_.size() < maxSpares_) spares_.push_back(std::move(given));
}

}  // namespace ovhost
