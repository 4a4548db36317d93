#include "foundation/files.h"

#include "platform/toolbox/folders.h"
#include "shell/application.h"

namespace kz {

namespace {

ResultCode NarrowOffset(const ResultOr<int64_t>& wide, int32_t& narrow) {
    const bool fits = wide.value <= INT32_MAX;
    narrow = fits ? static_cast<int32_t>(wide.value) : 0;
    return fits ? wide.code : kBadFilePosition;
}

}  // namespace

ResultCode GetFileLength(FileRef file, int32_t& length) {
    return NarrowOffset(toolbox::GetEndOfFile(file), length);
}

ResultCode SetFileLength(FileRef file, int32_t length) {
    return toolbox::SetEndOfFile(file, length);
}

ResultCode GetFilePosition(FileRef file, int32_t& position) {
    return NarrowOffset(toolbox::GetFilePosition(file), position);
}

ResultCode FileSetMark(FileRef file, PositionMode mode, int32_t offset) {
    return toolbox::SetFilePosition(file, mode, offset);
}

ResultCode CreateTypedFile(PStringView name, FourCharCode type) {
    return LastError = toolbox::CreateFile(name, kDefaultVolume, ApplicationSignature, type);
}

PString255 GetFolderPath(VolumeRef folder) {
    const auto [code, entry] = toolbox::GetCatalogInfo(folder);
    LastError = code;
    return entry.path;
}

PString255 BuildFolderFilePath(PStringView fileName, VolumeRef folder) {
    PString255 path = GetFolderPath(folder);
    path.Append(fileName);
    return path;
}

VolumeRef ResolveFileVolume(FileRef file) {
    const auto [code, folder] = toolbox::GetVolumeReference(file);
    LastError = code;
    return folder;
}

}  // namespace kz
