/*
 * Moves keyboard entry through the rows of lists embedded in a form, and adds, deletes, opens and
 * saves those rows. A list shows either records of a related table or subrecords of a field in the
 * window's own record; a related table number of 0 selects the subrecord case throughout. The
 * window's entryList names the list that holds the entry, and the current row is kept in that
 * list's area. A related row is also its table's current record, so it is saved and unloaded
 * before another row is loaded. After redraws and event methods, the area is looked up again by
 * its list handle and may be gone.
 */
#include "forms/runtime/lists/included_rows.h"

#include <algorithm>
#include <utility>

#include "db/engine/errors.h"
#include "db/engine/records/current_record.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "editors/users/access.h"
#include "forms/drawing/form_drawing.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "foundation/resources.h"
#include "language/alerts.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

namespace {

// The string lists of the included lists' alerts.
constexpr int16_t kRecordCommandTexts = 160;
constexpr int16_t kNoRightToAddRows = 5;
constexpr int16_t kRowDeletionTexts = 154;
constexpr int16_t kRowRecordInUse = 2;

void ShowListAlert(int16_t list, int16_t item) {
    ShowAttentionAlert(GetIndStringCached(list, item));
}

// Null means that no list holds the entry, and the callers below test for it before they touch a
// row.
IncludedListArea* CurrentArea(FormEventContext& context) {
    return FindIncludedListArea(*context.window, context.window->entryList);
}

// The area must be an element of the window's own includedListAreas, not a copy, because its
// number comes from its address. The third element gives 2 + 1 = 3. Counting from 1 leaves 0 free
// for "no area", which OpenCurrentRow uses in rowEntryAreaIndex.
int16_t AreaNumber(const FormWindow& window, const IncludedListArea& area) {
    return static_cast<int16_t>(&area - window.includedListAreas.data() + 1);
}

// The subtable lives in the window's record, so without a record there is none to find.
Subtable* SubtableOfArea(FormWindow& window, const IncludedListArea& area) {
    if (window.record == nullptr) return nullptr;
    return GetSubtable(*window.record, SubtableFieldOfArea(area));
}

// Called after the selection was changed here on the list's behalf, so that the area's stamp
// matches the selection it already reflects. It has to follow the change, or the area would hold
// the older stamp.
void NoteSelectionSeen(IncludedListArea& area, TableNumber table) {
    area.relatedSelectionStamp = static_cast<int32_t>(TableStateOf(table).selectionStamp);
}

// The object of the current row gets the entry, with the row's drawing.
void EnterRowObject(IncludedListArea& area, Handle object, FormEventContext& context) {
    // Set before the null test, so that a row without an enterable object leaves context.object
    // null rather than pointing at the object left before.
    context.object = object;
    if (object == nullptr) return;
    SetRowDrawing(AreaNumber(*context.window, area), context);
    // Modifier keys held during the click or keystroke that led here must not count for this
    // entry. The horizontal position carries the code kClickEntryList instead of a mouse
    // coordinate.
    context.event.modifiers = 0;
    context.event.where.h = kClickEntryList;
    EnterObjectOrList(area.sourceFields, area.currentRecord, object, context);
}

// The first enterable field or variable of the row gets the entry.
void EnterFirstRowObject(IncludedListArea& area, FormEventContext& context) {
    const Handle chain = IncludedListRowChain(area);
    // The chain is passed twice: as the row's whole chain, and as the object where the search
    // starts, so the first object is itself a candidate.
    EnterRowObject(
        area, NextEntryObject(area.sourceFields, chain, chain, EntryDirection::Forward, context),
        context);
}

// The object of the row after (or before) `from` that takes the entry by keyboard; from the
// row's first (or last) object when `from` is null.
Handle NextRowObject(const IncludedListArea& area, Handle from, EntryDirection direction,
                     FormEventContext& context) {
    const Handle chain = IncludedListRowChain(area);
    Handle start = nullptr;
    // With a chain A, B, C: forward from A starts at B, backward from B starts at A, and backward
    // from null walks the links to C. Forward from C leaves start null, as nothing follows it.
    if (direction == EntryDirection::Forward) {
        start = from != nullptr ? ObjectOf(from).next : chain;
    } else if (from != nullptr) {
        start = PreviousObjectInChain(chain, from);
    } else {
        for (start = chain; start != nullptr && ObjectOf(start).next != nullptr;) {
            start = ObjectOf(start).next;
        }
    }
    // Set before the search, so that the objects are tested in the context of the list's table; it
    // is 0 for a subtable.
    ListContextTable = static_cast<int16_t>(RelatedTableOfArea(area));
    return NextEntryObject(area.sourceFields, chain, start, direction, context);
}

// The 0-based row of the area's current record; -1 when it has none.
int CurrentRowOf(const IncludedListArea& area, const FormEventContext& context) {
    if (RelatedTableOfArea(area) != 0) return area.currentRow;
    if (area.currentRecord == nullptr) return -1;
    return SubrecordPosition(area.object, area.currentRecord.get(), context);
}

// Scrolls the list by one row when `row` lies just outside the rows shown. The rows are drawn
// whole: the row just left may still wait for its update where it stood.
void ShowRowByOneStep(IncludedListArea& area, int row, FormEventContext& context) {
    int step = 0;
    if (row < area.firstVisibleRow) step = -1;
    if (row >= area.firstVisibleRow + VisibleRowCapacity(area)) step = 1;
    if (step == 0) return;
    area.firstVisibleRow = static_cast<int16_t>(std::max(area.firstVisibleRow + step, 0));
    if (area.scrollBar != nullptr) toolbox::SetControlValue(area.scrollBar, area.firstVisibleRow);
    // Without a window the scroll position has still been updated; just the drawing is skipped.
    if (context.window->window == nullptr) return;
    // Both guards put back the former port and clip region when the function returns.
    const ScopedPort port(context.window->window);
    const ScopedClip clip;
    toolbox::ClipRect(context.window->formArea);
    DrawIncludedListRows(area.object, RowClip::Yes, context);
}

// Row `row` of the list becomes its current row. A related row that held the entry is saved and
// unloaded first; false when that was refused.
bool MakeRowCurrent(IncludedListArea& area, int row, FormEventContext& context) {
    FormWindow& window = *context.window;
    const Handle listObject = area.object;
    const TableNumber table = RelatedTableOfArea(area);
    // The table has a single current record, so the old row must be stored before LoadRecord
    // replaces it. A refusal returns before this function has scrolled or changed the area.
    if (table != 0 && !SaveAndUnloadRowRecord(table, window)) return false;
    ShowRowByOneStep(area, row, context);
    // The redraw may have changed the window's areas, so the reference passed in is not used past
    // this point.
    IncludedListArea* shown = FindIncludedListArea(window, listObject);
    if (shown == nullptr) return false;
    if (table != 0) {
        TableState& state = TableStateOf(table);
        LoadRecord(state.selection.At(row), table);
        state.position = row;
        shown->currentRow = row;
        // A failed load leaves the row number set but the record null, and the function then
        // returns false.
        shown->currentRecord = state.IsLoaded() ? state.record : nullptr;
        shown->relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
    } else {
        shown->currentRecord = SelectedSubrecordAt(listObject, row, context);
        // The subtable keeps its own current subrecord, which has to stay in step with the area's.
        if (Subtable* subtable = SubtableOfArea(window, *shown); subtable != nullptr) {
            subtable->current = shown->currentRecord;
        }
    }
    return shown->currentRecord != nullptr;
}

// Scrolls the rows so that row `row` is the last one seen, when it lies below them.
void ScrollRowIntoView(FormWindow& window, IncludedListArea& area, int row) {
    // Row 9 with room for 5 rows gives 9 - 5 + 1 = 5, so rows 5 to 9 are seen. A first row of 5 or
    // more needs no scrolling down, and this function does not scroll up.
    const int wanted = row - VisibleRowCapacity(area) + 1;
    if (wanted <= area.firstVisibleRow) return;
    const int by = wanted - area.firstVisibleRow;
    const Rect rows = IncludedListRowsRect(window, area);
    // The pixels already on screen are moved up by whole rows; the negative distance is upwards.
    if (window.window != nullptr)
        static_cast<void>(toolbox::ScrollRect(rows, 0, -by * area.rowHeight));
    area.firstVisibleRow = static_cast<int16_t>(wanted);
    toolbox::SetControlValue(area.scrollBar, wanted);
    // After a scroll by one row, DrawAddedRow fills the uncovered strip itself. A longer scroll
    // uncovers rows that it does not draw, so the whole row area is left to an update.
    if (by >= 2 && window.window != nullptr) toolbox::InvalidateRect(rows);
}

// Draws the new row, and the empty row below it when the list scrolled and there is room.
void DrawAddedRow(FormWindow& window, IncludedListArea& area, int row, bool scrolled) {
    if (window.window == nullptr) return;
    const Rect rows = IncludedListRowsRect(window, area);
    // The row may reach past the visible part of the form, so its drawing is cut to the form area.
    const Rect rect = IncludedListRowRect(window, area, row).Intersection(window.formArea);
    const Handle chain = IncludedListRowChain(area);
    const Rect origin = GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV);
    const auto drawRow = [&](const Rect& clip, const RecordBuffer* record, int at) {
        toolbox::ClipRect(clip);
        // The row's layout is shifted to its place by the drawing offsets. With the list's top at
        // 100, first row 5 and rows 16 high, row 9 is drawn at 100 + 4 * 16 = 164.
        DrawOffsetH = origin.left;
        DrawOffsetV =
            static_cast<int16_t>(origin.top + (at - area.firstVisibleRow) * area.rowHeight);
        BeginOffscreenNest();
        // A null record draws the bare layout without values, which is how the empty row below is
        // made.
        DrawFormObjects(area.sourceFields, record, chain,
                        record ? FormValues::Shown : FormValues::Layout, ListPlaceholders::Hidden,
                        &window, ExternalAreas::Drawn);
        EndOffscreenNest();
    };
    drawRow(rect, area.currentRecord.get(), row);
    const Rect below = IncludedListRowRect(window, area, row + 1);
    // After a scroll, the space below the new row can still show pixels of the row that stood
    // there.
    if (scrolled && below.top < rows.bottom) drawRow(below.Intersection(rows), nullptr, row + 1);
    // The clip is widened again from the single row, since the entry that follows draws elsewhere
    // in the form.
    toolbox::ClipRect(window.formArea);
}

