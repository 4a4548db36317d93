// Files by 16-bit reference. A name may be a path (see paths.h); folders and volumes are in
// folders.h. No call yields.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/result_or.h"
#include "platform/toolbox/paths.h"

namespace kz {

// Positive. One that is not open gives kBadFileReference.
using FileRef = int16_t;
constexpr FileRef kNoFile = 0;

// A file has one writer, or any number of shared writers, in all programs together; the next gets
// kFileAlreadyOpen. Readers are never refused.
enum class FilePermission : uint8_t {
    WhateverIsAllowed = 0,  // reading and writing, or only reading when the file is read-only
    Read = 1,
    Write = 2,
    ReadWrite = 3,
    SharedReadWrite = 4,
};

enum class PositionMode : int16_t { AtMark = 0, FromStart = 1, FromEnd = 2, FromMark = 3 };

// A file that need not exist. In one made here, `volume` alone names the folder too.
struct FileSpec {
    VolumeRef volume = kDefaultVolume;
    DirectoryId directory = 0;
    PString255 name;
};

// Creates an empty file, or fails with kFileExists. The host keeps neither creator nor type: a
// file's type comes from its extension.
[[nodiscard]] ResultCode TbCreate(std::string_view name, VolumeRef volume, FourCharCode creator,
                                  FourCharCode type);
// A file or an empty folder. Fails with kFileBusy while it is open, kFileLocked when read-only.
[[nodiscard]] ResultCode TbFSDelete(std::string_view name, VolumeRef volume);

// The mark starts at 0. Fails with kFileNotFound, kFileAlreadyOpen, kFileLocked, kNoSuchVolume...
ResultOr<FileRef> TbPBHOpen(std::string_view name, VolumeRef volume, FilePermission permission,
                            DirectoryId directory = 0);
// With whatever permission is allowed.
ResultOr<FileRef> TbFSOpen(std::string_view name, VolumeRef volume);
ResultOr<FileRef> TbFSpOpenDF(const FileSpec& spec, FilePermission permission);
// The bytes of the file's resources, which live beside it under the extension RSR.
ResultOr<FileRef> TbOpenRF(std::string_view name, VolumeRef volume, FilePermission permission);
// Does not sync.
[[nodiscard]] ResultCode TbFSClose(FileRef file);

// Both work at the mark, move it, and leave the number of bytes transferred in `count`. A read that
// meets the end gives what was there and kEndOfFile.
[[nodiscard]] ResultCode TbFSRead(FileRef file, int32_t& count, void* buffer);
[[nodiscard]] ResultCode TbFSWrite(FileRef file, int32_t& count, const void* buffer);

ResultOr<int64_t> TbGetFPos(FileRef file);
// Past the end the mark stops there, with kEndOfFile; before the start it stays, with
// kBadFilePosition.
[[nodiscard]] ResultCode TbSetFPos(FileRef file, PositionMode mode, int64_t offset);
ResultOr<int64_t> TbGetEOF(FileRef file);
// A mark beyond the new end moves back to it.
[[nodiscard]] ResultCode TbSetEOF(FileRef file, int64_t length);

// Makes one file's content durable.
[[nodiscard]] ResultCode TbFlushFile(FileRef file);
// Makes durable what was written to the files that are open and to those closed since the last
// flush, and the names created or deleted through this layer.
[[nodiscard]] ResultCode TbFlushVol(VolumeRef volume);

// The working directory of the folder that the file is in.
ResultOr<VolumeRef> TbGetVRefNum(FileRef file);
// The host path it was opened under.
ResultOr<std::string> HostPathOfFile(FileRef file);

// For a file that is missing from an existing folder: kFileNotFound, with a usable spec.
ResultOr<FileSpec> TbFSMakeFSSpec(VolumeRef volume, DirectoryId directory, std::string_view name);
// These two paths are in the Windows character set. The file need not exist, its folder must. A
// spec with an empty name stands for the folder.
ResultOr<FileSpec> TbPathToFSSpec(std::string_view windowsPath);
ResultOr<std::string> TbFSSpecToPath(const FileSpec& spec);

struct FileTypeRow {
    FourCharCode type = 0;
    std::string extension;
    std::string description;
};

// Replaces the table that links types and extensions; it needs no end row.
void TbSetFileTypeTable(std::span<const FileTypeRow> rows);
std::span<const FileTypeRow> RegisteredFileTypes();

// By the first row with the name's extension, whatever its case; otherwise 'TEXT' for TXT and
// kUnknownFileType for the rest.
constexpr FourCharCode kUnknownFileType = MakeFourCharCode("????");
FourCharCode FileTypeOfName(std::string_view name);

struct FinderInfo {
    FourCharCode type = kUnknownFileType;
    FourCharCode creator = kUnknownFileType;
};
ResultOr<FinderInfo> TbGetFInfo(std::string_view name, VolumeRef volume);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ResultCode CreateFile(std::string_view name, VolumeRef volume,
                                           FourCharCode creator, FourCharCode type) {
    return TbCreate(name, volume, creator, type);
}
[[nodiscard]] inline ResultCode DeleteFile(std::string_view name, VolumeRef volume) {
    return TbFSDelete(name, volume);
}
inline ResultOr<FileRef> OpenFileWithPermission(std::string_view name, VolumeRef volume,
                                                FilePermission permission,
                                                DirectoryId directory = 0) {
    return TbPBHOpen(name, volume, permission, directory);
}
inline ResultOr<FileRef> OpenFile(std::string_view name, VolumeRef volume) {
    return TbFSOpen(name, volume);
}
inline ResultOr<FileRef> OpenResourceFork(std::string_view name, VolumeRef volume,
                                          FilePermission permission) {
    return TbOpenRF(name, volume, permission);
}
[[nodiscard]] inline ResultCode CloseFile(FileRef file) {
    return TbFSClose(file);
}
[[nodiscard]] inline ResultCode ReadFile(FileRef file, int32_t& count, void* buffer) {
    return TbFSRead(file, count, buffer);
}
[[nodiscard]] inline ResultCode WriteFile(FileRef file, int32_t& count, const void* buffer) {
    return TbFSWrite(file, count, buffer);
}
inline ResultOr<int64_t> GetFilePosition(FileRef file) {
    return TbGetFPos(file);
}
[[nodiscard]] inline ResultCode SetFilePosition(FileRef file, PositionMode mode, int64_t offset) {
    return TbSetFPos(file, mode, offset);
}
inline ResultOr<int64_t> GetEndOfFile(FileRef file) {
    return TbGetEOF(file);
}
[[nodiscard]] inline ResultCode SetEndOfFile(FileRef file, int64_t length) {
    return TbSetEOF(file, length);
}
[[nodiscard]] inline ResultCode FlushFile(FileRef file) {
    return TbFlushFile(file);
}
[[nodiscard]] inline ResultCode FlushVolume(VolumeRef volume) {
    return TbFlushVol(volume);
}
inline ResultOr<VolumeRef> GetVolumeReference(FileRef file) {
    return TbGetVRefNum(file);
}
inline ResultOr<FileSpec> PathToFileSpec(std::string_view windowsPath) {
    return TbPathToFSSpec(windowsPath);
}
inline ResultOr<std::string> FileSpecToPath(const FileSpec& spec) {
    return TbFSSpecToPath(spec);
}
inline void SetFileTypeTable(std::span<const FileTypeRow> rows) {
    TbSetFileTypeTable(rows);
}
inline ResultOr<FinderInfo> GetFileInfo(std::string_view name, VolumeRef volume) {
    return TbGetFInfo(name, volume);
}

}  // namespace toolbox

}  // namespace kz
