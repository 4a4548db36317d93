// Small wrappers of the Toolbox's file calls.
#pragma once

#include <cstdint>

#include "foundation/last_error.h"
#include "platform/four_char_code.h"
#include "platform/pstring.h"

namespace kz {

enum class FileMark : int16_t { AtMark, FromStart, FromEnd, FromMark };

[[nodiscard]] ResultCode GetFileLength(int16_t file, int32_t& length);
[[nodiscard]] ResultCode SetFileLength(int16_t file, int32_t length);
[[nodiscard]] ResultCode GetFilePosition(int16_t file, int32_t& position);
[[nodiscard]] ResultCode FileSetMark(int16_t file, FileMark mode, int32_t offset);

// The rest leave their result in LastError.

// Creates the file in the default folder, with the application as its creator.
ResultCode CreateTypedFile(PStringView name, FourCharCode type);

// The folder's full path, ending with a backslash; empty when it cannot be found.
PString255 GetFolderPath(int16_t folder);
PString255 BuildFolderFilePath(PStringView fileName, int16_t folder);

// The reference of the folder that holds an open file.
int16_t ResolveFileVolume(int16_t file);

}  // namespace kz