// A new related record, saved at once so that it has its number and its row. False when it
// could not be saved; it is then unloaded again.
bool AddRelatedRecord(IncludedListArea& area, TableNumber table, FormEventContext& context) {
    // The right to add is tested before anything is loaded, so a refusal leaves the table and the
    // area as they were.
    if (!CurrentUserInGroup(TableRowOf(table).access.add)) {
        ShowListAlert(kRecordCommandTexts, kNoRightToAddRows);
        return false;
    }
    TableState& state = TableStateOf(table);
    LoadRecord(kNewRecord, table);
    if (!state.IsLoaded()) return false;
    // This mark serves the first save; AddIncludedListRow clears it again before the row's methods
    // run.
    MarkFieldChanged(*state.record, 1);
    // The transaction has to be open before the record is stored, so that the new row belongs to
    // it.
    if (StructureHeader.automaticTransactions) EnsureTransaction();
    // The values that tie the row to its parent must be in the record before it is saved, or it
    // would be stored without its relation.
    CopyRelatingValues(table, context);
    // The result is dropped because the next test judges success by the record itself: one that
    // still has the number kNewRecord was not stored.
    static_cast<void>(SaveNewRecord(table, Triggers::Skip));
    if (state.recordNumber == kNewRecord || !state.IsLoaded()) {
        area.currentRow = -1;
        area.currentRecord = nullptr;
        UnloadCurrentRecord(table);
        return false;
    }
    AppendRowToSelection(table, state.recordNumber);
    // The new row is the last of the selection. With 4 rows before, the count is now 5 and the
    // position 4.
    state.position = state.selection.Count() - 1;
    area.currentRow = state.position;
    area.currentRecord = state.record;
    area.relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
    NoteSelectionSeen(area, table);
    return true;
}

