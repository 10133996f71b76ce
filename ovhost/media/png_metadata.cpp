#include "ovhost/media/png_metadata.h"

#include <cstring>

namespace ovhost {

namespace {

constexpr int kKeptCount = static_cast<int>(sizeof kKeptPngChunks / sizeof kKeptPngChunks[0]);

// libpng's list of chunk names: each its four letters and a zero byte.
struct ChunkNameList {
    png_byte bytes[5 * kKeptCount];
    ChunkNameList() {
        for (int i = 0; i < kKeptCount; ++i) std::memcpy(bytes + 5 * i, kKeptPngChunks[i], 5);
    }
};

const ChunkNameList& keptNames() {
    static const ChunkNameList names;
    return names;
}

}  // namespace

void keepMetadataChunks(png_structp png) {
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, keptNames().bytes, kKeptCount);
    // libpng counts the saved chunks down from this and warns at the one that finds the count at
    // two, so the chunk after the last one allowed is the warning that becomes an error.
    png_set_chunk_cache_max(png, kMaxKeptPngChunks + 2);
    png_set_chunk_malloc_max(png, kMaxKeptPngChunkBytes);
}

bool isKeptChunkWarning(const char* message) {
    if (message == nullptr || std::strlen(message) < 6 || message[4] != ':') return false;
    for (const char* name : kKeptPngChunks) {
        if (std::memcmp(message, name, 4) == 0) return true;
    }
    return false;
}

PngMetadata takeMetadata(png_structp png, png_infop info) {
    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(png, info, &chunks);
    PngMetadata metadata;
    metadata.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
    for (int i = 0; i < count; ++i) {
        PngChunk chunk;
        chunk.name.assign(reinterpret_cast<const char*>(chunks[i].name), 4);
        chunk.data.assign(chunks[i].data, chunks[i].data + chunks[i].size);
        chunk.location = chunks[i].location;
        metadata.push_back(std::move(chunk));
    }
    return metadata;
}

std::vector<png_unknown_chunk> chunksForWriting(const PngMetadata& metadata) {
    std::vector<png_unknown_chunk> chunks(metadata.size());
    for (std::size_t i = 0; i < metadata.size(); ++i) {
        png_unknown_chunk& chunk = chunks[i];
        std::memset(&chunk, 0, sizeof chunk);
        std::memcpy(chunk.name, metadata[i].name.data(), 4);
        chunk.name[4] = 0;
        chunk.data = const_cast<png_byte*>(metadata[i].data.data());
        chunk.size = metadata[i].data.size();
        chunk.location = static_cast<png_byte>(metadata[i].location);
    }
    return chunks;
}

void putMetadata(png_structp png, png_infop info, const std::vector<png_unknown_chunk>& chunks) {
    if (chunks.empty()) return;
    // Unsafe-to-copy chunks (iCCP, sRGB, gAMA, cHRM, tIME) are written only when asked for by name.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, keptNames().bytes, kKeptCount);
    png_set_unknown_chunks(png, info, chunks.data(), static_cast<int>(chunks.size()));
}

}  // namespace ovhost
