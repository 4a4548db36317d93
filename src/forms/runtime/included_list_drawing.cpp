// Drawing the rows of an included list. Each row's record is made current while its display
// methods run and it is drawn: a related table is left without a current record afterwards (the
// page drawing puts back the row that holds the entry), a subtable gets its current subrecord back.
#include <algorithm>
#include <utility>

#include "db/engine/process_state.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_process_state.h"
#include "forms/runtime/form_window.h"
#include "forms/runtime/included_lists.h"
#include "forms/runtime/object_methods.h"
#include "forms/runtime/object_setup.h"
#include "forms/runtime/offscreen_nest.h"
#include "forms/runtime/redraw.h"
#include "forms/runtime/refresh.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

namespace {

// The event for which the list form's methods prepare a row that is about to be drawn.
constexpr int16_t kRowDisplayEvent = 8;

// The list's rectangle in the window, with scrolling taken off: a list at 300 in a form scrolled
// down by 120 lies at 180.
Rect AreaRect(const FormWindow& window, const IncludedListArea& area) {
    return GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV);
}

// Draws the row objects with the drawing rectangle and offsets given.
void DrawRowObjects(FormWindow& window, const IncludedListArea& area, const RecordBuffer* record,
                    const Rect& drawRect, int offsetH, int offsetV) {
    // The rectangle and offsets stay set on return. DrawIncludedListRows puts the rectangle back
    // when it ends.
    CurrentFormState().drawRect = drawRect;
    DrawOffsetH = static_cast<int16_t>(offsetH);
    DrawOffsetV = static_cast<int16_t>(offsetV);
    BeginOffscreenNest();
    // A null record draws the layout without values, which is how the header, the footer and the
    // empty slots are made.
    DrawFormObjects(area.sourceFields, record, IncludedListRowChain(area),
                    record != nullptr ? FormValues::Shown : FormValues::Layout,
                    ListPlaceholders::Hidden, &window, ExternalAreas::Drawn);
    EndOffscreenNest();
}

bool HasRowMethods(const IncludedListArea& area) {
    return area.listFormCodeCount != 0 || area.tableCodeCount != 0;
}

// A related table whose current record holds unsaved changes is not touched: loading the rows'
// records would throw them away.
bool HoldsUnsavedRecord(TableNumber table) {
    const TableState& state = TableStateOf(table);
    return state.IsLoaded() && (state.IsNew() || state.IsModified());
}

// The row's record, made current; null past the end of the list.
RecordPtr TakeRowRecord(FormWindow& window, IncludedListArea& area, int row,
                        FormEventContext& context) {
    // Table 0 means that the list shows a subtable of the window's own record.
    if (const TableNumber table = RelatedTableOfArea(area); table != 0) {
        TableState& state = TableStateOf(table);
        const RecordNumber number = state.selection.At(row);
        // Unloading matters here, because the caller draws whatever record the table then has
        // current.
        if (number < 0) {
            UnloadCurrentRecord(table);
            return nullptr;
        }
        LoadRecord(number, table);
        if (!state.IsLoaded()) return nullptr;
        // The table and the area both note the row, counted from 0, so that methods run for it
        // find the same position in each.
        state.position = row;
        area.currentRow = row;
        area.currentRecord = state.record;
        area.relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
        return state.record;
    }
    RecordPtr subrecord = SelectedSubrecordAt(area.object, row, context);
    if (subrecord == nullptr || window.record == nullptr) return nullptr;
    // Moves the subtable's current subrecord; DrawIncludedListRows puts the earlier one back after
    // its last row.
    GetSubtable(*window.record, SubtableFieldOfArea(area))->current = subrecord;
    area.currentRecord = subrecord;
    return subrecord;
}

