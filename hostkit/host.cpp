#include "hostkit/host.h"

#include <atomic>
#include <cstring>

#include "hostkit/host_callbacks.h"

namespace ovfx::host {

static_assert(sizeof(InputRecord) <= Host::kInputStorage);
static_assert(sizeof(OutputRecord) <= Host::kOutputStorage);
static_assert(sizeof(ImageRecord) <= Host::kImageStorage);

namespace {

thread_local Host* tCurrentHost = nullptr;

std::atomic<std::int32_t> gNextEffect{0};

// The observer of a host that has none: it hears everything and changes nothing.
HostObserver& noObserver() {
    static HostObserver none;
    return none;
}

template <std::size_t N>
void fill(unsigned char (&storage)[N], Host::SpareBytes spareBytes) {
    for (std::size_t i = 0; i < N; ++i) storage[i] = spareBytes != nullptr ? spareBytes(i) : 0;
}

}  // namespace

Host::Host(EntryPoint main, HostObserver* observer, SpareBytes spareBytes)
    : main_(main),
      observer_(observer != nullptr ? observer : &noObserver()),
      effectRef_(0x0EF70000 + gNextEffect.fetch_add(1)),
      utilities_{},
      registry_{} {
    fill(inputStorage_, spareBytes);
    fill(outputStorage_, spareBytes);
    fill(imageStorage_, spareBytes);
    input_ = reinterpret_cast<InputRecord*>(inputStorage_);
    output_ = reinterpret_cast<OutputRecord*>(outputStorage_);
    outputImage_ = reinterpret_cast<ImageRecord*>(imageStorage_);

    HostCallbacks::install(*this);
    input_->utilities = &utilities_;
    input_->effectRef = effectRef_;
    input_->globalData = nullptr;
    input_->sequenceData = nullptr;
    input_->suiteRegistry = &registry_;

    output_->version = 0;
    output_->globalData = nullptr;
    output_->paramCount = 0;
    output_->sequenceData = nullptr;
    output_->outFlags = 0;
    std::memset(output_->message, 0, kOutputMessageCapacity);

    outputImage_->data = nullptr;
    outputImage_->rowBytes = 0;
    outputImage_->width = 0;
    outputImage_->height = 0;
}

Host::~Host() {
    if (tCurrentHost == this) tCurrentHost = nullptr;
}

Host* Host::current() { return tCurrentHost; }

std::int32_t Host::call(std::int32_t command, ParamRecord** params, ImageRecord* outputImage, void* extra) {
    input_->suiteRegistry = &registry_;
    const CommandCall call{command, params, outputImage, extra};
    observer_->commandStarting(*this, call);

    struct CurrentScope {
        Host* previous;
        explicit CurrentScope(Host* host) : previous(tCurrentHost) { tCurrentHost = host; }
        ~CurrentScope() { tCurrentHost = previous; }
    };
    std::int32_t result;
    {
        CurrentScope scope(this);
        result = main_(command, input_, output_, params, outputImage, extra);
    }
    observer_->commandFinished(*this, call, result);
    return result;
}

std::vector<unsigned char> Host::inputBytes() const {
    return std::vector<unsigned char>(inputStorage_, inputStorage_ + kInputStorage);
}

std::vector<unsigned char> Host::outputBytes() const {
    return std::vector<unsigned char>(outputStorage_, outputStorage_ + kOutputStorage);
}

std::vector<unsigned char> Host::outputImageBytes() const {
    return std::vector<unsigned char>(imageStorage_, imageStorage_ + kImageStorage);
}

void Host::clearReport() {
    output_->outFlags = 0;
    std::memset(output_->message, 0, kOutputMessageCapacity);
}

std::string Host::message() const {
    return std::string(output_->message, strnlen(output_->message, kOutputMessageCapacity));
}

void Host::setPixelFormat(const ImageRecord* image, ovfx::pixels::PixelFormat format) { imageFormats_[image] = format; }

void Host::forgetPixelFormat(const ImageRecord* image) { imageFormats_.erase(image); }

}  // namespace ovfx::host
