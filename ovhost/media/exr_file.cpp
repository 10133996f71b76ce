#include "ovhost/media/exr_file.h"

#include <ImfBoxAttribute.h>
#include <ImfChannelList.h>
#include <ImfCompression.h>
#include <ImfFloatAttribute.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfIO.h>
#include <ImfInputFile.h>
#include <ImfOutputFile.h>
#include <ImfStringAttribute.h>
#include <half.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

#include "looks/quoted_text.h"
#include "ovhost/media/whole_stream.h"
#include "ovhost/ovhost_error.h"

namespace ovhost {

struct ExrAttributes {
    Imf::Header header;
};

namespace {

// The attributes that describe the picture rather than its encoding: they stay true of it
// after the effect, and go from an OpenEXR input to an OpenEXR output.
const char* const kKeptExrAttributes[] = {
    "chromaticities", "whiteLuminance", "owner",     "comments",         "capDate",           "utcOffset",
    "framesPerSecond", "timeCode",      "xDensity", "pixelAspectRatio", "screenWindowCenter", "screenWindowWidth",
};

// The version field's flags that name a kind of file that is not read.
constexpr std::uint32_t kExrLongNames = 0x400;
constexpr std::uint32_t kExrNonImage = 0x800;  // deep data
constexpr std::uint32_t kExrMultiPart = 0x1000;

void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        Imf::staticInitialize();
        // A defence behind the check below: the library refuses such a header itself.
        Imf::Header::setMaxImageSize(kMaxFrameDimension, kMaxFrameDimension);
        Imf::Header::setMaxTileSize(kMaxFrameDimension, kMaxFrameDimension);
    });
}

class MemoryInput : public Imf::IStream {
public:
    explicit MemoryInput(const std::vector<unsigned char>& data) : Imf::IStream("input"), data_(data) {}
    bool read(char c[], int n) override {
        if (n < 0 || position_ > data_.size() || static_cast<std::size_t>(n) > data_.size() - position_) {
            throw Iex::InputExc("the file is truncated");
        }
        std::memcpy(c, data_.data() + position_, static_cast<std::size_t>(n));
        position_ += static_cast<std::size_t>(n);
        return position_ < data_.size();
    }
    uint64_t tellg() override { return position_; }
    void seekg(uint64_t position) override {
        position_ = position > data_.size() ? data_.size() + 1 : static_cast<std::size_t>(position);
    }

private:
    const std::vector<unsigned char>& data_;
    std::size_t position_ = 0;
};

class MemoryOutput : public Imf::OStream {
public:
    MemoryOutput() : Imf::OStream("output") {}
    void write(const char c[], int n) override {
        if (position_ + static_cast<std::size_t>(n) > data.size()) data.resize(position_ + static_cast<std::size_t>(n));
        std::memcpy(data.data() + position_, c, static_cast<std::size_t>(n));
        position_ += static_cast<std::size_t>(n);
    }
    uint64_t tellp() override { return position_; }
    void seekp(uint64_t position) override { position_ = static_cast<std::size_t>(position); }

    std::vector<char> data;

private:
    std::size_t position_ = 0;
};

