// Clicks in included-list rows, and the method run of a clicked button with the three row actions
// that buttons start.
#include <algorithm>

#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/picture_objects.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/clicks/object_clicks.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/windows/form_window.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"

namespace kz {

namespace {

// The accept code that tells the window to go on with the entry.
constexpr int16_t kAcceptWithdrawn = 3;

// The automatic actions that work on the current row of the included list holding the entry.
enum RowAction : uint8_t { kOpenRow = 12, kDeleteRow = 13, kAddRow = 14 };

bool IsRowEntryObject(Handle object) {
    const FormObjectKind kind = ObjectOf(object).kind;
    return kind == FormObjectKind::Field || kind == FormObjectKind::Active;
}

// The row's enterable object under `where`, its rectangle moved to the row as drawing places it.
Handle RowObjectAt(FormWindow& window, const IncludedListArea& area, int listRow, Point where,
                   FormEventContext& context) {
    const Rect bounds = GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV);
    const Rect row = IncludedListRowRect(window, area, listRow);
    const TableNumber table = RelatedTableOfArea(area);
    ListContextTable = static_cast<int16_t>(table);
    Handle found = nullptr;
    for (Handle object = IncludedListRowChain(area); object != nullptr;
         object = ObjectOf(object).next) {
        if (!IsRowEntryObject(object)) continue;
        const Rect placed = GetFormObjectRect(object).Moved(bounds.left, row.top - area.topMargin);
        if (!placed.Contains(where)) continue;
        if (!CanTakeEntryFocus(area.sourceFields, object, FocusBy::Click, context)) continue;
        window.tipRect = placed;
        found = object;
        break;
    }
    ListContextTable = 0;
    return found;
}

Rect HighlightRect(const FormWindow& window, const IncludedListArea& area, int highlighted,
                   const Rect& rows) {
    if (highlighted < 1) return {};
    return IncludedListRowRect(window, area, highlighted - 1)
        .Intersection(window.formArea)
        .Intersection(rows);
}

void InvertRect(const Rect& rect) {
    if (rect.IsEmpty()) return;
    toolbox::ClipRect(rect);
    toolbox::InvertRect(rect);
}

bool StartsRowActions(const ActiveObject& button) {
    switch (button.objectType) {
        case active_type::kButton:
        case active_type::kInvisibleButton:
        case active_type::kAreaButton:
        case active_type::kBevelButton:
        case active_type::kPictureButton:
            return button.automaticAction == kOpenRow || button.automaticAction == kDeleteRow ||
                   button.automaticAction == kAddRow;
        default: return false;
    }
}

// A push button's variable goes back to 0 of its own kind once its method ran.
void ResetButtonVariable(const ActiveObject& button) {
    const PStringView name = button.variableName;
    const ValueCell& now =
        button.interprocess ? GetVariableValue(name) : GetProcessVariableValue(name);
    OwnedValue reset;
    if (now.type == ValueType::Longint) {
        reset = OwnedValue::OfLongint(0);
    } else if (now.type == ValueType::EightByte) {
        ValueCell zero;
        zero.type = ValueType::EightByte;
        zero.eightByte = EightByteData::Of(0);
        reset = OwnedValue::TakenFrom(zero);
    } else {
        reset = OwnedValue::OfReal(0);
    }
    if (button.interprocess) {
        SetVariableValue(name, std::move(reset));
    } else {
        SetProcessVariableValue(name, std::move(reset));
    }
}

void RunRowAction(uint8_t action, FormEventContext& context) {
    switch (action) {
        case kOpenRow: OpenCurrentRow(context); break;
        case kDeleteRow: static_cast<void>(DeleteCurrentRow(context)); break;
        default: AddRowInPlace(context); break;
    }
}

// The related record of the row of `hit`'s list, as the lookup asks: the current one when it is
// that row, or the row's record loaded as the current one after the row that held the entry was
// saved. False when the row is past the selection, its save was refused or its record could not be
// loaded.
bool FindRelatedRowRecord(IncludedListArea& area, TableNumber table, int listRow, RowLookup lookup,
                          RowHit& hit, FormEventContext& context) {
    FormWindow& window = *context.window;
    TableState& state = TableStateOf(table);
    if (listRow >= state.selection.Count()) {
        context.rowPosition = -1;
        return false;
    }
    context.rowPosition = static_cast<int16_t>(listRow);
    if (lookup == RowLookup::CurrentRowOnly) {
        if (listRow == area.currentRow &&
            static_cast<int32_t>(state.recordStamp) == area.relatedRecordStamp) {
            hit.record = area.currentRecord;
        }
        return true;
    }
    if (lookup != RowLookup::MakeCurrent) return true;
    const Handle holding = window.entryList;
    window.entryList = hit.listObject;
    const bool saved = SaveAndUnloadRowRecord(table, window);
    window.entryList = holding;
    if (!saved) return false;
    LoadRecord(state.selection.At(listRow), table);
    hit.record = state.IsLoaded() ? state.record : nullptr;
    state.position = listRow;
    return hit.record != nullptr;
}

// The subrecord of the row of `hit`'s list, over a subtable; false when the lookup wanted it and
// there is none.
bool FindSubrecordRow(const IncludedListArea& area, int listRow, RowLookup lookup, RowHit& hit,
                      FormEventContext& context) {
    FormWindow& window = *context.window;
    bool rowFound = true;
    if (lookup != RowLookup::ObjectOnly) {
        hit.record = SelectedSubrecordAt(hit.listObject, listRow, context);
        // The subtable's current subrecord is set even when the area already names this row:
        // the load methods leave none current, and a method may have made another current
        // while the entry was elsewhere. What is typed goes to the area's record, and the
        // methods of the row's change read the subtable's; they must be one.
        if (hit.record != nullptr && lookup == RowLookup::MakeCurrent && window.record != nullptr) {
            GetSubtable(*window.record, SubtableFieldOfArea(area))->current = hit.record;
        }
        rowFound = hit.record != nullptr;
    }
    context.rowPosition = static_cast<int16_t>(rowFound ? listRow : -1);
    return rowFound;
}

}  // namespace

