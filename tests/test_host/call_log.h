// The ordered record of everything the module asked of the host, with the arguments as
// they stood at the call. Each call of `main` is logged too, so the calls can be told
// apart by command. The test host keeps it as the host kit's observer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ovfx::test {

enum class HostFunction {
    Main,  // the host's own call of the module's entry point
    AddParam,
    RegisterStrings,
    LookupString,
    ReleaseStrings,
    NewHandle,
    DisposeHandle,
    HandleSize,
    PrintText,
    CopyText,
    AcquireSuite,
    ReleaseSuite,
    AddSupportedPixelFormat,
    ClearSupportedPixelFormats,
    GetPixelFormat,
    ConfigureGroup,
    UpdateParamUI,
};

const char* functionName(HostFunction function);

// What each function puts into a call:
//   Main                        args: command;                      result: what main returned
//   AddParam                    args: effectRef, index;             address: the record
//   RegisterStrings             args: value on entry, magic, value on return; address: the variable
//   LookupString                args: registration, entry, reserved1, reserved2; address: text returned
//   ReleaseStrings              args: registration;                 address: the variable
//   NewHandle                   args: size;                         address: handle returned
//   DisposeHandle               args: size (-1 if not live);        address: the handle
//   HandleSize                  result: size returned;              address: the handle
//   PrintText, CopyText         text: the text;                     address: destination
//   AcquireSuite                text: name; args: version;          address: suite handed out
//   ReleaseSuite                text: name; args: version
//   AddSupportedPixelFormat     args: effectRef, format
//   ClearSupportedPixelFormats  args: effectRef
//   GetPixelFormat              args: format written, 1 if written else 0; address: the image
//   ConfigureGroup              args: effectRef, index, value, parameters added so far
//   UpdateParamUI               args: effectRef, index;             address: the record
// `result` holds the code returned to the module where the function returns one.
struct HostCall {
    HostFunction function = HostFunction::Main;
    std::int64_t args[4] = {0, 0, 0, 0};
    std::string text;
    const void* address = nullptr;
    std::int64_t result = 0;
};

std::string describe(const HostCall& call);

class CallLog {
public:
    HostCall& add(HostFunction function);
    HostCall& at(std::size_t index) { return calls_[index]; }
    void clear() { calls_.clear(); }

    const std::vector<HostCall>& calls() const { return calls_; }
    std::vector<HostCall> of(HostFunction function) const;
    std::size_t count(HostFunction function) const;
    // The calls that the module made during the latest call of main.
    std::vector<HostCall> sinceLastMain() const;
    // The functions of `calls`, in order; Main entries are left out.
    static std::vector<HostFunction> functions(const std::vector<HostCall>& calls);
    // One line per call, for failure messages.
    std::string describe() const;

private:
    std::vector<HostCall> calls_;
};

}  // namespace ovfx::test