void RunRowDisplayMethods(FormWindow& window, IncludedListArea& area, const RecordPtr& record,
                          FormEventContext& context) {
    ResetFormDrawState(ChangeMarks::Keep, context);
    const TableNumber table = RelatedTableOfArea(area);
    if (table == 0) PushSubtableLevel(SubtableFieldOfArea(area));
    // The sign tells the two sources apart: related table 5 is passed as 5 with its record number,
    // while a subtable in a form of table 3 is passed as -3 with number 0.
    const int16_t signedTable = table != 0 ? table : static_cast<int16_t>(-window.tableNumber);
    const int32_t number = table != 0 ? TableStateOf(table).recordNumber : 0;
    RunFormEventMethods(*area.sourceFields, record, 0, area.listFormNumber, number, signedTable,
                        kRowDisplayEvent);
    if (table == 0) PopSubtableLevel();
    // The methods may have left another port set, and the drawing that follows must go to this
    // window.
    if (window.window != nullptr) TbSetPort(window.window);
    SyncFormRecordValues(area.sourceFields, record.get(), context);
    RefreshFormWindow(RefreshScope::Values, context);
}

}  // namespace

// Draws one row, counted from 0, of an area counted from 1. The steps depend on each other: the
// record is made current, the methods run on it, the values are drawn, and only then is a related
// record let go.
void DrawIncludedListRow(int areaNumber, int row, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (areaNumber < 1 || static_cast<size_t>(areaNumber) > window.includedListAreas.size()) {
        return;
    }
    IncludedListArea* area = &window.includedListAreas[static_cast<size_t>(areaNumber - 1)];
    // The handle outlives changes to the vector of areas, which the pointer may not; it serves to
    // find the area again.
    const Handle listObject = area->object;
    const Rect bounds = AreaRect(window, *area);
    Rect rowRect = bounds;
    // With the list's top at 100, a top margin of 20, rows of 16 and first visible row 5, row 7
    // starts at 100 + 2 * 16 + 20 = 152.
    rowRect.top = static_cast<int16_t>(
        bounds.top + (row - area->firstVisibleRow) * area->rowHeight + area->topMargin);
    // The last row is cut at the footer: if the list ends at 200 with a bottom margin of 10, a row
    // starting at 184 ends at 190.
    rowRect.bottom = static_cast<int16_t>(
        std::min(rowRect.top + area->rowHeight, bounds.bottom - area->bottomMargin));
    // A row scrolled out of the form area stops here, before its record is loaded or any method
    // runs.
    if (rowRect.Intersection(window.formArea).IsEmpty()) return;

    const TableNumber table = RelatedTableOfArea(*area);
    const RecordPtr record = TakeRowRecord(window, *area, row, context);
    if (record != nullptr) {
        ClearRecordFieldChangeMarks(*record);
        ErrorVariable = 0;
        if (HasRowMethods(*area)) {
            RunRowDisplayMethods(window, *area, record, context);
            // The row methods can change the window's areas, so the pointer is fetched anew; if
            // the list is gone, nothing more is drawn.
            area = FindIncludedListArea(window, listObject);
            if (area == nullptr) return;
        }
    }
    ListContextTable = static_cast<int16_t>(-table);
    DrawingRows = true;
    // Read again from the table, since the methods may have made another record current; a
    // subtable row keeps the subrecord taken above.
    const RecordPtr shown = table != 0 ? TableStateOf(table).record : record;
    // The list form's layout begins with its header, so the origin lies one top margin above the
    // row: a row at 152 with a margin of 20 is drawn from 132.
    DrawRowObjects(window, *area, shown.get(), rowRect, rowRect.left,
                   rowRect.top - area->topMargin);
    // The highlighted row counts from 1, so 1 stands for row 0, and 0 matches no row.
    if (area->highlightedRow == row + 1 &&
        (ObjectAs<IncludedListObject>(listObject).listFlags & kListRowsPickOnly) != 0) {
        TbInvertRect(rowRect);
    }
    DrawingRows = false;
    ListContextTable = 0;
    if (table != 0) {
        // The -1 is also the sign by which DrawIncludedListRows sees that the entered row must be
        // made current again.
        area->currentRow = -1;
        area->currentRecord = nullptr;
        UnloadCurrentRecord(table);
    }
}