Handle FindIncludedListRowObject(Point where, RowLookup lookup, RowHit& hit,
                                 FormEventContext& context) {
    FormWindow& window = *context.window;
    hit = {};
    const Handle listObject = FindClickableObjectAt(where, context);
    IncludedListArea* area = FindIncludedListArea(window, listObject);
    if (area == nullptr) return nullptr;
    hit.listObject = listObject;
    const Rect rows = IncludedListRowsRect(window, *area);
    const int visibleRow = (where.v - rows.top) / std::max<int>(area->rowHeight, 1);
    if (!rows.Contains(where) || visibleRow >= area->rowCount) {
        context.rowPosition = -1;
        if (lookup == RowLookup::MakeCurrent) area->currentRow = -1;
        return nullptr;
    }
    const int listRow = visibleRow + area->firstVisibleRow;
    const TableNumber table = RelatedTableOfArea(*area);
    const bool rowFound = table != 0
                              ? FindRelatedRowRecord(*area, table, listRow, lookup, hit, context)
                              : FindSubrecordRow(*area, listRow, lookup, hit, context);
    if (!rowFound) return nullptr;
    area = FindIncludedListArea(window, listObject);
    return area == nullptr ? nullptr : RowObjectAt(window, *area, listRow, where, context);
}

void SelectIncludedListRow(ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    IncludedListArea* area = FindIncludedListArea(window, context.hitObject);
    if (area == nullptr) return;
    const Rect rows = IncludedListRowsRect(window, *area);
    const Point where = context.event.where;
    if (!rows.Contains(where)) return;
    const Rect before = HighlightRect(window, *area, area->highlightedRow, rows);
    int picked =
        (where.v - rows.top) / std::max<int>(area->rowHeight, 1) + area->firstVisibleRow + 1;
    if (picked < 0 || picked > area->rowCount) picked = 0;
    area->highlightedRow = static_cast<int16_t>(picked);
    const Rect after = HighlightRect(window, *area, picked, rows);
    if (window.window != nullptr) {
        InvertRect(before);
        InvertRect(after);
        toolbox::ClipRect(window.formArea);
    }
    if (const TableNumber table = RelatedTableOfArea(*area); table != 0) {
        TableState& state = TableStateOf(table);
        if (picked != 0) {
            state.position = picked - 1;
            LoadRecord(state.selection.At(picked - 1), table);
        } else {
            UnloadCurrentRecord(table);
            state.position = state.selection.Count();
        }
        area->relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
        area->currentRecord = state.IsLoaded() ? state.record : nullptr;
        area->currentRow = area->highlightedRow - 1;
    } else {
        const RecordPtr subrecord =
            picked == 0 ? nullptr : SelectedSubrecordAt(area->object, picked - 1, context);
        area->currentRecord = subrecord;
        if (window.record != nullptr) {
            GetSubtable(*window.record, SubtableFieldOfArea(*area))->current = subrecord;
        }
    }
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, 0, 0, 0, nullptr,
                       window.doubleClick ? FormEvent::DoubleClick : FormEvent::Click, context);
}

void RunActiveObjectClick(ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    const Handle object = context.hitObject;
    // A click counts when a tracking accepted it or it changed the object's value.
    if (window.queryMode || !(click.accepted || click.dataChanged) || object == nullptr ||
        ObjectOf(object).kind != FormObjectKind::Active) {
        return;
    }
    FormEvent event = window.doubleClick ? FormEvent::DoubleClick : FormEvent::Click;
    if (click.dataChanged) event = FormEvent::DataChange;
    if (const IncludedListArea* area = FindIncludedListArea(window, window.entryList);
        area != nullptr && RelatedTableOfArea(*area) != 0) {
        SaveRelatedRow(RelatedTableOfArea(*area), context);
    }
    SyncFormRecordValues(window.tableFields, window.record.get(), context);
    if (window.done) CurrentFormState().eventAnswer = 0;
    if (window.listMode) BuildUserSet(context);
    RunFormWindowEvent(window, ObjectAs<ActiveObject>(object).methodId, 0, 0, object, event,
                       context);

    if (window.done && !window.cancelled) {
        click.result = CurrentFormState().eventAnswer;
        if (click.result == kAcceptWithdrawn) window.done = false;
        if (window.done && CheckRecordBeforeAccept(window, context)) window.done = false;
    }
    const ActiveObject button = ObjectAs<ActiveObject>(object);
    if (IsButtonLikeObject(button) && !window.done) ResetButtonVariable(button);
    if (!StartsRowActions(button)) return;
    const Handle list = window.entryList;
    click.entryListBefore = list;
    const LeaveList leave = button.automaticAction == kAddRow ? LeaveList::Yes : LeaveList::No;
    if (!LeaveEntryObject(leave, context)) return;
    window.entryList = list;
    RunRowAction(button.automaticAction, context);
}

}  // namespace kz
