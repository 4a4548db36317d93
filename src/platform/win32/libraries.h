// Libraries, which are the host's shared objects, and the resources compiled into them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"

namespace kz::host {
struct SharedLibrary;
}

namespace kz::win32 {

// Where a module is asked about, null stands for the program.
using Module = host::SharedLibrary*;

// A name without a folder is sought in the program's folder, then in the current one. A missing
// "NAME.DLL" or "NAME" is also sought as "NAME.so". Null on failure.
Module LoadLibraryA(std::string_view path);
// Why the last LoadLibraryA failed, in words for the user: no such file, or the host's reason.
std::string LibraryLoadFailure();
// Once for each load. A library stays until then, whoever holds its handle.
void FreeLibrary(Module module);

// What the module exports as extern "C" under that name, or null.
void* GetProcAddress(Module module, std::string_view name);
template <typename Function>
Function* GetProcAddress(Module module, std::string_view name) {
    return reinterpret_cast<Function*>(GetProcAddress(module, name));
}

// The full path of the program file.
std::string GetModuleFileNameA();

// A module offers resources by exporting an array of these, ending with an empty type:
//
//   extern "C" const kz::win32::ModuleResource KZModuleResources[] = {{"TEXT", "ABOUT", bytes},
//   {}};
//
// A type or name that is a number is written "#101". Case is ignored. The data is in memory for as
// long as the module is, so there is nothing to load or lock.
struct ModuleResource {
    std::string_view type;
    std::string_view name;
    ByteSpan data;
};

const ModuleResource* FindResourceA(Module module, std::string_view name, std::string_view type);
// In the order of the array.
std::vector<std::string_view> EnumResourceTypesA(Module module);
std::vector<std::string_view> EnumResourceNamesA(Module module, std::string_view type);

}  // namespace kz::win32
