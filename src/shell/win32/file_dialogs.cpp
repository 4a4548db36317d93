#include "shell/win32/file_dialogs.h"

#include "db/files/data_segments.h"
#include "db/files/open_structure.h"
#include "foundation/text/characters.h"
#include "language/formats/file_types.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/standard_file.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "shell/file_names.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"
#include "shell/win32/windows_text.h"

namespace kz {
namespace {

constexpr FourCharCode kDataFileType = "dat5"_code;
constexpr FourCharCode kSegmentFileType = "dax5"_code;
constexpr std::string_view kSegmentFileExtension = "DAX";
constexpr int16_t kNewSegmentTitle = 5;
constexpr size_t kLongestDataFileName = 31;

std::string DialogText(int16_t item) {
    return GetIndCString(file_dialog_text::kList, item);
}

}  // namespace

std::vector<win32::FileFilter> BuildTypeFilter(std::span<const FourCharCode> types) {
    std::vector<win32::FileFilter> filters;
    std::string combined;
    for (const FourCharCode type : types) {
        for (const FileTypeRow& row : GetFileTypeTable()) {
            if (row.type != type || row.description.empty()) continue;
            filters.push_back({.description = row.description, .patterns = "*." + row.extension});
            combined += (combined.empty() ? "*." : ";*.") + row.extension;
        }
    }
    if (filters.size() > 1) {
        filters.push_back({.description = DialogText(file_dialog_text::kAllTypes) + combined + ")",
                           .patterns = combined});
    }
    return filters;
}

namespace {

FileDialogReply ReplyTo(const win32::FileChoice& choice) {
    FileDialogReply reply;
    if (choice.end == win32::FileDialogEnd::ExtraButton) UserInterrupt = true;
    if (choice.IsChosen()) {
        const auto [code, spec] = toolbox::PathToFileSpec(choice.path);
        if (code == kNoError) reply.file = spec;
    }
    reply.good = choice.IsChosen() || UserInterrupt;
    return reply;
}

}  // namespace

FileDialogReply ChooseFileToOpen(std::span<const FourCharCode> types, int16_t titleItem,
                                 CancelCaption cancel) {
    win32::FileDialog dialog;
    dialog.title = DialogText(titleItem);
    dialog.filters = BuildTypeFilter(types);
    dialog.filterIndex = static_cast<int>(dialog.filters.size());
    if (cancel == CancelCaption::Quit) dialog.cancelCaption = DialogText(file_dialog_text::kQuit);
    dialog.extraCaption = DialogText(file_dialog_text::kNew);
    UserInterrupt = false;
    return ReplyTo(CallOnMainStack(win32::GetOpenFileName, dialog));
}

FileDialogReply ChooseDataFileToCreate(PStringView proposedName) {
    win32::FileDialog dialog;
    dialog.title = DialogText(file_dialog_text::kCreateDataFile);
    dialog.filters = BuildTypeFilter(std::span(&kDataFileType, 1));
    dialog.filterIndex = static_cast<int>(dialog.filters.size());
    PString255 name(proposedName.substr(0, kLongestDataFileName));
    SetFileExtension(name, kDataFileExtension);
    dialog.fileName = TwoByteScript ? std::string(name.View()) : PStrToWinCStr(name);
    dialog.defaultExtension = kDataFileExtension;
    dialog.extraCaption = DialogText(file_dialog_text::kOpen);
    UserInterrupt = false;
    return ReplyTo(CallOnMainStack(win32::GetSaveFileName, dialog));
}

std::optional<std::string> EnginePathOfSpec(const FileSpec& spec) {
    if (spec.name.View().empty()) return std::nullopt;
    const auto [code, hostPath] = HostPathOf(spec.name.View(), spec.volume, spec.directory);
    if (code != kNoError) return std::nullopt;
    return EnginePathOf(hostPath);
}

// The proposal keeps its extension, the segment's number; a name typed without one gets the
// extension of segment files.
std::optional<std::string> AskForDataSegmentPath(PStringView proposedName) {
    win32::FileDialog dialog;
    dialog.title = GetIndCString(kSaveDialogTitles, kNewSegmentTitle);
    dialog.filters = BuildTypeFilter(std::span(&kSegmentFileType, 1));
    dialog.filterIndex = static_cast<int>(dialog.filters.size());
    dialog.fileName = TwoByteScript ? std::string(proposedName) : PStrToWinCStr(proposedName);
    dialog.defaultExtension = kSegmentFileExtension;
    const win32::FileChoice choice = CallOnMainStack(win32::GetSaveFileName, dialog);
    if (!choice.IsChosen()) return std::nullopt;
    const auto [code, spec] = toolbox::PathToFileSpec(choice.path);
    if (code != kNoError) return std::nullopt;
    return EnginePathOfSpec(spec);
}

void SetNextFileDialogType(FourCharCode type) {
    toolbox::SetFileDialogTypes(std::span(&type, 1));
}

}  // namespace kz
