#include "hostkit/host_callbacks.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "hostkit/test_host.h"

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

std::string suiteKey(const char* name, std::int32_t version) { return std::string(name) + "/" + std::to_string(version); }

}  // namespace

// The callbacks' bodies reach the host's private state; every one of them is wrapped in
// a catch-all so that no exception of the host unwinds through the module.
#define OVFX_HOST_BODY(failure, ...)      \
    TestHost* host = TestHost::current(); \
    if (host == nullptr) return failure;  \
    try {                                 \
        __VA_ARGS__                       \
    } catch (...) {                       \
        return failure;                   \
    }

#define OVFX_CHECK_EFFECT(function)                                                                          \
    if (effect != host->effectRef_) {                                                                          \
        host->violation(std::string(function) + " with effectRef " + std::to_string(effect) + ", expected " + \
                        std::to_string(host->effectRef_));                                                     \
    }

void HostCallbacks::install(TestHost& host) {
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
        HostCall& call = host->log_.add(HostFunction::AddParam);
        call.args[0] = effect;
        call.args[1] = index;
        call.address = param;
        OVFX_CHECK_EFFECT("addParam");
        if (param == nullptr) {
            host->violation("addParam with a null record");
            return call.result = kNoHostCode;
        }
        if (host->failures_.addParam.fires()) return static_cast<std::int32_t>(call.result = host->failures_.addParam.code);
        AddedParam& added = host->addedParams_.emplace_back();
        added.index = index;
        std::memcpy(&added.record, param, sizeof(ParamRecord));
        const char* label = nullptr;
        if (param->type == CheckBox) label = param->u.checkBox.label;
        if (param->type == Button) label = param->u.button.label;
        added.hasLabel = label != nullptr;
        if (added.hasLabel) added.label = label;
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::registerStrings(StringRegistration* registration, std::int32_t magic) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::RegisterStrings);
        call.address = registration;
        call.args[1] = magic;
        if (registration == nullptr) {
            host->violation("registerStrings with a null variable");
            return call.result = kNoHostCode;
        }
        call.args[0] = *registration;
        if (magic != kRegisterStringsMagic) host->violation("registerStrings with " + std::to_string(magic));
        const HostFailures& failures = host->failures_;
        if (failures.registerStringsCode) {
            if (failures.registerStringsLeaves) *registration = *failures.registerStringsLeaves;
            if (*registration != 0) host->failedRegistrations_.insert(*registration);
            call.args[2] = *registration;
            return static_cast<std::int32_t>(call.result = *failures.registerStringsCode);
        }
        const auto* descriptor =
            reinterpret_cast<const StringTableDescriptor*>(static_cast<std::uintptr_t>(*registration));
        *registration = host->strings_.add(descriptor);
        call.args[2] = *registration;
        return 0;
    })
}

const char* OVFX_CDECL HostCallbacks::lookupString(StringRegistration registration, std::int32_t entry,
                                                   std::int32_t reserved1, std::int32_t reserved2) {
    OVFX_HOST_BODY(nullptr, {
        HostCall& call = host->log_.add(HostFunction::LookupString);
        call.args[0] = registration;
        call.args[1] = entry;
        call.args[2] = reserved1;
        call.args[3] = reserved2;
        if (reserved1 != 0 || reserved2 != 0) {
            host->violation("lookupString(" + std::to_string(entry) + ") with non-zero reserved arguments");
        }
        const HostFailures& failures = host->failures_;
        if (failures.lookupReturnsNull || failures.nullLookupEntries.count(entry) != 0) return nullptr;
        const char* text = host->strings_.lookup(registration, entry);
        if (text == nullptr) {
            // An empty text rather than null: a module that trusts the lookup would fault,
            // and the violation says more than the crash.
            host->violation("lookupString(" + std::to_string(registration) + ", " + std::to_string(entry) +
                            ") of no registered text");
            text = "";
        }
        call.address = text;
        return text;
    })
}

