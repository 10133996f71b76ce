// The host's side of every callback and suite function, as the module calls them:
// C calling convention, no context pointer (each finds its host through
// Host::current()), no exception ever let out into the module's frames. Each tells the
// host's observer what it was asked and what it answered.
#pragma once

#include <cstdint>

#include "protocol/host_records.h"
#include "hostkit/host_observer.h"

namespace ovfx::host {

class Host;

struct HostCallbacks {
    // Points the host's InputRecord, UtilityTable and SuiteRegistry at the functions below.
    static void install(Host& host);

    static std::int32_t OVFX_CDECL addParam(EffectRef effect, std::int32_t index, ParamRecord* param);
    static std::int32_t OVFX_CDECL registerStrings(StringRegistration* registration, std::int32_t magic);
    static const char* OVFX_CDECL lookupString(StringRegistration registration, std::int32_t entry,
                                               std::int32_t reserved1, std::int32_t reserved2);
    static void OVFX_CDECL releaseStrings(StringRegistration* registration);

    static Handle OVFX_CDECL newHandle(std::uint64_t size);
    static void OVFX_CDECL disposeHandle(Handle handle);
    static std::uint64_t OVFX_CDECL handleSize(Handle handle);
    static void OVFX_CDECL printText(char* destination, const char* text);
    static void OVFX_CDECL copyText(char* destination, const char* text);

    static std::int32_t OVFX_CDECL acquireSuite(const char* name, std::int32_t version, const void** suite);
    static std::int32_t OVFX_CDECL releaseSuite(const char* name, std::int32_t version);

    static std::int32_t OVFX_CDECL addSupportedPixelFormat(EffectRef effect, std::uint32_t pixelFormat);
    static std::int32_t OVFX_CDECL clearSupportedPixelFormats(EffectRef effect);
    static std::int32_t OVFX_CDECL getPixelFormat(const ImageRecord* image, std::uint32_t* pixelFormat);
    static std::int32_t OVFX_CDECL configureGroup(EffectRef effect, std::int32_t index, std::int32_t value);
    static std::int32_t OVFX_CDECL updateParamUI(EffectRef effect, std::int32_t index, const ParamRecord* param);
    // Fills the suite slots that the module has no business calling.
    static std::int32_t OVFX_CDECL unusedSlot();

private:
    static void writeText(TextFunction function, char* destination, const char* text);
};

}  // namespace ovfx::host
