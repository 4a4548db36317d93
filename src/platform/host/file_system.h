// The seam through which every file is reached, so that a test can fail an operation or cut the
// power (tests/support/faulty_file_system.h).
//
// Paths here are the host's: absolute, UTF-8, taken exactly as written. toolbox/paths.h makes them
// from the engine's. Nothing is buffered, and no call yields.
//
// Durability: what was written to a file survives a power cut only after File::Sync; a name that
// was created, renamed or removed only after FileSystem::SyncFolder of its folder.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_io.h"
#include "platform/result_or.h"

namespace kz::host {

enum class OpenMode {
    Read,
    ReadWrite,     // kFileLocked when the file is read-only
    CreateNew,     // for reading and writing; kFileExists when the name is taken
    OpenOrCreate,  // for reading and writing; keeps what the file holds
};

enum class LockKind { Shared, Exclusive };
enum class IfTargetExists { Fail, Replace };

// Equal for all names and openings of one file.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t number = 0;

    friend auto operator<=>(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
    static constexpr uint32_t kOwnerMayWrite = 0200;

    bool isFolder = false;
    bool isRegular = true;  // Neither a folder, a device, a pipe nor a socket.
    uint64_t size = 0;
    int64_t created = 0;  // seconds from 1970, UTC
    int64_t modified = 0;
    // Nanoseconds from 1970, UTC, of the last change to the contents or the attributes; 0 where the
    // file system does not say.
    int64_t changed = 0;
    uint32_t permissions = 0;
    uint32_t links = 1;  // The names the file has in its folders.
    FileIdentity identity;

    bool IsReadOnly() const { return (permissions & kOwnerMayWrite) == 0; }
};

struct VolumeSpace {
    uint64_t totalBytes = 0;
    uint64_t freeBytes = 0;
    bool readOnly = false;
};

// An open file. Destroying it closes it, without syncing, and gives up its lock.
class File {
public:
    virtual ~File() = default;

    // The number of bytes read, which falls short only at the end of the file.
    virtual ResultOr<size_t> ReadSomeAt(uint64_t position, MutableByteSpan buffer) = 0;
    // Fills the buffer or fails; kEndOfFile when the file ends first.
    [[nodiscard]] ResultCode ReadAt(uint64_t position, MutableByteSpan buffer);
    // Writes everything or fails (kDiskFull, kIoError), possibly after writing a part. A gap left
    // behind the old end reads as zeros.
    [[nodiscard]] virtual ResultCode WriteAt(uint64_t position, ByteSpan bytes) = 0;

    virtual ResultOr<uint64_t> Size() = 0;
    [[nodiscard]] virtual ResultCode SetSize(uint64_t size) = 0;
    [[nodiscard]] virtual ResultCode Sync() = 0;

    // Does not wait: kFileAlreadyOpen when another opening of the file, in this program or another,
    // holds a lock that conflicts. A lock keeps out only those who ask for one.
    [[nodiscard]] virtual ResultCode TryLock(LockKind kind) = 0;
};

// A missing file or folder is kFileNotFound everywhere.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    virtual ResultOr<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) = 0;
    virtual ResultOr<FileStatus> Status(const std::string& path) = 0;
    // The names in the folder in byte order, without "." and "..".
    virtual ResultOr<std::vector<std::string>> List(const std::string& folder) = 0;
    virtual ResultOr<VolumeSpace> Space(const std::string& path) = 0;

    [[nodiscard]] virtual ResultCode MakeFolder(const std::string& path) = 0;
    // A file or an empty folder; kFileBusy for a folder with something in it.
    [[nodiscard]] virtual ResultCode Remove(const std::string& path) = 0;
    // Atomic. kDifferentVolumes when the two are not on one volume.
    [[nodiscard]] virtual ResultCode Rename(const std::string& from, const std::string& to,
                                            IfTargetExists ifExists) = 0;
    [[nodiscard]] virtual ResultCode SyncFolder(const std::string& path) = 0;

    [[nodiscard]] virtual ResultCode SetPermissions(const std::string& path, uint32_t bits) = 0;
    [[nodiscard]] virtual ResultCode SetModified(const std::string& path, int64_t time) = 0;
    // Small named values kept with a file, for properties that the host lacks. Setting fails with
    // kNotAvailable on a volume that cannot keep them.
    virtual std::optional<std::string> Attribute(const std::string& path, const char* name) = 0;
    [[nodiscard]] virtual ResultCode SetAttribute(const std::string& path, const char* name,
                                                  std::string_view value) = 0;
};

constexpr ResultCode kDifferentVolumes = -1303;

// The file system in force: the host's own unless a test has replaced it.
FileSystem& Files();
FileSystem& NativeFiles();
// Null puts the host's own back. The caller keeps ownership.
void ReplaceFiles(FileSystem* replacement);

// "/a/b" gives "/a" and "b". The root is its own parent and has an empty name.
std::string ParentFolder(std::string_view path);
std::string_view LastName(std::string_view path);
std::string JoinPath(std::string_view folder, std::string_view name);

bool Exists(const std::string& path);
// Whether the folder holds an entry of that name, a link that leads nowhere included.
bool NameIsTaken(const std::string& path);
// The path of the host's own file system with every link followed and no "." or ".." left; the
// same for all names of one file. kFileNotFound when something on the way is missing.
ResultOr<std::string> CanonicalPath(const std::string& path);
// The same for a path relative to a folder, whose own path must be canonical, found without any
// step of the way, links included, leaving the folder: kFileNotFound when one would. Cheaper than
// CanonicalPath, since the system follows the path in one call, from the last folder asked about,
// which stays open until another is.
ResultOr<std::string> CanonicalPathBeneath(const std::string& folder, const std::string& relative);
// What CanonicalPathBeneath finds, opened for reading at the same time.
struct FileBeneath {
    std::string path;  // Canonical.
    FileStatus status;
    std::unique_ptr<File> file;  // None for a folder.
};
ResultOr<FileBeneath> OpenFileBeneath(const std::string& folder, const std::string& relative);
// Takes over a descriptor opened for reading, and closes it.
ResultOr<FileBeneath> AdoptForReading(int descriptor, std::string path);
bool IsFolder(const std::string& path);
// Whether some opening of the file, in this program or another, holds a lock on it.
bool IsLocked(const std::string& path);
// Makes the folder and those above it, as far as they are missing.
[[nodiscard]] ResultCode MakeFolders(const std::string& path);

ResultOr<ByteVector> ReadWholeFile(const std::string& path);
// Creates or replaces the file durably, by writing aside and renaming: after a failure or a power
// cut it holds either what it held or all of `bytes`. It keeps its permissions.
[[nodiscard]] ResultCode ReplaceWholeFile(const std::string& path, ByteSpan bytes);
// Likewise, with the content of another file, of any size.
[[nodiscard]] ResultCode CopyWholeFile(const std::string& from, const std::string& to,
                                       IfTargetExists ifExists);

}  // namespace kz::host
