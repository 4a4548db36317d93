/*
 * Carries out the Win32 file calls on the host's files. A path is first resolved by ToHostPath,
 * and calls on existing files go through FindExisting, which also fetches the status. Results pass
 * through Succeeded, so a failed call returns null, false or nothing and leaves its reason in
 * GetLastError. An open file carries its own position, which reads, writes and seeks share. Hidden
 * marks and creation times are kept as attributes beside the host's own status.
 */
#include "platform/win32/files.h"

#include <charconv>

#include "platform/win32/host_text.h"

namespace kz::win32 {
namespace {

using host::Files;

constexpr char kHiddenKey[] = "hidden";
constexpr char kCreatedKey[] = "created";

struct ExistingFile {
    std::string path;
    host::FileStatus status;
};

// The status is a snapshot: later changes to the file do not show in it, which SetFileAttributesA
// relies on.
std::optional<ExistingFile> FindExisting(std::string_view name) {
    const auto [resolved, path] = ToHostPath(name);
    if (!Succeeded(resolved)) return std::nullopt;
    const auto [found, status] = Files().Status(path);
    if (!Succeeded(found)) return std::nullopt;
    return ExistingFile{path, status};
}

// A leading full stop hides a file whatever the attribute says.
bool IsHidden(const std::string& path) {
    return host::LastName(path).starts_with('.') || Files().Attribute(path, kHiddenKey) == "1";
}

// A recorded time wins over the host's. Text that is no number leaves the host's time in place,
// and the limit of 13 characters keeps the number within an int64_t.
int64_t CreationTime(const ExistingFile& file) {
    int64_t time = file.status.created;
    if (const auto text = Files().Attribute(file.path, kCreatedKey)) {
        constexpr size_t kMostDigits = 13;
        std::from_chars(text->data(), text->data() + std::min(text->size(), kMostDigits), time);
    }
    return time;
}

// Works from the bits found at look-up: 0664 becomes 0444 when read-only. Lifting it from 0444
// gives write permission back to the owner alone.
ResultCode SetReadOnly(const ExistingFile& file, bool readOnly) {
    constexpr uint32_t kAnyoneMayWrite = 0222;
    const uint32_t bits = file.status.permissions;
    return Files().SetPermissions(
        file.path, readOnly ? bits & ~kAnyoneMayWrite : bits | host::FileStatus::kOwnerMayWrite);
}

// The source is removed last, so a failed copy or a failed change of date leaves it where it was.
// Folders are refused, since only single files are copied here.
ResultCode MoveToOtherVolume(const ExistingFile& file, const std::string& target) {
    if (file.status.isFolder) return kPermissionDenied;
    if (const ResultCode code = CopyWholeFile(file.path, target, host::IfTargetExists::Fail)) {
        return code;
    }
    if (const ResultCode code = Files().SetModified(target, file.status.modified)) return code;
    return Files().Remove(file.path);
}

}  // namespace

FileHandle CreateFileA(std::string_view path, FileAccess access, FileSharing sharing,
                       FileDisposition disposition) {
    const auto [resolved, hostPath] = ToHostPath(path);
    if (!Succeeded(resolved)) return nullptr;
    auto mode = access == FileAccess::Read ? host::OpenMode::Read : host::OpenMode::ReadWrite;
    // CreateNew overrides the mode picked from the access, even for reading.
    if (disposition == FileDisposition::CreateNew) mode = host::OpenMode::CreateNew;
    auto [opened, file] = Files().Open(hostPath, mode);
    if (!Succeeded(opened)) return nullptr;

    const auto lock =
        sharing == FileSharing::ReadWrite ? host::LockKind::Shared : host::LockKind::Exclusive;
    // A lock is tried only when writing was asked for; a reader takes none, whatever sharing it
    // names. If the lock is refused, the file is let go and so closed.
    if (access != FileAccess::Read && !Succeeded(file->TryLock(lock))) return nullptr;
    return std::make_unique<OpenFile>(std::move(file));
}

std::optional<size_t> ReadFile(OpenFile& file, MutableByteSpan buffer) {
    const auto [code, count] = file.file->ReadSomeAt(file.position, buffer);
    if (!Succeeded(code)) return std::nullopt;
    // Moves by what was read, which may be less than the buffer holds; a failed read leaves the
    // position alone.
    file.position += count;
    return count;
}

bool WriteFile(OpenFile& file, ByteSpan bytes) {
    if (!Succeeded(file.file->WriteAt(file.position, bytes))) return false;
    file.position += bytes.size();
    return true;
}

std::optional<int64_t> SetFilePointer(OpenFile& file, int64_t distance, SeekOrigin origin) {
    std::optional<int64_t> base = origin == SeekOrigin::Current ? file.position : 0;
    if (origin == SeekOrigin::End) base = GetFileSize(file);
    if (!base) return std::nullopt;
    // Checked before adding, so that the sum cannot overflow. From a base of 100, -100 gives 0 and
    // -101 is refused, which keeps the position from going negative. A position past the end is
    // allowed.
    const bool inRange = distance >= -*base && distance <= INT64_MAX - *base;
    if (!Succeeded(inRange ? kNoError : kBadFilePosition)) return std::nullopt;
    file.position = *base + distance;
    return file.position;
}

std::optional<int64_t> GetFileSize(OpenFile& file) {
    const auto [code, size] = file.file->Size();
    if (!Succeeded(code)) return std::nullopt;
    return size;
}

// Cuts or extends the file to the current position, which itself stays put.
bool SetEndOfFile(OpenFile& file) {
    return Succeeded(file.file->SetSize(file.position));
}

bool FlushFileBuffers(OpenFile& file) {
    return Succeeded(file.file->Sync());
}

bool DeleteFileA(std::string_view path) {
    const auto file = FindExisting(path);
    if (!file) return false;
    // Passing a fixed failure code to Succeeded sets the last error and gives the false to return,
    // in one step.
    if (file->status.isFolder || file->status.IsReadOnly()) return Succeeded(kPermissionDenied);
    return Succeeded(host::IsLocked(file->path) ? kFileBusy : Files().Remove(file->path));
}

bool CopyFileA(std::string_view from, std::string_view to, host::IfTargetExists ifExists) {
    const auto source = FindExisting(from);
    if (!source) return false;
    const auto [resolved, target] = ToHostPath(to);
    if (!Succeeded(resolved)) return false;
    if (host::IsLocked(target)) return Succeeded(kFileBusy);
    // The copy keeps the source's modification time, set only once the copying has succeeded.
    return Succeeded(host::CopyWholeFile(source->path, target, ifExists)) &&
           Succeeded(Files().SetModified(target, source->status.modified));
}

bool MoveFileA(std::string_view from, std::string_view to) {
    const auto source = FindExisting(from);
    if (!source) return false;
    auto [resolved, target] = ToHostPath(to);
    if (!Succeeded(resolved)) return false;
    if (host::IsLocked(source->path)) return Succeeded(kFileBusy);
    if (target == source->path) {
        // The look-up ignores case, so it has found the file itself: only the spelling changes.
        const std::string_view newName = to.substr(to.find_last_of("\\/") + 1);
        // Moving "readme.txt" to "README.TXT" resolves to the existing file, so the new spelling
        // is taken from the name as given and joined to the folder that was found.
        target = host::JoinPath(host::ParentFolder(target), ToHostText(newName));
        if (target == source->path) return true;
    }
    const ResultCode code = Files().Rename(source->path, target, host::IfTargetExists::Fail);
    // A rename cannot cross volumes, so that one result turns into a copy and a removal. An
    // existing target makes either way fail.
    return Succeeded(code == host::kDifferentVolumes ? MoveToOtherVolume(*source, target) : code);
}

std::optional<FileInformation> GetFileAttributesExA(std::string_view path) {
    const auto file = FindExisting(path);
    if (!file) return std::nullopt;
    const host::FileStatus& status = file->status;
    return FileInformation{
        .attributes = (status.IsReadOnly() ? kReadOnlyAttribute : 0) |
                      (IsHidden(file->path) ? kHiddenAttribute : 0) |
                      (status.isFolder ? kDirectoryAttribute : 0),
        .size = status.isFolder ? 0 : static_cast<int64_t>(status.size),
        .created = DateSecondsFromHostTime(CreationTime(*file)),
        .modified = DateSecondsFromHostTime(status.modified),
    };
}

std::optional<FileAttributes> GetFileAttributesA(std::string_view path) {
    const auto information = GetFileAttributesExA(path);
    if (!information) return std::nullopt;
    return information->attributes;
}

// Looks at the hidden and read-only bits alone; others are ignored.
bool SetFileAttributesA(std::string_view path, FileAttributes attributes) {
    const auto file = FindExisting(path);
    if (!file) return false;
    const bool hidden = (attributes & kHiddenAttribute) != 0;
    const bool readOnly = (attributes & kReadOnlyAttribute) != 0;
    if (hidden == IsHidden(file->path) && readOnly == file->status.IsReadOnly()) return true;

    // The host changes the attributes of writable files only.
    ResultCode code = SetReadOnly(*file, false);
    if (code == kNoError && hidden != IsHidden(file->path)) {
        code = Files().SetAttribute(file->path, kHiddenKey, hidden ? "1" : "0");
    }
    // Runs even if the hidden mark could not be written, so the file is not left writable by
    // mistake. A 0444 file that is to be hidden goes to 0644, gets its mark and returns to 0444.
    const ResultCode restored = SetReadOnly(*file, readOnly);
    // The first failure is the one reported, as the second result is not recorded after it.
    return Succeeded(code) && Succeeded(restored);
}

bool SetFileTime(std::string_view path, DateSeconds created, DateSeconds modified) {
    const auto file = FindExisting(path);
    if (!file) return false;
    if (file->status.IsReadOnly()) return Succeeded(kFileLocked);
    const ResultCode code = Files().SetAttribute(file->path, kCreatedKey,
                                                 std::to_string(HostTimeFromDateSeconds(created)));
    // A host that cannot store the attribute is tolerated: the creation time is dropped and the
    // modification time still set.
    if (code != kNotAvailable && !Succeeded(code)) return false;
    return Succeeded(Files().SetModified(file->path, HostTimeFromDateSeconds(modified)));
}

}  // namespace kz::win32
