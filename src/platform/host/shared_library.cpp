#include "platform/host/shared_library.h"

#include <dlfcn.h>

namespace kz::host {
namespace {

std::string LastFailure;

}  // namespace

SharedLibrary* LoadSharedLibrary(const std::string& path) {
    // Binding at once turns a missing symbol into a failure to load instead of a later abort.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) {
        LastFailure.clear();
    } else {
        const char* reason = dlerror();
        LastFailure = reason != nullptr ? reason : path;
    }
    return static_cast<SharedLibrary*>(library);
}

const std::string& LastLibraryFailure() {
    return LastFailure;
}

void UnloadSharedLibrary(SharedLibrary* library) {
    if (library != nullptr) dlclose(library);
}

void* FindSymbol(SharedLibrary* library, const char* name) {
    return dlsym(library != nullptr ? library : RTLD_DEFAULT, name);
}

}  // namespace kz::host
