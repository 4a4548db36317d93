// Names of files and folders, and the operations of an open file, for local and remote files alike.
//
// A FolderRef holds a path and a state that the first Exists computes and later operations keep up
// to date; nothing else refreshes it, so a file that someone else deletes still counts as present.
// A file's path has no extension: its full name on disk adds the one that the type map gives for
// its file type. A folder's path ends with a backslash. Paths are in the Windows code page.
//
// File results are kNoError or one of the codes below, in the result type that a caller cannot
// drop unawares; nothing throws and nothing yields.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/text_encoding.h"
#include "platform/four_char_code.h"
#include "platform/result_code.h"

namespace kz {

class FileStream;

// The results of the file operations, with codes of their own below.
using FileResult = ResultCode;

constexpr FileResult kFileSystemFailure = -1;  // also a failed position or size query
constexpr FileResult kFileNotAvailable = -2;   // the operation is not for this class
constexpr FileResult kNoCopyBuffer = 100;
constexpr FileResult kFileEnd = 200;     // fewer bytes read than asked
constexpr FileResult kFileClosed = 201;  // not open
constexpr FileResult kFileIsOpen = 202;  // or another stream is attached
constexpr FileResult kFileDiskFull = 203;
constexpr FileResult kFileAbsent = 208;
constexpr FileResult kFolderNotCreated = 209;
constexpr FileResult kFileNotDeleted = 210;
constexpr FileResult kFileNotOpened = 211;
constexpr FileResult kFileNotClosed = 212;
constexpr FileResult kFileNotWritable = 213;
constexpr FileResult kFolderNotEmpty = 216;
constexpr FileResult kFileAlreadyThere = 217;

enum class FileState : int32_t {
    Unknown = 0,
    Absent = 1,
    OtherKind = 2,  // a folder where a file is expected, or the reverse
    Closed = 3,
    OpenRead = 4,
    OpenWrite = 5,
    OpenReadWrite = 6,
    OpenSharedWrite = 7,  // reading and writing, and others may write too
};

constexpr bool IsOpenState(FileState state) {
    return state > FileState::Closed;
}
constexpr bool IsWritableState(FileState state) {
    return state >= FileState::OpenWrite;
}

// The modes of FileObject::Open: 0 tries the others from the last to the first.
enum class FileOpenMode : int32_t {
    Any = 0,
    Read = 1,
    Write = 2,
    ReadWrite = 3,
    SharedReadWrite = 4,
};

enum class IfFileExists { Fail, Replace };

class FolderRef : public BaseObject {
public:
    virtual bool IsFolder() const = 0;

    // Examines the disk the first time only. A name that is not found as given is looked for in
    // the current directory, and then the path becomes the name found there.
    bool Exists();

    // The path, then for a file a full stop and the extension of its type, cut to fit the buffer
    // with its zero byte. The extension is left off when fewer than five bytes remain.
    void GetFullPathC(std::span<char> buffer, TextEncoding codePage = TextEncoding::Windows) const;
    std::string GetFullPath() const;

    const std::string& GetPath() const { return path_; }
    FileState GetState() const { return state_; }

protected:
    explicit FolderRef(TextRun path);

    // The full name as the Win32 calls take it: at most `capacity` - 1 bytes.
    static constexpr size_t kFileNameCapacity = 2048;
    static constexpr size_t kFolderNameCapacity = 260;
    std::string FullName(size_t capacity) const;

    void SetState(FileState state) { state_ = state; }
    void SetPath(std::string path) { path_ = std::move(path); }
    // What the full name adds to the path; empty for a folder.
    virtual std::string Extension() const { return {}; }

private:
    FileState state_ = FileState::Unknown;
    std::string path_;
};

class FileObject : public FolderRef {
public:
    bool IsFolder() const override { return false; }

    [[nodiscard]] virtual FileResult Create(IfFileExists ifExists) = 0;
    [[nodiscard]] virtual FileResult Delete() = 0;
    [[nodiscard]] virtual FileResult Open(FileOpenMode mode) = 0;
    [[nodiscard]] virtual FileResult Close() = 0;
    // `count` becomes the number of bytes read; kFileEnd when that is fewer than asked.
    [[nodiscard]] virtual FileResult Read(void* buffer, int32_t& count) = 0;
    [[nodiscard]] virtual FileResult Write(const void* bytes, int32_t count) = 0;
    virtual int32_t GetPosition() = 0;
    [[nodiscard]] virtual FileResult SetPosition(int32_t position) = 0;
    [[nodiscard]] virtual FileResult SkipBy(int32_t distance) = 0;
    // -1 when it cannot be known. An attached stream's length counts what it has not written.
    virtual int32_t GetSize() = 0;
    [[nodiscard]] virtual FileResult SetSize(int32_t size) = 0;
    // The type decides the extension of the full name.
    virtual void SetFileType(FourCharCode type) { fileType_ = type; }
    virtual void SetCreator(FourCharCode creator) { creator_ = creator; }
    // Copy the whole file. Any failure of reading or writing fails the copy.
    [[nodiscard]] virtual FileResult CopyTo(FileObject& target, IfFileExists ifExists) = 0;
    [[nodiscard]] virtual FileResult CopyToNamed(std::string_view name, IfFileExists ifExists) = 0;
    [[nodiscard]] virtual FileResult QueryExtra(int32_t, int32_t) { return kFileNotAvailable; }
    [[nodiscard]] virtual FileResult QueryState() { return kFileNotAvailable; }
    virtual bool IsRemote() const { return false; }

    FourCharCode GetFileType() const { return fileType_; }
    FourCharCode GetCreator() const { return creator_; }

    FileStream* GetAttachedStream() const { return attachedStream_; }
    // kFileIsOpen when another stream is attached; null detaches.
    [[nodiscard]] FileResult AttachStream(FileStream* stream);

    // Only from a remote file; kFileNotAvailable for any other.
    [[nodiscard]] FileResult CopyFrom(FileObject& source, IfFileExists ifExists);

protected:
    FileObject(TextRun path, FourCharCode type, FourCharCode creator)
        : FolderRef(path), fileType_(type), creator_(creator) {}

    std::string Extension() const override;

    // Fills an open, writable target with the whole of this file, which must exist. The target is
    // left open.
    [[nodiscard]] FileResult CopyContentsTo(FileObject& target);

private:
    FileStream* attachedStream_ = nullptr;
    FourCharCode fileType_;
    FourCharCode creator_;
};

}  // namespace kz
