// What the package host asks of the user about a whole document, and the printing that the
// File menu asks for.
#include "chart/chart_results.h"
#include "chart/dialogs/file_dialogs.h"
#include "chart/editor/page_printing.h"
#include "chart/editor/page_setup.h"
#include "chart/package/package_host.h"

namespace kz::chart {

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
