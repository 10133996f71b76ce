#include "ovhost/media/buffer_pool.h"

#include <sys/mman.h>

#include <utility>

namespace ovhost {

std::vector<std::uint8_t> BufferPool::take(std::size_t size) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The smallest spare that holds `size`: a frame's planes taking a picture's buffer
        // would leave the next picture to fresh memory.
        std::size_t chosen = spares_.size();
        for (std::size_t i = 0; i < spares_.size(); ++i) {
            if (spares_[i].size() == size) {
                chosen = i;
                break;
            }
            if (spares_[i].capacity() >= size &&
                (chosen == spares_.size() || spares_[i].capacity() < spares_[chosen].capacity())) {
                chosen = i;
            }
        }
        if (chosen < spares_.size()) {
            std::swap(spares_[chosen], spares_.back());
            std::vector<std::uint8_t> buffer = std::move(spares_.back());
            spares_.pop_back();
            buffer.resize(size);
            return buffer;
        }
    }
    return fresh(size);
}

std::vector<std::uint8_t> BufferPool::fresh(std::size_t size) {
    std::vector<std::uint8_t> buffer;
    buffer.reserve(size);
    // Only whole huge pages inside the buffer: the advice covers the pages of its range, which
    // must not reach into memory of other owners. Without the advice's effect, 4 KiB pages.
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    const auto begin = reinterpret_cast<std::uintptr_t>(buffer.data());
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    buffer.resize(size);
    return buffer;
}

void BufferPool::setMaxSpares(std::size_t maxSpares) {
    std::lock_guard<std::mutex> lock(mutex_);
    maxSpares_ = maxSpares;
    if (spares_.size() > maxSpares_) spares_.resize(maxSpares_);
}

Frame BufferPool::takeFrame(int width, int height, ovfx::pixels::PixelFormat format) {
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
    if (given.capacity() == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (spares_.size() < maxSpares_) spares_.push_back(std::move(given));
}

}  // namespace ovhost