// A new subrecord at the end of the field, current and marked as never stored.
void AddSubrecordRow(FormWindow& window, IncludedListArea& area) {
    const FieldNumber field = SubtableFieldOfArea(area);
    const RecordPtr subrecord = AddSubrecord(*window.record, field);
    // Any marks from the creation are cleared first, so that the new subrecord starts with field 1
    // marked.
    ClearRecordFieldChangeMarks(*subrecord);
    MarkFieldChanged(*subrecord, 1);
    area.currentRecord = subrecord;
}

// The row's methods for the load event: the source table's, then the list form's and its objects'.
void RunNewRowMethods(FormWindow& window, IncludedListArea& area, TableNumber table,
                      FormEventContext& context) {
    const bool subtable = table == 0;
    // The level is pushed before the methods run and popped after the subtable's current subrecord
    // has been read back; the two must stay paired.
    if (subtable) PushSubtableLevel(SubtableFieldOfArea(area));
    // A subtable row is passed as the negative number of its parent table: -3 for a subtable in
    // table 3. A related row passes its own table number.
    const int16_t signedTable = subtable ? static_cast<int16_t>(-window.tableNumber) : table;
    const int32_t number = subtable ? kNewRecordNumber : TableStateOf(table).recordNumber;
    RunFormEventMethods(*area.sourceFields, area.currentRecord, area.listFormNumber,
                        area.listFormNumber, number, signedTable, FormEvent::Load);
    // The methods may have changed or unloaded the current record, so the area takes it again from
    // its source. A related record that is gone leaves null here, which the caller tests.
    if (!subtable) {
        area.currentRecord = TableStateOf(table).record;
    } else if (Subtable* sub = SubtableOfArea(window, area); sub != nullptr && sub->current) {
        area.currentRecord = sub->current;
    }
    if (subtable) PopSubtableLevel();
    RefreshFormWindow(RefreshScope::Full, context);
}

