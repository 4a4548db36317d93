// Folders that other subsystems ask the document commands for.
#pragma once

#include <string>

namespace kz {

// The structure's folder, ending with a backslash; empty when it cannot be resolved.
std::string GetStructureFolderPath();
// The settings folder followed by the maker's folder name.
std::string GetMakerFolderPath();

}  // namespace kz
