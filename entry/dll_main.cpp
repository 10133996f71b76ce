// The library's own process-attach and detach routine.
#include <windows.h>

// libstdc++, linked statically, keeps an emergency pool for exceptions thrown while memory is
// short; nothing frees it when the library is unloaded, so every load and unload by a host
// would cost the host's process that memory. This is the library's own release of it.
namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID reserved) {
    // A non-null `reserved` at detach means the process is ending: nothing to give back then.
    if (reason == DLL_PROCESS_DETACH && reserved == nullptr) __gnu_cxx::__freeres();
    return TRUE;
}
