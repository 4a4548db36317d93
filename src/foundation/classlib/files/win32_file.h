// Files of the local disk, and folders.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/classlib/arrays/array_declarations.h"
#include "foundation/classlib/files/folder_ref.h"
#include "platform/win32/files.h"

namespace kz {

class Win32File final : public FileObject {
public:
    // The extension of the name given decides the type when `type` is 0, and then the creator is
    // 0 too. An extension that the type map does not know stays in the path.
    Win32File(TextRun path, FourCharCode type = 0, FourCharCode creator = 0);
    // Closes an open file.
    ~Win32File() override;

    [[nodiscard]] FileResult Create(IfFileExists ifExists) override;
    [[nodiscard]] FileResult Delete() override;
    [[nodiscard]] FileResult Open(FileOpenMode mode) override;
    [[nodiscard]] FileResult Close() override;
    [[nodiscard]] FileResult Read(void* buffer, int32_t& count) override;
    [[nodiscard]] FileResult Write(const void* bytes, int32_t count) override;
    int32_t GetPosition() override;
    [[nodiscard]] FileResult SetPosition(int32_t position) override;
    [[nodiscard]] FileResult SkipBy(int32_t distance) override;
    int32_t GetSize() override;
    [[nodiscard]] FileResult SetSize(int32_t size) override;
    [[nodiscard]] FileResult CopyTo(FileObject& target, IfFileExists ifExists) override;
    [[nodiscard]] FileResult CopyToNamed(std::string_view name, IfFileExists ifExists) override;

private:
    [[nodiscard]] FileResult OpenInMode(FileOpenMode mode);
    [[nodiscard]] FileResult MoveTo(int64_t distance, win32::SeekOrigin origin);

    win32::FileHandle file_;
};

enum class ListedKinds { FilesAndFolders = 0, Files = 1, Folders = 2 };

class DirectoryScan final : public FolderRef {
public:
    // A backslash is added to a path that does not end with one.
    explicit DirectoryScan(TextRun path);

    bool IsFolder() const override { return true; }

    [[nodiscard]] FileResult CreateFolder(IfFileExists ifExists);
    // Only an empty folder.
    [[nodiscard]] FileResult DeleteFolder();
    // Hidden files count. False for a folder that does not exist.
    bool IsEmpty();
    // A Text255 for each name in the folder, except those that begin with a full stop, in the
    // Windows code page; null for a folder that does not exist or lists nothing. With a filter of
    // types, only the files whose extensions map to one of them.
    std::unique_ptr<ObjectArray> List(const LongArray* filter, ListedKinds kinds);

    // Each answers 0, or -1 when the folder does not exist or cannot be made current.
    [[nodiscard]] int32_t MakeCurrentDirectory();
    // Remembers the current directory, in place of one remembered before, and enters this one.
    [[nodiscard]] int32_t EnterFolder();
    // Goes back to the folder that EnterFolder remembered, which stays remembered.
    [[nodiscard]] int32_t LeaveFolder();

private:
    std::unique_ptr<DirectoryScan> savedFolder_;
};

}  // namespace kz
