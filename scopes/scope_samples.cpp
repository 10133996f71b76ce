/*
 * Picks the format the scopes read a frame in and converts a band of its rows to it.
 */
#include "scopes/scope_samples.h"

namespace scopes {

ovfx::pixels::PixelFormat scopeReadingFormat(ovfx::pixels::PixelFormat format) {
    const ovfx::pixels::PixelFormatInfo* info = ovfx::pixels::findPixelFormat(format);
    const bool floats = info && info->sampleType == ovfx::pixels::SampleType::Float32;
    return floats ? ovfx::pixels::kFormat_BGra : ovfx::pixels::kFormat_Bgra;
}

looks::Frame scopeRows(const looks::Frame& frame, int first, int rows) {
    looks::Frame chunk(frame.width, rows, frame.format);
    // One copy covers the whole band, so first + rows must not exceed the frame's height.
    std::memcpy(chunk.bytes.data(), frame.row(first), chunk.bytes.size());
    return looks::convertFrame(chunk, scopeReadingFormat(frame.format));
}

}  // namespace scopes
