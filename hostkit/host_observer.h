// What a host's observer hears: every call of main, every callback and suite function the
// module calls, with its arguments and the host's answer, and the few moments where a host
// could answer otherwise. A Host without an observer answers every call as a working host
// does and keeps nothing beyond what the protocol needs.
//
// Every function is called on the thread of the call of main, inside the host's catch-all:
// nothing an observer throws reaches the module. Each default does nothing, and each
// `...Failure` default lets the host work.
#pragma once

#include <cstdint>
#include <optional>

#include "hostkit/handle_registry.h"
#include "pixels/pixel_formats.h"
#include "protocol/host_records.h"

namespace ovfx::host {

class Host;

// The arguments of one call of main, as the host passes them.
struct CommandCall {
    std::int32_t command = 0;
    ParamRecord** params = nullptr;
    ImageRecord* outputImage = nullptr;
    void* extra = nullptr;
};

// The two text functions of the utility table.
enum class TextFunction { PrintText, CopyText };

// What acquireSuite answers: the suite handed out (null: none) and the code returned.
struct SuiteAnswer {
    const void* suite = nullptr;
    std::int32_t code = 0;
};

class HostObserver {
public:
    virtual ~HostObserver() = default;

    // Around each call of main. Before it, the records stand as the module will find them
    // (InputRecord.suiteRegistry set), and the observer may still change them.
    virtual void commandStarting(Host&, const CommandCall&) {}
    virtual void commandFinished(Host&, const CommandCall&, std::int32_t /*result*/) {}

    // addParam. With a failure the record is not kept and the failure's code is returned.
    // Not asked for a null record, which the host refuses with 1.
    virtual std::optional<std::int32_t> addParamFailure(Host&, EffectRef, std::int32_t /*index*/, const ParamRecord&) {
        return std::nullopt;
    }
    virtual void paramAdded(Host&, EffectRef, std::int32_t /*index*/, const ParamRecord* /*param*/,
                            std::int32_t /*result*/) {}

    // registerStrings. With a failure no table is registered, the failure's code is returned,
    // and the module's variable holds what the observer left in it. `valueOnEntry` is what
    // the variable held when the module called; 0 for a null variable, which the host
    // refuses with 1 without asking.
    virtual std::optional<std::int32_t> registerStringsFailure(Host&, StringRegistration* /*registration*/,
                                                               std::int32_t /*magic*/) {
        return std::nullopt;
    }
    virtual void stringsRegistered(Host&, const StringRegistration* /*registration*/, std::int32_t /*magic*/,
                                   StringRegistration /*valueOnEntry*/, std::int32_t /*result*/) {}

    // lookupString. True: the host answers null. `text` is the answer; `registered` is false
    // when the host had no such text and answered "" instead.
    virtual bool lookupStringFails(Host&, StringRegistration, std::int32_t /*entry*/) { return false; }
    virtual void stringLookedUp(Host&, StringRegistration, std::int32_t /*entry*/, std::int32_t /*reserved1*/,
                                std::int32_t /*reserved2*/, const char* /*text*/, bool /*registered*/) {}

    // releaseStrings; `released` is false for a null variable, an unknown registration or
    // one already released.
    virtual void stringsReleased(Host&, const StringRegistration* /*registration*/, bool /*released*/) {}

    // newHandle. True: the host answers null.
    virtual bool newHandleFails(Host&, std::uint64_t /*size*/) { return false; }
    virtual void handleCreated(Host&, std::uint64_t /*size*/, Handle /*handle*/) {}

    // disposeHandle: `disposing` before the host looks at the handle (the block as the module
    // left it), `disposed` after, unless the handle was null.
    virtual void handleDisposing(Host&, Handle) {}
    virtual void handleDisposed(Host&, Handle, DisposeOutcome) {}

    // handleSize: the size of a live handle, nullopt (answered 0) for any other.
    virtual void handleSizeAsked(Host&, Handle, std::optional<std::uint64_t> /*size*/) {}

    // printText and copyText, after the host wrote the text (nothing when either is null).
    virtual void textWritten(Host&, TextFunction, const char* /*destination*/, const char* /*text*/) {}

    // acquireSuite. `answer` holds what a working host answers; the observer may change it.
    // Not asked when the name or the destination is null (answered 1, no suite).
    virtual void answeringSuite(Host&, const char* /*name*/, std::int32_t /*version*/, SuiteAnswer& /*answer*/) {}
    virtual void suiteAcquired(Host&, const char* /*name*/, std::int32_t /*version*/, const void* const* /*suite*/,
                               const SuiteAnswer& /*answer*/) {}
    // releaseSuite: 0, or 1 for a null name.
    virtual void suiteReleased(Host&, const char* /*name*/, std::int32_t /*version*/, std::int32_t /*result*/) {}

    // The pixel format suite.
    virtual void pixelFormatAdded(Host&, EffectRef, std::uint32_t /*pixelFormat*/) {}
    virtual void pixelFormatsCleared(Host&, EffectRef) {}
    // `answered`: the format written into `*destination`; nullopt when none was (answered 1).
    virtual void pixelFormatAsked(Host&, const ImageRecord* /*image*/, const std::uint32_t* /*destination*/,
                                  std::optional<ovfx::pixels::PixelFormat> /*answered*/) {}

    // The group suite. With a failure its code is returned.
    virtual std::optional<std::int32_t> configureGroupFailure(Host&, EffectRef, std::int32_t /*index*/,
                                                              std::int32_t /*value*/) {
        return std::nullopt;
    }
    virtual void groupConfigured(Host&, EffectRef, std::int32_t /*index*/, std::int32_t /*value*/,
                                 std::int32_t /*result*/) {}

    // The parameter utilities suite.
    virtual void paramUIUpdated(Host&, EffectRef, std::int32_t /*index*/, const ParamRecord* /*param*/) {}

    // A suite slot that the protocol leaves unused (answered 1).
    virtual void unusedSlotCalled(Host&) {}
};

}  // namespace ovfx::host
