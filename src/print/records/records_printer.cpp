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
    PrintProcessState& print = CurrentPrintState();
    TableState& state = TableStateOf(table_);
    BeginPrintJob(page_.port);
    if (page_.port == nullptr) return AbortPrintJob();
    const PrintRecordFields settings = ReadPrintRecord(EnginePrintRecord());
    page_.usableHeight = settings.page.Height();
    page_.position = 0;
    PrintArea(areas_.header, FormEvent::HeaderDisplay);

    const auto sortLevels = static_cast<int16_t>(state.sortCriteria.criteria.size());
    const bool currentOnly = records == RecordsToPrint::CurrentRecord;
    accumulating_ = CurrentBreakTotals().declared && !currentOnly;
    levels_ = print.explicitBreakLevels ? std::min(print.breakLevelRequest, sortLevels)
                                        : static_cast<int16_t>(std::max(0, sortLevels - 1));
    if (accumulating_) ResetRunningTotals(levels_);
    previousValues_.assign(levels_ + 1, LevelValue{});

    const RecordNumber current = state.IsLoaded() ? state.recordNumber : kNoRecord;
    const int32_t count = currentOnly ? 1 : state.selection.Count();
    bool first = true;
    for (int32_t position = 0; position < count && !Aborted(); ++position) {
        PrintIdle();
        if (!currentOnly && !LoadSelected(position)) continue;
        const RecordNumber record = state.recordNumber;
        if (accumulating_ && !first) {
            const int16_t level = ChangedLevel();
            if (level <= levels_) {
                static_cast<void>(Load(previousRecord_));
                PrintBreakAreas(levels_, level);
                if (print.pageBreakLevel > 0 && print.pageBreakLevel >= level) PrintPageBreak();
                static_cast<void>(Load(record));
                PrintBreakHeaders(level);
            }
        } else if (first) {
            PrintBreakHeaders(1);
        }
        // A record that took more than a page leaves the rest of its last one to itself.
        if (PrintRecordDetail() == DetailFit::AcrossPages && position + 1 < count) PrintPageBreak();
        if (accumulating_) AccumulateCurrentValues();
        for (int16_t level = 1; level <= levels_; ++level) {
            previousValues_[level] = CurrentLevelValue(level);
        }
        previousRecord_ = record;
        first = false;
    }
    if (accumulating_ && !Aborted() && previousRecord_ != kNoRecord) {
        static_cast<void>(Load(previousRecord_));
        PrintBreakAreas(levels_, 0);
    }
    if (!currentOnly) UnloadCurrentRecord(table_);
    if (currentOnly && current != kNoRecord) static_cast<void>(Load(current));
    if (!accumulating_ && !currentOnly && !Aborted() && !areas_.breaks.empty()) {
        const Area& last = areas_.breaks.back();
        if (page_.position + last.Height() > UsableHeight() - areas_.footer.Height())
            PrintPageBreak();
        PrintArea(last, FormEvent::PrintedBreak);
    }
    PrintFooter();
    SetCurrentBreakLevel(0);
    EndPrintJob(page_.port);
    ClosePrintPort(page_.port);
    CloseJobWindows();
}

}  // namespace kz::record_printing
