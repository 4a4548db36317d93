// The open and save dialogs in the Toolbox's terms: file types become filters by the file-type
// table, and the path chosen becomes a file spec.
#include "platform/toolbox/standard_file.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/toolbox/character_sets.h"
#include "platform/win32/dialogs/file_dialogs.h"

namespace kz {
namespace {

std::optional<std::vector<FourCharCode>>& NextTypes() {
    static auto* const types = new std::optional<std::vector<FourCharCode>>;
    return *types;
}

// One filter to a row of the table, and when there are several, one more for all of them, which
// is the one chosen at the start.
std::vector<win32::FileFilter> FiltersFor(std::span<const FourCharCode> types) {
    std::vector<win32::FileFilter> filters;
    std::string combined;
    for (const FourCharCode type : types) {
        for (const FileTypeRow& row : RegisteredFileTypes()) {
            if (row.type != type || row.description.empty()) continue;
            const std::string pattern = "*." + row.extension;
            filters.push_back({MacToWindowsText(row.description), pattern});
            combined += (combined.empty() ? "" : ";") + pattern;
        }
    }
    if (filters.size() > 1) filters.push_back({"All of these (" + combined + ")", combined});
    return filters;
}

std::string ExtensionOfType(FourCharCode type) {
    for (const FileTypeRow& row : RegisteredFileTypes()) {
        if (row.type == type) return row.extension;
    }
    return {};
}

StandardFileReply ReplyFor(const win32::FileChoice& choice) {
    StandardFileReply reply;
    if (!choice.IsChosen()) return reply;
    const ResultOr<FileSpec> spec = TbPathToFSSpec(choice.path);
    if (!spec.Ok()) return reply;
    reply.good = true;
    reply.file = spec.value;
    reply.type = FileTypeOfName(choice.path);
    return reply;
}

}  // namespace

void TbSetFileDialogTypes(std::span<const FourCharCode> types) {
    NextTypes() = std::vector<FourCharCode>(types.begin(), types.end());
}

StandardFileReply TbSFGetFile(PStringView prompt, std::span<const FourCharCode> types) {
    const std::optional<std::vector<FourCharCode>> next = std::exchange(NextTypes(), std::nullopt);
    win32::FileDialog dialog{.title = MacToWindowsText(prompt)};
    dialog.filters = FiltersFor(next ? std::span<const FourCharCode>(*next) : types);
    dialog.filterIndex = static_cast<int>(dialog.filters.size());
    return ReplyFor(win32::GetOpenFileName(dialog));
}

StandardFileReply TbSFPutFile(PStringView prompt, PStringView defaultName, FourCharCode type) {
    win32::FileDialog dialog{.title = MacToWindowsText(prompt),
                             .fileName = MacToWindowsText(defaultName),
                             .defaultExtension = ExtensionOfType(type)};
    if (type != kUnknownFileType) dialog.filters = FiltersFor(std::span(&type, 1));
    return ReplyFor(win32::GetSaveFileName(dialog));
}

}  // namespace kz