// Unlinks a subrecord from the field. One that was never stored is simply gone; a stored one
// stays in the data file until the parent record is saved.
void UnlinkSubrecord(FormWindow& window, IncludedListArea& area, const RecordBuffer& subrecord) {
    RemoveSubrecord(*window.record, SubtableFieldOfArea(area), subrecord);
    MarkFieldChanged(*window.record, SubtableFieldOfArea(area));
}

bool DeleteRelatedRow(IncludedListArea& area, TableNumber table) {
    if (area.currentRow < 0) return false;
    TableState& state = TableStateOf(table);
    // The selection holds record numbers, so the row is translated before deletion. A negative
    // number has no stored record to delete.
    const RecordNumber record = state.selection.At(area.currentRow);
    if (record < 0) return false;
    // Cleared first, so that a value found after DeleteRecord comes from this deletion. A deletion
    // can thus count as failed even when its result code is kNoError.
    ErrorVariable = 0;
    const ResultCode deleted = DeleteRecord(table, record);
    if (deleted == kRecordInUse) ShowListAlert(kRowDeletionTexts, kRowRecordInUse);
    if (deleted != kNoError || ErrorVariable != 0) return false;
    // The row leaves the selection after the record is really deleted; on a failure it stays in
    // the list.
    RemoveRowFromSelection(table, area.currentRow);
    NoteSelectionSeen(area, table);
    ErrorVariable = 0;
    return true;
}

void AfterRowDeleted(FormWindow& window, IncludedListArea& area, FormEventContext& context) {
    if (area.scrollBar != nullptr) area.firstVisibleRow = toolbox::GetControlValue(area.scrollBar);
    area.rowCount = static_cast<int16_t>(CountAreaRows(area, context));
    // One step back is enough, as one deletion lowers the count by one. With 6 rows and first row
    // 6, the count falls to 5 and the first row becomes 5. The limit is the row count itself, the
    // same as the scroll bar's maximum.
    if (area.firstVisibleRow > area.rowCount) --area.firstVisibleRow;
    area.firstVisibleRow = std::max<int16_t>(area.firstVisibleRow, 0);
    toolbox::SetControlMaximum(area.scrollBar, area.rowCount);
    toolbox::SetControlValue(area.scrollBar, area.firstVisibleRow);
    // No row takes the place of the deleted one; the list is left without a current row until one
    // is chosen.
    area.currentRecord = nullptr;
    area.currentRow = -1;
    area.highlightedRow = 0;
    if (window.window != nullptr) {
        toolbox::InvalidateRect(
            GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV));
    }
    // The entry stood in the deleted row, so it is dropped together with its text and nothing is
    // written back. The window's pointer is cleared before the text is disposed of, so it does not
    // point at freed memory.
    window.entryObject = nullptr;
    if (window.entryText != nullptr)
        toolbox::TextEditDispose(std::exchange(window.entryText, nullptr));
}

