// The file seam over POSIX calls.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/host/file_system.h"

namespace kz::host {
namespace {

// The process's umask takes bits away from these: with a mask of 022, files get 0644 and folders
// 0755.
constexpr mode_t kNewFilePermissions = 0666;
constexpr mode_t kNewFolderPermissions = 0777;

// Reads errno, so nothing that may change it can come between the failed call and this. Some codes
// also steer the code below: kBadParameter lets Rename and SyncFolder recognise a volume without
// the operation, and kPermissionDenied makes Open look for a read-only file.
ResultCode CodeFromErrno() {
    switch (errno) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return kDiskFull;
        case ENOENT:
        case ENOTDIR: return kFileNotFound;
        case EEXIST: return kFileExists;
        case ENAMETOOLONG:
        case EISDIR:
        case ELOOP: return kBadFileName;
        case EACCES:
        case EPERM: return kPermissionDenied;
        case EROFS: return kVolumeLocked;
        case EMFILE:
        case ENFILE: return kTooManyOpenFiles;
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return kFileBusy;
        // This is how a non-blocking flock reports that another opening holds a conflicting lock.
        case EWOULDBLOCK: return kFileAlreadyOpen;
        case EXDEV: return kDifferentVolumes;
        case ENOMEM: return kMemoryFull;
        case ENOTSUP: return kNotAvailable;
        case EINVAL: return kBadParameter;
        default: return kIoError;
    }
}

ResultCode CodeOf(long result) {
    return result < 0 ? CodeFromErrno() : kNoError;
}

// A signal can end a system call before it has done its work, which is no failure, so the call is
// made again. `call` may therefore run several times and must not change what it depends on.
template <typename Call>
auto Uninterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// Owns its descriptor. Reads and writes name their position, so the descriptor's own offset plays
// no part and one transfer cannot move the place of the next.
class NativeFile final : public File {
public:
    NativeFile(int descriptor, bool writable) : descriptor_(descriptor), writable_(writable) {}
    // Not repeated after a signal: Linux has released the descriptor by then, and its number may
    // already belong to another file.
    ~NativeFile() override { close(descriptor_); }
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Goes on after short reads until the buffer is full or the file ends, so a smaller count
    // means the end. With 10 bytes in the file, position 6 and a buffer of 8, pread gives 4, then
    // 0, and the result is 4.
    ResultOr<size_t> ReadSomeAt(uint64_t position, MutableByteSpan buffer) override {
        size_t done = 0;
        while (done < buffer.size()) {
            const ssize_t count = Uninterrupted([&] {
                return pread(descriptor_, &buffer[done], buffer.size() - done, position + done);
            });
            if (count < 0) return Failure{CodeFromErrno()};
            if (count == 0) break;
            done += count;
        }
        return done;
    }

    ResultCode WriteAt(uint64_t position, ByteSpan bytes) override {
        if (!writable_) return kNotOpenForWriting;
        for (size_t done = 0; done < bytes.size();) {
            const ssize_t count = Uninterrupted([&] {
                return pwrite(descriptor_, &bytes[done], bytes.size() - done, position + done);
            });
            // A write of nothing would repeat forever, so it counts as an error. Bytes written
            // before a failure stay in the file.
            if (count <= 0) return count < 0 ? CodeFromErrno() : kIoError;
            done += count;
        }
        return kNoError;
    }

    ResultOr<uint64_t> Size() override {
        struct stat status;
        if (fstat(descriptor_, &status) < 0) return Failure{CodeFromErrno()};
        return static_cast<uint64_t>(status.st_size);
    }

    // Growing the file fills the new part with zeros; shrinking it drops what lies beyond.
    ResultCode SetSize(uint64_t size) override {
        if (!writable_) return kNotOpenForWriting;
        return CodeOf(Uninterrupted([&] { return ftruncate(descriptor_, size); }));
    }

    // fdatasync also writes what is needed to find the data again, such as a new size, but may
    // leave out the times.
    ResultCode Sync() override {
        return CodeOf(Uninterrupted([&] { return fdatasync(descriptor_); }));
    }