std::uint32_t littleEndian32(const unsigned char* bytes) {
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

[[noreturn]] void refuseSubsampledChannel(const std::string& channel, const std::string& name) {
    fail(kExitInput, name + ": the channel '" + quotedText(channel) + "' is subsampled, and subsampled OpenEXR channels are not "
                            "supported");
}

[[noreturn]] void refuseHeader(const std::string& attribute, const std::string& name) {
    fail(kExitInput, name + ": damaged OpenEXR file: the attribute '" + quotedText(attribute) +
                         "' does not fill its size");
}

// Each channel of a channel list is its name, its zero, and 16 bytes: the pixel type, the
// linear flag and three reserved bytes, then the x and y sampling; an empty name ends it. The
// library reads the list by its contents, so a list that does not end where its size says
// would have it read the rest of the header from elsewhere.
void checkChannelList(const unsigned char* list, std::size_t size, const std::string& name) {
    std::size_t at = 0;
    while (at < size && list[at] != 0) {
        const std::size_t start = at;
        while (at < size && list[at] != 0) ++at;
        if (size - at < 17) refuseHeader("channels", name);
        const std::string channel(reinterpret_cast<const char*>(list + start), at - start);
        if (littleEndian32(list + at + 9) != 1 || littleEndian32(list + at + 13) != 1) {
            refuseSubsampledChannel(channel, name);
        }
        at += 17;
    }
    if (at + 1 != size) refuseHeader("channels", name);
}

// The size of a value of the attribute types that the library reads by their type alone,
// whatever size the header gives them; 0 for the others.
std::uint32_t fixedSizeOf(const std::string& type) {
    struct Fixed {
        const char* type;
        std::uint32_t size;
    };
    static const Fixed kFixed[] = {{"box2i", 16},   {"box2f", 16},     {"v2i", 8},         {"v2f", 8},
                                   {"v3i", 12},     {"v3f", 12},       {"v2d", 16},        {"v3d", 24},
                                   {"int", 4},      {"float", 4},      {"double", 8},      {"compression", 1},
                                   {"lineOrder", 1}, {"envmap", 1},    {"deepImageState", 1}, {"rational", 8},
                                   {"timecode", 8}, {"keycode", 28},   {"tiledesc", 9},    {"chromaticities", 32},
                                   {"m33f", 36},    {"m44f", 64},      {"m33d", 72},       {"m44d", 128}};
    for (const Fixed& fixed : kFixed) {
        if (type == fixed.type) return fixed.size;
    }
    return 0;
}

// The first part's kind, channels and data window, read from the bytes before the library reads them, so
// that an unsupported kind is named and an oversized picture refused before any allocation.
void checkHeader(const std::vector<unsigned char>& data, const std::string& name) {
    if (data.size() < 8 || std::memcmp(data.data(), kExrSignature, sizeof kExrSignature) != 0) {
        fail(kExitInput, name + ": not an OpenEXR file");
    }
    const std::uint32_t version = littleEndian32(data.data() + 4);
    if (version & kExrMultiPart) fail(kExitInput, name + ": multi-part OpenEXR files are not supported");
    if (version & kExrNonImage) fail(kExitInput, name + ": deep OpenEXR files are not supported");
    const std::size_t nameLimit = (version & kExrLongNames) ? 256 : 32;
    std::size_t at = 8;
    auto text = [&](std::string& out) {
        const std::size_t start = at;
        while (at < data.size() && data[at] != 0 && at - start < nameLimit) ++at;
        if (at >= data.size() || data[at] != 0) fail(kExitInput, name + ": damaged OpenEXR file: bad header");
        out.assign(reinterpret_cast<const char*>(data.data() + start), at - start);
        ++at;
    };
    bool sized = false;
    for (;;) {
        std::string attribute, type;
        text(attribute);
        if (attribute.empty()) break;
        text(type);
        if (data.size() - at < 4) fail(kExitInput, name + ": damaged OpenEXR file: the header is truncated");
        const std::uint32_t size = littleEndian32(data.data() + at);
        at += 4;
        if (size > data.size() - at) fail(kExitInput, name + ": damaged OpenEXR file: the header is truncated");
        if (attribute == "dataWindow" && type == "box2i" && size == 16) {
            long long box[4];
            for (int i = 0; i < 4; ++i) box[i] = static_cast<std::int32_t>(littleEndian32(data.data() + at + 4 * i));
            checkFrameDimensions(box[2] - box[0] + 1, box[3] - box[1] + 1, name);
            sized = true;
        }
        if (type == "chlist") checkChannelList(data.data() + at, size, name);
        if (fixedSizeOf(type) != 0 && fixedSizeOf(type) != size) refuseHeader(attribute, name);
        // A preview picture is its width and height, then 4 bytes per pixel, allocated by the
        // library from the two numbers alone.
        if (type == "preview" &&
            (size < 8 || std::uint64_t(littleEndian32(data.data() + at)) * littleEndian32(data.data() + at + 4) * 4 + 8 != size)) {
            refuseHeader(attribute, name);
        }
        at += size;
    }
    if (!sized) fail(kExitInput, name + ": damaged OpenEXR file: no data window");
}

// The library's message, which may quote the file's own bytes, without the file name that it
// gives every message (the stream's name here, not the file's).
std::string libraryReason(const std::string& message) {
    const std::string opening = "Cannot read image file \"input\". ";
    return quotedText(message.compare(0, opening.size(), opening) == 0 ? message.substr(opening.size()) : message);
}

std::string stringAttribute(const Imf::Header& header, const char* name) {
    const auto* attribute = header.findTypedAttribute<Imf::StringAttribute>(name);
    return attribute ? attribute->value() : std::string();
}

// The slices of BGRA pixels of `type` at `pixels`, `width` to a row, whose first pixel is the
// data window's corner.
Imf::FrameBuffer frameSlices(const void* pixels, Imf::PixelType type, int width, const Imath::Box2i& window,
                             bool withAlpha) {
    const std::size_t sample = type == Imf::HALF ? sizeof(half) : sizeof(float);
    const std::size_t xStride = 4 * sample;
    const std::size_t yStride = xStride * static_cast<std::size_t>(width);
    // The library addresses pixel (x, y) as base + x × xStride + y × yStride, in the window's
    // own coordinates; the arithmetic wraps in an address's width, as the library expects.
    const std::uintptr_t origin = reinterpret_cast<std::uintptr_t>(pixels) -
                                  static_cast<std::uintptr_t>(static_cast<std::intptr_t>(window.min.x)) * xStride -
                                  static_cast<std::uintptr_t>(static_cast<std::intptr_t>(window.min.y)) * yStride;
    auto at = [&](int channel) { return reinterpret_cast<char*>(origin + static_cast<std::uintptr_t>(channel) * sample); };
    Imf::FrameBuffer slices;
    slices.insert("B", Imf::Slice(type, at(0), xStride, yStride));
    slices.insert("G", Imf::Slice(type, at(1), xStride, yStride));
    slices.insert("R", Imf::Slice(type, at(2), xStride, yStride));
    // Read from a file without alpha, the picture is opaque.
    if (withAlpha) slices.insert("A", Imf::Slice(type, at(3), xStride, yStride, 1, 1, 1.0));
    return slices;
}

// The library writes a channel only from samples of its own type: a half output's samples are
// narrowed here, each to the nearest half (ties to even), which gives a half's own value back.
std::vector<half> halfSamples(const Frame& frame) {
    std::vector<half> samples(static_cast<std::size_t>(frame.width) * frame.height * 4);
    const auto* floats = reinterpret_cast<const float*>(frame.bytes.data());
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = half(floats[i]);
    return samples;
}

ExrPicture decode(const std::vector<unsigned char>& data, const std::string& name) {
    MemoryInput stream(data);
    Imf::InputFile file(stream, 1);
    const Imf::Header& header = file.header();
    const Imf::ChannelList& channels = header.channels();
    std::vector<std::string> ignored;
    bool half = true;
    int colourChannels = 0;
    bool alpha = false;
    for (auto channel = channels.begin(); channel != channels.end(); ++channel) {
        const std::string channelName = channel.name();
        const Imf::Channel& kind = channel.channel();
        if (kind.xSampling != 1 || kind.ySampling != 1) refuseSubsampledChannel(channelName, name);
        const bool colour = channelName == "R" || channelName == "G" || channelName == "B";
        if (!colour && channelName != "A") {
            ignored.push_back(channelName);
            continue;
        }
        if (kind.type == Imf::UINT) {
            fail(kExitInput, name + ": the channel '" + quotedText(channelName) + "' holds integers: only half and float "
                                    "channels are read");
        }
        // An output of mixed channel types is written in float, which holds every half.
        half = half && kind.type == Imf::HALF;
        if (colour) {
            ++colourChannels;
        } else {
            alpha = true;
        }
    }
    if (colourChannels != 3) {
        fail(kExitInput, name + ": no R, G and B channels: only RGB and RGBA OpenEXR pictures are read");
    }
    const Imath::Box2i& window = header.dataWindow();
    ExrPicture picture;
    picture.hasAlpha = alpha;
    picture.frame = Frame(window.max.x - window.min.x + 1, window.max.y - window.min.y + 1, ovfx::pixels::kFormat_BGra);
    file.setFrameBuffer(frameSlices(picture.frame.bytes.data(), Imf::FLOAT, picture.frame.width, window, true));
    file.readPixels(window.min.y, window.max.y);

    StillMetadata& metadata = picture.metadata;
    auto kept = std::make_shared<ExrAttributes>();
    kept->header = header;
    metadata.exrAttributes = kept;
    metadata.encoding.exrCompression = static_cast<int>(header.compression());
    metadata.encoding.exrHalf = half;
    metadata.description = stringAttribute(header, "comments");
    metadata.copyright = stringAttribute(header, "owner");
    metadata.dateTime = stringAttribute(header, "capDate");
    if (const auto* density = header.findTypedAttribute<Imf::FloatAttribute>("xDensity")) {
        metadata.xResolution = density->value();
        metadata.yResolution = density->value() * header.pixelAspectRatio();
    }
    if (!ignored.empty()) {
        std::string list;
        for (const std::string& channelName : ignored) list += (list.empty() ? "" : ", ") + channelName;
        metadata.warnings.push_back(name + ": only the R, G, B and A channels are rendered and written; not " +
                                    quotedText(list));
    }
    return picture;
}

}  // namespace