// Whether the subrecord's field value marks copy the relating value.
bool CopiesRelatingValue(const FieldDescriptor& field) {
    // All three conditions must hold; a subtable field is ruled out even when its other settings
    // match.
    return field.type != FieldType::Subtable && field.RelatesToTable() &&
           field.Has(kFieldCopiesRelatingValue);
}

// A related list's first row becomes current, its record loaded; without rows it has none.
void MakeFirstRelatedRowCurrent(IncludedListArea& area, TableNumber table) {
    TableState& state = TableStateOf(table);
    // Cleared first, so that a failed load leaves row 0 current with a null record instead of the
    // former row's record.
    area.currentRecord = nullptr;
    if (state.selection.Count() > 0) {
        state.position = 0;
        area.currentRow = 0;
        LoadRecord(state.selection.At(0), table);
        if (state.IsLoaded()) {
            area.currentRecord = state.record;
            area.relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
        }
    } else {
        area.currentRow = -1;
        area.highlightedRow = 0;
    }
    ListContextTable = static_cast<int16_t>(table);
}

// A subtable's list makes its first selected subrecord current; false when it has none.
bool MakeFirstSubrecordCurrent(Handle listObject, IncludedListArea& area,
                               FormEventContext& context) {
    const RecordPtr first = SelectedSubrecordAt(listObject, 0, context);
    if (first == nullptr) return false;
    area.currentRecord = first;
    // The area and the subtable must name the same subrecord, as the methods and the full form
    // work from the subtable's.
    SubtableOfArea(*context.window, area)->current = first;
    ListContextTable = 0;
    return true;
}

}  // namespace

void EnterIncludedList(Handle listObject, FormEventContext& context) {
    FormWindow& window = *context.window;
    toolbox::ClipRect(window.formArea);
    IncludedListArea* area = FindIncludedListArea(window, listObject);
    // The marker is drawn by inverting beside the list that holds the entry: it goes before the
    // entry leaves that list, or it would stay behind.
    if (area == nullptr || window.entryList != listObject) RemoveListMarker(context);
    if (area == nullptr) {
        window.entryList = nullptr;
        return;
    }
    // The list is named before the save below, so it stays the entry list even when that save is
    // refused.
    window.entryList = listObject;
    const TableNumber related = RelatedTableOfArea(*area);
    // The row that held the entry is saved before the rows are drawn again from their records.
    if (related != 0 && !SaveAndUnloadRowRecord(related, window)) return;
    // Entry begins in row 0, so a scrolled list goes back to its top and its rows are redrawn
    // before that row becomes current.
    if (area->firstVisibleRow != 0) {
        toolbox::SetControlValue(area->scrollBar, 0);
        area->firstVisibleRow = 0;
        DrawIncludedListRows(listObject, RowClip::No, context);
        area = FindIncludedListArea(window, listObject);
        if (area == nullptr) return;
    }
    if (related != 0) {
        MakeFirstRelatedRowCurrent(*area, related);
    } else if (!MakeFirstSubrecordCurrent(listObject, *area, context)) {
        return ScrollEntryIntoView(context);
    }
    // A row's object brings the list into view as it takes the entry; a list without rows is
    // brought there itself, so that the user sees where the entry went.
    if (area->currentRecord != nullptr) {
        EnterFirstRowObject(*area, context);
    } else {
        ScrollEntryIntoView(context);
    }
}

