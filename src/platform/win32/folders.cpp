/*
 * Answers Win32 folder and drive calls from the host's file system. An incoming path is first
 * turned into a host path, and the operation runs only if that succeeded; paths handed back are
 * turned into engine paths in the Windows character set. FindFiles does its matching in between,
 * in Mac Roman, on the names as the engine sees them. The state that outlasts a call is the
 * Toolbox's default folder, which the current-directory calls read and set.
 */
#include "platform/win32/folders.h"

#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/win32/host_text.h"

namespace kz::win32 {
namespace {

using host::Files;

// Both are Mac Roman. Only the last '*' met need ever be given more characters.
bool MatchesWildcards(std::string_view name, std::string_view pattern) {
    // Set once a star has been met: the pattern behind it, to which a later mismatch returns.
    // Without one, the first mismatch is final.
    std::optional<std::string_view> afterStar;
    std::string_view starTakesFrom;
    while (!name.empty()) {
        if (pattern.starts_with('*')) {
            afterStar = pattern = pattern.substr(1);
            starTakesFrom = name;
        } else if (!pattern.empty() &&
                   (pattern[0] == '?' || MacRomanUpper(pattern[0]) == MacRomanUpper(name[0]))) {
            pattern.remove_prefix(1);
            name.remove_prefix(1);
        } else if (afterStar) {
            // The star takes one more character and the rest is tried again. With "aab" and "*ab",
            // 'b' fails against the second 'a', so matching resumes with "ab" against "ab".
            pattern = *afterStar;
            name = starTakesFrom = starTakesFrom.substr(1);
        } else {
            return false;
        }
    }
    // A name without an extension has an empty one.
    while (pattern.starts_with('*')) pattern.remove_prefix(1);
    // With "*.*" and "README" the star takes the whole name and ".*" is left over, which still
    // counts as a match.
    return pattern.empty() || pattern == ".*";
}

}  // namespace

bool CreateDirectoryA(std::string_view path) {
    const auto [resolved, folder] = ToHostPath(path);
    return Succeeded(resolved) && Succeeded(Files().MakeFolder(folder));
}

bool RemoveDirectoryA(std::string_view path) {
    const auto [resolved, folder] = ToHostPath(path);
    // A path to a plain file is reported as a missing folder, and Remove is not called on it.
    return Succeeded(resolved) &&
           Succeeded(host::IsFolder(folder) ? Files().Remove(folder) : kFolderNotFound);
}

std::string GetCurrentDirectoryA() {
    return FromHostPath(DefaultFolder());
}

bool SetCurrentDirectoryA(std::string_view path) {
    const auto [resolved, folder] = ToHostPath(path);
    return Succeeded(resolved) && Succeeded(SetDefaultFolder(folder));
}

std::optional<std::string> SearchPathA(std::string_view folder, std::string_view name) {
    const auto base = ToHostPath(folder);
    if (!Succeeded(base.code)) return std::nullopt;
    const auto [resolved, path] =
        HostPathOf(WindowsToMacText(name), kRootVolume, DirectoryIdOf(base.value));
    if (!Succeeded(resolved) || !Succeeded(Files().Status(path).code)) return std::nullopt;
    return FromHostPath(path);
}

std::optional<std::vector<FoundFile>> FindFiles(std::string_view pattern) {
    const std::string enginePattern = WindowsToMacText(pattern);
    // Without a separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole pattern
    // is the name. For "DATA\*.TXT" the result is 5.
    const size_t nameStart = enginePattern.find_last_of("\\/:") + 1;
    // ToHostPath would refuse the empty folder part that a bare "*.TXT" leaves, so HostPathOf is
    // called directly.
    const auto [resolved, folder] = HostPathOf(enginePattern.substr(0, nameStart));
    if (!Succeeded(resolved)) return std::nullopt;
    auto [listed, entries] = Files().List(folder);
    if (!Succeeded(listed == kFileNotFound ? kFolderNotFound : listed)) return std::nullopt;
    if (folder != "/") entries.insert(entries.begin(), {".", ".."});

    std::vector<FoundFile> found;
    for (const std::string& entry : entries) {
        const std::string name = EngineNameOf(entry);
        // The pattern is held against the engine's name, while the folder test needs the entry as
        // the host spells it.
        if (!MatchesWildcards(name, std::string_view(enginePattern).substr(nameStart))) continue;
        found.push_back({MacToWindowsText(name), host::IsFolder(host::JoinPath(folder, entry))});
    }
    return found;
}

std::string GetWindowsDirectoryA() {
    return FromHostPath(host::HomeFolder());
}

std::string GetSystemDirectoryA() {
    return GetWindowsDirectoryA();
}

std::string GetTempPathA() {
    return MacToWindowsText(EngineFolderPathOf(host::TemporaryFolder()));
}

std::vector<std::string> GetLogicalDriveStringsA() {
    return {FromHostPath("/")};
}

DriveType GetDriveTypeA(std::string_view root) {
    return ToHostPath(root).Ok() ? DriveType::Fixed : DriveType::NoRootFolder;
}

std::optional<DiskSpace> GetDiskFreeSpaceA(std::string_view path) {
    const auto [resolved, hostPath] = ToHostPath(path);
    if (!Succeeded(resolved)) return std::nullopt;
    const auto [code, space] = Files().Space(hostPath);
    if (!Succeeded(code)) return std::nullopt;
    return DiskSpace{space.totalBytes, space.freeBytes};
}

}  // namespace kz::win32
