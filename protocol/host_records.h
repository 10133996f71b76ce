// The records that pass between the host and the module at each call of `main`.
// The host fixes their layout: 32-bit pointers and handles, little-endian integers.
// Only the fields named here are read or written; every other byte is the host's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/angle_format.h"
#include "protocol/host_interface.h"

static_assert(sizeof(void*) == 4, "the host records are 32-bit layouts");

namespace ovfx {

enum HostCommand : std::int32_t {
    GlobalSetup = 1,
    GlobalShutdown = 3,
    DefineParameters = 4,
    SequenceSetup = 5,
    SequenceRestore = 6,
    Render = 11,
    ParamChanged = 13,
};

// OutputRecord.outFlags
inline constexpr std::uint32_t kOutFlagsAtGlobalSetup = 0x10 | 0x40;
inline constexpr std::uint32_t kOutFlagShowMessage = 0x100;

struct UtilityTable {
    std::uint8_t reserved0[0x50];
    NewHandleFn newHandle;          // 0x50
    std::uint8_t reserved1[0x5C - 0x54];
    DisposeHandleFn disposeHandle;  // 0x5C
    std::uint8_t reserved2[0xA4 - 0x60];
    PrintTextFn printText;          // 0xA4
    CopyTextFn copyText;            // 0xA8
    std::uint8_t reserved3[0xDC - 0xAC];
    HandleSizeFn handleSize;        // 0xDC
};
static_assert(offsetof(UtilityTable, newHandle) == 0x50);
static_assert(offsetof(UtilityTable, disposeHandle) == 0x5C);
static_assert(offsetof(UtilityTable, printText) == 0xA4);
static_assert(offsetof(UtilityTable, copyText) == 0xA8);
static_assert(offsetof(UtilityTable, handleSize) == 0xDC);

struct SuiteRegistry {
    AcquireSuiteFn acquireSuite;  // 0x00
    ReleaseSuiteFn releaseSuite;  // 0x04
};
static_assert(offsetof(SuiteRegistry, acquireSuite) == 0x00);
static_assert(offsetof(SuiteRegistry, releaseSuite) == 0x04);

struct InputRecord {
    std::uint8_t reserved0[0x08];
    AddParamFn addParam;              // 0x08
    std::uint8_t reserved1[0x30 - 0x0C];
    RegisterStringsFn registerStrings;  // 0x30
    LookupStringFn lookupString;        // 0x34
    ReleaseStringsFn releaseStrings;    // 0x38
    std::uint8_t reserved2[0x58 - 0x3C];
    UtilityTable* utilities;          // 0x58
    EffectRef effectRef;              // 0x5C
    std::uint8_t reserved3[0xD8 - 0x60];
    Handle globalData;                // 0xD8: written only at GlobalSetup and GlobalShutdown
    Handle sequenceData;              // 0xDC
    std::uint8_t reserved4[0x108 - 0xE0];
    SuiteRegistry* suiteRegistry;     // 0x108: may be null
};
static_assert(offsetof(InputRecord, addParam) == 0x08);
static_assert(offsetof(InputRecord, registerStrings) == 0x30);
static_assert(offsetof(InputRecord, lookupString) == 0x34);
static_assert(offsetof(InputRecord, releaseStrings) == 0x38);
static_assert(offsetof(InputRecord, utilities) == 0x58);
static_assert(offsetof(InputRecord, effectRef) == 0x5C);
static_assert(offsetof(InputRecord, globalData) == 0xD8);
static_assert(offsetof(InputRecord, sequenceData) == 0xDC);
static_assert(offsetof(InputRecord, suiteRegistry) == 0x108);

// The capacity of `message` is the host's; the module only hands its address to
// printText or copyText, and its longest text takes 49 bytes.
inline constexpr std::size_t kOutputMessageCapacity = 256;

struct OutputRecord {
    std::uint32_t version;          // 0x00
    std::uint8_t reserved0[0x24 - 0x04];
    Handle globalData;              // 0x24
    std::int32_t paramCount;        // 0x28
    Handle sequenceData;            // 0x2C
    std::uint8_t reserved1[0x48 - 0x30];
    std::uint32_t outFlags;         // 0x48
    char message[kOutputMessageCapacity];  // 0x4C
};
static_assert(offsetof(OutputRecord, version) == 0x00);
static_assert(offsetof(OutputRecord, globalData) == 0x24);
static_assert(offsetof(OutputRecord, paramCount) == 0x28);
static_assert(offsetof(OutputRecord, sequenceData) == 0x2C);
static_assert(offsetof(OutputRecord, outFlags) == 0x48);
static_assert(offsetof(OutputRecord, message) == 0x4C);

// The extra argument of ParamChanged.
struct ChangedParamInfo {
    std::int32_t index;  // 0x00: position of the changed parameter in the params array
};
static_assert(offsetof(ChangedParamInfo, index) == 0x00);

struct ImageRecord {
    std::uint8_t reserved0[0x0C];
    void* data;              // 0x0C: first byte of the first row
    std::int32_t rowBytes;   // 0x10: may be negative (bottom-up frames)
    std::int32_t width;      // 0x14
    std::int32_t height;     // 0x18
};
static_assert(offsetof(ImageRecord, data) == 0x0C);
static_assert(offsetof(ImageRecord, rowBytes) == 0x10);
static_assert(offsetof(ImageRecord, width) == 0x14);
static_assert(offsetof(ImageRecord, height) == 0x18);

// ParamRecord.type
enum ParamType : std::int32_t {
    Angle = 3,
    CheckBox = 4,
    Color = 5,
    FloatSlider = 10,
    GroupStart = 13,
    GroupEnd = 14,
    Button = 15,
};

inline constexpr std::uint32_t kParamUiFlagTonalWheelGroup = 0x10;  // uiFlags of the "Tonal wheel parameters" starts
inline constexpr std::uint32_t kParamUiFlagDisabled = 0x20;         // uiFlags: the control is disabled
inline constexpr std::uint32_t kParamFlagHostBit = 0x02;            // flags: set on check boxes, colours, buttons
inline constexpr std::uint32_t kParamFlagSupervise = 0x40;          // flags: report every change with ParamChanged
inline constexpr std::uint32_t kChangeFlagValueChanged = 0x1;       // changeFlags: the module wrote a new value

struct AngleValue {
    std::int32_t value;         // 0x38: degrees x 65536
    std::int32_t defaultValue;  // 0x3C
};

struct CheckBoxValue {
    std::int32_t value;         // 0x38: 0 off, anything else on
    std::uint8_t defaultValue;  // 0x3C
    std::uint8_t reserved[3];
    const char* label;          // 0x40
};

// Alpha, red, green, blue in memory: as one little-endian word, alpha is bits 0-7.
struct ColorValue {
    std::uint8_t alpha, red, green, blue;
};

struct ColorParamValue {
    ColorValue value;         // 0x38
    ColorValue defaultValue;  // 0x3C
};

struct FloatSliderValue {
    double value;                   // 0x38
    double reserved0;               // 0x40
    std::uint8_t reserved1[32];     // 0x48
    float validMin;                 // 0x68
    float validMax;                 // 0x6C
    float sliderMin;                // 0x70
    float sliderMax;                // 0x74
    float defaultValue;             // 0x78
    std::int16_t precision;         // 0x7C
    std::uint16_t displayFlags;     // 0x7E
    std::uint32_t sliderFlags;      // 0x80
    float curveTolerance;           // 0x84
    std::uint8_t exponentEnabled;   // 0x88
    std::uint8_t reserved2[3];
    float exponent;                 // 0x8C
};

struct ButtonValue {
    std::int32_t value;  // 0x38
    const char* label;   // 0x3C
};

union ParamValueArea {
    ImageRecord inputLayer;  // index 0 only
    AngleValue angle;
    CheckBoxValue checkBox;
    ColorParamValue color;
    FloatSliderValue slider;
    ButtonValue button;
    std::uint8_t bytes[96];
};

inline constexpr std::size_t kParamNameCapacity = 32;

struct ParamRecord {
    // `id` when the parameter is defined; the change flags in the records of later commands.
    union {
        std::int32_t id;
        std::uint32_t changeFlags;
    };                              // 0x00
    std::uint32_t uiFlags;          // 0x04
    std::uint16_t reserved0;        // 0x08
    std::uint16_t reserved1;        // 0x0A
    std::int32_t type;              // 0x0C: a ParamType
    char name[kParamNameCapacity];  // 0x10
    std::uint32_t flags;            // 0x30
    std::uint32_t reserved2;        // 0x34
    ParamValueArea u;               // 0x38
};
static_assert(sizeof(ParamRecord) == 152);
static_assert(offsetof(ParamRecord, id) == 0x00);
static_assert(offsetof(ParamRecord, uiFlags) == 0x04);
static_assert(offsetof(ParamRecord, reserved0) == 0x08);
static_assert(offsetof(ParamRecord, reserved1) == 0x0A);
static_assert(offsetof(ParamRecord, type) == 0x0C);
static_assert(offsetof(ParamRecord, name) == 0x10);
static_assert(offsetof(ParamRecord, flags) == 0x30);
static_assert(offsetof(ParamRecord, u) == 0x38);
static_assert(offsetof(ParamRecord, u.inputLayer) == 0x38);
static_assert(offsetof(ParamRecord, u.angle.value) == 0x38);
static_assert(offsetof(ParamRecord, u.angle.defaultValue) == 0x3C);
static_assert(offsetof(ParamRecord, u.checkBox.value) == 0x38);
static_assert(offsetof(ParamRecord, u.checkBox.defaultValue) == 0x3C);
static_assert(offsetof(ParamRecord, u.checkBox.label) == 0x40);
static_assert(offsetof(ParamRecord, u.color.value) == 0x38);
static_assert(offsetof(ParamRecord, u.color.defaultValue) == 0x3C);
static_assert(offsetof(ParamRecord, u.slider.value) == 0x38);
static_assert(offsetof(ParamRecord, u.slider.reserved0) == 0x40);
static_assert(offsetof(ParamRecord, u.slider.reserved1) == 0x48);
static_assert(offsetof(ParamRecord, u.slider.validMin) == 0x68);
static_assert(offsetof(ParamRecord, u.slider.validMax) == 0x6C);
static_assert(offsetof(ParamRecord, u.slider.sliderMin) == 0x70);
static_assert(offsetof(ParamRecord, u.slider.sliderMax) == 0x74);
static_assert(offsetof(ParamRecord, u.slider.defaultValue) == 0x78);
static_assert(offsetof(ParamRecord, u.slider.precision) == 0x7C);
static_assert(offsetof(ParamRecord, u.slider.displayFlags) == 0x7E);
static_assert(offsetof(ParamRecord, u.slider.sliderFlags) == 0x80);
static_assert(offsetof(ParamRecord, u.slider.curveTolerance) == 0x84);
static_assert(offsetof(ParamRecord, u.slider.exponentEnabled) == 0x88);
static_assert(offsetof(ParamRecord, u.slider.exponent) == 0x8C);
static_assert(offsetof(ParamRecord, u.button.value) == 0x38);
static_assert(offsetof(ParamRecord, u.button.label) == 0x3C);

}  // namespace ovfx