// Tries the remaining objects of the current row first, then the neighbouring row, and finally
// leaves the list. Moved means that entry went to another object, Stayed that a save was refused
// and entry returned to `from`, and PastEnd that the caller has to find the next place outside the
// list.
RowMove MoveEntryAlongRows(Handle from, EntryDirection direction, FormEventContext& context) {
    FormWindow& window = *context.window;
    IncludedListArea* area = CurrentArea(context);
    if (area == nullptr) return LeaveIncludedList(context) ? RowMove::PastEnd : RowMove::Stayed;
    const Handle listObject = area->object;
    if (Handle next = NextRowObject(*area, from, direction, context); next != nullptr) {
        EnterRowObject(*area, next, context);
        return RowMove::Moved;
    }
    // In a list of 3 rows, forward from row 2 gives 3 and backward from row 0 gives -1; both lie
    // beyond the list.
    const int row = CurrentRowOf(*area, context) + (direction == EntryDirection::Forward ? 1 : -1);
    const bool beyond = row < 0 || row >= CountAreaRows(*area, context);
    // Both refusals, leaving the list and changing the row, end in the same way: entry goes back
    // to `from`, provided the area still has a current record. Otherwise there is no row to return
    // to and the move counts as past the end.
    if (beyond ? !LeaveIncludedList(context) : !MakeRowCurrent(*area, row, context)) {
        area = FindIncludedListArea(window, listObject);
        if (area == nullptr || area->currentRecord == nullptr) return RowMove::PastEnd;
        window.entryList = listObject;
        EnterRowObject(*area, from, context);
        return RowMove::Stayed;
    }
    if (beyond) return RowMove::PastEnd;
    area = FindIncludedListArea(window, listObject);
    // With a null start, a forward move lands on the new row's first enterable object and a
    // backward move on its last.
    EnterRowObject(*area, NextRowObject(*area, nullptr, direction, context), context);
    return RowMove::Moved;
}

// Also works when no area is found: the marker and the entry list are then simply cleared. False
// means that the row could not be saved, and the list keeps its entry, marker and current row.
bool LeaveIncludedList(FormEventContext& context) {
    FormWindow& window = *context.window;
    IncludedListArea* area = CurrentArea(context);
    if (area != nullptr) {
        const TableNumber table = RelatedTableOfArea(*area);
        if (table != 0 && !SaveAndUnloadRowRecord(table, window)) return false;
        area->currentRecord = nullptr;
        area->currentRow = -1;
    }
    // The marker goes while entryList still names the list it stands beside.
    RemoveListMarker(context);
    window.entryList = nullptr;
    ListContextTable = 0;
    return true;
}

void AddRowInPlace(FormEventContext& context) {
    IncludedListArea* area = CurrentArea(context);
    if (area == nullptr) return;
    const TableNumber table = RelatedTableOfArea(*area);
    // The flags enclose the addition: noAdvance must be set before the new record is created, and
    // keep is set afterwards, even when no row was added. Subtables have no table state of their
    // own here, so they skip both.
    if (table != 0) TableStateOf(table).sequence.noAdvance = true;
    AddIncludedListRow(context);
    if (table != 0) TableStateOf(table).sequence.keep = true;
}

void AddIncludedListRow(FormEventContext& context) {
    FormWindow& window = *context.window;
    // Kept because leaving the entry object below can clear window.entryList, which is then set
    // again from this handle.
    const Handle listObject = window.entryList;
    IncludedListArea* area = FindIncludedListArea(window, listObject);
    if (area == nullptr) return;
    if (!CanTakeEntryFocus(window.tableFields, listObject, FocusBy::Click, context)) return;
    // The window's update procedure is taken out, so that no update draws the list while its
    // count, scroll position and record do not yet agree. Each return from here on has to put it
    // back.
    const WindowUpdateProc update =
        window.window ? SetWindowUpdateProc(window.window, {}) : WindowUpdateProc{};
    const auto restoreUpdate = [&] {
        if (window.window != nullptr) static_cast<void>(SetWindowUpdateProc(window.window, update));
    };
    if (!LeaveEntryObject(LeaveList::Yes, context)) return restoreUpdate();
    window.entryList = listObject;
    area = FindIncludedListArea(window, listObject);
    const TableNumber table = RelatedTableOfArea(*area);
    if (table != 0) {
        // The order matters: the former row is stored first, then the new record takes its place
        // as the table's current one.
        if (!SaveAndUnloadRowRecord(table, window) || !AddRelatedRecord(*area, table, context)) {
            return restoreUpdate();
        }
    } else {
        if (window.record == nullptr) return restoreUpdate();
        AddSubrecordRow(window, *area);
        window.recordModified = true;
    }
    // The count is raised before the position is worked out, so that the scroll bar's maximum
    // already allows for the new row.
    area->rowCount = static_cast<int16_t>(area->rowCount + 1);
    toolbox::SetControlMaximum(area->scrollBar, area->rowCount);
    const int row = table != 0 ? area->currentRow
                               : SubrecordPosition(listObject, area->currentRecord.get(), context);
    // Remembered so that DrawAddedRow can be told whether the rows moved.
    const int16_t firstBefore = area->firstVisibleRow;
    ScrollRowIntoView(window, *area, row);
    // The marks set to create the row are removed, so that marks found later come from the methods
    // or the user.
    ClearRecordFieldChangeMarks(*area->currentRecord);
    ErrorVariable = 0;
    ResetFormDrawState(ChangeMarks::Clear, context);
    RunNewRowMethods(window, *area, table, context);
    // The load methods can close the list or unload its record; without both there is nothing to
    // draw or enter.
    area = FindIncludedListArea(window, listObject);
    if (area == nullptr || area->currentRecord == nullptr) return restoreUpdate();
    // For a subtable this is where the row number is first stored; a related row already had it
    // from AddRelatedRecord.
    area->currentRow = row;
    DrawAddedRow(window, *area, row, area->firstVisibleRow != firstBefore);
    EnterFirstRowObject(*area, context);
    restoreUpdate();
}

