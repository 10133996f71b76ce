/*
 * Keeps the host calls of a test in one vector, in the order they were added, and answers
 * questions about them. An entry starts blank apart from its function, and the caller fills in the
 * rest through the reference it gets. The queries scan the whole vector and return copies, so
 * their results stay valid when the log grows or is cleared. Main entries sit among the others and
 * mark where each command begins.
 */
#include "tests/test_host/call_log.h"

#include <sstream>

namespace ovfx::test {

const char* functionName(HostFunction function) {
    switch (function) {
        case HostFunction::Main: return "main";
        case HostFunction::AddParam: return "addParam";
        case HostFunction::RegisterStrings: return "registerStrings";
        case HostFunction::LookupString: return "lookupString";
        case HostFunction::ReleaseStrings: return "releaseStrings";
        case HostFunction::NewHandle: return "newHandle";
        case HostFunction::DisposeHandle: return "disposeHandle";
        case HostFunction::HandleSize: return "handleSize";
        case HostFunction::PrintText: return "printText";
        case HostFunction::CopyText: return "copyText";
        case HostFunction::AcquireSuite: return "acquireSuite";
        case HostFunction::ReleaseSuite: return "releaseSuite";
        case HostFunction::AddSupportedPixelFormat: return "addSupportedPixelFormat";
        case HostFunction::ClearSupportedPixelFormats: return "clearSupportedPixelFormats";
        case HostFunction::GetPixelFormat: return "getPixelFormat";
        case HostFunction::ConfigureGroup: return "configureGroup";
        case HostFunction::UpdateParamUI: return "updateParamUI";
    }
    // Reached only for a value outside the enumerators; without a default case, compilers can warn
    // when a new one is not handled.
    return "?";
}

// All four arguments are printed, used or not, while text and address appear only when set: a call
// may read "addParam(5, 2, 0, 0) -> 0".
std::string describe(const HostCall& call) {
    std::ostringstream out;
    out << functionName(call.function) << "(" << call.args[0] << ", " << call.args[1] << ", " << call.args[2] << ", "
        << call.args[3] << ")";
    if (!call.text.empty()) out << " \"" << call.text << "\"";
    if (call.address != nullptr) out << " @" << call.address;
    out << " -> " << call.result;
    return out.str();
}

// The reference holds only until the next add, which may move the vector's storage; after nested
// calls, reach the entry again by its index.
HostCall& CallLog::add(HostFunction function) {
    HostCall& call = calls_.emplace_back();
    call.function = function;
    return call;
}

std::vector<HostCall> CallLog::of(HostFunction function) const {
    std::vector<HostCall> selected;
    for (const HostCall& call : calls_) {
        if (call.function == function) selected.push_back(call);
    }
    return selected;
}

std::size_t CallLog::count(HostFunction function) const {
    std::size_t n = 0;
    for (const HostCall& call : calls_) n += call.function == function ? 1 : 0;
    return n;
}

// Start ends one past the last Main: for Main, NewHandle, Main, AddParam it is 3, leaving
// AddParam. Without a Main the whole log is returned.
std::vector<HostCall> CallLog::sinceLastMain() const {
    std::size_t start = 0;
    for (std::size_t i = 0; i < calls_.size(); ++i) {
        if (calls_[i].function == HostFunction::Main) start = i + 1;
    }
    return std::vector<HostCall>(calls_.begin() + static_cast<std::ptrdiff_t>(start), calls_.end());
}

std::vector<HostFunction> CallLog::functions(const std::vector<HostCall>& calls) {
    std::vector<HostFunction> result;
    for (const HostCall& call : calls) {
        if (call.function != HostFunction::Main) result.push_back(call.function);
    }
    return result;
}

std::string CallLog::describe() const {
    std::string lines;
    // Qualified because the member of the same name hides the free function here.
    for (const HostCall& call : calls_) lines += ovfx::test::describe(call) + "\n";
    return lines;
}

}  // namespace ovfx::test
