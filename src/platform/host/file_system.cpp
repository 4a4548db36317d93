#include "platform/host/file_system.h"

#include <fcntl.h>
#include <linux/openat2.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <functional>
#include <limits>
#include <string>

#include "platform/host/system_info.h"
#include "platform/scope_guard.h"

namespace kz::host {
namespace {

FileSystem* Replacement = nullptr;

ResultCode CopyContent(File& source, File& target) {
    constexpr size_t kPieceSize = 256 * 1024;
    ByteVector piece(kPieceSize);
    for (uint64_t position = 0;; position += kPieceSize) {
        const auto [code, count] = source.ReadSomeAt(position, piece);
        if (code != kNoError) return code;
        const ResultCode written = target.WriteAt(position, ByteSpan(piece).first(count));
        if (written != kNoError || count < kPieceSize) return written;
    }
}

// Has `fill` write a file beside `path`, then gives it that name. It takes the permissions of the
// file at `model` before it holds anything.
ResultCode WriteAsideAndRename(const std::string& path, const std::string& model,
                               IfTargetExists ifExists,
                               const std::function<ResultCode(File&)>& fill) {
    FileSystem& files = Files();
    const auto old = files.Status(path);
    if (old.Ok() && ifExists == IfTargetExists::Fail) return kFileExists;
    if (old.Ok() && old.value.IsReadOnly()) return kFileLocked;

    const std::string folder = ParentFolder(path);
    const std::string aside = JoinPath(folder, ".kz-new-" + std::to_string(ProgramId()));
    const auto removeAside = [&] {
        DiscardResult(files.Remove(aside), "a copy aside that stays is replaced by the next write");
    };
    if (Exists(aside)) removeAside();
    const auto [opened, file] = files.Open(aside, OpenMode::CreateNew);
    if (opened != kNoError) return opened;
    ScopeExit cleanUp(removeAside);

    if (const auto status = files.Status(model); status.Ok()) {
        // Volumes without permissions refuse, which is no reason not to save.
        const ResultCode code = files.SetPermissions(aside, status.value.permissions);
        if (code != kNoError && code != kPermissionDenied && code != kNotAvailable) return code;
    }
    if (const ResultCode code = fill(*file)) return code;
    if (const ResultCode code = file->Sync()) return code;
    if (const ResultCode code = files.Rename(aside, path, ifExists)) return code;
    cleanUp.Dismiss();
    return files.SyncFolder(folder);
}

}  // namespace

ResultCode File::ReadAt(uint64_t position, MutableByteSpan buffer) {
    const auto [code, count] = ReadSomeAt(position, buffer);
    return code == kNoError && count < buffer.size() ? kEndOfFile : code;
}

FileSystem& Files() {
    return Replacement != nullptr ? *Replacement : NativeFiles();
}

void ReplaceFiles(FileSystem* replacement) {
    Replacement = replacement;
}

std::string ParentFolder(std::string_view path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) return ".";
    return std::string(path.substr(0, std::max<size_t>(slash, 1)));
}

std::string_view LastName(std::string_view path) {
    return path.substr(path.rfind('/') + 1);
}

std::string JoinPath(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.ends_with('/')) path += '/';
    return path.append(name);
}

bool Exists(const std::string& path) {
    return Files().Status(path).Ok();
}

