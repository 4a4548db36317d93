// Files, folders and drives by engine path. Whatever goes wrong with a file is kFileNotFound.
#pragma once

#include <vector>

#include "platform/toolbox/date_time.h"
#include "platform/toolbox/files.h"
#include "platform/win32/files.h"

namespace kz {

ResultOr<double> GetFileSizeReal(PStringView path);

// In local time.
struct FileDates {
    CalendarTime created;
    CalendarTime modified;
};
ResultOr<FileDates> GetFileDates(PStringView path);
[[nodiscard]] ResultCode SetFileDates(PStringView path, const FileDates& dates);

struct FileFlags {
    bool locked = false;
    bool invisible = false;
};
ResultOr<FileFlags> GetFileFlags(PStringView path);
[[nodiscard]] ResultCode SetFileHidden(PStringView path, bool hidden);
[[nodiscard]] ResultCode SetFileReadOnly(PStringView path, bool readOnly);

[[nodiscard]] ResultCode CopyFileByName(PStringView from, PStringView to,
                                        host::IfTargetExists ifExists);
[[nodiscard]] ResultCode MoveFileByName(PStringView from, PStringView to);

// The names of one kind that match a path whose last name has wildcards. "." and ".." are not
// among them. Fails when the folder cannot be read.
enum class EntryKind { File, Folder };
ResultOr<std::vector<PString255>> FindFolderEntries(std::string_view pattern, EntryKind kind);

// "D:\" for any path that begins with D; a network path stays whole.
PString255 DriveRootOf(PStringView path);
bool IsDriveAvailable(PStringView path);

struct DriveSpace {
    double totalBytes = 0;
    double freeBytes = 0;
};
// Zeros for a drive without a medium; kNoSuchVolume when there is no such drive.
ResultOr<DriveSpace> GetDriveSpace(PStringView path);

// At most INT32_MAX - 1.
ResultOr<int32_t> GetVolumeFreeBytes(VolumeRef volume);

ResultOr<FileSpec> WinPathToFileSpec(std::string_view path);

}  // namespace kz
