#include "shell/win32/file_operations.h"

#include <algorithm>
#include <limits>

#include "platform/toolbox/paths.h"
#include "platform/win32/folders.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

constexpr double kLargestFreeBytes = std::numeric_limits<int32_t>::max() - 1;

std::optional<win32::FileInformation> InformationOf(PStringView path) {
    const std::string name = PStrToWinCStr(path);
    auto information = win32::GetFileAttributesExA(name);
    if (information && (information->attributes & win32::kDirectoryAttribute) != 0) {
        return std::nullopt;
    }
    return information;
}

ResultCode ChangeFileAttribute(PStringView path, win32::FileAttributes bit, bool set) {
    const std::string name = PStrToWinCStr(path);
    const std::optional<win32::FileAttributes> attributes = win32::GetFileAttributesA(name);
    if (!attributes) return kFileNotFound;
    const bool isSet = (*attributes & bit) != 0;
    if (isSet == set) return kNoError;
    const win32::FileAttributes changed = set ? *attributes | bit : *attributes & ~bit;
    return win32::SetFileAttributesA(name, changed) ? kNoError : kFileNotFound;
}

bool IsNetworkPath(std::string_view path) {
    return path.size() >= 3 && (path[0] == '\\' || path[0] == '/') &&
           (path[1] == '\\' || path[1] == '/');
}

}  // namespace

ResultOr<double> GetFileSizeReal(PStringView path) {
    const auto information = InformationOf(path);
    if (!information) return Failure{kFileNotFound};
    return static_cast<double>(information->size);
}

ResultOr<FileDates> GetFileDates(PStringView path) {
    const auto information = InformationOf(path);
    if (!information) return Failure{kFileNotFound};
    return FileDates{.created = toolbox::SecondsToDate(information->created),
                     .modified = toolbox::SecondsToDate(information->modified)};
}

ResultCode SetFileDates(PStringView path, const FileDates& dates) {
    if (!InformationOf(path)) return kFileNotFound;
    return win32::SetFileTime(PStrToWinCStr(path), toolbox::DateToSeconds(dates.created),
                              toolbox::DateToSeconds(dates.modified))
               ? kNoError
               : kFileNotFound;
}

ResultOr<FileFlags> GetFileFlags(PStringView path) {
    const auto information = InformationOf(path);
    if (!information) return Failure{kFileNotFound};
    return FileFlags{.locked = (information->attributes & win32::kReadOnlyAttribute) != 0,
                     .invisible = (information->attributes & win32::kHiddenAttribute) != 0};
}

ResultCode SetFileHidden(PStringView path, bool hidden) {
    return ChangeFileAttribute(path, win32::kHiddenAttribute, hidden);
}

ResultCode SetFileReadOnly(PStringView path, bool readOnly) {
    return ChangeFileAttribute(path, win32::kReadOnlyAttribute, readOnly);
}

ResultCode CopyFileByName(PStringView from, PStringView to, host::IfTargetExists ifExists) {
    return win32::CopyFileA(PStrToWinCStr(from), PStrToWinCStr(to), ifExists) ? kNoError
                                                                              : kFileNotFound;
}

ResultCode MoveFileByName(PStringView from, PStringView to) {
    return win32::MoveFileA(PStrToWinCStr(from), PStrToWinCStr(to)) ? kNoError : kFileNotFound;
}

ResultOr<std::vector<PString255>> FindFolderEntries(std::string_view pattern, EntryKind kind) {
    const auto found = win32::FindFiles(PStrToWinCStr(pattern));
    if (!found) return Failure{kFileNotFound};
    std::vector<PString255> names;
    for (const win32::FoundFile& entry : *found) {
        if (entry.name == "." || entry.name == "..") continue;
        if (entry.isFolder == (kind == EntryKind::Folder))
            names.push_back(WinCStrToPStr(entry.name));
    }
    return names;
}

PString255 DriveRootOf(PStringView path) {
    if (IsNetworkPath(path)) return PString255(path);
    if (path.empty()) return {};
    return PString255(std::string(1, path[0]) + ":\\");
}

bool IsDriveAvailable(PStringView path) {
    const win32::DriveType type = win32::GetDriveTypeA(PStrToWinCStr(DriveRootOf(path)));
    return type != win32::DriveType::Unknown && type != win32::DriveType::NoRootFolder;
}

ResultOr<DriveSpace> GetDriveSpace(PStringView path) {
    const std::string root = PStrToWinCStr(DriveRootOf(path));
    const win32::DriveType type = win32::GetDriveTypeA(root);
    if (const auto space = win32::GetDiskFreeSpaceA(root)) {
        return DriveSpace{.totalBytes = static_cast<double>(space->totalBytes),
                          .freeBytes = static_cast<double>(space->freeBytes)};
    }
    if (type == win32::DriveType::Removable || type == win32::DriveType::CdRom) return DriveSpace{};
    return Failure{kNoSuchVolume};
}

ResultOr<int32_t> GetVolumeFreeBytes(VolumeRef volume) {
    const auto [code, folder] = HostPathOf("", volume);
    if (code != kNoError) return Failure{code};
    const auto space = win32::GetDiskFreeSpaceA(PStrToWinCStr(EngineFolderPathOf(folder)));
    if (!space) return Failure{kNoSuchVolume};
    return static_cast<int32_t>(std::min(static_cast<double>(space->freeBytes), kLargestFreeBytes));
}

ResultOr<FileSpec> WinPathToFileSpec(std::string_view path) {
    return toolbox::PathToFileSpec(path);
}

}  // namespace kz