void OVFX_CDECL HostCallbacks::releaseStrings(StringRegistration* registration) {
    OVFX_HOST_BODY(, {
        HostCall& call = host->log_.add(HostFunction::ReleaseStrings);
        call.address = registration;
        if (registration == nullptr) {
            host->violation("releaseStrings with a null variable");
            return;
        }
        call.args[0] = *registration;
        if (!host->strings_.release(*registration) && host->failedRegistrations_.count(*registration) == 0) {
            host->violation("releaseStrings(" + std::to_string(*registration) +
                            ") of no registration, or one already released");
        }
    })
}

Handle OVFX_CDECL HostCallbacks::newHandle(std::uint64_t size) {
    OVFX_HOST_BODY(nullptr, {
        HostCall& call = host->log_.add(HostFunction::NewHandle);
        call.args[0] = static_cast<std::int64_t>(size);
        HostFailures& failures = host->failures_;
        const bool fails = failures.newHandle.fires() || failures.newHandleForSize == size;
        const Handle handle = fails ? nullptr : host->handles_.allocate(size, HandleCreator::Module);
        call.address = handle;
        return handle;
    })
}

void OVFX_CDECL HostCallbacks::disposeHandle(Handle handle) {
    OVFX_HOST_BODY(, {
        HostCall& call = host->log_.add(HostFunction::DisposeHandle);
        call.address = handle;
        const auto size = host->handles_.size(handle);
        call.args[0] = size ? static_cast<std::int64_t>(*size) : -1;
        if (handle == nullptr) {
            host->violation("disposeHandle(null)");
            return;
        }
        if (!host->handles_.guardIntact(handle)) host->violation("a write past the end of a handle's block");
        switch (host->handles_.dispose(handle)) {
            case DisposeOutcome::Disposed: break;
            case DisposeOutcome::AlreadyDisposed: host->violation("disposeHandle of a handle already disposed"); break;
            case DisposeOutcome::Unknown: host->violation("disposeHandle of a handle the host never issued"); break;
        }
    })
}

std::uint64_t OVFX_CDECL HostCallbacks::handleSize(Handle handle) {
    OVFX_HOST_BODY(0, {
        HostCall& call = host->log_.add(HostFunction::HandleSize);
        call.address = handle;
        const auto size = host->handles_.size(handle);
        if (!size) {
            host->violation("handleSize of a handle that is not live");
            return 0;
        }
        call.result = static_cast<std::int64_t>(*size);
        return *size;
    })
}

void HostCallbacks::writeText(HostFunction function, char* destination, const char* text) {
    OVFX_HOST_BODY(, {
        HostCall& call = host->log_.add(function);
        call.address = destination;
        if (text == nullptr || destination == nullptr) {
            host->violation(std::string(functionName(function)) + " with a null pointer");
            return;
        }
        call.text = text;
        if (host->isOutputMessage(destination)) {
            // The host knows the capacity of its own buffer.
            const std::size_t length = std::min(std::strlen(text), kOutputMessageCapacity - 1);
            std::memcpy(destination, text, length);
            destination[length] = '\0';
            host->messages_.push_back(HostMessage{function, text});
        } else {
            std::strcpy(destination, text);
        }
    })
}

void OVFX_CDECL HostCallbacks::printText(char* destination, const char* text) {
    writeText(HostFunction::PrintText, destination, text);
}

void OVFX_CDECL HostCallbacks::copyText(char* destination, const char* text) {
    writeText(HostFunction::CopyText, destination, text);
}

