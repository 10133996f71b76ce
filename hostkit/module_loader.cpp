/*
 * Loads a module through the platform loader and looks up its exported main, leaving either a
 * callable entry point or an error text. The constructor does all of the loading, unload() undoes
 * it, and loaderPath() prepares a path for the Windows loader.
 */
#include "hostkit/module_loader.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace ovfx::host {

Module::Module(const std::string& path) : path_(path) {
#if defined(_WIN32)
    HMODULE library = LoadLibraryA(path.c_str());
    if (library == nullptr) {
        error_ = "LoadLibraryA failed with error " + std::to_string(GetLastError()) + ": " + path;
        return;
    }
    // Stored before the lookup, so that the unload() after a missing main has a library to free.
    library_ = reinterpret_cast<void*>(library);
    FARPROC symbol = GetProcAddress(library, "main");
    if (symbol == nullptr) {
        error_ = "no export named main in " + path;
        unload();
        return;
    }
    entry_ = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(symbol));
#else
    // RTLD_LOCAL: nothing of the module may satisfy or replace the host's own symbols.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        const char* why = dlerror();
        error_ = why != nullptr ? why : "dlopen failed: " + path;
        return;
    }
    void* symbol = dlsym(library_, "main");
    if (symbol == nullptr) {
        error_ = "no symbol named main in " + path;
        unload();
        return;
    }
    entry_ = reinterpret_cast<EntryPoint>(symbol);
#endif
}

Module::~Module() { unload(); }

void Module::unload() {
    entry_ = nullptr;
    // A second call finds library_ null and stops here, so the destructor may follow an explicit
    // unload().
    if (library_ == nullptr) return;
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(library_));
#else
    dlclose(library_);
#endif
    library_ = nullptr;
}

std::string loaderPath(const std::string& buildTreePath) {
#if defined(_WIN32)
    // For example, /build/fx.dll becomes Z:\build\fx.dll, while a relative path is returned
    // unchanged.
    if (buildTreePath.empty() || buildTreePath.front() != '/') return buildTreePath;
    std::string path = "Z:" + buildTreePath;
    for (char& c : path) {
        if (c == '/') c = '\\';
    }
    return path;
#else
    return buildTreePath;
#endif
}

}  // namespace ovfx::host
