// The dialogs for choosing the database's files. Each has a third button, which closes it and sets
// UserInterrupt. No other process runs while one is open.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "platform/toolbox/files.h"
#include "platform/win32/dialogs/file_dialogs.h"

namespace kz {

// Items of the string list of these dialogs.
namespace file_dialog_text {
constexpr int16_t kList = 128;
constexpr int16_t kQuit = 1;
constexpr int16_t kNew = 2;
constexpr int16_t kCreateDataFile = 3;
constexpr int16_t kOpenDataFile = 4;
constexpr int16_t kOpen = 5;
constexpr int16_t kOpenLogFile = 16;
constexpr int16_t kAllTypes = 17;
}  // namespace file_dialog_text

// The string list of the save dialogs' titles.
constexpr int16_t kSaveDialogTitles = 171;

struct FileDialogReply {
    // A file was chosen or the third button pressed.
    bool good = false;
    // Without a name unless one was chosen.
    FileSpec file;
};

enum class CancelCaption { Cancel, Quit };

// The third button offers a new file.
FileDialogReply ChooseFileToOpen(std::span<const FourCharCode> types, int16_t titleItem,
                                 CancelCaption cancel = CancelCaption::Cancel);
// The third button offers an existing file.
FileDialogReply ChooseDataFileToCreate(PStringView proposedName);

// The engine path of a chosen file; none for a reply without a name or on an unknown volume.
std::optional<std::string> EnginePathOfSpec(const FileSpec& spec);

// One entry for each row of the file-type table with one of the types, in their order, then one
// for them all when there is more than one. The dialogs start with the last.
std::vector<win32::FileFilter> BuildTypeFilter(std::span<const FourCharCode> types);

// The only type that the layer's next file dialog offers.
void SetNextFileDialogType(FourCharCode type);

}  // namespace kz
