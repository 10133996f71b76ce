/*
 * Translates between raw PNG chunks and the metadata model that the still formats share.
 * takePngTags() unpacks the profile, four text keywords and the resolution; pngChunksOf() builds
 * the same kinds of chunk, but only when the model holds no chunks of its own. Both directions go
 * through kTextKeywords, whose member pointers tie each keyword to its field, so a new row there
 * is both read and written.
 */
#include "ovhost/media/png_tags.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace ovhost {

namespace {

constexpr double kMetresPerInch = 0.0254;
// An array rather than a pointer, so that sizeof counts the closing zero that must follow the name
// in iCCP.
const char kProfileName[] = "ICC profile";

struct TextKeyword {
    const char* keyword;
    std::string StillMetadata::*field;
};
const TextKeyword kTextKeywords[] = {
    {"Description", &StillMetadata::description},
    {"Author", &StillMetadata::artist},
    {"Copyright", &StillMetadata::copyright},
    {"Creation Time", &StillMetadata::dateTime},
};

// Appends the decompressed bytes to `out` in steps of up to 64 KiB; on failure a partial result
// stays there, which the caller must clear. The limit is tested after each step, so `out` passes
// it by one buffer at most, and it overrides even a finished stream.
bool inflated(const unsigned char* data, std::size_t size, std::vector<unsigned char>& out) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) return false;
    stream.next_in = const_cast<unsigned char*>(data);
    stream.avail_in = static_cast<uInt>(size);
    unsigned char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
        if (out.size() > kMaxKeptPngChunkBytes) status = Z_MEM_ERROR;
        // Input used up with room left in the buffer means that the stream was cut short.
        if (status == Z_OK && stream.avail_in == 0 && stream.avail_out != 0) status = Z_DATA_ERROR;
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END;
}

void put32(std::vector<unsigned char>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(value >> shift));
}

std::uint32_t get32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

}  // namespace

void takePngTags(const PngMetadata& chunks, const std::string& name, StillMetadata& metadata) {
    for (const PngChunk& chunk : chunks) {
        const std::vector<unsigned char>& data = chunk.data;
        if (chunk.name == "iCCP") {
            const auto end = std::find(data.begin(), data.end(), 0);
            // The profile's name, its zero, the compression method (0) and the zlib stream.
            if (data.end() - end < 2 ||
                !inflated(&*(end + 2), static_cast<std::size_t>(data.end() - end - 2), metadata.iccProfile)) {
                metadata.iccProfile.clear();
                metadata.warnings.push_back(name + ": the iCCP chunk's profile does not decompress: only the PNG "
                                                   "output keeps it");
            }
        } else if (chunk.name == "tEXt") {
            const auto end = std::find(data.begin(), data.end(), 0);
            if (end == data.end()) continue;
            const std::string keyword(data.begin(), end);
            for (const TextKeyword& text : kTextKeywords) {
                // A later chunk with the same keyword replaces an earlier one's text.
                if (keyword == text.keyword) metadata.*text.field = std::string(end + 1, data.end());
            }
        } else if (chunk.name == "pHYs" && data.size() == 9 && data[8] == 1) {
            // Unit 1 is the metre: 2835 pixels per metre * 0.0254 gives about 72 per inch.
            metadata.xResolution = get32(data.data()) * kMetresPerInch;
            metadata.yResolution = get32(data.data() + 4) * kMetresPerInch;
        }
    }
}

PngMetadata pngChunksOf(const StillMetadata& metadata) {
    // Kept chunks win over the model's fields, so a changed tag or profile does not show in the
    // output while they are there.
    if (!metadata.pngChunks.empty()) return metadata.pngChunks;
    PngMetadata chunks;
    if (!metadata.iccProfile.empty()) {
        PngChunk chunk{"iCCP", {}, PNG_HAVE_IHDR};
        chunk.data.assign(kProfileName, kProfileName + sizeof kProfileName);
        // The compression method, zlib's deflate. The compressed stream then starts at byte 13: 11
        // letters, a zero and this byte.
        chunk.data.push_back(0);
        // compressBound() gives the worst case; compress2() sets `size` to the real length, to
        // which the chunk is then cut.
        uLongf size = compressBound(static_cast<uLong>(metadata.iccProfile.size()));
        const std::size_t start = chunk.data.size();
        chunk.data.resize(start + size);
        if (compress2(chunk.data.data() + start, &size, metadata.iccProfile.data(),
                      static_cast<uLong>(metadata.iccProfile.size()), Z_BEST_COMPRESSION) == Z_OK) {
            chunk.data.resize(start + size);
            chunks.push_back(std::move(chunk));
        }
    }
    if (metadata.xResolution > 0 && metadata.yResolution > 0) {
        PngChunk chunk{"pHYs", {}, PNG_HAVE_IHDR};
        // Whole pixels per metre: 72 per inch / 0.0254 = 2834.6, stored as 2835.
        put32(chunk.data, static_cast<std::uint32_t>(std::lround(metadata.xResolution / kMetresPerInch)));
        put32(chunk.data, static_cast<std::uint32_t>(std::lround(metadata.yResolution / kMetresPerInch)));
        chunk.data.push_back(1);
        chunks.push_back(std::move(chunk));
    }
    for (const TextKeyword& text : kTextKeywords) {
        const std::string& value = metadata.*text.field;
        if (value.empty()) continue;
        PngChunk chunk{"tEXt", {}, PNG_HAVE_IHDR};
        // The + 1 copies the keyword's closing zero, which separates it from the text.
        chunk.data.assign(text.keyword, text.keyword + std::strlen(text.keyword) + 1);
        chunk.data.insert(chunk.data.end(), value.begin(), value.end());
        chunks.push_back(std::move(chunk));
    }
    return chunks;
}

}  // namespace ovhost
