// What the package host asks and tells the user about a whole document: where to save it and what
// to open, whether to keep its changes, what to keep when it could not be saved into its field,
// why a file could not be read or written; and the printing that the File menu asks for.
#include <array>

#include "chart/chart_results.h"
#include "chart/dialogs/file_dialogs.h"
#include "chart/editor/page_printing.h"
#include "chart/editor/page_setup.h"
#include "chart/package/package_host.h"
#include "chart/support/chart_dialogs.h"
#include "platform/pstring.h"
#include "platform/toolbox/standard_file.h"
#include "platform/win32/host_text.h"

namespace kz::chart {
namespace {

ResultOr<std::string> ChosenPath(const StandardFileReply& reply) {
    if (!reply.good) return {Failure{kCancelled}};
    const ResultOr<std::string> path = toolbox::FileSpecToPath(reply.file);
    if (!path.Ok()) return path;
    return win32::ToHostPath(path.value);
}

}  // namespace

ResultOr<std::string> PackageHost::AskPutFile(const std::string& prompt, FourCharCode type,
                                              const std::string& proposedName) {
    return ChosenPath(
        toolbox::ChooseFileToSave(PString255(prompt), PString255(proposedName), type));
}

ResultOr<std::string> PackageHost::AskGetFile(FourCharCode type) {
    const std::array<FourCharCode, 1> types{type};
    return ChosenPath(toolbox::ChooseFileToOpen(PString255(), types));
}

void PackageHost::ShowError(ResultCode code, ErrorAlert alert) {
    if (alert == ErrorAlert::FieldValue) return ShowReadError(nullptr, code);
    ShowChartError(nullptr, code);
}

bool PackageHost::AskReplaceFile(const std::string& name) {
    return ConfirmReplaceFile(nullptr, name);
}

SaveChangesAnswer PackageHost::AskSaveChanges(const ChartDocument& document, CancelChoice cancel) {
    return SaveChangesDialog(document, cancel).value_or(SaveChangesAnswer::Save);
}

int16_t PackageHost::AskAutoSaveError(ChartDocument& document, int16_t value) {
    return AutoSaveErrorDialog(document, value);
}

ResultCode PackageHost::PageSetUp(ChartDocument& document) {
    return PageSetup(document);
}

ResultCode PackageHost::Print(ChartDocument& document, Merge merge) {
    int16_t table = 0;
    if (merge == Merge::AskForSelection && !MergeSelectionDialog(document, table)) {
        return kCancelled;
    }
    return PrintSheets(document, PrintDialogs::Shown, table, document.objectList);
}

}  // namespace kz::chart
