#include "hostkit/host_callbacks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "hostkit/host.h"

namespace ovfx::host {

namespace {

// What a callback answers when no host is current on the calling thread.
constexpr std::int32_t kNoHostCode = 1;

const PixelFormatSuite kPixelFormatSuite = {
    HostCallbacks::addSupportedPixelFormat,
    HostCallbacks::clearSupportedPixelFormats,
    reinterpret_cast<void*>(HostCallbacks::unusedSlot),
    reinterpret_cast<void*>(HostCallbacks::unusedSlot),
    HostCallbacks::getPixelFormat,
};
const GroupParamSuite kGroupParamSuite = {HostCallbacks::configureGroup};
const ParamUtilsSuite kParamUtilsSuite = {HostCallbacks::updateParamUI};

struct OfferedSuite {
    const char* name;
    std::int32_t version;
    const void* table;
};
const OfferedSuite kOfferedSuites[] = {
    {kPixelFormatSuiteName, kPixelFormatSuiteVersion, &kPixelFormatSuite},
    {kGroupParamSuiteName, kGroupParamSuiteVersion, &kGroupParamSuite},
    {kParamUtilsSuiteName, kParamUtilsSuiteVersion, &kParamUtilsSuite},
};

const void* offeredSuite(const char* name, std::int32_t version) {
    for (const OfferedSuite& suite : kOfferedSuites) {
        if (std::strcmp(suite.name, name) == 0 && suite.version == version) return suite.table;
    }
    return nullptr;
}

}  // namespace

// The callbacks' bodies reach the host's private state; every one of them is wrapped in
// a catch-all so that no exception of the host or its observer unwinds through the module.
#define OVFX_HOST_BODY(failure, ...)               \
    Host* host = Host::current();                  \
    if (host == nullptr) return failure;           \
    HostObserver& observer = host->observer();     \
    try {                                          \
        __VA_ARGS__                                \
    } catch (...) {                                \
        return failure;                            \
    }

void HostCallbacks::install(Host& host) {
    InputRecord& input = *host.input_;
    input.addParam = addParam;
    input.registerStrings = registerStrings;
    input.lookupString = lookupString;
    input.releaseStrings = releaseStrings;
    UtilityTable& utilities = host.utilities_;
    std::memset(&utilities, 0, sizeof utilities);
    utilities.newHandle = newHandle;
    utilities.disposeHandle = disposeHandle;
    utilities.printText = printText;
    utilities.copyText = copyText;
    utilities.handleSize = handleSize;
    host.registry_.acquireSuite = acquireSuite;
    host.registry_.releaseSuite = releaseSuite;
}

std::int32_t OVFX_CDECL HostCallbacks::addParam(EffectRef effect, std::int32_t index, ParamRecord* param) {
    OVFX_HOST_BODY(kNoHostCode, {
        if (param == nullptr) {
            observer.paramAdded(*host, effect, index, param, kNoHostCode);
            return kNoHostCode;
        }
        if (const auto failure = observer.addParamFailure(*host, effect, index, *param)) {
            observer.paramAdded(*host, effect, index, param, *failure);
            return *failure;
        }
        AddedParam& added = host->addedParams_.emplace_back();
        added.index = index;
        std::memcpy(&added.record, param, sizeof(ParamRecord));
        const char* label = nullptr;
        if (param->type == CheckBox) label = param->u.checkBox.label;
        if (param->type == Button) label = param->u.button.label;
        added.hasLabel = label != nullptr;
        if (added.hasLabel) added.label = label;
        observer.paramAdded(*host, effect, index, param, 0);
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::registerStrings(StringRegistration* registration, std::int32_t magic) {
    OVFX_HOST_BODY(kNoHostCode, {
        if (registration == nullptr) {
            observer.stringsRegistered(*host, registration, magic, 0, kNoHostCode);
            return kNoHostCode;
        }
        const StringRegistration onEntry = *registration;
        if (const auto failure = observer.registerStringsFailure(*host, registration, magic)) {
            observer.stringsRegistered(*host, registration, magic, onEntry, *failure);
            return *failure;
        }
        // The module passes its table's descriptor in the variable and gets the registration back in it.
        const auto* descriptor = reinterpret_cast<const StringTableDescriptor*>(static_cast<std::uintptr_t>(onEntry));
        *registration = host->strings_.add(descriptor);
        observer.stringsRegistered(*host, registration, magic, onEntry, 0);
        return 0;
    })
}

const char* OVFX_CDECL HostCallbacks::lookupString(StringRegistration registration, std::int32_t entry,
                                                   std::int32_t reserved1, std::int32_t reserved2) {
    OVFX_HOST_BODY(nullptr, {
        if (observer.lookupStringFails(*host, registration, entry)) {
            observer.stringLookedUp(*host, registration, entry, reserved1, reserved2, nullptr, false);
            return nullptr;
        }
        const char* text = host->strings_.lookup(registration, entry);
        const bool registered = text != nullptr;
        // An empty text rather than null for a text that was never registered: a module that
        // trusts the lookup would fault.
        if (!registered) text = "";
        observer.stringLookedUp(*host, registration, entry, reserved1, reserved2, text, registered);
        return text;
    })
}

void OVFX_CDECL HostCallbacks::releaseStrings(StringRegistration* registration) {
    OVFX_HOST_BODY(, {
        const bool released = registration != nullptr && host->strings_.release(*registration);
        observer.stringsReleased(*host, registration, released);
    })
}

Handle OVFX_CDECL HostCallbacks::newHandle(std::uint64_t size) {
    OVFX_HOST_BODY(nullptr, {
        const Handle handle =
            observer.newHandleFails(*host, size) ? nullptr : host->handles_.allocate(size, HandleCreator::Module);
        observer.handleCreated(*host, size, handle);
        return handle;
    })
}

void OVFX_CDECL HostCallbacks::disposeHandle(Handle handle) {
    OVFX_HOST_BODY(, {
        observer.handleDisposing(*host, handle);
        if (handle == nullptr) return;
        const DisposeOutcome outcome = host->handles_.dispose(handle);
        observer.handleDisposed(*host, handle, outcome);
    })
}

std::uint64_t OVFX_CDECL HostCallbacks::handleSize(Handle handle) {
    OVFX_HOST_BODY(0, {
        const auto size = host->handles_.size(handle);
        observer.handleSizeAsked(*host, handle, size);
        return size.value_or(0);
    })
}

void HostCallbacks::writeText(TextFunction function, char* destination, const char* text) {
    OVFX_HOST_BODY(, {
        if (text != nullptr && destination != nullptr) {
            if (host->isOutputMessage(destination)) {
                // The host knows the capacity of its own buffer.
                const std::size_t length = std::min(std::strlen(text), kOutputMessageCapacity - 1);
                std::memcpy(destination, text, length);
                destination[length] = '\0';
            } else {
                std::strcpy(destination, text);
            }
        }
        observer.textWritten(*host, function, destination, text);
    })
}

void OVFX_CDECL HostCallbacks::printText(char* destination, const char* text) {
    writeText(TextFunction::PrintText, destination, text);
}

void OVFX_CDECL HostCallbacks::copyText(char* destination, const char* text) {
    writeText(TextFunction::CopyText, destination, text);
}

std::int32_t OVFX_CDECL HostCallbacks::acquireSuite(const char* name, std::int32_t version, const void** suite) {
    OVFX_HOST_BODY(kNoHostCode, {
        SuiteAnswer answer{nullptr, kNoHostCode};
        if (name != nullptr && suite != nullptr) {
            answer.suite = offeredSuite(name, version);
            answer.code = answer.suite != nullptr ? 0 : kSuiteMissingCode;
            observer.answeringSuite(*host, name, version, answer);
            if (answer.suite != nullptr) *suite = answer.suite;
        }
        observer.suiteAcquired(*host, name, version, suite, answer);
        return answer.code;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::releaseSuite(const char* name, std::int32_t version) {
    OVFX_HOST_BODY(kNoHostCode, {
        const std::int32_t result = name != nullptr ? 0 : kNoHostCode;
        observer.suiteReleased(*host, name, version, result);
        return result;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::addSupportedPixelFormat(EffectRef effect, std::uint32_t pixelFormat) {
    OVFX_HOST_BODY(kNoHostCode, {
        host->supportedFormats_.push_back(pixelFormat);
        observer.pixelFormatAdded(*host, effect, pixelFormat);
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::clearSupportedPixelFormats(EffectRef effect) {
    OVFX_HOST_BODY(kNoHostCode, {
        host->supportedFormats_.clear();
        observer.pixelFormatsCleared(*host, effect);
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::getPixelFormat(const ImageRecord* image, std::uint32_t* pixelFormat) {
    OVFX_HOST_BODY(kNoHostCode, {
        std::optional<ovfx::pixels::PixelFormat> answered;
        if (pixelFormat != nullptr) {
            const auto known = host->imageFormats_.find(image);
            if (known != host->imageFormats_.end()) answered = known->second;
        }
        if (answered) *pixelFormat = *answered;
        observer.pixelFormatAsked(*host, image, pixelFormat, answered);
        return answered ? 0 : kNoHostCode;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::configureGroup(EffectRef effect, std::int32_t index, std::int32_t value) {
    OVFX_HOST_BODY(kNoHostCode, {
        const std::int32_t result = observer.configureGroupFailure(*host, effect, index, value).value_or(0);
        observer.groupConfigured(*host, effect, index, value, result);
        return result;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::updateParamUI(EffectRef effect, std::int32_t index, const ParamRecord* param) {
    OVFX_HOST_BODY(kNoHostCode, {
        // The host shows no controls of its own: the records it passes are all there is to update.
        observer.paramUIUpdated(*host, effect, index, param);
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::unusedSlot() {
    OVFX_HOST_BODY(kNoHostCode, {
        observer.unusedSlotCalled(*host);
        return kNoHostCode;
    })
}

}  // namespace ovfx::host
