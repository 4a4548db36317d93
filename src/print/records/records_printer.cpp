// A job of records through a form: the page header, then each record of the selection with its
// detail, the break areas of the levels that closed before it and the break headers of those that
// open, then the last break areas and the footer. Everything here can yield.
#include <algorithm>

#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "language/runtime/break_totals.h"
#include "platform/toolbox/printing.h"
#include "print/print_process_state.h"
#include "print/records/records_printer.h"

namespace kz::record_printing {

// With the records that its automatic relations lead to, so that the areas show the related
// records of their own record. The related records of a subform leave the outer form's alone.
bool RecordsPrinter::Load(RecordNumber record) {
    constexpr LoadOptions kRelatedOnes{.relateOne = true};
    const LoadOptions options = outer_ != nullptr ? LoadOptions{} : kRelatedOnes;
    return LoadRecord(record, table_, options) && TableStateOf(table_).IsLoaded();
}

bool RecordsPrinter::LoadSelected(int32_t position) {
    const RecordNumber record = GetSelectedRecordNumber(position, table_);
    if (record == kNoRecord) return false;
    TableStateOf(table_).position = position;
    return Load(record);
}

void RecordsPrinter::Print(RecordsToPrint records) {
    const TableState& state = TableStateOf(table_);
    BeginPrintJob(page_.port);
    if (page_.port == nullptr) return AbortPrintJob();
    page_.usableHeight = ReadPrintRecord(EnginePrintRecord()).page.Height();
    page_.position = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);
    ChooseLevels(records);
    const RecordNumber current = state.IsLoaded() ? state.recordNumber : kNoRecord;
    PrintRecords(records);
    if (accumulating_ && !Aborted() && previousRecord_ != kNoRecord) {
        static_cast<void>(Load(previousRecord_));
        PrintBreakAreas(levels_, 0);
    }
    if (records == RecordsToPrint::CurrentRecord) {
        if (current != kNoRecord) static_cast<void>(Load(current));
    } else {
        UnloadCurrentRecord(table_);
        if (!accumulating_ && !Aborted()) PrintLastBreakArea();
    }
    PrintFooter();
    SetCurrentBreakLevel(0);
    EndPrintJob(page_.port);
    ClosePrintPort(page_.port);
    CloseJobWindows();
}

void RecordsPrinter::PrintRecords(RecordsToPrint records) {
    const bool currentOnly = records == RecordsToPrint::CurrentRecord;
    const TableState& state = TableStateOf(table_);
    const int32_t count = currentOnly ? 1 : state.selection.Count();
    bool first = true;
    for (int32_t position = 0; position < count && !Aborted(); ++position) {
        PrintIdle();
        if (!currentOnly && !LoadSelected(position)) continue;
        const RecordNumber record = state.recordNumber;
        PrintGroupChange(record, first ? GroupChange::First : GroupChange::Next);
        // A record that took more than a page leaves the rest of its last one to itself.
        if (PrintRecordDetail() == DetailFit::AcrossPages && position + 1 < count) PrintPageBreak();
        KeepLevelValues(record);
        first = false;
    }
}

void RecordsPrinter::PrintGroupChange(RecordNumber record, GroupChange change) {
    if (change == GroupChange::First) return PrintBreakHeaders(1);
    if (!accumulating_) return;
    const int16_t level = ChangedLevel();
    if (level > levels_) return;
    static_cast<void>(Load(previousRecord_));
    PrintBreakAreas(levels_, level);
    const int16_t pageBreakLevel = CurrentPrintState().pageBreakLevel;
    if (pageBreakLevel > 0 && pageBreakLevel >= level) PrintPageBreak();
    static_cast<void>(Load(record));
    PrintBreakHeaders(level);
}

void RecordsPrinter::PrintLastBreakArea() {
    if (areas_.breaks.empty()) return;
    const Area& last = areas_.breaks.back();
    if (page_.position + last.Height() > UsableHeight() - areas_.footer.Height()) PrintPageBreak();
    PrintArea(last, FormEvent::PrintedBreak);
}

}  // namespace kz::record_printing
