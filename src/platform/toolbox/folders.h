// Volumes, folders and working directories. There is one volume, C:; questions about space and
// write protection are answered for the host volume that holds the folder named.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/result_or.h"
#include "platform/toolbox/paths.h"

namespace kz {

struct FolderLocation {
    VolumeRef volume = kRootVolume;
    DirectoryId directory = kRootDirectory;
};

// The working directory of the default folder, which goes on naming it when the default changes.
ResultOr<VolumeRef> TbGetVol();
FolderLocation TbPBHGetVol();
[[nodiscard]] ResultCode TbSetVol(VolumeRef volume);

// A folder has one working directory, shared by all who open it, so closing only checks the
// reference.
ResultOr<VolumeRef> TbOpenWD(VolumeRef volume, DirectoryId directory);
[[nodiscard]] ResultCode TbCloseWD(VolumeRef workingDirectory);
// The real volume and the directory that a reference stands for.
ResultOr<FolderLocation> TbGetWDInfo(VolumeRef volume);

// 'pref' is $KZ_HOME and 'temp' the host's temporary folder; other types give kFileNotFound.
ResultOr<FolderLocation> TbFindFolder(FourCharCode type);

struct CatalogEntry {
    PString255 name;   // "C" for the root
    std::string path;  // a full engine path; a folder's ends with a backslash
    bool isFolder = false;
    DirectoryId directory = 0;  // of the folder itself, or of the one that the file is in
    int64_t size = 0;
    bool locked = false;
};
// With an empty name, the folder itself.
ResultOr<CatalogEntry> TbPBGetCatInfo(VolumeRef volume, DirectoryId directory = 0,
                                      std::string_view name = {});

struct VolumeInfo {
    int64_t totalBytes = 0;
    int64_t freeBytes = 0;
    bool writeProtected = false;
};
ResultOr<VolumeInfo> TbPBHGetVInfo(VolumeRef volume);

// The full engine path of a file in the program's folder; with an empty name, of that folder,
// ending with a backslash.
std::string TbMakeAppFilePath(std::string_view name);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ResultCode SetDefaultVolume(VolumeRef volume) {
    return TbSetVol(volume);
}
inline ResultOr<FolderLocation> GetWorkingDirectoryInfo(VolumeRef volume) {
    return TbGetWDInfo(volume);
}
inline ResultOr<CatalogEntry> GetCatalogInfo(VolumeRef volume, DirectoryId directory = 0,
                                             std::string_view name = {}) {
    return TbPBGetCatInfo(volume, directory, name);
}
inline ResultOr<VolumeInfo> GetVolumeInfo(VolumeRef volume) {
    return TbPBHGetVInfo(volume);
}
inline std::string MakeApplicationFilePath(std::string_view name) {
    return TbMakeAppFilePath(name);
}

}  // namespace toolbox

}  // namespace kz
