// Reading and writing files through the layer, with one more try after an input/output error.
// Every operation that gives a result code or a file reference leaves its result in LastError too.
// None yields.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

enum class FilePermission : uint8_t;

// How many second tries have succeeded.
extern int32_t FileRetryCount;

// At the current position. Reading less than the buffer holds is kEndOfFile.
[[nodiscard]] ResultCode ReadFilePlain(MutableByteSpan buffer, int16_t file);
[[nodiscard]] ResultCode ReadFileRetry(MutableByteSpan buffer, int16_t file);
[[nodiscard]] ResultCode WriteFileRetry(ByteSpan bytes, int16_t file);

[[nodiscard]] ResultCode WriteLongInFileOrder(int32_t value, int16_t file, ByteOrder order);
[[nodiscard]] ResultCode WriteShortInFileOrder(int16_t value, int16_t file, ByteOrder order);

// These give the file's reference, or 0 on failure.
int16_t OpenFileReadWrite(PStringView name, int16_t volume);
int16_t OpenFileShared(PStringView name, int16_t volume);
// The permission "whatever is allowed" is taken as read and write.
int16_t OpenFileWithPermission(PStringView name, int16_t volume, FilePermission permission);
int16_t OpenResourceFork(PStringView name, int16_t volume, FilePermission permission);

[[nodiscard]] ResultCode CloseFile(int16_t file);

// The volume that a working directory is on; the reference itself when it is unknown.
int16_t RealVolumeOf(int16_t volume);

enum class FilePart { Data, ResourceCompanion };

// True as well when the file cannot be opened.
bool IsFileReadOnly(PStringView name, int16_t volume, FilePart part = FilePart::Data);

}  // namespace kz
