// Small wrappers of the Toolbox's file calls.
#pragma once

#include <cstdint>

#include "foundation/last_error.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"
#include "platform/toolbox/files.h"

namespace kz {

// Lengths and positions beyond 32 bits fail with kBadFilePosition.
[[nodiscard]] ResultCode GetFileLength(FileRef file, int32_t& length);
[[nodiscard]] ResultCode SetFileLength(FileRef file, int32_t length);
[[nodiscard]] ResultCode GetFilePosition(FileRef file, int32_t& position);
[[nodiscard]] ResultCode FileSetMark(FileRef file, PositionMode mode, int32_t offset);

// The rest leave their result in LastError.

// Creates the file in the default folder, with the application as its creator.
[[nodiscard]] ResultCode CreateTypedFile(PStringView name, FourCharCode type);

// The folder's full path, ending with a backslash; empty when it cannot be found.
PString255 GetFolderPath(VolumeRef folder);
PString255 BuildFolderFilePath(PStringView fileName, VolumeRef folder);

// The reference of the folder that holds an open file.
VolumeRef ResolveFileVolume(FileRef file);

}  // namespace kz
