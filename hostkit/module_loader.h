// Loads the effect module as a host does: through the platform loader, reaching it only
// through its exported `main`.
#pragma once

#include <string>

#include "hostkit/entry_point.h"

namespace ovfx::host {

class Module {
public:
    // Loads the module at `path` (a file name on the platform's own path syntax).
    explicit Module(const std::string& path);
    ~Module();
    Module(const Module&) = delete;
    Module& operator=(const Module&) = delete;

    bool loaded() const { return entry_ != nullptr; }
    // Why loading or the lookup of `main` failed; empty when loaded.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    // Null when not loaded. Valid until unload() or destruction.
    EntryPoint entryPoint() const { return entry_; }
    void unload();

private:
    std::string path_;
    std::string error_;
    void* library_ = nullptr;
    EntryPoint entry_ = nullptr;
};

// A path from the build tree in the syntax of the platform loader. A Windows program
// running under wine reaches an absolute Unix path through drive Z:; every other path
// is returned as it stands.
std::string loaderPath(const std::string& buildTreePath);

}  // namespace ovfx::host
