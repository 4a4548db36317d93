// Loading plug-in packages, network components and other modules.
#pragma once

#include "platform/win32/libraries.h"
#include "shell/win32/windows_text.h"

namespace kz {

// Null on failure. A name without a folder is also sought in the current one, so give the full
// path of anything that must be the program's own.
inline win32::Module LoadLibraryByName(PStringView path) {
    return win32::LoadLibraryA(PStrToWinCStr(path));
}

template <typename Function>
Function* GetLibraryProc(win32::Module module, std::string_view name) {
    return module ? win32::GetProcAddress<Function>(module, name) : nullptr;
}

inline void UnloadLibrary(win32::Module module) {
    if (module) win32::FreeLibrary(module);
}

}  // namespace kz