bool NameIsTaken(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

ResultOr<std::string> CanonicalPath(const std::string& path) {
    char* const resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return Failure{kFileNotFound};
    const ScopeExit release([&] { free(resolved); });
    return std::string(resolved);
}

namespace {

bool IsWithin(const std::string& path, const std::string& folder) {
    return path.starts_with(folder) &&
           (path.size() == folder.size() || folder == "/" || path[folder.size()] == '/');
}

// The folder last followed from, kept open: a web server follows every request's path from the
// same one. One thread uses it.
struct OpenFolder {
    std::string path;
    int descriptor = -1;

    int For(const std::string& folder) {
        if (descriptor >= 0 && path == folder) return descriptor;
        Forget();
        descriptor = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (descriptor >= 0) path = folder;
        return descriptor;
    }
    void Forget() {
        if (descriptor >= 0) close(descriptor);
        descriptor = -1;
        path.clear();
    }
};
OpenFolder LastFolder;

enum class Beneath { Found, Missing, NotFollowed, Elsewhere };

constexpr uint64_t kFindOnly = O_PATH | O_CLOEXEC;
// Without O_NONBLOCK, opening a named pipe would stop every process.
constexpr uint64_t kOpenToRead = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Follows the path from the folder's descriptor, and names what it found from the host's root.
// The descriptor it opened is left to the caller.
Beneath FollowBeneath(int folder, const std::string& relative, uint64_t flags, std::string& found,
                      int& opened) {
    open_how how{.flags = flags, .mode = 0, .resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS};
    const long result = syscall(SYS_openat2, folder, relative.c_str(), &how, sizeof how);
    if (result < 0)
        return errno == ENOENT || errno == ENOTDIR ? Beneath::Missing : Beneath::NotFollowed;
    opened = static_cast<int>(result);
    char name[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(opened);
    const ssize_t length = readlink(link.c_str(), name, sizeof name);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof name) return Beneath::Elsewhere;
    found.assign(name, static_cast<size_t>(length));
    return Beneath::Found;
}

// Names only, none of them empty, "." or "..": joined to a canonical folder, such a path is
// canonical itself unless it takes a link.
bool IsPlainRelative(std::string_view relative) {
    if (relative.empty()) return false;
    for (size_t start = 0; start <= relative.size();) {
        const size_t end = std::min(relative.find('/', start), relative.size());
        const std::string_view name = relative.substr(start, end - start);
        if (name.empty() || name == "." || name == "..") return false;
        start = end + 1;
    }
    return true;
}

// A path of plain names that takes no link is its own canonical path, so it is opened by its full
// name and needs no asking of the system where it led. Missing when nothing has the name; not
// followed when a link is on the way or the system refuses, for the caller to follow it as links
// allow.
Beneath OpenWithoutLinks(const std::string& path, uint64_t flags, int& opened) {
    open_how how{.flags = flags, .mode = 0, .resolve = RESOLVE_NO_SYMLINKS};
    const long result = syscall(SYS_openat2, AT_FDCWD, path.c_str(), &how, sizeof how);
    if (result < 0)
        return errno == ENOENT || errno == ENOTDIR ? Beneath::Missing : Beneath::NotFollowed;
    opened = static_cast<int>(result);
    return Beneath::Found;
}

// The canonical path of what the relative path names in the folder, and the descriptor opened
// with the flags on it, or -1 when it was found one step at a time.
ResultOr<std::string> FindBeneath(const std::string& folder, const std::string& relative,
                                  uint64_t flags, int& kept) {
    kept = -1;
    if (IsPlainRelative(relative)) {
        std::string path = JoinPath(folder, relative);
        const Beneath outcome = OpenWithoutLinks(path, flags, kept);
        if (outcome == Beneath::Found) return path;
        if (outcome == Beneath::Missing) return Failure{kFileNotFound};
    }
    const bool wasOpen = LastFolder.descriptor >= 0 && LastFolder.path == folder;
    for (bool fresh = !wasOpen;; fresh = true) {
        const int descriptor = LastFolder.For(folder);
        if (descriptor < 0) return Failure{kFileNotFound};
        std::string found;
        int opened = -1;
        const Beneath outcome = FollowBeneath(descriptor, relative, flags, found, opened);
        const bool inside = outcome == Beneath::Found && IsWithin(found, folder);
        if (inside) {
            kept = opened;
            return found;
        }
        if (opened >= 0) close(opened);
        if (outcome == Beneath::NotFollowed) {
            // The system may lack the call or refuse it, or the path may take a link that names a
            // place in the folder from the root: the path is then followed one step at a time.
            ResultOr<std::string> canonical = CanonicalPath(JoinPath(folder, relative));
            return canonical.Ok() && IsWithin(canonical.value, folder) ? canonical
                                                                       : Failure{kFileNotFound};
        }
        // The folder kept open may since have moved and left its name to another: a find counts
        // only when it lies under the name still, and a miss is asked again of the folder that
        // has the name now.
        if (outcome == Beneath::Elsewhere || fresh) return Failure{kFileNotFound};
        LastFolder.Forget();
    }
}

}  // namespace

ResultOr<std::string> CanonicalPathBeneath(const std::string& folder, const std::string& relative) {
    int opened = -1;
    ResultOr<std::string> found = FindBeneath(folder, relative, kFindOnly, opened);
    if (opened >= 0) close(opened);
    return found;
}

ResultOr<FileBeneath> OpenFileBeneath(const std::string& folder, const std::string& relative) {
    int opened = -1;
    ResultOr<std::string> found = FindBeneath(folder, relative, kOpenToRead, opened);
    if (!found.Ok()) return Failure{found.code};
    if (opened < 0) opened = open(found.value.c_str(), static_cast<int>(kOpenToRead));
    if (opened < 0) return Failure{kFileNotFound};
    return AdoptForReading(opened, std::move(found.value));
}

bool IsFolder(const std::string& path) {
    return Files().Status(path).value.isFolder;
}

bool IsLocked(const std::string& path) {
    const auto [code, file] = Files().Open(path, OpenMode::Read);
    return code == kNoError && file->TryLock(LockKind::Exclusive) == kFileAlreadyOpen;
}

ResultCode MakeFolders(const std::string& path) {
    if (IsFolder(path)) return kNoError;
    if (const std::string parent = ParentFolder(path); parent != path) {
        if (const ResultCode code = MakeFolders(parent)) return code;
    }
    const ResultCode code = Files().MakeFolder(path);
    return code == kFileExists && IsFolder(path) ? kNoError : code;
}

ResultOr<ByteVector> ReadWholeFile(const std::string& path) {
    const auto [opened, file] = Files().Open(path, OpenMode::Read);
    if (opened != kNoError) return Failure{opened};
    const auto [measured, size] = file->Size();
    if (measured != kNoError) return Failure{measured};
    if (size > uint64_t{std::numeric_limits<int32_t>::max()}) return Failure{kMemoryFull};
    ByteVector bytes(size);
    if (const ResultCode code = file->ReadAt(0, bytes)) return Failure{code};
    return bytes;
}

ResultCode ReplaceWholeFile(const std::string& path, ByteSpan bytes) {
    return WriteAsideAndRename(path, path, IfTargetExists::Replace,
                               [&](File& file) { return file.WriteAt(0, bytes); });
}

ResultCode CopyWholeFile(const std::string& from, const std::string& to, IfTargetExists ifExists) {
    const auto source = Files().Open(from, OpenMode::Read);
    if (!source.Ok()) return source.code;
    return WriteAsideAndRename(to, from, ifExists,
                               [&](File& target) { return CopyContent(*source.value, target); });
}

}  // namespace kz::host
