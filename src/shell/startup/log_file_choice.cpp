// The dialogs that choose the log of a data file that is opened with one: an existing log, or,
// after the open dialog's third button, a new one named after the structure.
#include "db/files/log/log_file.h"
#include "db/files/structure_file.h"
#include "foundation/text/pstrings.h"
#include "platform/toolbox/paths.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "shell/file_names.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"
#include "shell/win32/file_dialogs.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

constexpr FourCharCode kLogFileType = "KLOG"_code;
constexpr std::string_view kLogFileExtension = "KZL";
constexpr int kNewLogTitle = 4;
// The structure keeps the name of a log that it made within this many characters.
constexpr int kLongestNewLogName = 29;

std::optional<std::string> ChooseNewLogFile() {
    PString255 proposed = StructureFileName;
    SetFileExtension(proposed, kLogFileExtension);
    SetNextFileDialogType(kLogFileType);

    win32::FileDialog dialog;
    dialog.title = GetIndCString(kSaveDialogTitles, kNewLogTitle);
    dialog.filters = BuildTypeFilter(std::span(&kLogFileType, 1));
    dialog.filterIndex = static_cast<int>(dialog.filters.size());
    dialog.fileName = PStrToWinCStr(proposed);
    dialog.defaultExtension = kLogFileExtension;
    const win32::FileChoice choice = CallOnMainStack(win32::GetSaveFileName, dialog);
    if (!choice.IsChosen()) return std::nullopt;
    auto [code, spec] = toolbox::PathToFileSpec(choice.path);
    if (code != kNoError) return std::nullopt;
    PStrTruncate(spec.name, kLongestNewLogName);
    return EnginePathOfSpec(spec);
}

}  // namespace

std::optional<std::string> ChooseLogFile() {
    const FileDialogReply reply =
        ChooseFileToOpen(std::span(&kLogFileType, 1), file_dialog_text::kOpenLogFile);
    const bool wantsNewLog = UserInterrupt;
    UserInterrupt = false;
    if (!reply.good) return std::nullopt;
    // A chosen log keeps its whole name, so that the file opened is the one the user chose.
    if (!wantsNewLog) return EnginePathOfSpec(reply.file);
    return ChooseNewLogFile();
}

}  // namespace kz
