/*
 * Writes the stream header once, ahead of the first frame, then a FRAME line and the raw planes
 * for each call. finish() belongs after the last frame.
 */
#include "ovhost/media/y4m_writer.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "ovhost/ovhost_error.h"

namespace ovhost {

Y4mWriter::Y4mWriter(std::FILE* file, std::string displayName, Y4mStreamHeader header)
    : file_(file), displayName_(std::move(displayName)), header_(std::move(header)) {}

// A short count is a failure, so a partial write never passes silently.
void Y4mWriter::put(const void* data, std::size_t size) {
    if (std::fwrite(data, 1, size, file_) != size) {
        fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
    }
}

void Y4mWriter::writePlanes(const std::vector<unsigned char>& planes, const std::string& frameParameters) {
    // Comes first, so that a frame of the wrong size writes neither header nor data.
    if (planes.size() != header_.planeBytes()) fail(kExitOutput, displayName_ + ": frame does not match the Y4M stream");
    if (!headerWritten_) {
        std::string line = kY4mSignature;
        for (const std::string& field : header_.fields) line += " " + field;
        line += "\n";
        put(line.data(), line.size());
        headerWritten_ = true;
    }
    // The parameters come without their leading space; it is added here.
    const std::string frameLine = frameParameters.empty() ? "FRAME\n" : "FRAME " + frameParameters + "\n";
    put(frameLine.data(), frameLine.size());
    put(planes.data(), planes.size());
}

// Brings out errors of data still buffered by stdio; it does not close the file.
void Y4mWriter::finish() {
    if (std::fflush(file_) != 0) fail(kExitOutput, "cannot write " + displayName_ + ": " + std::strerror(errno));
}

}  // namespace ovhost
