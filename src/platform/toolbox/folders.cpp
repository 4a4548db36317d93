/*
 * Answers questions about folders, catalog entries and space by resolving a volume, directory and
 * name to a host path, then turning what it finds into a reference, a directory id or an engine
 * path. Nothing is stored here: the default folder is kept behind DefaultFolder and
 * SetDefaultFolder, and references come from WorkingDirectoryOf. Where HostPathOf fails, its code
 * is passed back before anything else is asked.
 */
#include "platform/toolbox/folders.h"

#include "platform/host/file_system.h"
#include "platform/host/system_info.h"

namespace kz {
namespace {

// Gives a folder as the root volume plus the folder's own directory id, so the pair does not
// depend on a working directory.
FolderLocation LocationOf(const std::string& hostFolder) {
    return {.volume = kRootVolume, .directory = DirectoryIdOf(hostFolder)};
}

}  // namespace

ResultOr<VolumeRef> TbGetVol() {
    return WorkingDirectoryOf(DefaultFolder());
}

FolderLocation TbPBHGetVol() {
    return LocationOf(DefaultFolder());
}

ResultCode TbSetVol(VolumeRef volume) {
    // The empty name resolves to the folder that the reference stands for.
    const auto [code, folder] = HostPathOf("", volume);
    return code != kNoError ? code : SetDefaultFolder(folder);
}

ResultOr<VolumeRef> TbOpenWD(VolumeRef volume, DirectoryId directory) {
    const auto [code, folder] = HostPathOf("", volume, directory);
    if (code != kNoError) return Failure{code};
    // A path that resolves may still lead to a file or to nothing; neither gets a working
    // directory.
    if (!host::IsFolder(folder)) return Failure{kFolderNotFound};
    return WorkingDirectoryOf(folder);
}

ResultCode TbCloseWD(VolumeRef workingDirectory) {
    return HostPathOf("", workingDirectory).code;
}

ResultOr<FolderLocation> TbGetWDInfo(VolumeRef volume) {
    const auto [code, folder] = HostPathOf("", volume);
    if (code != kNoError) return Failure{code};
    return LocationOf(folder);
}

ResultOr<FolderLocation> TbFindFolder(FourCharCode type) {
    switch (type) {
        case "pref"_code: return LocationOf(host::HomeFolder());
        case "temp"_code: return LocationOf(host::TemporaryFolder());
        default: return Failure{kFileNotFound};
    }
}

ResultOr<CatalogEntry> TbPBGetCatInfo(VolumeRef volume, DirectoryId directory,
                                      std::string_view name) {
    const auto [resolved, path] = HostPathOf(name, volume, directory);
    if (resolved != kNoError) return Failure{resolved};
    const auto [found, status] = host::Files().Status(path);
    if (found != kNoError) return Failure{found};

    const std::string_view lastName = host::LastName(path);
    return CatalogEntry{
        .name = lastName.empty() ? "C" : EngineNameOf(lastName),
        .path = status.isFolder ? EngineFolderPathOf(path) : EnginePathOf(path),
        .isFolder = status.isFolder,
        .directory = DirectoryIdOf(status.isFolder ? path : host::ParentFolder(path)),
        .size = status.isFolder ? 0 : static_cast<int64_t>(status.size),
        .locked = status.IsReadOnly(),
    };
}

ResultOr<VolumeInfo> TbPBHGetVInfo(VolumeRef volume) {
    const auto [resolved, folder] = HostPathOf("", volume);
    if (resolved != kNoError) return Failure{resolved};
    const auto [code, space] = host::Files().Space(folder);
    // The reference did resolve, so not found means that the folder behind it is gone, which the
    // caller sees as a missing volume.
    if (code != kNoError) return Failure{code == kFileNotFound ? kNoSuchVolume : code};
    return VolumeInfo{.totalBytes = static_cast<int64_t>(space.totalBytes),
                      .freeBytes = static_cast<int64_t>(space.freeBytes),
                      .writeProtected = space.readOnly};
}

std::string TbMakeAppFilePath(std::string_view name) {
    // The folder path already ends with a backslash, so the name follows directly. It is taken as
    // it stands, neither converted nor looked up.
    return EngineFolderPathOf(host::ProgramFolder()).append(name);
}

}  // namespace kz
