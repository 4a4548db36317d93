// The commands that print an area: all its objects, or once for each record of a table's
// selection. Both can run the page set-up first and show the print dialog; they print as the
// File menu does.
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/dialogs/file_dialogs.h"
#include "chart/editor/page_printing.h"
#include "chart/editor/page_setup.h"
#include "chart/engine/engine_calls.h"

namespace kz::chart {
namespace {

// The positions after the area: the flags that ask for the print and page set-up dialogs, for a
// merge after the table whose records it prints.
struct PrintParameter {
    enum : int { kDialog = 2, kSetUp = 3 };
};
struct MergeParameter {
    enum : int { kTable = 2, kDialog = 3, kSetUp = 4 };
};

// A method's flag asks for a dialog with any value but 0.
bool Asks(int16_t flag) {
    return flag != 0;
}

// The page set-up first when asked for; the job when it was not cancelled.
ResultCode PrintAfterSetUp(ChartDocument& document, int16_t dialogFlag, int16_t setUpFlag,
                           int16_t table) {
    if (Asks(setUpFlag)) {
        if (const ResultCode code = PageSetup(document); code != kNoError) return code;
    }
    return PrintSheets(document, Asks(dialogFlag) ? PrintDialogs::Shown : PrintDialogs::None, table,
                       document.objectList);
}

bool IsTable(int16_t table) {
    int16_t count = 0;
    return table >= 1 && ChartEpCountTables(count) == kNoError && table <= count;
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode PrintDocument(CommandContext& command) {
    if (command.document.printRecord == nullptr) return kNoPrintRecord;
    return PrintAfterSetUp(command.document, command.Argument<int16_t>(PrintParameter::kDialog),
                           command.Argument<int16_t>(PrintParameter::kSetUp), 0);
}

ResultCode PrintMerge(CommandContext& command) {
    ChartDocument& document = command.document;
    if (document.printRecord == nullptr) return kNoPrintRecord;
    int16_t table = command.Argument<int16_t>(MergeParameter::kTable);
    if (table == 0 && !MergeSelectionDialog(document, table)) return kCancelled;
    if (!IsTable(table)) return kBadTable;
    return PrintAfterSetUp(document, command.Argument<int16_t>(MergeParameter::kDialog),
                           command.Argument<int16_t>(MergeParameter::kSetUp), table);
}

}  // namespace kz::chart::commands
