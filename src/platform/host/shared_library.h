// Shared objects. They find the platform layer in the program, which exports its symbols.
#pragma once

#include <string>

namespace kz::host {

struct SharedLibrary;

// Null, after a line on standard error that says why, when the file cannot be loaded. Loads are
// counted.
SharedLibrary* LoadSharedLibrary(const std::string& path);
void UnloadSharedLibrary(SharedLibrary* library);

// A null library stands for the program.
void* FindSymbol(SharedLibrary* library, const char* name);

}  // namespace kz::host
