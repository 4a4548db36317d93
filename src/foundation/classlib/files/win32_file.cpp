/*
 * Implements files and folders on this machine with Win32 calls. Win32File keeps file_ and the
 * state in step: an open state means that file_ holds a handle, so the methods test the state
 * before they use it. Failures are translated from the last Win32 error into file results.
 * DirectoryScan creates, deletes and lists folders and switches the current directory, with the
 * folder's trailing backslash as the base for search patterns. Both classes let Exists settle the
 * state before they touch the disk by name.
 */
#include "foundation/classlib/files/win32_file.h"

#include <algorithm>
#include <limits>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/files/file_stream.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/win32/folders.h"

namespace kz {
namespace {

// What a failed Win32 call leaves behind, as a file result.
FileResult LastFailure() {
    // Can answer 0 although a call failed, when no error was recorded. Callers that must report a
    // failure put kFileSystemFailure in its place.
    switch (win32::GetLastError()) {
        case win32::Error::None: return 0;
        case win32::Error::EndOfFile: return kFileEnd;
        case win32::Error::DiskFull: return kFileDiskFull;
        default: return kFileSystemFailure;
    }
}

// Where the extension of the last name begins, at its full stop.
size_t ExtensionStart(std::string_view path) {
    // A full stop in a folder's name does not count: "notes.txt" gives 5, while "a.b\notes" gives
    // 9, its whole length.
    const size_t stop = path.rfind('.');
    const size_t folder = path.find_last_of("\\/");
    if (stop == std::string_view::npos) return path.size();
    if (folder != std::string_view::npos && folder > stop) return path.size();
    return stop;
}

// What to ask of Win32 for a mode, together with the state that holds once it succeeds.
struct OpenRequest {
    win32::FileAccess access;
    win32::FileSharing sharing;
    FileState state;
};

OpenRequest RequestFor(FileOpenMode mode) {
    using Access = win32::FileAccess;
    using Sharing = win32::FileSharing;
    switch (mode) {
        case FileOpenMode::Read: return {Access::Read, Sharing::Read, FileState::OpenRead};
        case FileOpenMode::Write: return {Access::Write, Sharing::Read, FileState::OpenWrite};
        case FileOpenMode::ReadWrite:
            return {Access::ReadWrite, Sharing::Read, FileState::OpenReadWrite};
        // Stands for SharedReadWrite: Open resolves Any and refuses unknown modes before it gets
        // here.
        default: return {Access::ReadWrite, Sharing::ReadWrite, FileState::OpenSharedWrite};
    }
}

// Of the characters after the last full stop; 0 without one.
ExtensionCode LastExtensionCode(std::string_view name) {
    const size_t stop = name.rfind('.');
    if (stop == std::string_view::npos) return 0;
    // Takes at most four characters, so "page.xhtml" is looked up by "xhtm".
    return SystemServices::NormalizeExtension(MakeFourCharCode(name.substr(stop + 1, 4)));
}

int32_t SizeAsResult(std::optional<int64_t> size) {
    // Sizes and positions are 32-bit in this interface: 2147483647 still fits, and one byte more
    // gives -1, as does a size that could not be read.
    if (!size || *size > std::numeric_limits<int32_t>::max()) return kFileSystemFailure;
    return static_cast<int32_t>(*size);
}

}  // namespace

Win32File::Win32File(TextRun path, FourCharCode type, FourCharCode creator)
    : FileObject(path, type, creator) {
    const std::string given = GetPath();
    // Without a type the extension decides it. With one, the type wins, and whatever extension the
    // path has is cut off below.
    if (type == 0) {
        const ExtensionCode extension = SystemServices::GetExtensionCode(given);
        const FourCharCode mapped =
            extension != 0 && TheSystem ? TheSystem->MapExtensionToType(extension) : 0;
        SetFileType(mapped);
        SetCreator(0);
        // The path keeps an extension that no type stands for, or the file could not be found.
        if (mapped == 0) return;
    }
    // FullName adds the type's extension, so leaving it in the path would double it: "notes.txt"
    // would become "notes.txt.txt".
    SetPath(given.substr(0, ExtensionStart(given)));
}

Win32File::~Win32File() {
    if (IsOpenState(GetState())) static_cast<void>(Close());
}

// Leaves the new file open for reading and writing, so the caller has to close it.
FileResult Win32File::Create(IfFileExists ifExists) {
    if (IsOpenState(GetState())) return kFileAlreadyThere;
    if (Exists()) {
        if (ifExists == IfFileExists::Fail) return kFileAlreadyThere;
        if (Delete() != 0) return kFileNotDeleted;
    }
    // Exists may answer from a state settled long ago. CreateNew fails if a file of that name has
    // appeared since, where another disposition could overwrite it.
    file_ = win32::CreateFileA(FullName(kFileNameCapacity), win32::FileAccess::ReadWrite,
                               win32::FileSharing::Read, win32::FileDisposition::CreateNew);
    if (file_ == nullptr) return LastFailure();
    SetState(FileState::OpenReadWrite);
    return 0;
}

FileResult Win32File::Delete() {
    if (IsOpenState(GetState())) return kFileIsOpen;
    if (!Exists()) return kFileAbsent;
    if (!win32::DeleteFileA(FullName(kFileNameCapacity))) return LastFailure();
    // Lets a following Create go ahead without looking at the disk again.
    SetState(FileState::Absent);
    return 0;
}

FileResult Win32File::OpenInMode(FileOpenMode mode) {
    const OpenRequest request = RequestFor(mode);
    file_ = win32::CreateFileA(FullName(kFileNameCapacity), request.access, request.sharing,
                               win32::FileDisposition::OpenExisting);
    // The state stays as it was on failure, which lets Open go on to the next mode.
    if (file_ == nullptr) return LastFailure();
    SetState(request.state);
    return 0;
}

FileResult Win32File::Open(FileOpenMode mode) {
    if (IsOpenState(GetState())) return kFileIsOpen;
    if (!Exists()) return kFileAbsent;
    if (mode == FileOpenMode::Any) {
        // From the widest access to the narrowest. A file marked read-only refuses the first three
        // and opens with Read.
        for (const FileOpenMode each : {FileOpenMode::SharedReadWrite, FileOpenMode::ReadWrite,
                                        FileOpenMode::Write, FileOpenMode::Read}) {
            if (OpenInMode(each) == 0) return 0;
        }
        return kFileNotOpened;
    }
    // RequestFor would treat an unknown number as shared writing, so it is refused here.
    if (mode < FileOpenMode::Any || mode > FileOpenMode::SharedReadWrite) return kFileNotOpened;
    return OpenInMode(mode);
}

FileResult Win32File::Close() {
    if (!IsOpenState(GetState())) return kFileClosed;
    // Flushed while the handle is still there, and just for writable states. A failed flush
    // changes the result but not the outcome: the file counts as closed either way.
    const bool flushed = !IsWritableState(GetState()) || win32::FlushFileBuffers(*file_);
    file_ = nullptr;
    SetState(FileState::Closed);
    return flushed ? kNoError : kFileNotClosed;
}

FileResult Win32File::Read(void* buffer, int32_t& count) {
    if (!IsOpenState(GetState())) return kFileClosed;
    // Bytes that an attached writer holds back must be in the file before it is read.
    if (FileStream* stream = GetAttachedStream())
        DiscardResult(stream->WriteOutPending(), "the stream keeps its first failure");
    const int32_t asked = std::max(count, 0);
    const auto read =
        win32::ReadFile(*file_, {static_cast<uint8_t*>(buffer), static_cast<size_t>(asked)});
    if (!read) {
        count = 0;
        return LastFailure() == 0 ? kFileSystemFailure : LastFailure();
    }
    count = static_cast<int32_t>(*read);
    return count < asked ? kFileEnd : kNoError;
}

FileResult Win32File::Write(const void* bytes, int32_t count) {
    // Covers a closed file too, since the states below OpenWrite all fail this test.
    if (!IsWritableState(GetState())) return kFileNotWritable;
    if (count < 0) return kFileSystemFailure;
    if (win32::WriteFile(*file_,
                         {static_cast<const uint8_t*>(bytes), static_cast<size_t>(count)})) {
        return 0;
    }
    return LastFailure() == 0 ? kFileSystemFailure : LastFailure();
}

int32_t Win32File::GetPosition() {
    if (!IsOpenState(GetState())) return kFileSystemFailure;
    return SizeAsResult(static_cast<int64_t>(file_->position));
}

// Serves both absolute and relative moves; the origin tells which, and a negative distance from
// the current position goes back.
FileResult Win32File::MoveTo(int64_t distance, win32::SeekOrigin origin) {
    if (!IsOpenState(GetState())) return kFileClosed;
    if (win32::SetFilePointer(*file_, distance, origin)) return 0;
    return LastFailure() == 0 ? kFileSystemFailure : LastFailure();
}

FileResult Win32File::SetPosition(int32_t position) {
    return MoveTo(position, win32::SeekOrigin::Start);
}

FileResult Win32File::SkipBy(int32_t distance) {
    return MoveTo(distance, win32::SeekOrigin::Current);
}

int32_t Win32File::GetSize() {
    if (IsOpenState(GetState())) {
        // The handle's size would miss bytes that the stream has not written out yet.
        if (FileStream* stream = GetAttachedStream()) return stream->GetLength();
        return SizeAsResult(win32::GetFileSize(*file_));
    }
    if (!Exists()) return kFileSystemFailure;
    // A closed file is opened for the length of this query without touching file_ or the state.
    // Sharing reads and writes lets the query work while someone else has the file open for
    // writing.
    const auto query =
        win32::CreateFileA(FullName(kFileNameCapacity), win32::FileAccess::Read,
                           win32::FileSharing::ReadWrite, win32::FileDisposition::OpenExisting);
    if (!query) return kFileSystemFailure;
    return SizeAsResult(win32::GetFileSize(*query));
}

FileResult Win32File::SetSize(int32_t size) {
    if (!IsWritableState(GetState())) return kFileNotWritable;
    // SetEndOfFile cuts or extends at the current position, so the position ends up at the new
    // size. Callers must set it again before they go on, as FileStream does before its transfers.
    if (const FileResult result = SetPosition(size)) return result;
    if (win32::SetEndOfFile(*file_)) return 0;
    return LastFailure() == 0 ? kFileSystemFailure : LastFailure();
}

FileResult Win32File::CopyToNamed(std::string_view name, IfFileExists ifExists) {
    if (!Exists()) return kFileAbsent;
    // The copy takes this file's type and with it the same extension, whatever extension the name
    // carries when the type is not 0.
    Win32File target(TextRun(name, TextEncoding::Windows), GetFileType(), GetCreator());
    if (const FileResult result = target.Create(ifExists)) return result;
    const FileResult result = CopyContentsTo(target);
    // Closed explicitly because the destructor would drop the result, and a failed flush has to
    // fail the copy.
    const FileResult closed = target.Close();
    return result != 0 ? result : closed;
}

FileResult Win32File::CopyTo(FileObject& target, IfFileExists ifExists) {
    // A local target lends just its path: the copy is made through an object of its own, and the
    // state that target holds does not change.
    if (!target.IsRemote()) return CopyToNamed(target.GetPath(), ifExists);
    if (!Exists()) return kFileAbsent;
    if (const FileResult result = target.Create(ifExists)) return result;
    // The remote target stays open afterwards, and closing it is left to its owner.
    return CopyContentsTo(target);
}

DirectoryScan::DirectoryScan(TextRun path) : FolderRef(path) {
    // Names and patterns are appended directly: "C:\work" becomes "C:\work\", and List searches
    // "C:\work\*.*". An empty path stays empty.
    if (!GetPath().empty() && GetPath().back() != '\\') SetPath(GetPath() + '\\');
}

FileResult DirectoryScan::CreateFolder(IfFileExists ifExists) {
    if (Exists()) {
        if (ifExists == IfFileExists::Fail) return kFileAlreadyThere;
        // Replacing works for an empty folder; one with contents makes DeleteFolder answer
        // kFolderNotEmpty, and nothing is changed.
        if (const FileResult result = DeleteFolder()) return result;
    }
    if (!win32::CreateDirectoryA(FullName(kFolderNameCapacity))) return kFolderNotCreated;
    SetState(FileState::Closed);
    return 0;
}

FileResult DirectoryScan::DeleteFolder() {
    if (!Exists()) return kFileAbsent;
    if (!IsEmpty()) return kFolderNotEmpty;
    if (!win32::RemoveDirectoryA(FullName(kFolderNameCapacity))) return kFileNotDeleted;
    SetState(FileState::Absent);
    return 0;
}

bool DirectoryScan::IsEmpty() {
    if (!Exists()) return false;
    const auto found = win32::FindFiles(FullName(kFolderNameCapacity) + "*.*");
    // An empty folder lists just its two dot entries. A search that fails counts as not empty, so
    // DeleteFolder then refuses.
    return found && found->size() == 2 && (*found)[0].name == "." && (*found)[1].name == "..";
}

// Null means that the folder is absent, the search failed or found nothing, or the list could not
// be built. A folder with just its dot entries gives an empty array.
std::unique_ptr<ObjectArray> DirectoryScan::List(const LongArray* filter, ListedKinds kinds) {
    if (!Exists()) return nullptr;
    const auto found = win32::FindFiles(FullName(kFolderNameCapacity) + "*.*");
    if (!found || found->empty()) return nullptr;
    auto names = std::make_unique<ObjectArray>();
    if (names == nullptr) return nullptr;
    for (const win32::FoundFile& each : *found) {
        // Skips the two dot entries and also any other name that starts with a full stop, such as
        // ".settings".
        if (each.name.starts_with('.')) continue;
        if (each.isFolder ? kinds == ListedKinds::Files : kinds == ListedKinds::Folders) continue;
        // The filter holds file types and applies to files alone; folders that the kinds let
        // through are listed regardless of it.
        if (!each.isFolder && filter != nullptr) {
            const ExtensionCode extension = LastExtensionCode(each.name);
            const FourCharCode type = TheSystem ? TheSystem->MapExtensionToType(extension) : 0;
            if (filter->Find(static_cast<int32_t>(type)) == kElementNotFound) continue;
        }
        auto name = std::make_unique<Text255>(each.name, TextEncoding::Windows);
        // One name that cannot be added drops the whole list, so a caller does not take a part for
        // everything.
        if (name == nullptr || names->AppendObject(std::move(name)) == kElementNotFound) {
            return nullptr;
        }
    }
    return names;
}

int32_t DirectoryScan::MakeCurrentDirectory() {
    if (!Exists()) return -1;
    // Changes the directory for the whole process, which is also where FolderRef::Exists looks for
    // names it cannot find as given.
    return win32::SetCurrentDirectoryA(FullName(kFolderNameCapacity)) ? 0 : -1;
}

int32_t DirectoryScan::EnterFolder() {
    if (!Exists()) return -1;
    // Remembered before the switch, and one level deep: entering again replaces the folder saved
    // earlier.
    savedFolder_.reset(
        new DirectoryScan(TextRun(win32::GetCurrentDirectoryA(), TextEncoding::Windows)));
    return MakeCurrentDirectory();
}

int32_t DirectoryScan::LeaveFolder() {
    // Answers -1 if no folder was entered. The saved folder is kept, so a second call goes to the
    // same place.
    return savedFolder_ ? savedFolder_->MakeCurrentDirectory() : -1;
}

}  // namespace kz
