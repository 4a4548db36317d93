// Open files, and operations on files by name. A failure leaves its reason in GetLastError.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/byte_io.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/date_time.h"
#include "platform/win32/errors.h"

namespace kz::win32 {

struct OpenFile {
    std::unique_ptr<host::File> file;
    uint64_t position = 0;
};
using FileHandle = std::unique_ptr<OpenFile>;

enum class FileAccess { Read, Write, ReadWrite };
// What a writer allows others to do. Readers are never refused and refuse nobody.
enum class FileSharing { Read, ReadWrite };
enum class FileDisposition { CreateNew, OpenExisting };
enum class SeekOrigin { Start, Current, End };

// Null on failure.
FileHandle CreateFileA(std::string_view path, FileAccess access, FileSharing sharing,
                       FileDisposition disposition);
// The number of bytes read, which falls short at the end of the file.
std::optional<size_t> ReadFile(OpenFile& file, MutableByteSpan buffer);
[[nodiscard]] bool WriteFile(OpenFile& file, ByteSpan bytes);
// The new position, which may lie past the end.
std::optional<int64_t> SetFilePointer(OpenFile& file, int64_t distance, SeekOrigin origin);
std::optional<int64_t> GetFileSize(OpenFile& file);
// Cuts or extends the file to its position.
[[nodiscard]] bool SetEndOfFile(OpenFile& file);
[[nodiscard]] bool FlushFileBuffers(OpenFile& file);

// Neither a read-only file nor one that is open for writing can be deleted, moved over or replaced.
[[nodiscard]] bool DeleteFileA(std::string_view path);
[[nodiscard]] bool CopyFileA(std::string_view from, std::string_view to,
                             host::IfTargetExists ifExists);
// Never replaces. A file, unlike a folder, can move to another host volume.
[[nodiscard]] bool MoveFileA(std::string_view from, std::string_view to);

using FileAttributes = uint32_t;
constexpr FileAttributes kReadOnlyAttribute = 0x01;
constexpr FileAttributes kHiddenAttribute =
    0x02;  // also of every name that begins with a full stop
constexpr FileAttributes kDirectoryAttribute = 0x10;

struct FileInformation {
    FileAttributes attributes = 0;
    int64_t size = 0;
    DateSeconds created = 0;
    DateSeconds modified = 0;
};

std::optional<FileInformation> GetFileAttributesExA(std::string_view path);
std::optional<FileAttributes> GetFileAttributesA(std::string_view path);
// Hiding a file fails on a host volume without extended attributes.
[[nodiscard]] bool SetFileAttributesA(std::string_view path, FileAttributes attributes);
// Such a volume cannot change the time of creation either; there only the other is set.
[[nodiscard]] bool SetFileTime(std::string_view path, DateSeconds created, DateSeconds modified);

}  // namespace kz::win32
