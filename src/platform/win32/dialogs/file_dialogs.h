// The open and save dialogs. Texts and paths are in the Windows character set.
//
// They are modal and do not yield. When nobody can answer, or the program is asked to quit, they
// end as if cancelled. A path may be typed in place of a name, with either slash.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/toolbox/dialogs.h"

namespace kz::win32 {

// Items that a caller adds to the dialog are numbered from this one, after the dialog's own.
constexpr int kFirstAddedFileItem = 10;
// What the hook hears once the dialog is set up, before the user acts.
constexpr int kFileDialogStarts = -1;
// Hears kFileDialogStarts, then every item that the user acts on, before the dialog does. Items
// are read and set with the Toolbox's dialog calls.
using FileDialogHook = std::function<void(int item, DialogPtr dialog)>;

struct FileFilter {
    std::string description;
    std::string patterns;  // "*.kzb;*.kzc", whatever the case; "*.*" is every file
};

struct FileDialog {
    std::string title;                // empty for the usual one
    std::vector<FileFilter> filters;  // none offers every file
    int filterIndex = 1;              // from 1
    std::string fileName;             // offered at the start; a path also gives the folder
    // Empty for the folder of the last choice, or the current directory when that has changed
    // since.
    std::string initialFolder;
    std::string defaultExtension;  // without the full stop; added to a name that has none
    std::string cancelCaption;     // empty for the usual one
    std::string extraCaption;      // a third button, which ends the dialog
    bool refuseReadOnly = false;
    bool foldersOnly = false;  // lists no files, though a name may still be typed
    // Answers what the name field should hold now that the user has picked another filter.
    std::function<std::string(int filterIndex, std::string_view name)> filterChanged;
    // Items of the caller's, shown between the filters and the buttons and numbered from
    // kFirstAddedFileItem; their bounds are taken from the top left of the room made for them.
    DialogItemList addedItems;
    FileDialogHook hook;
    std::optional<Point> topLeft;  // of the dialog's content on the screen; else centred
};

enum class FileDialogEnd { Cancelled, Chosen, ExtraButton };

struct FileChoice {
    FileDialogEnd end = FileDialogEnd::Cancelled;
    std::string path;  // full; after the extra button, the folder shown
    int filterIndex = 0;

    bool IsChosen() const { return end == FileDialogEnd::Chosen; }
};

// The file chosen exists.
FileChoice GetOpenFileName(const FileDialog& dialog);
// Its folder exists, and the user has agreed to replace a file of that name.
FileChoice GetSaveFileName(const FileDialog& dialog);

// Forgets the folder of the last choice, as the layer's shut-down does: the next dialog starts in
// the default folder.
void ForgetLastFileDialogFolder();

}  // namespace kz::win32
