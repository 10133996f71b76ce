// A YUV4MPEG2 stream written frame by frame to a file or a pipe, with the header of the clip
// it came from (y4m/stream_header.h).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "ovhost/shared_names.h"
#include "y4m/stream_header.h"

namespace ovhost {

class Y4mWriter {
public:
    Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header);
    // `planes` as packY4mPlanes() (y4m_planes.h) leaves them for the writer's header. Throws an
    // output error.
    void writePlanes(const std::vector<unsigned char>& planes, const std::string& frameParameters);
    void finish();

private:
    void put(const void* data, std::size_t size);

    std::FILE* file_;
    std::string displayName_;
    Y4mStreamHeader header_;
    bool headerWritten_ = false;
};

}  // namespace ovhost
