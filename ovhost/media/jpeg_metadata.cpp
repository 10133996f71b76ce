/*
 * Finds the ICC profile and the Exif block among a JPEG's application segments, and cuts a profile
 * into segments for writing. takeJpegSegments() collects both in one pass in file order, then
 * joins the ICC pieces; iccSegments() does the reverse, with the same 14 bytes of overhead per
 * piece. exifOrientation() walks the Exif block's first directory, checking offsets against the
 * size before it reads there.
 */
#include "ovhost/media/jpeg_metadata.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ovhost {

namespace {

constexpr int kApp1 = 0xE1;
constexpr int kApp2 = 0xE2;
const unsigned char kIccHeader[12] = {'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
// The header, then the segment's number (from 1) and the count of segments.
constexpr std::size_t kIccOverhead = sizeof kIccHeader + 2;
// A segment's payload is at most 65533 bytes after its length.
constexpr std::size_t kIccPerSegment = 65533 - kIccOverhead;
const unsigned char kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr std::uint16_t kOrientationTag = 0x0112;

}  // namespace

// The first Exif segment is kept with its six-byte header, so it can be written back unchanged;
// later ones are passed over. What is kept is copied, so the segments need not outlive the call.
void takeJpegSegments(const std::vector<JpegSegment>& segments, const std::string& name, StillMetadata& metadata) {
    std::vector<const JpegSegment*> icc;
    for (const JpegSegment& segment : segments) {
        if (segment.marker == kApp2 && segment.size >= kIccOverhead &&
            std::memcmp(segment.data, kIccHeader, sizeof kIccHeader) == 0) {
            icc.push_back(&segment);
        } else if (segment.marker == kApp1 && metadata.exif.empty() && segment.size >= sizeof kExifHeader &&
                   std::memcmp(segment.data, kExifHeader, sizeof kExifHeader) == 0) {
            metadata.exif.assign(segment.data, segment.data + segment.size);
        }
    }
    metadata.exifOrientation = exifOrientation(metadata.exif);
    if (icc.empty()) return;
    bool whole = true;
    for (std::size_t i = 0; i < icc.size(); ++i) {
        const unsigned char* data = icc[i]->data;
        // Piece i must carry number i + 1 and the true count: pieces 1 and 2 of 3 fail, as does 2
        // before 1. The Exif block is kept either way.
        whole = whole && data[sizeof kIccHeader] == i + 1 && data[sizeof kIccHeader + 1] == icc.size();
    }
    if (!whole) {
        metadata.warnings.push_back(name + ": the ICC profile's segments are incomplete or out of order: the "
                                           "profile is not kept");
        return;
    }
    for (const JpegSegment* segment : icc) {
        metadata.iccProfile.insert(metadata.iccProfile.end(), segment->data + kIccOverhead, segment->data + segment->size);
    }
}

// Gives 0 when no orientation can be read, else the value as stored.
int exifOrientation(const std::vector<unsigned char>& exif) {
    const std::size_t base = sizeof kExifHeader;
    if (exif.size() < base + 8) return 0;
    const unsigned char* tiff = exif.data() + base;
    const std::size_t size = exif.size() - base;
    const bool little = tiff[0] == 'I' && tiff[1] == 'I';
    if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 0;
    auto read16 = [&](std::size_t at) {
        return static_cast<std::uint16_t>(little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1]);
    };
    auto read32 = [&](std::size_t at) {
        return little ? std::uint32_t(tiff[at]) | std::uint32_t(tiff[at + 1]) << 8 | std::uint32_t(tiff[at + 2]) << 16 |
                            std::uint32_t(tiff[at + 3]) << 24
                      : std::uint32_t(tiff[at]) << 24 | std::uint32_t(tiff[at + 1]) << 16 |
                            std::uint32_t(tiff[at + 2]) << 8 | std::uint32_t(tiff[at + 3]);
    };
    const std::uint32_t directory = read32(4);
    // `size` is at least 8 here, so the subtraction cannot wrap, and the two-byte entry count
    // fits.
    if (directory > size - 2) return 0;
    const std::uint16_t entries = read16(directory);
    for (std::uint32_t i = 0; i < entries; ++i) {
        // Entries take 12 bytes each after the two-byte count: with the directory at 8, they start
        // at 10, 22, 34. A 16-bit value sits 8 bytes into its entry in either byte order.
        const std::size_t entry = directory + 2 + 12 * static_cast<std::size_t>(i);
        if (entry + 12 > size) return 0;
        if (read16(entry) == kOrientationTag) return read16(entry + 8);
    }
    return 0;
}

std::vector<std::vector<unsigned char>> iccSegments(const std::vector<unsigned char>& profile) {
    std::vector<std::vector<unsigned char>> segments;
    // Rounds up: at 65519 bytes a segment, a profile of 65520 gives two, the second holding one
    // byte, and an empty profile gives none.
    const std::size_t count = (profile.size() + kIccPerSegment - 1) / kIccPerSegment;
    // A segment's number is one byte: a larger profile does not fit in a JPEG.
    if (count > 255) return segments;
    for (std::size_t i = 0; i < count; ++i) {
        std::vector<unsigned char> segment(kIccHeader, kIccHeader + sizeof kIccHeader);
        segment.push_back(static_cast<unsigned char>(i + 1));
        segment.push_back(static_cast<unsigned char>(count));
        const std::size_t start = i * kIccPerSegment;
        const std::size_t end = std::min(profile.size(), start + kIccPerSegment);
        segment.insert(segment.end(), profile.begin() + static_cast<long>(start), profile.begin() + static_cast<long>(end));
        segments.push_back(std::move(segment));
    }
    return segments;
}

}  // namespace ovhost