// False means that nothing was removed and the list's display state is unchanged. A related record
// is deleted from its table at once, while a subrecord is unlinked in memory and reaches the file
// with its parent.
bool DeleteCurrentRow(FormEventContext& context) {
    FormWindow& window = *context.window;
    IncludedListArea* area = CurrentArea(context);
    if (area == nullptr) return false;
    if (const TableNumber table = RelatedTableOfArea(*area); table != 0) {
        if (!DeleteRelatedRow(*area, table)) return false;
    } else {
        // A pointer of its own keeps the subrecord valid while it is taken out of the field.
        const RecordPtr subrecord = area->currentRecord;
        if (subrecord == nullptr || window.record == nullptr) return false;
        UnlinkSubrecord(window, *area, *subrecord);
        window.recordModified = true;
    }
    AfterRowDeleted(window, *area, context);
    return true;
}

void OpenCurrentRow(FormEventContext& context) {
    FormWindow& window = *context.window;
    IncludedListArea* area = CurrentArea(context);
    if (area == nullptr) return;
    // Set before the full form opens, so that the form can tell which list its record belongs to.
    // It goes back to 0 when nothing is opened.
    window.rowEntryAreaIndex = AreaNumber(window, *area);
    const TableNumber table = RelatedTableOfArea(*area);
    const bool hasRow = table != 0 ? area->currentRow >= 0 : area->currentRecord != nullptr;
    if (hasRow) {
        // A subrecord has no record number to pass, so this code stands for it and the subtable's
        // current subrecord tells which one is meant.
        int32_t record = kOpenAreaSubrecord;
        if (table != 0) {
            TableState& state = TableStateOf(table);
            state.position = area->currentRow;
            record = state.selection.At(area->currentRow);
        } else {
            SubtableOfArea(window, *area)->current = area->currentRecord;
        }
        OpenRecordInFullForm(record, 1, FullFormOpen::FirstOpen, context);
        return;
    }
    // The focus test runs in the context of the list's table, which is reset straight afterwards.
    // A list without a current row opens a new record, but just when it may take the entry.
    ListContextTable = static_cast<int16_t>(table);
    const bool mayAdd =
        CanTakeEntryFocus(window.tableFields, area->object, FocusBy::Click, context);
    ListContextTable = 0;
    if (!mayAdd) {
        window.rowEntryAreaIndex = 0;
        return;
    }
    OpenRecordInFullForm(kNewRecordNumber, 1, FullFormOpen::FirstOpen, context);
}