void DrawIncludedListRows(Handle listObject, RowClip clip, FormEventContext& context) {
    FormWindow& window = *context.window;
    IncludedListArea* area = FindIncludedListArea(window, listObject);
    if (area == nullptr || window.window == nullptr) return;
    const int areaNumber = static_cast<int>(area - window.includedListAreas.data()) + 1;
    // Off while the rows are drawn; the scope guard below puts the old value back on each way out.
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
    // Setting up the objects may change the areas, so the pointer is not used across it.
    area = FindIncludedListArea(window, listObject);
    if (area == nullptr) return;

    const Rect bounds = AreaRect(window, *area);
    const Rect visible = bounds.Intersection(window.formArea);
    Rect rows = bounds;
    rows.top = static_cast<int16_t>(rows.top + area->topMargin);
    rows.bottom = static_cast<int16_t>(rows.bottom - area->bottomMargin);
    if (clip == RowClip::Yes) TbClipRect(visible);
    // Comes before the early returns below, so a list whose rows cannot be drawn now shows as
    // blank, without old contents.
    TbEraseRect(bounds);
    if (held || (fromCaches && area->columnCaches == nullptr)) return;

    Rect header = bounds;
    header.bottom = static_cast<int16_t>(bounds.top + area->topMargin);
    DrawRowObjects(window, *area, nullptr, header, bounds.left, bounds.top);
    Rect footer = bounds;
    footer.top = static_cast<int16_t>(bounds.bottom - area->bottomMargin);
    // In the layout the footer follows the header and one row. With margin 20 and row height 16 it
    // begins at 36, so a footer at 190 needs the origin 154.
    DrawRowObjects(window, *area, nullptr, footer, bounds.left,
                   footer.top - area->rowHeight - area->topMargin);
    // Set again because drawing the bands may leave another clip behind.
    if (clip == RowClip::Yes) TbClipRect(visible);

    // Slots are drawn empty first and the records over them, so slots past the last record keep
    // the list form's look. From 120 to 190 with rows of 16 there are five, the last cut to 6. The
    // row height must be above 0, as the loop ends only on reaching the bottom.
    for (int slot = 0; rows.top + slot * area->rowHeight < rows.bottom; ++slot) {
        Rect empty = rows;
        empty.top = static_cast<int16_t>(rows.top + slot * area->rowHeight);
        empty.bottom =
            static_cast<int16_t>(std::min<int>(empty.top + area->rowHeight, rows.bottom));
        DrawRowObjects(window, *area, nullptr, empty, bounds.left,
                       bounds.top + slot * area->rowHeight);
    }
    // The list then keeps its empty slots, and the unsaved record stays current.
    if (table != 0 && HoldsUnsavedRecord(table)) return;

    if (clip == RowClip::Yes) TbClipRect(rows.Intersection(visible));
    const int count = table != 0 ? std::min(TableStateOf(table).selection.Count(), 32000)
                                 : CountSelectedSubrecords(listObject, context);
    Subtable* subtable = table == 0 && window.record != nullptr
                             ? GetSubtable(*window.record, SubtableFieldOfArea(*area))
                             : nullptr;
    const RecordPtr currentSubrecord = subtable != nullptr ? subtable->current : nullptr;
    // Drawing a related row leaves no row current, but the row that holds the entry stays the one
    // that the row buttons and the leaving of the entry work on.
    const int enteredRow = table != 0 && window.entryList == listObject ? area->currentRow : -1;
    // Ends at the last record or at the first row that would start below the rows' area; a row
    // that only partly fits is still drawn. The first visible row is read again each time, as
    // methods may scroll the list.
    for (int row = area->firstVisibleRow;
         row < count && rows.top + (row - area->firstVisibleRow) * area->rowHeight < rows.bottom;
         ++row) {
        DrawIncludedListRow(areaNumber, row, context);
        area = FindIncludedListArea(window, listObject);
        if (area == nullptr) return;
    }
    if (subtable != nullptr) subtable->current = currentSubrecord;
    // Loads the entered row's record again, which also sets the area's current row and stamp. It
    // is skipped if no row was drawn, since the current row was then never reset.
    if (enteredRow >= 0 && area->currentRow < 0) {
        static_cast<void>(TakeRowRecord(window, *area, enteredRow, context));
    }
}

}  // namespace kz
