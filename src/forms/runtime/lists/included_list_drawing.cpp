// Drawing the rows of an included list. Each row's record is made current while its display
// methods run and it is drawn; afterwards the source has the current record it had before. A
// related table's current record is set aside for the time of a row, buffer and lock and all, and
// when it is the row drawn, the row is drawn from it: the row being entered shows what was typed
// into it and keeps it, saved or not.
#include <algorithm>
#include <utility>

#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

namespace {

// The event for which the list form's methods prepare a row that is about to be drawn.

Rect AreaRect(const FormWindow& window, const IncludedListArea& area) {
    return GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV);
}

// Draws the row objects with the drawing rectangle and offsets given.
void DrawRowObjects(FormWindow& window, const IncludedListArea& area, const RecordBuffer* record,
                    const Rect& drawRect, int offsetH, int offsetV) {
    CurrentFormState().drawRect = drawRect;
    DrawOffsetH = static_cast<int16_t>(offsetH);
    DrawOffsetV = static_cast<int16_t>(offsetV);
    BeginOffscreenNest();
    DrawFormObjects(area.sourceFields, record, IncludedListRowChain(area),
                    record != nullptr ? FormValues::Shown : FormValues::Layout,
                    ListPlaceholders::Hidden, &window, ExternalAreas::Drawn);
    EndOffscreenNest();
}

bool HasRowMethods(const IncludedListArea& area) {
    return area.listFormCodeCount != 0 || area.tableCodeCount != 0;
}

// The current record of a related table, set aside while the rows are drawn and made current
// again afterwards. It keeps its lock meanwhile, and it is never read again from the data file, so
// changes that are not saved yet stay. Does not yield.
class RecordSetAside {
public:
    explicit RecordSetAside(TableNumber table) : table_(table) {
        if (table_ == 0) return;
        TableState& state = TableStateOf(table_);
        position_ = state.position;
        if (!state.IsLoaded()) return;
        held_ = state;
        UnloadCurrentRecord(table_, RecordLock::Keep);
    }
    RecordSetAside(const RecordSetAside&) = delete;
    RecordSetAside& operator=(const RecordSetAside&) = delete;
    ~RecordSetAside() {
        if (table_ == 0) return;
        TableState& state = TableStateOf(table_);
        if (!held_.IsLoaded() || state.record != held_.record) {
            UnloadCurrentRecord(table_);
            if (held_.IsLoaded()) {
                static_cast<LoadedRecord&>(state) = held_;
                NoteCurrentRecordChanged(table_);
            }
        }
        state.position = position_;
    }

    // Makes the record set aside current, when it is the one stored under that number, so that
    // the row is drawn from it.
    bool MakeCurrentIfItIs(RecordNumber number) {
        if (!held_.IsLoaded() || held_.recordNumber != number || number < 0) return false;
        static_cast<LoadedRecord&>(TableStateOf(table_)) = held_;
        NoteCurrentRecordChanged(table_);
        return true;
    }

private:
    TableNumber table_;
    LoadedRecord held_;
    int32_t position_ = 0;
};

// The row's record, made current; null past the end of the list.
RecordPtr TakeRowRecord(FormWindow& window, IncludedListArea& area, int row, RecordSetAside& held,
                        FormEventContext& context) {
    if (const TableNumber table = RelatedTableOfArea(area); table != 0) {
        TableState& state = TableStateOf(table);
        const RecordNumber number = state.selection.At(row);
        if (number < 0) return nullptr;
        if (!held.MakeCurrentIfItIs(number)) LoadRecord(number, table);
        if (!state.IsLoaded()) return nullptr;
        state.position = row;
        area.currentRow = row;
        area.currentRecord = state.record;
        area.relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
        return state.record;
    }
    RecordPtr subrecord = SelectedSubrecordAt(area.object, row, context);
    if (subrecord == nullptr || window.record == nullptr) return nullptr;
    GetSubtable(*window.record, SubtableFieldOfArea(area))->current = subrecord;
    area.currentRecord = subrecord;
    return subrecord;
}

