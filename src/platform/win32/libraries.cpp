/*
 * Loads the host's shared objects under Win32 library names and reads the resource tables that
 * they export. LoadLibraryA tries a short list of candidate paths, loads the first that is a file,
 * and records the outcome both as the last error and as a text for the user. The resource calls
 * look up the module's exported table afresh each time and walk it, keeping no copy. What they
 * return points into the module, so it must not be used after FreeLibrary.
 */
#include "platform/win32/libraries.h"

#include <algorithm>
#include <optional>

#include "platform/host/file_system.h"
#include "platform/host/shared_library.h"
#include "platform/host/system_info.h"
#include "platform/win32/errors.h"
#include "platform/win32/host_text.h"

namespace kz::win32 {
namespace {

// Rewritten by each LoadLibraryA, and emptied when the load succeeds.
std::string LoadFailure;

// "TOOLS.DLL" and "TOOLS" both give "TOOLS.so"; another extension stays, so "TOOLS.X" gives
// "TOOLS.X.so".
std::string SharedObjectName(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    if (SameName(extension, "DLL")) path.remove_suffix(extension.size() + 1);
    return std::string(path) + ".so";
}

// The order decides which of several copies is loaded: for a bare name, the program's folder with
// the name as given, then with ".so", then the same two relative to the current folder. A path
// with a folder is tried only as it stands.
std::optional<std::string> FindLibrary(std::string_view path) {
    std::vector<std::string> prefixes = {""};
    if (!HasFolder(path)) {
        prefixes.insert(prefixes.begin(), FromHostPath(host::ProgramFolder()) + "\\");
    }
    for (const std::string& prefix : prefixes) {
        for (const std::string& name : {std::string(path), SharedObjectName(path)}) {
            const auto [code, file] = ToHostPath(prefix + name);
            if (code == kNoError && host::Exists(file) && !host::IsFolder(file)) return file;
        }
    }
    return std::nullopt;
}

// A module without the table gives an empty span. The count relies on the closing entry with an
// empty type; without it the loop would run past the array.
std::span<const ModuleResource> ResourcesOf(Module module) {
    const auto* first = static_cast<ModuleResource*>(GetProcAddress(module, "KZModuleResources"));
    size_t count = 0;
    while (first != nullptr && !first[count].type.empty()) ++count;
    return {first, count};
}

}  // namespace

Module LoadLibraryA(std::string_view path) {
    const auto file = FindLibrary(path);
    const Module module = file ? host::LoadSharedLibrary(*file) : nullptr;
    // A file that was found but would not load gives the same error code as a missing one; only
    // the text tells them apart.
    SetLastError(module != nullptr ? Error::None : Error::ModuleNotFound);
    LoadFailure = module != nullptr ? std::string()
                  : file            ? host::LastLibraryFailure()
                                    : "no such file";
    return module;
}

std::string LibraryLoadFailure() {
    return LoadFailure;
}

void FreeLibrary(Module module) {
    host::UnloadSharedLibrary(module);
}

void* GetProcAddress(Module module, std::string_view name) {
    // The copy supplies the terminating zero, which a string_view does not promise.
    return host::FindSymbol(module, std::string(name).c_str());
}

std::string GetModuleFileNameA() {
    return FromHostPath(host::ProgramFile());
}

const ModuleResource* FindResourceA(Module module, std::string_view name, std::string_view type) {
    for (const ModuleResource& resource : ResourcesOf(module)) {
        if (SameName(resource.type, type) && SameName(resource.name, name)) return &resource;
    }
    return nullptr;
}

std::vector<std::string_view> EnumResourceTypesA(Module module) {
    std::vector<std::string_view> types;
    for (const ModuleResource& resource : ResourcesOf(module)) {
        const auto isSame = [&](std::string_view type) { return SameName(type, resource.type); };
        // Types that differ only in case count as one, in the spelling met first.
        if (std::ranges::none_of(types, isSame)) types.push_back(resource.type);
    }
    return types;
}

std::vector<std::string_view> EnumResourceNamesA(Module module, std::string_view type) {
    std::vector<std::string_view> names;
    for (const ModuleResource& resource : ResourcesOf(module)) {
        if (SameName(resource.type, type)) names.push_back(resource.name);
    }
    return names;
}

}  // namespace kz::win32
