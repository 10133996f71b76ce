/*
 * Answers the callbacks that the Host makes around and during each call of main. The reporting
 * callbacks log what the module did, compare it with the protocol and add a line to one violation
 * list without stopping the module. Others are asked before a request is answered and decide from
 * the configured failures whether it fails. commandStarting sets up the state of one call (record
 * snapshot, message mark, suite counts, log index), the callbacks in between update it, and
 * commandFinished judges it, so the two have to come as a pair.
 */
#include "tests/test_host/test_host.h"

#include <cstring>

namespace ovfx::test {

namespace {

// Keeps the versions of a suite apart in the counts; version 1 of "PF Pixel Format Suite" becomes
// "PF Pixel Format Suite/1", which is also the text that violations show.
std::string suiteKey(const char* name, std::int32_t version) { return std::string(name) + "/" + std::to_string(version); }

// Whatever is not PrintText maps to CopyText, so a further TextFunction value would be logged as
// copyText until it gets its own case here.
HostFunction functionOf(host::TextFunction function) {
    return function == host::TextFunction::PrintText ? HostFunction::PrintText : HostFunction::CopyText;
}

}  // namespace

// Host's constructor runs before log_, failures_ and the other members exist, and virtual calls
// through the observer do not reach the overrides yet. At that point it can only keep the pointer.
TestHost::TestHost(host::EntryPoint main) : host::HostObserver(), host::Host(main, this, sentinelByte) {}

void TestHost::violation(std::string what) { violations_.push_back(std::move(what)); }

// Only records the mismatch; the calling callback has already logged the call with the effectRef
// that the module passed.
void TestHost::checkEffect(const char* function, EffectRef effect) {
    if (effect != effectRef()) {
        violation(std::string(function) + " with effectRef " + std::to_string(effect) + ", expected " +
                  std::to_string(effectRef()));
    }
}

// The swap leaves the list empty, so a test can call main again and see the violations of that
// call alone.
std::vector<std::string> TestHost::takeViolations() {
    std::vector<std::string> taken;
    taken.swap(violations_);
    return taken;
}

std::string TestHost::describeViolations() const {
    std::string lines;
    for (const std::string& line : violations_) lines += line + "\n";
    return lines;
}

// The pointer stays valid as long as the host, since entries are not erased, but the bytes behind
// it are replaced if a handle with the same address is disposed of later.
const std::vector<unsigned char>* TestHost::contentsAtDispose(Handle handle) const {
    const auto it = disposedContents_.find(handle);
    return it == disposedContents_.end() ? nullptr : &it->second;
}

void TestHost::commandStarting(host::Host&, const host::CommandCall& call) {
    // Has to precede the snapshot: the null is then part of the state before the call, and
    // recordChanges does not blame the module for it.
    if (failures_.noSuiteRegistry) input().suiteRegistry = nullptr;
    registryDropped_ = false;
    before_ = RecordSnapshot::of(*this, call);
    // A mark rather than a reset, so that messages_ keeps the texts of earlier calls while
    // messagesInLastCommand() counts from here.
    messagesBeforeCall_ = messages_.size();
    outstandingSuites_.clear();
    // The index that the next entry will get. The calls that main makes are logged behind it, so
    // commandFinished can still find the entry to fill in its result.
    mainCall_ = log_.calls().size();
    log_.add(HostFunction::Main).args[0] = call.command;
}

void TestHost::commandFinished(host::Host&, const host::CommandCall& call, std::int32_t result) {
    log_.at(mainCall_).result = result;
    // Undoes the host's own change from suiteAcquired before the records are compared; otherwise
    // the null registry would be reported as a write by the module.
    if (registryDropped_) input().suiteRegistry = &suiteRegistry();
    for (std::string& change : recordChanges(*this, before_, call.command)) violation(std::move(change));
    if (messagesInLastCommand() > 1) {
        violation("command " + std::to_string(call.command) + " wrote " + std::to_string(messagesInLastCommand()) +
                  " messages");
    }
    // Entries exist only for counts above zero. A suite acquired twice and released once is
    // reported here as acquired 1 time(s).
    for (const auto& [suite, count] : outstandingSuites_) {
        violation("command " + std::to_string(call.command) + " left \"" + suite + "\" acquired " +
                  std::to_string(count) + " time(s)");
    }
    outstandingSuites_.clear();
}

std::optional<std::int32_t> TestHost::addParamFailure(host::Host&, EffectRef, std::int32_t, const ParamRecord&) {
    if (failures_.addParam.fires()) return failures_.addParam.code;
    return std::nullopt;
}

// Runs for failed additions too, with the failure in result, so the log shows each attempt and not
// just the parameters that were kept.
void TestHost::paramAdded(host::Host&, EffectRef effect, std::int32_t index, const ParamRecord* param,
                          std::int32_t result) {
    HostCall& call = log_.add(HostFunction::AddParam);
    call.args[0] = effect;
    call.args[1] = index;
    call.address = param;
    call.result = result;
    checkEffect("addParam", effect);
    if (param == nullptr) violation("addParam with a null record");
}

// Without registerStringsLeaves the module's variable keeps its value from entry. Either way a
// non-zero value is remembered, so that stringsReleased accepts a release of it after the failure.
std::optional<std::int32_t> TestHost::registerStringsFailure(host::Host&, StringRegistration* registration,
                                                             std::int32_t) {
    if (!failures_.registerStringsCode) return std::nullopt;
    if (failures_.registerStringsLeaves) *registration = *failures_.registerStringsLeaves;
    if (*registration != 0) failedRegistrations_.insert(*registration);
    return *failures_.registerStringsCode;
}

void TestHost::stringsRegistered(host::Host&, const StringRegistration* registration, std::int32_t magic,
                                 StringRegistration valueOnEntry, std::int32_t result) {
    HostCall& call = log_.add(HostFunction::RegisterStrings);
    call.address = registration;
    call.args[1] = magic;
    call.result = result;
    // The address, magic and result are already logged; the rest needs the variable's value, so a
    // null pointer ends the callback here.
    if (registration == nullptr) {
        violation("registerStrings with a null variable");
        return;
    }
    // args[0] holds the variable's value before the call and args[2] its value after it, so a test
    // can see whether the call changed it.
    call.args[0] = valueOnEntry;
    call.args[2] = *registration;
    if (magic != kRegisterStringsMagic) violation("registerStrings with " + std::to_string(magic));
}

bool TestHost::lookupStringFails(host::Host&, StringRegistration, std::int32_t entry) {
    return failures_.lookupReturnsNull || failures_.nullLookupEntries.count(entry) != 0;
}

void TestHost::stringLookedUp(host::Host&, StringRegistration registration, std::int32_t entry, std::int32_t reserved1,
                              std::int32_t reserved2, const char* text, bool registered) {
    HostCall& call = log_.add(HostFunction::LookupString);
    call.args[0] = registration;
    call.args[1] = entry;
    call.args[2] = reserved1;
    call.args[3] = reserved2;
    call.address = text;
    if (reserved1 != 0 || reserved2 != 0) {
        violation("lookupString(" + std::to_string(entry) + ") with non-zero reserved arguments");
    }
    // A null answer is no violation, as injected failures produce it too; only text returned for
    // an entry that is not registered is.
    if (text != nullptr && !registered) {
        violation("lookupString(" + std::to_string(registration) + ", " + std::to_string(entry) +
                  ") of no registered text");
    }
}

void TestHost::stringsReleased(host::Host&, const StringRegistration* registration, bool released) {
    HostCall& call = log_.add(HostFunction::ReleaseStrings);
    call.address = registration;
    if (registration == nullptr) {
        violation("releaseStrings with a null variable");
        return;
    }
    call.args[0] = *registration;
    // A release that matched no registration is excused only for a value that a failed
    // registerStrings left behind.
    if (!released && failedRegistrations_.count(*registration) == 0) {
        violation("releaseStrings(" + std::to_string(*registration) + ") of no registration, or one already released");
    }
}

// Two independent triggers: the newHandle failure setting, or a request of exactly the configured
// size, which hits one particular allocation whatever its place in the order.
bool TestHost::newHandleFails(host::Host&, std::uint64_t size) {
    return failures_.newHandle.fires() || failures_.newHandleForSize == size;
}

void TestHost::handleCreated(host::Host&, std::uint64_t size, Handle handle) {
    HostCall& call = log_.add(HostFunction::NewHandle);
    call.args[0] = static_cast<std::int64_t>(size);
    call.address = handle;
}

// Runs while the block can still be read: the guard check and the copy of the contents both need
// the memory before the host lets it go.
void TestHost::handleDisposing(host::Host&, Handle handle) {
    HostCall& call = log_.add(HostFunction::DisposeHandle);
    call.address = handle;
    const auto size = handles().size(handle);
    // -1 marks a handle without a known size, which keeps it apart from a block of 0 bytes.
    call.args[0] = size ? static_cast<std::int64_t>(*size) : -1;
    if (handle == nullptr) {
        violation("disposeHandle(null)");
        return;
    }
    if (!handles().guardIntact(handle)) violation("a write past the end of a handle's block");
    // The handle is followed only when its size is known, so a pointer that the host never issued
    // is not dereferenced.
    if (size) {
        const auto* block = static_cast<const unsigned char*>(*handle);
        disposedContents_[handle].assign(block, block + static_cast<std::size_t>(*size));
    }
}

void TestHost::handleDisposed(host::Host&, Handle, host::DisposeOutcome outcome) {
    switch (outcome) {
        case host::DisposeOutcome::Disposed: break;
        case host::DisposeOutcome::AlreadyDisposed: violation("disposeHandle of a handle already disposed"); break;
        case host::DisposeOutcome::Unknown: violation("disposeHandle of a handle the host never issued"); break;
    }
}

// Without a size, result is left unset and the violation tells the story; a live handle logs its
// size as the result.
void TestHost::handleSizeAsked(host::Host&, Handle handle, std::optional<std::uint64_t> size) {
    HostCall& call = log_.add(HostFunction::HandleSize);
    call.address = handle;
    if (!size) {
        violation("handleSize of a handle that is not live");
        return;
    }
    call.result = static_cast<std::int64_t>(*size);
}

void TestHost::textWritten(host::Host&, host::TextFunction function, const char* destination, const char* text) {
    HostCall& call = log_.add(functionOf(function));
    call.address = destination;
    if (text == nullptr || destination == nullptr) {
        violation(std::string(functionName(functionOf(function))) + " with a null pointer");
        return;
    }
    call.text = text;
    // Text written elsewhere is logged but not counted, so the limit of one message per command
    // concerns OutputRecord.message alone.
    if (isOutputMessage(destination)) messages_.push_back(HostMessage{functionOf(function), text});
}

void TestHost::answeringSuite(host::Host&, const char* name, std::int32_t, host::SuiteAnswer& answer) {
    // Looked up by name only, so a configured behaviour applies to every version of that suite.
    const auto configured = failures_.suites.find(name);
    if (configured == failures_.suites.end()) return;
    const SuiteBehaviour& behaviour = configured->second;
    switch (behaviour.availability) {
        case SuiteAvailability::Available: break;
        case SuiteAvailability::Missing: answer = host::SuiteAnswer{nullptr, host::kSuiteMissingCode}; break;
        // Keeps the suite pointer and changes just the code: the module gets an error together
        // with a usable-looking suite.
        case SuiteAvailability::FailWithSuite: answer.code = behaviour.code; break;
        case SuiteAvailability::FailWithoutSuite: answer = host::SuiteAnswer{nullptr, behaviour.code}; break;
    }
}

void TestHost::suiteAcquired(host::Host&, const char* name, std::int32_t version, const void* const* suite,
                             const host::SuiteAnswer& answer) {
    HostCall& call = log_.add(HostFunction::AcquireSuite);
    call.args[0] = version;
    call.result = answer.code;
    if (name == nullptr || suite == nullptr) {
        violation("acquireSuite with a null pointer");
        return;
    }
    call.text = name;
    call.address = answer.suite;
    // The pointer decides, not the code: a suite handed out with an error code still counts as
    // acquired and has to be released.
    if (answer.suite == nullptr) return;
    ++outstandingSuites_[suiteKey(name, version)];
    // The registry disappears while the module holds the suite; the flag lets commandFinished put
    // it back.
    if (failures_.registryVanishesAfterAcquire) {
        input().suiteRegistry = nullptr;
        registryDropped_ = true;
    }
}

void TestHost::suiteReleased(host::Host&, const char* name, std::int32_t version, std::int32_t result) {
    HostCall& call = log_.add(HostFunction::ReleaseSuite);
    call.args[0] = version;
    call.result = result;
    if (name == nullptr) {
        violation("releaseSuite with a null name");
        return;
    }
    call.text = name;
    const std::string key = suiteKey(name, version);
    const auto outstanding = outstandingSuites_.find(key);
    if (outstanding == outstandingSuites_.end()) {
        violation("releaseSuite of \"" + key + "\", which is not acquired");
        return;
    }
    // Erasing at zero makes one release too many find no entry, which is reported above as not
    // acquired.
    if (--outstanding->second == 0) outstandingSuites_.erase(outstanding);
}

void TestHost::pixelFormatAdded(host::Host&, EffectRef effect, std::uint32_t pixelFormat) {
    HostCall& call = log_.add(HostFunction::AddSupportedPixelFormat);
    call.args[0] = effect;
    call.args[1] = pixelFormat;
    checkEffect("addSupportedPixelFormat", effect);
}

void TestHost::pixelFormatsCleared(host::Host&, EffectRef effect) {
    log_.add(HostFunction::ClearSupportedPixelFormats).args[0] = effect;
    checkEffect("clearSupportedPixelFormats", effect);
}

void TestHost::pixelFormatAsked(host::Host&, const ImageRecord* image, const std::uint32_t* destination,
                                std::optional<ovfx::pixels::PixelFormat> answered) {
    HostCall& call = log_.add(HostFunction::GetPixelFormat);
    call.address = image;
    call.result = answered ? 0 : 1;
    if (destination == nullptr) {
        violation("getPixelFormat with a null destination");
        return;
    }
    if (answered) {
        // args[1] = 1 marks that args[0] holds an answered format.
        call.args[0] = *answered;
        call.args[1] = 1;
    }
}

std::optional<std::int32_t> TestHost::configureGroupFailure(host::Host&, EffectRef, std::int32_t, std::int32_t) {
    if (failures_.configureGroup.fires()) return failures_.configureGroup.code;
    return std::nullopt;
}

void TestHost::groupConfigured(host::Host&, EffectRef effect, std::int32_t index, std::int32_t value,
                               std::int32_t result) {
    HostCall& call = log_.add(HostFunction::ConfigureGroup);
    call.args[0] = effect;
    call.args[1] = index;
    call.args[2] = value;
    // The number of parameters added so far shows whether the group was configured before or after
    // its parameters.
    call.args[3] = static_cast<std::int64_t>(addedParams().size());
    call.result = result;
    checkEffect("configureGroup", effect);
    groupConfigurations_.push_back(GroupConfiguration{index, value, addedParams().size(), result});
}

void TestHost::paramUIUpdated(host::Host&, EffectRef effect, std::int32_t index, const ParamRecord* param) {
    HostCall& call = log_.add(HostFunction::UpdateParamUI);
    call.args[0] = effect;
    call.args[1] = index;
    call.address = param;
    checkEffect("updateParamUI", effect);
    ParamUIUpdate& update = paramUIUpdates_.emplace_back();
    update.index = index;
    update.address = param;
    // Copied because the module may reuse its record once the call returns; a null record leaves
    // the copy at its defaults.
    if (param != nullptr) std::memcpy(&update.record, param, sizeof(ParamRecord));
}

void TestHost::unusedSlotCalled(host::Host&) { violation("a call through a suite slot that the module does not use"); }

}  // namespace ovfx::test