void SaveRelatedRow(TableNumber table, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.listMode) return;
    if (StructureHeader.automaticTransactions) EnsureTransaction();
    TableState& state = TableStateOf(table);
    IncludedListArea* area = CurrentArea(context);
    if (!state.IsLoaded() || area == nullptr || !window.entryMode) return;
    // A new record is saved even when untouched; an existing one needs a change.
    if (!state.IsNew() && !state.IsModified()) return;
    // Read before the save, because a successful save gives the record its number and it no longer
    // counts as new.
    const bool wasNew = state.IsNew();
    RunFormEventMethods(*area->sourceFields, state.record, area->listFormNumber,
                        area->listFormNumber, state.recordNumber, table, FormEvent::BeforeRowSave);
    // The method that runs before the save may unload the record, in which case there is nothing
    // left to save.
    if (!state.IsLoaded() || !SaveRecord(table)) return;
    if (wasNew && state.recordNumber != kNewRecord) {
        // A new row may already stand at the end of the selection as kNewRecord. Saved as number
        // 40, it turns 12, 15, kNewRecord into 12, 15, 40. Without that entry, 40 is appended, so
        // the row does not appear twice.
        const int32_t count = state.selection.Count();
        if (count > 0 && state.selection.At(count - 1) == kNewRecord) {
            SetSelectedRecordNumber(count - 1, table, state.recordNumber);
        } else {
            AppendRowToSelection(table, state.recordNumber);
        }
        NoteSelectionSeen(*area, table);
    }
}

// Fills the fields of the table's loaded record that relate to another table with the related
// field's value. AddRelatedRecord calls it between loading the new record and saving it, so that
// the row belongs to the form's record from the start.
void CopyRelatingValues(TableNumber table, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.subrecordEntry) return;
    TableState& state = TableStateOf(table);
    if (!state.IsLoaded()) return;
    const FieldArray& fields = TableFields(table);
    for (FieldNumber number = 1; number <= fields.FieldCount(); ++number) {
        const FieldDescriptor& field = fields.Field(number);
        // A relation may name a table or field that does not exist, or a field of another type.
        // Such a field is skipped and the others are still copied.
        if (!CopiesRelatingValue(field) || !IsTableNumber(field.relatedTable)) continue;
        const FieldArray& related = TableFields(field.relatedTable);
        if (!related.HasField(field.relatedField)) continue;
        if (related.Field(field.relatedField).type != field.type) continue;
        // The form's own record is the one the new row belongs to; another table's current one
        // otherwise.
        const RecordBuffer* source = nullptr;
        // The window's record is used even if the table's current record is a different one. A row
        // added in a form on table 2 gets the key of the record shown there.
        if (field.relatedTable == window.tableNumber) {
            source = window.record.get();
        } else if (TableStateOf(field.relatedTable).IsLoaded()) {
            source = TableStateOf(field.relatedTable).record.get();
        }
        if (source == nullptr) continue;
        DiscardResult(SetRecordFieldValue(*state.record, number,
                                          GetRecordFieldValue(*source, field.relatedField)),
                      "on failure the field keeps its value, which the user sees");
    }
}

// Takes the last of all the field's subrecords, whether selected or not; LastSelectedSubrecord
// looks at the selected ones.
RecordPtr LastSubrecord(Handle listObject, const FormEventContext& context) {
    const FormWindow& window = *context.window;
    if (listObject == nullptr || window.record == nullptr) return nullptr;
    // For a subtable's list this member holds the field number; below 1 there is no subtable field
    // to read.
    const int field = ObjectAs<IncludedListObject>(listObject).table;
    if (field < 1) return nullptr;
    const auto all = GetSubrecords(*window.record, static_cast<FieldNumber>(field));
    return all.empty() ? nullptr : all.back();
}

RecordPtr LastSelectedSubrecord(Handle listObject, const FormEventContext& context) {
    const int count = CountSelectedSubrecords(listObject, context);
    // An empty selection is answered here, as count - 1 would ask for row -1.
    return count == 0 ? nullptr : SelectedSubrecordAt(listObject, count - 1, context);
}

RecordPtr PreviousSelectedSubrecord(int field, const RecordBuffer* subrecord,
                                    const FormEventContext& context) {
    const FormWindow& window = *context.window;
    if (field < 1 || subrecord == nullptr || window.record == nullptr) return nullptr;
    const auto selection = GetSubrecordSelection(*window.record, static_cast<FieldNumber>(field));
    // Starts at 1 because the first subrecord has none before it. In a selection A, B, C, asking
    // for C gives B; asking for A, or for a subrecord outside the selection, gives null.
    for (size_t i = 1; i < selection.size(); ++i) {
        if (selection[i].get() == subrecord) return selection[i - 1];
    }
    return nullptr;
}

}  // namespace kz
