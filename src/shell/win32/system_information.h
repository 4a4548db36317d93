// What the system says of itself, its user and its settings. The platform layer is always of the NT
// family, so nothing here asks which Windows this is.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pstring.h"

namespace kz {

PString255 GetWindowsFolder();
PString255 GetTempFolder();
PString255 GetProgramPath();
// The program file's name.
PString255 GetApplicationName();

PString255 GetMachineName();
PString255 GetSystemUserName();
uint32_t GetProcessorType();
int32_t GetPageSize();

// A file named without a folder is in the settings folder.
int32_t ReadIniInt(std::string_view section, std::string_view key, int32_t fallback,
                   std::string_view file);

// Writes the document types of 'STR#' 181 into the registry.
void RegisterFileTypes();

// Whole pages of zeros, or null. The host decides which pages stay in memory.
void* AllocLockedMemory(size_t size);
void FreeLockedMemory(void* start, size_t size);

}  // namespace kz
