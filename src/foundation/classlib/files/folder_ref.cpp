/*
 * Joins paths and extensions into full names, checks them against the disk, and holds what file
 * classes share: the link to a stream and the copying of contents. Exists settles the state once,
 * and derived classes then move it with SetState as they create, open, close or delete. Copying
 * goes through the virtual operations of both files, so either side may be local or remote. For a
 * remote source the receiving file runs CopyFrom, which creates itself and has the source fill it.
 */
#include "foundation/classlib/files/folder_ref.h"

#include <algorithm>
#include <cstring>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/system/code_pages.h"
#include "foundation/classlib/system/system_services.h"
#include "platform/toolbox/character_sets.h"
#include "platform/win32/files.h"
#include "platform/win32/folders.h"

namespace kz {
namespace {

constexpr size_t kLeastRoomForExtension = 5;
constexpr int32_t kLargestCopyBuffer = 32768;

// Just the Mac encoding is converted; for any other the Windows bytes go out unchanged.
std::string CodePageText(std::string_view windowsText, TextEncoding codePage) {
    return codePage == TextEncoding::Mac ? WindowsToMacText(windowsText) : std::string(windowsText);
}

}  // namespace

FolderRef::FolderRef(TextRun path) : path_(BytesInCodePage(path, TextEncoding::Windows)) {}

std::string FolderRef::FullName(size_t capacity) const {
    // Without this, capacity - 1 would wrap around and let the whole path through.
    if (capacity == 0) return {};
    std::string name = path_.substr(0, capacity - 1);
    const std::string extension = Extension();
    // The room counts the zero byte. With a capacity of 260, a path of 255 bytes leaves 5 and gets
    // its extension, while one of 256 goes without.
    if (!extension.empty() && capacity - name.size() >= kLeastRoomForExtension) {
        name += '.';
        name += extension;
    }
    return name;
}

void FolderRef::GetFullPathC(std::span<char> buffer, TextEncoding codePage) const {
    if (buffer.empty()) return;
    const std::string name = CodePageText(FullName(buffer.size()), codePage);
    // Measured after the conversion, so the copy and its zero byte stay within the buffer however
    // long the converted name is.
    const size_t length = std::min(name.size(), buffer.size() - 1);
    std::memcpy(buffer.data(), name.data(), length);
    buffer[length] = '\0';
}

std::string FolderRef::GetFullPath() const {
    return FullName(kFileNameCapacity);
}

bool FolderRef::Exists() {
    // Relies on the order of FileState: Absent and OtherKind answer false, Closed and the open
    // states true.
    if (state_ != FileState::Unknown) return state_ > FileState::OtherKind;
    const std::string name = FullName(kFolderNameCapacity);
    auto attributes = win32::GetFileAttributesA(name);
    if (!attributes) {
        if (const auto found = win32::SearchPathA(win32::GetCurrentDirectoryA(), name)) {
            // The path keeps leaving the extension to the type.
            const std::string added = name.substr(std::min(name.size(), path_.size()));
            // With path "notes" and type extension "txt", the name is "notes.txt". If
            // "C:\work\notes.txt" is found, the path becomes "C:\work\notes", and FullName adds
            // ".txt" again.
            path_ =
                found->ends_with(added) ? found->substr(0, found->size() - added.size()) : *found;
            attributes = win32::GetFileAttributesA(*found);
        }
    }
    if (!attributes) {
        state_ = FileState::Absent;
        return false;
    }
    const bool isFolder = (*attributes & win32::kDirectoryAttribute) != 0;
    state_ = isFolder == IsFolder() ? FileState::Closed : FileState::OtherKind;
    return state_ == FileState::Closed;
}

std::string FileObject::Extension() const {
    return TheSystem ? SystemServices::ExtensionText(TheSystem->MapFileType(fileType_)) : "";
}

FileResult FileObject::AttachStream(FileStream* stream) {
    // Attaching the same stream again is allowed, and null is accepted whoever is attached.
    if (attachedStream_ != nullptr && stream != nullptr && stream != attachedStream_) {
        return kFileIsOpen;
    }
    attachedStream_ = stream;
    return 0;
}

FileResult FileObject::CopyContentsTo(FileObject& target) {
    const bool opened = !IsOpenState(GetState());
    if (opened) {
        if (const FileResult result = Open(FileOpenMode::Read)) return result;
    }
    const int32_t size = GetSize();
    FileResult result = size < 0 ? kFileSystemFailure : kNoError;
    Ptr buffer = nullptr;
    if (result == 0) {
        // At least one byte, so that an empty file does not ask for a block of size 0.
        buffer = HandleManager::NewPtr(std::clamp(size, 1, kLargestCopyBuffer));
        if (buffer == nullptr) result = kNoCopyBuffer;
    }
    if (result == 0) result = SetPosition(0);
    if (result == 0) result = target.SetPosition(0);
    // Asks for no more than the size promised, so a kFileEnd from Read means the file fell short
    // and ends the copy as a failure. A file of 100000 bytes goes in three blocks of 32768 and one
    // of 1696.
    for (int32_t copied = 0; result == 0 && copied < size;) {
        int32_t count = std::min(size - copied, kLargestCopyBuffer);
        result = Read(buffer, count);
        if (result == 0) result = target.Write(buffer, count);
        copied += count;
    }
    HandleManager::DisposePtr(buffer);
    // A source that was open already stays open, with its position moved by the copy.
    if (opened) {
        const FileResult closed = Close();
        if (result == 0) result = closed;
    }
    return result;
}

FileResult FileObject::CopyFrom(FileObject& source, IfFileExists ifExists) {
    if (!source.IsRemote()) return kFileNotAvailable;
    if (const FileResult result = Create(ifExists)) return result;
    const FileResult result = source.CopyContentsTo(*this);
    // Closed even when the copy failed. The new file then stays behind with what it received.
    const FileResult closed = Close();
    return result != 0 ? result : closed;
}

}  // namespace kz
