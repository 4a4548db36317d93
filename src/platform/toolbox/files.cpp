/*
 * Keeps a process-wide table of open host files behind 16-bit references and turns calls on them
 * into host reads, writes and syncs. Opening resolves the name to a host path, opens and locks the
 * file, and enters it in the table; later calls look the reference up again and work from the mark
 * stored there. Writes set a flag that a successful sync clears. Closing a file, or creating or
 * deleting a name, leaves a path in one of two sets, so that TbFlushVol can still reach what is no
 * longer open.
 */
#include "platform/toolbox/files.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/host/file_system.h"

namespace kz {
namespace {

struct OpenFile {
    std::unique_ptr<host::File> file;
    std::string path;
    // Compared by IsOpenHere, so that a file is recognised whatever path it was opened under.
    host::FileIdentity identity;
    // Passed to the host with each transfer, so two references to one file move independently.
    int64_t mark = 0;
    bool needsSync = false;
};

// Find hands out pointers into the map. They survive the opening and closing of other files, but
// not the closing of their own entry.
struct FileTable {
    std::map<FileRef, OpenFile> open;
    FileRef lastIssued = kNoFile;
    // Host paths that TbFlushVol still owes a sync.
    std::set<std::string> closedUnsynced;
    // Host folders in which a name was created or deleted. As this is a set, ten new files in one
    // folder cost one sync.
    std::set<std::string> changedFolders;
};

FileTable& Table() {
    static FileTable table;
    return table;
}

OpenFile* Find(FileRef file) {
    const auto entry = Table().open.find(file);
    return entry != Table().open.end() ? &entry->second : nullptr;
}

// References go round, so that one used after closing does not reach the next file opened. The
// host runs out of descriptors long before they are all taken, and that is checked all the same.
ResultOr<FileRef> Enter(OpenFile file) {
    FileTable& table = Table();
    // With every reference taken, the loop below would never end.
    if (table.open.size() == INT16_MAX) return Failure{kTooManyOpenFiles};
    do {
        // Runs from 1 to 32767 and round again: 0 gives 1, 32766 gives 32767, and 32767 gives 0 +
        // 1 = 1. So kNoFile is never issued.
        table.lastIssued = static_cast<FileRef>(table.lastIssued % INT16_MAX + 1);
    } while (table.open.contains(table.lastIssued));
    table.open.emplace(table.lastIssued, std::move(file));
    return table.lastIssued;
}

// The refusals after which WhateverIsAllowed settles for reading.
bool RefusesWriting(ResultCode code) {
    return code == kFileLocked || code == kVolumeLocked || code == kPermissionDenied;
}

ResultOr<std::unique_ptr<host::File>> OpenAndLock(const std::string& path,
                                                  FilePermission permission) {
    // Readers return before a lock is asked for, so a writer does not keep them out, nor they a
    // writer.
    if (permission == FilePermission::Read) return host::Files().Open(path, host::OpenMode::Read);
    auto opened = host::Files().Open(path, host::OpenMode::ReadWrite);
    // Recurses once at most, since Read returns at the first line.
    if (permission == FilePermission::WhateverIsAllowed && RefusesWriting(opened.code)) {
        return OpenAndLock(path, FilePermission::Read);
    }
    if (!opened.Ok()) return opened;
    const bool shared = permission == FilePermission::SharedReadWrite;
    const ResultCode locked =
        opened.value->TryLock(shared ? host::LockKind::Shared : host::LockKind::Exclusive);
    // A lock that is refused is an error even under WhateverIsAllowed. Returning drops the only
    // owner of the host file.
    if (locked != kNoError) return Failure{locked};
    return opened;
}

bool IsOpenHere(host::FileIdentity identity) {
    return std::ranges::any_of(
        Table().open, [&](const auto& entry) { return entry.second.identity == identity; });
}

ResultCode Sync(OpenFile& entry) {
    if (!entry.needsSync) return kNoError;
    const ResultCode code = entry.file->Sync();
    // A failed sync keeps the flag, so the next flush tries again.
    entry.needsSync = code != kNoError;
    return code;
}

// Opens the file afresh just for the sync. If it has been deleted since, the open gives
// kFileNotFound, which SyncEach counts as done.
ResultCode SyncClosedFile(const std::string& path) {
    const auto [code, file] = host::Files().Open(path, host::OpenMode::Read);
    return code != kNoError ? code : file->Sync();
}

ResultCode SyncFolder(const std::string& path) {
    return host::Files().SyncFolder(path);
}

// What has gone away meanwhile needs nothing; what fails stays in the set.
ResultCode SyncEach(std::set<std::string>& paths, ResultCode (*sync)(const std::string&)) {
    ResultCode result = kNoError;
    std::erase_if(paths, [&](const std::string& path) {
        const ResultCode code = sync(path);
        if (code == kNoError || code == kFileNotFound) return true;
        // The remaining paths are still tried; when several fail, the code of the last one is
        // returned.
        result = code;
        return false;
    });
    return result;
}

}  // namespace

ResultCode TbCreate(std::string_view name, VolumeRef volume, FourCharCode, FourCharCode) {
    // An empty name would resolve to the folder itself.
    if (name.empty()) return kBadFileName;
    const auto [resolved, path] = HostPathOf(name, volume);
    if (resolved != kNoError) return resolved;
    // The opened file is a temporary that is gone at the end of this statement, so creating leaves
    // no reference behind.
    const ResultCode code = host::Files().Open(path, host::OpenMode::CreateNew).code;
    if (code == kNoError) Table().changedFolders.insert(host::ParentFolder(path));
    // A file about to be made cannot itself be missing, so not found means its folder.
    return code == kFileNotFound ? kFolderNotFound : code;
}

ResultCode TbFSDelete(std::string_view name, VolumeRef volume) {
    if (name.empty()) return kBadFileName;
    const auto [resolved, path] = HostPathOf(name, volume);
    if (resolved != kNoError) return resolved;
    const auto [found, status] = host::Files().Status(path);
    if (found != kNoError) return found;
    if (!status.isFolder) {
        if (status.IsReadOnly()) return kFileLocked;
        // Both tests are needed: a file open here only for reading holds no lock, so just the
        // table knows of it, while the lock shows writers in other programs.
        if (IsOpenHere(status.identity) || host::IsLocked(path)) return kFileBusy;
    }
    if (const ResultCode code = host::Files().Remove(path)) return code;
    // Nothing is left to sync under this path, but its folder must be synced for the deletion to
    // last.
    Table().closedUnsynced.erase(path);
    Table().changedFolders.insert(host::ParentFolder(path));
    return kNoError;
}

ResultOr<FileRef> TbPBHOpen(std::string_view name, VolumeRef volume, FilePermission permission,
                            DirectoryId directory) {
    const auto [resolved, path] = HostPathOf(name, volume, directory);
    if (resolved != kNoError) return Failure{resolved};
    // Not const, so that the file can be moved into the table.
    auto [opened, file] = OpenAndLock(path, permission);
    if (opened != kNoError) return Failure{opened};
    return Enter({.file = std::move(file),
                  .path = path,
                  .identity = host::Files().Status(path).value.identity});
}

ResultOr<FileRef> TbFSOpen(std::string_view name, VolumeRef volume) {
    return TbPBHOpen(name, volume, FilePermission::WhateverIsAllowed);
}

ResultOr<FileRef> TbFSpOpenDF(const FileSpec& spec, FilePermission permission) {
    return TbPBHOpen(spec.name, spec.volume, permission, spec.directory);
}

ResultOr<FileRef> TbOpenRF(std::string_view name, VolumeRef volume, FilePermission permission) {
    name.remove_suffix(ExtensionOf(name).size());
    // GAME.DAT and GAME both become GAME.RSR: where cutting off the extension leaves the dot, only
    // RSR is added.
    const std::string companion = std::string(name) + (name.ends_with('.') ? "RSR" : ".RSR");
    return TbPBHOpen(companion, volume, permission);
}

ResultCode TbFSClose(FileRef file) {
    const OpenFile* entry = Find(file);
    if (entry == nullptr) return kBadFileReference;
    // Must come before the erase, which destroys the entry and its path along with the host file.
    if (entry->needsSync) Table().closedUnsynced.insert(entry->path);
    Table().open.erase(file);
    return kNoError;
}

ResultCode TbFSRead(FileRef file, int32_t& count, void* buffer) {
    // Zeroed first, so that every early return reports nothing transferred.
    const int32_t wanted = std::exchange(count, 0);
    OpenFile* entry = Find(file);
    if (entry == nullptr) return kBadFileReference;
    if (wanted < 0) return kBadParameter;
    const auto [code, read] = entry->file->ReadSomeAt(
        entry->mark, MutableByteSpan(static_cast<uint8_t*>(buffer), wanted));
    if (code != kNoError) return code;
    count = static_cast<int32_t>(read);
    entry->mark += count;
    // With 30 bytes left and 100 wanted, count becomes 30, the mark moves by 30 and the result is
    // kEndOfFile.
    return count < wanted ? kEndOfFile : kNoError;
}

ResultCode TbFSWrite(FileRef file, int32_t& count, const void* buffer) {
    const int32_t wanted = std::exchange(count, 0);
    OpenFile* entry = Find(file);
    if (entry == nullptr) return kBadFileReference;
    if (wanted < 0) return kBadParameter;
    const ByteSpan bytes(static_cast<const uint8_t*>(buffer), wanted);
    // A failed write leaves the mark where it was and count at 0.
    if (const ResultCode code = entry->file->WriteAt(entry->mark, bytes)) return code;
    entry->needsSync = true;
    count = wanted;
    entry->mark += count;
    return kNoError;
}

ResultOr<int64_t> TbGetFPos(FileRef file) {
    const OpenFile* entry = Find(file);
    if (entry == nullptr) return Failure{kBadFileReference};
    return entry->mark;
}

ResultCode TbSetFPos(FileRef file, PositionMode mode, int64_t offset) {
    // This checks the reference too, so Find below cannot give null, and a closed file is an error
    // even for AtMark.
    const auto [code, length] = TbGetEOF(file);
    if (code != kNoError) return code;
    int64_t& mark = Find(file)->mark;
    int64_t origin = 0;
    switch (mode) {
        case PositionMode::AtMark: return kNoError;
        case PositionMode::FromStart: break;
        case PositionMode::FromEnd: origin = length; break;
        case PositionMode::FromMark: origin = mark; break;
        default: return kBadParameter;
    }
    // Compared without adding the offset, so that a huge one cannot overflow. With length 100 and
    // the mark at 40, FromMark takes -40 to 0 and refuses -41; 60 lands on 100 with kNoError, and
    // 61 stops at 100 with kEndOfFile.
    if (offset < -origin) return kBadFilePosition;
    const bool pastEnd = offset > length - origin;
    mark = pastEnd ? length : origin + offset;
    return pastEnd ? kEndOfFile : kNoError;
}

ResultOr<int64_t> TbGetEOF(FileRef file) {
    const OpenFile* entry = Find(file);
    if (entry == nullptr) return Failure{kBadFileReference};
    const auto [code, size] = entry->file->Size();
    if (code != kNoError) return Failure{code};
    return static_cast<int64_t>(size);
}

ResultCode TbSetEOF(FileRef file, int64_t length) {
    OpenFile* entry = Find(file);
    if (entry == nullptr) return kBadFileReference;
    if (length < 0) return kBadParameter;
    if (const ResultCode code = entry->file->SetSize(length)) return code;
    entry->needsSync = true;
    // Shortening to 60 brings a mark of 80 back to 60; lengthening leaves the mark alone.
    entry->mark = std::min(entry->mark, length);
    return kNoError;
}

ResultCode TbFlushFile(FileRef file) {
    OpenFile* entry = Find(file);
    return entry != nullptr ? Sync(*entry) : kBadFileReference;
}

ResultCode TbFlushVol(VolumeRef volume) {
    // The volume is only checked. What follows covers every open file and both sets, whichever
    // volume was named.
    ResultCode result = HostPathOf("", volume).code;
    if (result != kNoError) return result;
    // Keeps the first failure noted. The sync is an argument and so runs before the call, whatever
    // result already holds; one failure does not stop the later steps.
    const auto note = [&](ResultCode code) { result = result != kNoError ? result : code; };
    for (auto& [reference, entry] : Table().open) note(Sync(entry));
    note(SyncEach(Table().closedUnsynced, SyncClosedFile));
    note(SyncEach(Table().changedFolders, SyncFolder));
    return result;
}

ResultOr<VolumeRef> TbGetVRefNum(FileRef file) {
    // Goes by the path given at opening, so a file moved on the host since then still answers with
    // its old folder.
    const auto [code, path] = HostPathOfFile(file);
    if (code != kNoError) return Failure{code};
    return WorkingDirectoryOf(host::ParentFolder(path));
}

ResultOr<std::string> HostPathOfFile(FileRef file) {
    const OpenFile* entry = Find(file);
    if (entry == nullptr) return Failure{kBadFileReference};
    return entry->path;
}

}  // namespace kz
