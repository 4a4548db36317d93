// Folders and drives. A failure leaves its reason in GetLastError.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/errors.h"

namespace kz::win32 {

[[nodiscard]] bool CreateDirectoryA(std::string_view path);
// Only an empty one.
[[nodiscard]] bool RemoveDirectoryA(std::string_view path);

// The Toolbox's default folder.
std::string GetCurrentDirectoryA();
[[nodiscard]] bool SetCurrentDirectoryA(std::string_view path);

// The full path, spelled as on disk, of what `name` stands for in `folder`.
std::optional<std::string> SearchPathA(std::string_view folder, std::string_view name);

struct FoundFile {
    std::string name;
    bool isFolder = false;
};

// What matches a path whose last name may hold '*' and '?', ignoring case; "*.*" matches every
// name.
// "." and ".." come first, except in the root. Nothing when the folder cannot be read.
std::optional<std::vector<FoundFile>> FindFiles(std::string_view pattern);

// Settings folders: both are $KZ_HOME. Only the temporary path ends with a backslash.
std::string GetWindowsDirectoryA();
std::string GetSystemDirectoryA();
std::string GetTempPathA();

enum class DriveType : uint32_t {
    Unknown = 0,
    NoRootFolder = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
};

std::vector<std::string> GetLogicalDriveStringsA();
DriveType GetDriveTypeA(std::string_view root);

struct DiskSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
};
// Of the host volume that holds the path.
std::optional<DiskSpace> GetDiskFreeSpaceA(std::string_view path);

}  // namespace kz::win32