ExrPicture readExr(InputStream& input) {
    initialiseOnce();
    const std::string& name = input.displayName();
    const std::vector<unsigned char> data = readWholeStream(input, "OpenEXR");
    checkHeader(data, name);
    try {
        return decode(data, name);
    } catch (const OvhostError&) {
        throw;
    } catch (const std::bad_alloc&) {
        fail(kExitMemory, name + ": the OpenEXR picture does not fit in memory");
    } catch (const std::exception& error) {
        fail(kExitInput, name + ": damaged OpenEXR file: " + libraryReason(error.what()));
    }
}

void writeExr(const Frame& frame, bool withAlpha, const StillMetadata& metadata, std::FILE* file,
              const std::string& displayName) {
    initialiseOnce();
    if (frame.format != ovfx::pixels::kFormat_BGra) {
        fail(kExitOutput, displayName + ": an OpenEXR file holds \"BGra\" pixels, not \"" + formatName(frame.format) + "\"");
    }
    MemoryOutput stream;
    try {
        const Imath::Box2i whole(Imath::V2i(0, 0), Imath::V2i(frame.width - 1, frame.height - 1));
        const Imf::Header* kept = metadata.exrAttributes ? &metadata.exrAttributes->header : nullptr;
        Imath::Box2i dataWindow = whole;
        Imath::Box2i displayWindow = whole;
        if (kept && kept->dataWindow().size() == whole.size()) {
            dataWindow = kept->dataWindow();
            displayWindow = kept->displayWindow();
        }
        Imf::Header header(displayWindow, dataWindow);
        header.compression() = metadata.encoding.exrCompression >= 0 &&
                                       metadata.encoding.exrCompression < Imf::NUM_COMPRESSION_METHODS
                                   ? static_cast<Imf::Compression>(metadata.encoding.exrCompression)
                                   : Imf::ZIP_COMPRESSION;
        if (kept) {
            for (const char* attribute : kKeptExrAttributes) {
                auto found = kept->find(attribute);
                if (found != kept->end()) header.insert(attribute, found.attribute());
            }
        }
        auto setText = [&](const char* attribute, const std::string& value) {
            if (!value.empty() && header.find(attribute) == header.end()) {
                header.insert(attribute, Imf::StringAttribute(value));
            }
        };
        setText("comments", metadata.description);
        setText("owner", metadata.copyright);
        setText("capDate", metadata.dateTime);
        if (metadata.xResolution > 0 && header.find("xDensity") == header.end()) {
            header.insert("xDensity", Imf::FloatAttribute(static_cast<float>(metadata.xResolution)));
        }
        const Imf::PixelType type = metadata.encoding.exrHalf ? Imf::HALF : Imf::FLOAT;
        for (const char* channel : {"R", "G", "B"}) header.channels().insert(channel, Imf::Channel(type));
        if (withAlpha) header.channels().insert("A", Imf::Channel(type));
        Imf::OutputFile output(stream, header, 1);
        const std::vector<half> halves = type == Imf::HALF ? halfSamples(frame) : std::vector<half>();
        const void* pixels = type == Imf::HALF ? static_cast<const void*>(halves.data()) : frame.bytes.data();
        output.setFrameBuffer(frameSlices(pixels, type, frame.width, dataWindow, withAlpha));
        output.writePixels(frame.height);
    } catch (const std::bad_alloc&) {
        fail(kExitMemory, displayName + ": the OpenEXR picture does not fit in memory");
    } catch (const std::exception& error) {
        fail(kExitOutput, "cannot write " + displayName + ": " + error.what());
    }
    if (std::fwrite(stream.data.data(), 1, stream.data.size(), file) != stream.data.size() || std::fflush(file) != 0) {
        fail(kExitOutput, "cannot write " + displayName + ": " + std::strerror(errno));
    }
}

}  // namespace ovhost
