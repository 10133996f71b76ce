// The host operations that the module calls, as function-pointer types.
// Every callback and suite function uses the C calling convention, like `main`.
#pragma once

#include <cstdint>

#if defined(__i386__)
#define OVFX_CDECL __attribute__((cdecl))
#else
#define OVFX_CDECL
#endif

namespace ovfx {

struct ParamRecord;
struct ImageRecord;

// A pointer to a pointer to a block of host memory.
using Handle = void**;
// Opaque to the module; handed back to the host by addParam and every suite function.
using EffectRef = std::int32_t;
// What registerStrings leaves in the module's variable; the whole contents of the global data.
using StringRegistration = std::uint32_t;

// InputRecord callbacks
using AddParamFn = std::int32_t(OVFX_CDECL*)(EffectRef effect, std::int32_t index, ParamRecord* param);
using RegisterStringsFn = std::int32_t(OVFX_CDECL*)(StringRegistration* registration, std::int32_t magic);
using LookupStringFn = const char*(OVFX_CDECL*)(StringRegistration registration, std::int32_t entry,
                                               std::int32_t reserved1, std::int32_t reserved2);
using ReleaseStringsFn = void(OVFX_CDECL*)(StringRegistration* registration);

// UtilityTable functions
using NewHandleFn = Handle(OVFX_CDECL*)(std::uint64_t size);
using DisposeHandleFn = void(OVFX_CDECL*)(Handle handle);
using HandleSizeFn = std::uint64_t(OVFX_CDECL*)(Handle handle);
using PrintTextFn = void(OVFX_CDECL*)(char* destination, const char* text);
using CopyTextFn = void(OVFX_CDECL*)(char* destination, const char* text);

// SuiteRegistry functions; a suite is a table of function pointers.
using AcquireSuiteFn = std::int32_t(OVFX_CDECL*)(const char* name, std::int32_t version, const void** suite);
using ReleaseSuiteFn = std::int32_t(OVFX_CDECL*)(const char* name, std::int32_t version);

// "PF Pixel Format Suite", version 1: slots 0, 1 and 4.
using AddSupportedPixelFormatFn = std::int32_t(OVFX_CDECL*)(EffectRef effect, std::uint32_t pixelFormat);
using ClearSupportedPixelFormatsFn = std::int32_t(OVFX_CDECL*)(EffectRef effect);
using GetPixelFormatFn = std::int32_t(OVFX_CDECL*)(const ImageRecord* image, std::uint32_t* pixelFormat);

// "PF Group Param Suite", version 1: slot 0.
using ConfigureGroupFn = std::int32_t(OVFX_CDECL*)(EffectRef effect, std::int32_t index, std::int32_t value);

// "PF Param Utils Suite", version 2: slot 0.
using UpdateParamUIFn = std::int32_t(OVFX_CDECL*)(EffectRef effect, std::int32_t index, const ParamRecord* param);

inline constexpr const char* kPixelFormatSuiteName = "PF Pixel Format Suite";
inline constexpr std::int32_t kPixelFormatSuiteVersion = 1;
inline constexpr const char* kGroupParamSuiteName = "PF Group Param Suite";
inline constexpr std::int32_t kGroupParamSuiteVersion = 1;
inline constexpr const char* kParamUtilsSuiteName = "PF Param Utils Suite";
inline constexpr std::int32_t kParamUtilsSuiteVersion = 2;

inline constexpr std::int32_t kRegisterStringsMagic = 4321;

// The suites as tables of slots, laid out as the host hands them over.
struct PixelFormatSuite {
    AddSupportedPixelFormatFn addSupportedPixelFormat;        // slot 0
    ClearSupportedPixelFormatsFn clearSupportedPixelFormats;  // slot 1
    void* reserved2;                                          // slot 2
    void* reserved3;                                          // slot 3
    GetPixelFormatFn getPixelFormat;                          // slot 4
};

struct GroupParamSuite {
    ConfigureGroupFn configureGroup;  // slot 0
};

struct ParamUtilsSuite {
    UpdateParamUIFn updateParamUI;  // slot 0
};

}  // namespace ovfx
