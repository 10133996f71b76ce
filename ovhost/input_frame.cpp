/*
 * Reads an input from its start and returns frame `number`, counted from 1, unpacked as a picture.
 */
#include "ovhost/input_frame.h"

#include <utility>

#include "ovhost/media/buffer_pool.h"
#include "ovhost/media/frame_reader.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

looks::Frame readInputFrame(const std::string& path, long long number) {
    FrameReader reader(path, 0);
    BufferPool buffers(2);
    SourceFrame frame;
    for (long long read = 0; read < number; ++read) {
        SourceFrame next;
        if (!reader.next(next, buffers)) {
            // A single picture answers for any higher number: `frame` still holds it, since the
            // failed read went into `next`.
            if (read == 1 && !reader.y4m() && !reader.isSeries()) break;
            fail(kExitInput, path + ": frame " + std::to_string(number) + " is past the end (it has " +
                                 std::to_string(read) + (read == 1 ? " frame)" : " frames)"));
        }
        frame = std::move(next);
    }
    reader.unpack(frame, buffers, number);
    return frame.picture;
}

}  // namespace ovhost
