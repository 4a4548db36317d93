// Clicks in included lists: moving the entry into the row under the click, and opening a row in
// the full form by a double click.
#include "forms/runtime/events/clicks/click_families.h"

#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/picture_objects.h"
#include "forms/form_process_state.h"
#include "forms/lists/drop_down_list.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/dragging.h"
#include "forms/runtime/events/picture_tracking.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz::clicks {
namespace {

// The row that a click made current becomes the area's: its record, and for a related list its
// position and record stamp.
void TakeClickedRow(IncludedListArea& area, const RowHit& row, const FormEventContext& context) {
    area.currentRecord = row.record;
    const int16_t source = ObjectAs<IncludedListObject>(area.object).table;
    if (source >= 0) return;
    area.currentRow = row.record != nullptr ? context.rowPosition : -1;
    area.relatedRecordStamp =
        static_cast<int32_t>(TableStateOf(static_cast<TableNumber>(-source)).recordStamp);
}

// Makes the row under the click the current one of the list's area, its record loaded, after the
// row the entry left was saved. The area, which loading may have moved; null when it is gone.
IncludedListArea* TakeRowUnderClick(Handle list, FormEventContext& context) {
    RowHit row;
    (void)FindIncludedListRowObject(LocalPoint(context), RowLookup::MakeCurrent, row, context);
    int16_t number = 0;
    IncludedListArea* area = AreaOf(list, *context.window, number);
    if (area != nullptr) TakeClickedRow(*area, row, context);
    return area;
}

// The entry leaves for the object of the row under the click, whose row becomes current (`area`
// follows it, as loading the row may move it). False when the row has no such object or it may
// not take the entry.
bool EnterRowObject(Handle list, IncludedListArea*& area, int16_t number, Handle rowObject,
                    bool rowChanges, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    if (!LeaveEntryKeepingClick(rowChanges ? LeaveList::Yes : LeaveList::No, context)) return false;
    window.entryList = list;
    window.entryObject = rowObject != nullptr ? rowObject : list;
    if (area == nullptr) return false;
    // A cell that takes no entry still picks its row, for the row buttons to work on.
    if (rowObject == nullptr) {
        if (rowChanges) static_cast<void>(TakeRowUnderClick(list, context));
        // Below the rows, as in a list that has none yet, the list holds the entry with no row
        // object, as Tab leaves it, and the next Tab goes on past the list.
        if (context.rowPosition < 0) window.entryObject = nullptr;
        return false;
    }
    if (real) {
        area = TakeRowUnderClick(list, context);
        if (area == nullptr) return false;
    }
    if (!CanTakeEntryFocus(area->sourceFields, rowObject, FocusBy::Click, context)) {
        context.hitObject = nullptr;
        window.entryObject = nullptr;
        window.seenEntryObject = nullptr;
        return false;
    }
    SetRowDrawing(number, context);
    EnterObject(area->sourceFields, area->currentRecord, rowObject, context);
    return true;
}

}  // namespace

IncludedListArea* AreaOf(Handle listObject, FormWindow& window, int16_t& number) {
    number = AreaNumberOfObject(listObject, window);
    if (number <= 0 || number > static_cast<int>(window.includedListAreas.size())) return nullptr;
    return &window.includedListAreas[static_cast<size_t>(number - 1)];
}

void OpenRowByDoubleClick(Handle listObject, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!LeaveEntryKeepingClick(LeaveList::Yes, context)) return;
    int16_t number = 0;
    IncludedListArea* area = AreaOf(listObject, window, number);
    if (area == nullptr) return;
    RowHit hit;
    (void)FindIncludedListRowObject(LocalPoint(context), RowLookup::ObjectOnly, hit, context);
    const int16_t source = ObjectAs<IncludedListObject>(listObject).table;
    window.rowEntryAreaIndex = number;
    if (source < 0) {
        const TableNumber table = static_cast<TableNumber>(-source);
        if (context.rowPosition < 0 || !IsTableNumber(table)) {
            if (CanTakeEntryFocus(area->sourceFields, listObject, FocusBy::Click, context)) {
                OpenRecordInFullForm(kNewRecordNumber, 1, FullFormOpen::FirstOpen, context);
            }
            return;
        }
        TableState& state = TableStateOf(table);
        area->relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
        area->currentRecord = hit.record;
        area->currentRow = context.rowPosition;
        state.position = context.rowPosition;
        OpenRecordInFullForm(state.selection.At(context.rowPosition), 1, FullFormOpen::FirstOpen,
                             context);
        return;
    }
    if (hit.record == nullptr) {
        if (CanTakeEntryFocus(window.tableFields, listObject, FocusBy::Click, context)) {
            OpenRecordInFullForm(kNewRecordNumber, 1, FullFormOpen::FirstOpen, context);
        }
        return;
    }
    area->currentRecord = hit.record;
    OpenRecordInFullForm(kOpenAreaSubrecord, 1, FullFormOpen::FirstOpen, context);
}

bool IsRowDoubleClick(Handle hit, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!IsKind(hit, FormObjectKind::IncludedList) || IsSyntheticClick(context.event.where.h) ||
        window.listMode || window.queryMode) {
        return false;
    }
    if ((ObjectAs<IncludedListObject>(hit).listFlags & kListRowsOpen) == 0) return false;
    int16_t number = 0;
    IncludedListArea* area = AreaOf(hit, window, number);
    if (area == nullptr) return false;
    if (IsDoubleClickTime(context.event.when, area->lastClickTime) &&
        IsDoubleClickPlace(context.event.where, area->lastClickWhere)) {
        return true;
    }
    area->lastClickTime = context.event.when;
    area->lastClickWhere = context.event.where;
    return false;
}

bool LeaveEntryKeepingClick(LeaveList leaveList, FormEventContext& context) {
    const EventRecord saved = context.event;
    const bool left = LeaveEntryObject(leaveList, context);
    context.event = saved;
    return left;
}

bool MoveEntryIntoList(Handle list, ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    int16_t number = 0;
    IncludedListArea* area = AreaOf(list, window, number);
    RowHit row;
    Handle rowObject = window.entryObject;
    if (real) {
        rowObject =
            FindIncludedListRowObject(LocalPoint(context), RowLookup::ObjectOnly, row, context);
    }
    const bool rowChanges = real && area != nullptr && context.rowPosition != area->currentRow;
    const bool another = list != window.entryList || rowChanges || rowObject != window.entryObject;
    if (another && !EnterRowObject(list, area, number, rowObject, rowChanges, context)) {
        return false;
    }
    if (area == nullptr || window.entryObject == nullptr) return false;
    target = FieldObjectContext(area->sourceFields, area->currentRecord, window.entryObject, number,
                                window);
    context.hitObject = window.entryObject;
    return true;
}

void PickListRow(Handle list, ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    const int16_t flags = ObjectAs<IncludedListObject>(list).listFlags;
    if ((flags & kListRowsPicked) == 0 || IsSyntheticClick(context.event.where.h) ||
        window.listMode || window.queryMode) {
        return;
    }
    if (ValidateEntryKeepingClick(context)) {
        SelectIncludedListRow(click);
    } else {
        window.cancelled = false;
    }
}

}  // namespace kz::clicks