void RunRowDisplayMethods(FormWindow& window, IncludedListArea& area, const RecordPtr& record,
                          FormEventContext& context) {
    ResetFormDrawState(ChangeMarks::Keep, context);
    const TableNumber table = RelatedTableOfArea(area);
    if (table == 0) PushSubtableLevel(SubtableFieldOfArea(area));
    const int16_t signedTable = table != 0 ? table : static_cast<int16_t>(-window.tableNumber);
    const int32_t number = table != 0 ? TableStateOf(table).recordNumber : 0;
    RunFormEventMethods(*area.sourceFields, record, 0, area.listFormNumber, number, signedTable,
                        FormEvent::RowDisplay);
    if (table == 0) PopSubtableLevel();
    if (window.window != nullptr) toolbox::SetPort(window.window);
    SyncFormRecordValues(area.sourceFields, record.get(), context);
    RefreshFormWindow(RefreshScope::Values, context);
}

}  // namespace

void DrawIncludedListRow(int areaNumber, int row, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (areaNumber < 1 || static_cast<size_t>(areaNumber) > window.includedListAreas.size()) {
        return;
    }
    IncludedListArea* area = &window.includedListAreas[static_cast<size_t>(areaNumber - 1)];
    const Handle listObject = area->object;
    const Rect bounds = AreaRect(window, *area);
    Rect rowRect = bounds;
    rowRect.top = static_cast<int16_t>(
        bounds.top + (row - area->firstVisibleRow) * area->rowHeight + area->topMargin);
    rowRect.bottom = static_cast<int16_t>(
        std::min(rowRect.top + area->rowHeight, bounds.bottom - area->bottomMargin));
    if (rowRect.Intersection(window.formArea).IsEmpty()) return;

    const TableNumber table = RelatedTableOfArea(*area);
    const int32_t currentRow = area->currentRow;
    const RecordPtr currentRecord = area->currentRecord;
    {
        RecordSetAside held(table);
        const RecordPtr record = TakeRowRecord(window, *area, row, held, context);
        if (record != nullptr) {
            ClearRecordFieldChangeMarks(*record);
            ErrorVariable = 0;
            if (HasRowMethods(*area)) {
                RunRowDisplayMethods(window, *area, record, context);
                area = FindIncludedListArea(window, listObject);
                if (area == nullptr) return;
            }
        }
        ListContextTable = static_cast<int16_t>(-table);
        DrawingRows = true;
        const RecordPtr shown = table != 0 ? TableStateOf(table).record : record;
        DrawRowObjects(window, *area, shown.get(), rowRect, rowRect.left,
                       rowRect.top - area->topMargin);
        if (area->highlightedRow == row + 1 &&
            (ObjectAs<IncludedListObject>(listObject).listFlags & kListRowsPickOnly) != 0) {
            toolbox::InvertRect(rowRect);
        }
        DrawingRows = false;
        ListContextTable = 0;
    }
    // Each row drawn is current while it is drawn. The row that was current before, which may
    // hold the entry and take what is typed, is current again after.
    area->currentRow = currentRow;
    area->currentRecord = currentRecord;
    if (table != 0 && currentRecord != nullptr) {
        area->relatedRecordStamp = static_cast<int32_t>(TableStateOf(table).recordStamp);
    }
}