    // The lock belongs to this opening, so a second opening in the same program conflicts with it
    // as well. It never waits, and closing the file releases it.
    ResultCode TryLock(LockKind kind) override {
        return CodeOf(flock(descriptor_, (kind == LockKind::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB));
    }

    // A read-only file is refused for the superuser too: the flag is the user's, not a right.
    ResultCode CheckUsable() const {
        struct stat status;
        if (fstat(descriptor_, &status) < 0) return CodeFromErrno();
        // A folder can be opened for reading, so it is turned away here, with the code that EISDIR
        // gives when it is opened for writing.
        if (!S_ISREG(status.st_mode)) return kBadFileName;
        return writable_ && (status.st_mode & S_IWUSR) == 0 ? kFileLocked : kNoError;
    }

private:
    int descriptor_;
    bool writable_;
};

// With O_EXCL the host checks for the file and creates it in one step, so of two programs that
// create the same name only one succeeds.
int OpenFlags(OpenMode mode) {
    // Without O_NONBLOCK, opening a named pipe would stop every process.
    constexpr int kAlways = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode) {
        case OpenMode::Read: return kAlways | O_RDONLY;
        case OpenMode::ReadWrite: return kAlways | O_RDWR;
        case OpenMode::CreateNew: return kAlways | O_RDWR | O_CREAT | O_EXCL;
        case OpenMode::OpenOrCreate: return kAlways | O_RDWR | O_CREAT;
    }
    return kAlways;
}

// Linux lets ordinary programs keep attributes of their own only under the prefix "user.".
std::string AttributeName(const char* name) {
    return std::string("user.kz.") + name;
}

// Describes `path` relative to `folder`, or the open descriptor `folder` itself when the path is
// empty and the flags hold AT_EMPTY_PATH. Symbolic links are followed unless the flags forbid it.
// `changed` counts nanoseconds: 2 s and 5 ns become 2,000,000,005.
ResultOr<FileStatus> StatusAt(int folder, const char* path, int flags) {
    struct statx status;
    if (statx(folder, path, flags, STATX_BASIC_STATS | STATX_BTIME, &status) < 0)
        return Failure{CodeFromErrno()};
    // Not every volume records when a file was made; the time of modification then stands in for
    // it.
    const bool knowsBirth = (status.stx_mask & STATX_BTIME) != 0;
    return FileStatus{
        .isFolder = S_ISDIR(status.stx_mode),
        .isRegular = S_ISREG(status.stx_mode),
        .size = status.stx_size,
        .created = knowsBirth ? status.stx_btime.tv_sec : status.stx_mtime.tv_sec,
        .modified = status.stx_mtime.tv_sec,
        .changed = status.stx_ctime.tv_sec * int64_t{1'000'000'000} + status.stx_ctime.tv_nsec,
        .permissions = status.stx_mode & uint32_t{ALLPERMS},
        .links = status.stx_nlink,
        .identity = {uint64_t{status.stx_dev_major} << 32 | status.stx_dev_minor, status.stx_ino},
    };
}

class NativeFileSystem final : public FileSystem {
public:
    ResultOr<std::unique_ptr<File>> Open(const std::string& path, OpenMode mode) override {
        const int descriptor =
            Uninterrupted([&] { return open(path.c_str(), OpenFlags(mode), kNewFilePermissions); });
        // The argument reads errno before ExplainRefusal asks for the status, which could
        // overwrite it.
        if (descriptor < 0) return Failure{ExplainRefusal(CodeFromErrno(), path, mode)};
        auto file = std::make_unique<NativeFile>(descriptor, mode != OpenMode::Read);
        // `file` owns the descriptor by now, so returning here closes it.
        if (const ResultCode code = file->CheckUsable()) return Failure{code};
        return std::unique_ptr<File>(std::move(file));
    }

    ResultOr<FileStatus> Status(const std::string& path) override {
        return StatusAt(AT_FDCWD, path.c_str(), 0);
    }

    // The host lists entries in no particular order; sorting by bytes makes the result repeatable.
    // Names are copied because an entry is good only until the next readdir.
    ResultOr<std::vector<std::string>> List(const std::string& folder) override {
        DIR* listing = opendir(folder.c_str());
        if (listing == nullptr) return Failure{CodeFromErrno()};
        std::vector<std::string> names;
        while (const dirent* entry = readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        closedir(listing);
        std::sort(names.begin(), names.end());
        return names;
    }

    // Free space is what ordinary users may still fill, without the blocks kept for the superuser.
    // Both counts are in units of f_frsize: 1000 blocks of 4096 bytes are 4,096,000 bytes.
    ResultOr<VolumeSpace> Space(const std::string& path) override {
        struct statvfs volume;
        if (statvfs(path.c_str(), &volume) < 0) return Failure{CodeFromErrno()};
        return VolumeSpace{.totalBytes = volume.f_blocks * volume.f_frsize,
                           .freeBytes = volume.f_bavail * volume.f_frsize,
                           .readOnly = (volume.f_flag & ST_RDONLY) != 0};
    }

    ResultCode MakeFolder(const std::string& path) override {
        return CodeOf(mkdir(path.c_str(), kNewFolderPermissions));
    }

    // Takes files and empty folders; a folder with something in it usually gives kFileBusy,
    // through ENOTEMPTY.
    ResultCode Remove(const std::string& path) override {
        return CodeOf(std::remove(path.c_str()));
    }

    // With IfTargetExists::Fail the host is first asked to check and rename in one step. Only
    // kBadParameter leads on to the plain rename; success and other failures are final.
    ResultCode Rename(const std::string& from, const std::string& to,
                      IfTargetExists ifExists) override {
        if (ifExists == IfTargetExists::Fail) {
            const ResultCode code =
                CodeOf(renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE));
            // Network volumes do not know the flag.
            if (code != kBadParameter) return code;
            if (Status(to).Ok()) return kFileExists;
        }
        return CodeOf(std::rename(from.c_str(), to.c_str()));
    }

    // Makes the names in a folder last through a crash after files were created, renamed or
    // removed there; syncing a file need not cover its name.
    ResultCode SyncFolder(const std::string& path) override {
        const int descriptor = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return CodeFromErrno();
        const ResultCode code = CodeOf(Uninterrupted([&] { return fsync(descriptor); }));
        close(descriptor);
        // Some volumes have no such operation, and nothing to lose by that.
        return code == kBadParameter ? kNoError : code;
    }

    ResultCode SetPermissions(const std::string& path, uint32_t bits) override {
        return CodeOf(chmod(path.c_str(), bits));
    }

    // Sets the time of last access too, both to a whole second.
    ResultCode SetModified(const std::string& path, int64_t time) override {
        const timespec accessedAndModified[] = {{.tv_sec = time}, {.tv_sec = time}};
        return CodeOf(utimensat(AT_FDCWD, path.c_str(), accessedAndModified, 0));
    }

    // A value longer than the buffer fails like a missing one, so what is to be read back must fit
    // into 256 bytes. The host adds no final zero, hence the explicit size.
    std::optional<std::string> Attribute(const std::string& path, const char* name) override {
        char value[256];
        const ssize_t size =
            getxattr(path.c_str(), AttributeName(name).c_str(), value, sizeof value);
        if (size < 0) return std::nullopt;
        return std::string(value, size);
    }

    ResultCode SetAttribute(const std::string& path, const char* name,
                            std::string_view value) override {
        return CodeOf(
            setxattr(path.c_str(), AttributeName(name).c_str(), value.data(), value.size(), 0));
    }

private:
    // Gives a read-only file the same code, kFileLocked, whether the host refused to open it or,
    // for the superuser, CheckUsable did.
    ResultCode ExplainRefusal(ResultCode code, const std::string& path, OpenMode mode) {
        if (code != kPermissionDenied || mode == OpenMode::Read) return code;
        const auto status = Status(path);
        return status.Ok() && status.value.IsReadOnly() ? kFileLocked : code;
    }
};

}  // namespace

// Takes over the descriptor whatever the outcome: it is closed on failure and for a folder, and
// otherwise belongs to the returned file, which refuses writing.
ResultOr<FileBeneath> AdoptForReading(int descriptor, std::string path) {
    ResultOr<FileStatus> status = StatusAt(descriptor, "", AT_EMPTY_PATH);
    if (!status.Ok()) {
        close(descriptor);
        return Failure{status.code};
    }
    FileBeneath found{.path = std::move(path), .status = status.value};
    if (status.value.isFolder)
        close(descriptor);
    else
        found.file = std::make_unique<NativeFile>(descriptor, false);
    return found;
}

// Made at the first call and shared from then on; it holds no state of its own.
FileSystem& NativeFiles() {
    static NativeFileSystem files;
    return files;
}

}  // namespace kz::host
