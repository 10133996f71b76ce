// Pixel and plane buffers that go round between the threads of a render instead of being
// allocated for every frame: fresh memory costs a page fault for every 4 KiB of a frame. What
// new memory there is comes in transparent huge pages where the system offers them: on a
// worker's first frame the faults of 4 KiB pages cost about as much as rendering it, and huge
// pages go back to the system at the end in a fraction of the time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "looks/frame.h"
#include "ovhost/shared_names.h"
#include "pixels/pixel_formats.h"

namespace ovhost {

class BufferPool {
public:
    // Keeps at most `maxSpares` buffers; more given back are freed.
    explicit BufferPool(std::size_t maxSpares) : maxSpares_(maxSpares) {}
    void setMaxSpares(std::size_t maxSpares);

    // `size` bytes of unspecified contents: a spare of that size if there is one, else the
    // smallest spare large enough, else new memory.
    std::vector<std::uint8_t> take(std::size_t size);
    // A frame of unspecified pixels.
    Frame takeFrame(int width, int height, ovfx::pixels::PixelFormat format);
    // Leaves `buffer` empty; an empty buffer is ignored.
    void give(std::vector<std::uint8_t>& buffer);

private:
    static std::vector<std::uint8_t> fresh(std::size_t size);

    std::mutex mutex_;
    std::size_t maxSpares_;
    std::vector<std::vector<std::uint8_t>> spares_;
};

}  // namespace ovhost
