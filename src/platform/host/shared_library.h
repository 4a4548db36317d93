// Shared objects. They find the platform layer in the program, which exports its symbols.
#pragma once

#include <string>

namespace kz::host {

struct SharedLibrary;

// Null when the file cannot be loaded; LastLibraryFailure then says why, for the caller to report
// where its user will look. Loads are counted.
SharedLibrary* LoadSharedLibrary(const std::string& path);
// The host's reason for the last failed load, empty after a load that worked.
const std::string& LastLibraryFailure();
void UnloadSharedLibrary(SharedLibrary* library);

// A null library stands for the program.
void* FindSymbol(SharedLibrary* library, const char* name);

}  // namespace kz::host
