// Between the planes of a Y4M frame as stored and a frame of the stream header's pixelFormat()
// (alpha opaque), apart from the stream's reading and writing, so that the threads that render
// frames do it too: each function may run on several threads at once.
#pragma once

#include <vector>

#include "looks/frame.h"
#include "y4m/byte_source.h"
#include "y4m/stream_header.h"

namespace y4m {

// `planes` holds header.planeBytes() bytes.
void unpackY4mPlanes(const Y4mStreamHeader& header, const std::vector<unsigned char>& planes, looks::Frame& frame);
// `frame` is of header.pixelFormat() and the header's size; `planes` is resized to hold it.
void packY4mPlanes(const Y4mStreamHeader& header, const looks::Frame& frame, std::vector<unsigned char>& planes);
// unpackY4mPlanes() of the planes that Y4mReader::skipPlanes() passed over in `input`, frame
// `frameNumber` of the stream, read a band of rows at a time, so that a band is unpacked while
// it is still in the cache.
void readY4mPlanesAt(const Y4mStreamHeader& header, const ByteSource& input, long long offset,
                     long long frameNumber, looks::Frame& frame);

}  // namespace y4m
