#include "ovhost/input_frame.h"

#include <utility>

#include "ovhost/engine/buffer_pool.h"
#include "ovhost/frame_source.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

looks::Frame readInputFrame(const std::string& path, long long number) {
    FrameSource source(path, 0);
    BufferPool buffers(2);
    SourceFrame frame;
    for (long long read = 0; read < number; ++read) {
        SourceFrame next;
        if (!source.next(next, buffers)) {
            if (read == 1 && !source.y4m() && !source.isSeries()) break;
            fail(kExitInput, path + ": frame " + std::to_string(number) + " is past the end (it has " +
                                 std::to_string(read) + (read == 1 ? " frame)" : " frames)"));
        }
        frame = std::move(next);
    }
    if (source.y4m()) {
        const Y4mStreamHeader& header = source.y4m()->header();
        frame.picture = Frame(header.width, header.height, header.pixelFormat());
        if (frame.planesOffset >= 0) {
            readY4mPlanesAt(header, source.stream(), frame.planesOffset, number, frame.picture);
        } else {
            unpackY4mPlanes(header, frame.y4mPlanes, frame.picture);
        }
    }
    return frame.picture;
}

}  // namespace ovhost