namespace {

// The list's header and footer bands, which clip to themselves.
void DrawRowBands(FormWindow& window, IncludedListArea& area, const Rect& bounds) {
    Rect header = bounds;
    header.bottom = static_cast<int16_t>(bounds.top + area.topMargin);
    DrawRowObjects(window, area, nullptr, header, bounds.left, bounds.top);
    Rect footer = bounds;
    footer.top = static_cast<int16_t>(bounds.bottom - area.bottomMargin);
    DrawRowObjects(window, area, nullptr, footer, bounds.left,
                   footer.top - area.rowHeight - area.topMargin);
}

// Every slot of rows drawn empty, so that slots past the last row show as the list form has them.
void DrawEmptyRowSlots(FormWindow& window, IncludedListArea& area, const Rect& bounds,
                       const Rect& rows) {
    for (int slot = 0; rows.top + slot * area.rowHeight < rows.bottom; ++slot) {
        Rect empty = rows;
        empty.top = static_cast<int16_t>(rows.top + slot * area.rowHeight);
        empty.bottom = static_cast<int16_t>(std::min<int>(empty.top + area.rowHeight, rows.bottom));
        DrawRowObjects(window, area, nullptr, empty, bounds.left,
                       bounds.top + slot * area.rowHeight);
    }
}

// The rows of the list from its first visible one, as many as fit. The subtable keeps its
// current subrecord, which drawing each row moves.
void DrawVisibleRows(Handle listObject, const Rect& rows, FormEventContext& context) {
    constexpr int kMostRelatedRows = 32000;
    FormWindow& window = *context.window;
    IncludedListArea* area = FindIncludedListArea(window, listObject);
    const int areaNumber = static_cast<int>(area - window.includedListAreas.data()) + 1;
    const TableNumber table = RelatedTableOfArea(*area);
    const int count = table != 0 ? std::min(TableStateOf(table).selection.Count(), kMostRelatedRows)
                                 : CountSelectedSubrecords(listObject, context);
    Subtable* subtable = table == 0 && window.record != nullptr
                             ? GetSubtable(*window.record, SubtableFieldOfArea(*area))
                             : nullptr;
    const RecordPtr currentSubrecord = subtable != nullptr ? subtable->current : nullptr;
    for (int row = area->firstVisibleRow;
         row < count && rows.top + (row - area->firstVisibleRow) * area->rowHeight < rows.bottom;
         ++row) {
        DrawIncludedListRow(areaNumber, row, context);
        area = FindIncludedListArea(window, listObject);
        if (area == nullptr) return;
    }
    if (subtable != nullptr) subtable->current = currentSubrecord;
}

}  // namespace

void DrawIncludedListRows(Handle listObject, RowClip clip, FormEventContext& context) {
    FormWindow& window = *context.window;
    IncludedListArea* area = FindIncludedListArea(window, listObject);
    if (area == nullptr || window.window == nullptr) return;
    const bool drawn = std::exchange(window.drawn, false);
    const Rect savedDrawRect = CurrentFormState().drawRect;
    const ScopeExit restore([&] {
        window.drawn = drawn;
        CurrentFormState().drawRect = savedDrawRect;
    });
    const TableNumber table = RelatedTableOfArea(*area);
    const bool held = table != 0 && CurrentDatabaseState().tablesInRecordOperation.test(
                                        static_cast<size_t>(table));
    // While methods run, the window is drawn whole at the end of the event; rows are drawn only
    // from values cached before, and none are kept.
    const bool fromCaches = window.methodsRunning || held;
    InitFormObjectValues(area->sourceFields, nullptr, IncludedListRowChain(*area),
                         NewRecordDefaults::Off, PluginLoadFlag::Off, ObjectSetUp::StaticTextsOnly);
    area = FindIncludedListArea(window, listObject);
    if (area == nullptr) return;

    const Rect bounds = AreaRect(window, *area);
    const Rect visible = bounds.Intersection(window.formArea);
    Rect rows = bounds;
    rows.top = static_cast<int16_t>(rows.top + area->topMargin);
    rows.bottom = static_cast<int16_t>(rows.bottom - area->bottomMargin);
    if (clip == RowClip::Yes) toolbox::ClipRect(visible);
    toolbox::EraseRect(bounds);
    if (held) return;
    // The header, the bands below and the empty slots need no values, so they are drawn even
    // where the rows cannot be.
    DrawRowBands(window, *area, bounds);
    if (clip == RowClip::Yes) toolbox::ClipRect(visible);
    DrawEmptyRowSlots(window, *area, bounds, rows);
    if (fromCaches && area->columnCaches == nullptr) return;
    if (clip == RowClip::Yes) toolbox::ClipRect(rows.Intersection(visible));
    DrawVisibleRows(listObject, rows, context);
}

}  // namespace kz