std::int32_t OVFX_CDECL HostCallbacks::acquireSuite(const char* name, std::int32_t version, const void** suite) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::AcquireSuite);
        call.args[0] = version;
        if (name == nullptr || suite == nullptr) {
            host->violation("acquireSuite with a null pointer");
            return call.result = kNoHostCode;
        }
        call.text = name;
        const void* table = offeredSuite(name, version);
        SuiteBehaviour behaviour;
        const auto configured = host->failures_.suites.find(name);
        if (configured != host->failures_.suites.end()) behaviour = configured->second;

        std::int32_t result = 0;
        const void* handedOut = nullptr;
        switch (behaviour.availability) {
            case SuiteAvailability::Available:
                handedOut = table;
                result = table != nullptr ? 0 : kSuiteMissingCode;
                break;
            case SuiteAvailability::Missing: result = kSuiteMissingCode; break;
            case SuiteAvailability::FailWithSuite:
                handedOut = table;
                result = behaviour.code;
                break;
            case SuiteAvailability::FailWithoutSuite: result = behaviour.code; break;
        }
        if (handedOut != nullptr) {
            *suite = handedOut;
            ++host->outstandingSuites_[suiteKey(name, version)];
            if (host->failures_.registryVanishesAfterAcquire) {
                host->input_->suiteRegistry = nullptr;
                host->registryDropped_ = true;
            }
        }
        call.address = handedOut;
        call.result = result;
        return result;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::releaseSuite(const char* name, std::int32_t version) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::ReleaseSuite);
        call.args[0] = version;
        if (name == nullptr) {
            host->violation("releaseSuite with a null name");
            return call.result = kNoHostCode;
        }
        call.text = name;
        const std::string key = suiteKey(name, version);
        const auto outstanding = host->outstandingSuites_.find(key);
        if (outstanding == host->outstandingSuites_.end()) {
            host->violation("releaseSuite of \"" + key + "\", which is not acquired");
            return 0;
        }
        if (--outstanding->second == 0) host->outstandingSuites_.erase(outstanding);
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::addSupportedPixelFormat(EffectRef effect, std::uint32_t pixelFormat) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::AddSupportedPixelFormat);
        call.args[0] = effect;
        call.args[1] = pixelFormat;
        OVFX_CHECK_EFFECT("addSupportedPixelFormat");
        host->supportedFormats_.push_back(pixelFormat);
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::clearSupportedPixelFormats(EffectRef effect) {
    OVFX_HOST_BODY(kNoHostCode, {
        host->log_.add(HostFunction::ClearSupportedPixelFormats).args[0] = effect;
        OVFX_CHECK_EFFECT("clearSupportedPixelFormats");
        host->supportedFormats_.clear();
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::getPixelFormat(const ImageRecord* image, std::uint32_t* pixelFormat) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::GetPixelFormat);
        call.address = image;
        if (pixelFormat == nullptr) {
            host->violation("getPixelFormat with a null destination");
            return call.result = kNoHostCode;
        }
        const auto known = host->imageFormats_.find(image);
        if (known == host->imageFormats_.end()) return call.result = kNoHostCode;
        *pixelFormat = known->second;
        call.args[0] = known->second;
        call.args[1] = 1;
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::configureGroup(EffectRef effect, std::int32_t index, std::int32_t value) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::ConfigureGroup);
        call.args[0] = effect;
        call.args[1] = index;
        call.args[2] = value;
        call.args[3] = static_cast<std::int64_t>(host->addedParams_.size());
        OVFX_CHECK_EFFECT("configureGroup");
        const std::int32_t result = host->failures_.configureGroup.fires() ? host->failures_.configureGroup.code : 0;
        host->groupConfigurations_.push_back(GroupConfiguration{index, value, host->addedParams_.size(), result});
        call.result = result;
        return result;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::updateParamUI(EffectRef effect, std::int32_t index, const ParamRecord* param) {
    OVFX_HOST_BODY(kNoHostCode, {
        HostCall& call = host->log_.add(HostFunction::UpdateParamUI);
        call.args[0] = effect;
        call.args[1] = index;
        call.address = param;
        OVFX_CHECK_EFFECT("updateParamUI");
        ParamUIUpdate& update = host->paramUIUpdates_.emplace_back();
        update.index = index;
        update.address = param;
        if (param != nullptr) std::memcpy(&update.record, param, sizeof(ParamRecord));
        return 0;
    })
}

std::int32_t OVFX_CDECL HostCallbacks::unusedSlot() {
    OVFX_HOST_BODY(kNoHostCode, {
        host->violation("a call through a suite slot that the module does not use");
        return kNoHostCode;
    })
}

}  // namespace ovfx::host
