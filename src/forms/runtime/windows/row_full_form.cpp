#include "forms/runtime/windows/row_full_form.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/layout.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "shell/menus/process_menus.h"

namespace kz {

namespace {

// The area whose row is open in the full form; null for the window's own record.
IncludedListArea* OpenArea(FormWindow& window) {
    const int index = window.rowEntryAreaIndex;
    if (index < 1 || static_cast<size_t>(index) > window.includedListAreas.size()) return nullptr;
    return &window.includedListAreas[static_cast<size_t>(index - 1)];
}

bool IsSubtableArea(const IncludedListArea* area) {
    return area != nullptr && SubtableFieldOfArea(*area) != 0;
}

// The table whose records the full form shows: the related table of the area, or the window's.
TableNumber EntryTable(FormWindow& window) {
    const IncludedListArea* area = OpenArea(window);
    if (area != nullptr && !IsSubtableArea(area)) return RelatedTableOfArea(*area);
    return window.tableNumber;
}

Subtable* SubtableOf(FormWindow& window, const IncludedListArea& area) {
    return window.record == nullptr ? nullptr
                                    : GetSubtable(*window.record, SubtableFieldOfArea(area));
}

void ClearRowEntryMarks(FormWindow& window) {
    window.rowEntryAreaIndex = 0;
    window.ownRecordInFullForm = false;
}

// Puts `replacement` where `subrecord` stands in the field's subrecords and its selection.
void ReplaceSubrecord(Subtable& subtable, const RecordBuffer* subrecord,
                      const RecordPtr& replacement) {
    for (std::vector<RecordPtr>* list : {&subtable.stored, &subtable.selection}) {
        std::replace_if(
            list->begin(), list->end(),
            [subrecord](const RecordPtr& each) { return each.get() == subrecord; }, replacement);
    }
    if (subtable.current.get() == subrecord) subtable.current = replacement;
}

// A cancelled full-form entry of a stored subrecord puts back what it held when it was opened.
void RestoreOpenedSubrecord(FormWindow& window, IncludedListArea& area) {
    Subtable* subtable = SubtableOf(window, area);
    if (subtable == nullptr || area.openedSubrecord == nullptr || area.backupCopy == nullptr) {
        return;
    }
    const RecordPtr restored = std::exchange(area.backupCopy, nullptr);
    ReplaceSubrecord(*subtable, area.openedSubrecord.get(), restored);
    if (area.currentRecord == area.openedSubrecord) area.currentRecord = restored;
    area.openedSubrecord = restored;
}

// Saves the nested window's related or own record. False when the save was refused: the record
// stays loaded, with what the user typed.
bool SaveEnteredRecord(FormWindow& window, FormWindow& nested, TableNumber table) {
    TableState& state = TableStateOf(table);
    if (!window.entryMode || !nested.entryMode || !state.IsLoaded()) return true;
    const bool perEntry = StructureHeader.transactionPerEntry && !window.listMode;
    if (nested.recordNumber == kNewRecordNumber && state.IsNew()) {
        if (perEntry) EnsureTransaction();
        if (!SaveRecord(table)) return false;
        if (window.listMode && InTransaction()) static_cast<void>(ValidateTransaction());
        if (state.recordNumber != kNewRecord) {
            AppendRowToSelection(table, state.recordNumber);
            state.position = state.selection.Count() - 1;
            nested.recordNumber = state.recordNumber;
        }
    } else if (state.recordNumber == nested.recordNumber && state.IsModified()) {
        if (perEntry) EnsureTransaction();
        if (!SaveRecord(table)) return false;
        if (window.listMode && InTransaction()) static_cast<void>(ValidateTransaction());
    }
    return true;
}

// The record the nested window moves to for a move action, made current; false when there is
// none to move to.
bool MoveRelatedRow(TableNumber table, AutomaticAction action, int32_t& record) {
    TableState& state = TableStateOf(table);
    const int32_t count = state.selection.Count();
    if (count == 0) return false;
    int32_t position = std::clamp(state.position, 0, count - 1);
    switch (action) {
        case AutomaticAction::AcceptAndNext: position = std::min(position + 1, count - 1); break;
        case AutomaticAction::AcceptAndPrevious: position = std::max(position - 1, 0); break;
        case AutomaticAction::AcceptAndFirst: position = 0; break;
        default: position = count - 1; break;
    }
    state.position = position;
    record = state.selection.At(position);
    return record >= 0;
}

RecordPtr MoveSubrecordRow(FormWindow& window, IncludedListArea& area, AutomaticAction action,
                           FormEventContext& context) {
    const auto selection = GetSubrecordSelection(*window.record, SubtableFieldOfArea(area));
    if (selection.empty()) return nullptr;
    const RecordBuffer* current = area.currentRecord.get();
    switch (action) {
        case AutomaticAction::AcceptAndNext: {
            if (!IsInSubrecordChain(SubtableFieldOfArea(area), current, context)) return nullptr;
            const int at = SubrecordPosition(area.object, current, context);
            return static_cast<size_t>(at + 1) < selection.size() ? selection[at + 1]
                                                                  : area.currentRecord;
        }
        case AutomaticAction::AcceptAndPrevious: {
            RecordPtr previous =
                PreviousSelectedSubrecord(SubtableFieldOfArea(area), current, context);
            return previous ? previous : area.currentRecord;
        }
        case AutomaticAction::AcceptAndFirst: return selection.front();
        default: return selection.back();
    }
}

int16_t LastPageOf(const FormWindow& window) {
    if (window.formObjects == nullptr) return 1;
    return std::max<int16_t>(ObjectAs<FormHeader>(window.formObjects).lastPage, 1);
}

void RecountRows(FormWindow& window, IncludedListArea& area, FormEventContext& context) {
    const TableNumber table = RelatedTableOfArea(area);
    const int count = CountAreaRows(area, context);
    area.rowCount = static_cast<int16_t>(count);
    toolbox::SetControlMaximum(area.scrollBar, area.rowCount);
    if (table != 0) {
        area.relatedSelectionStamp = static_cast<int32_t>(TableStateOf(table).selectionStamp);
    }
    static_cast<void>(window);
}

// The full form takes the whole window: the form's own controls under it, such as the scroll bars
// of its included lists, are hidden while it shows.
void HideControlsUnderFullForm(FormWindow& window) {
    window.controlsUnderFullForm.clear();
    if (window.window == nullptr) return;
    const ScopedPort port(window.window);
    for (ControlHandle control = window.window->controlList; control != nullptr;
         control = (*control)->next) {
        if ((*control)->visible != kControlShown) continue;
        window.controlsUnderFullForm.push_back(control);
        toolbox::HideControl(control);
    }
}

void ShowControlsUnderFullForm(FormWindow& window) {
    const std::vector<ControlHandle> hidden = std::exchange(window.controlsUnderFullForm, {});
    if (window.window == nullptr) return;
    const ScopedPort port(window.window);
    for (ControlHandle control = window.window->controlList; control != nullptr;
         control = (*control)->next) {
        if (std::find(hidden.begin(), hidden.end(), control) != hidden.end()) {
            toolbox::ShowControl(control);
        }
    }
}

// Deleting the row the nested window showed, after its entry was cancelled with the delete
// action. Only a stored related record is deleted: a new one was never added to the selection.
void DeleteEnteredRow(FormWindow& window, FormWindow& nested, IncludedListArea* area,
                      FormEventContext& context) {
    if (area == nullptr) return;
    if (IsSubtableArea(area)) {
        // A new row that was cancelled has the delete action too.
        if (nested.exitAction != AutomaticAction::Delete) return;
        const RecordPtr subrecord = std::exchange(area->currentRecord, nullptr);
        if (subrecord != nullptr && window.record != nullptr) {
            RemoveSubrecord(*window.record, SubtableFieldOfArea(*area), *subrecord);
            MarkFieldChanged(*window.record, SubtableFieldOfArea(*area));
            window.recordModified = true;
        }
    } else {
        if (nested.exitAction != AutomaticAction::Delete || nested.recordNumber < 0) return;
        const TableNumber table = RelatedTableOfArea(*area);
        TableState& state = TableStateOf(table);
        const int32_t position = state.position;
        if (position < 0 || position >= state.selection.Count()) return;
        if (DeleteRecord(table, state.selection.At(position)) != kNoError || ErrorVariable != 0) {
            return;
        }
        RemoveRowFromSelection(table, position);
        state.position = 0;
        area->currentRow = -1;
        area->currentRecord = nullptr;
    }
    RecountRows(window, *area, context);
}

// An accepted new record (or new subrecord row) is saved and the full form opens the next new
// one; any other accepted record closes the full form.
void AcceptNestedRecord(FormWindow& nested, IncludedListArea* area, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool addsRows = (nested.recordNumber == kNewRecordNumber && !nested.subrecordEntry) ||
                          (nested.newRowEntry && nested.subrecordEntry);
    if (addsRows && area != nullptr) {
        if (!FinishNestedEntry(NestedClose::Keep, context)) return;
        RecountRows(window, *area, context);
        OpenRecordInFullForm(kNewRecordNumber, nested.currentPage, FullFormOpen::RecordChange,
                             context);
        return;
    }
    if (!FinishNestedEntry(NestedClose::Close, context)) return;
    ClearRowEntryMarks(window);
}

// The record is saved and the full form shows the next, previous, first or last row of the list,
// on the page it was on.
void AcceptAndMoveNestedRecord(FormWindow& nested, AutomaticAction action, IncludedListArea* area,
                               FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!FinishNestedEntry(NestedClose::Keep, context)) return;
    if (area != nullptr && IsSubtableArea(area)) {
        const RecordPtr next = MoveSubrecordRow(window, *area, action, context);
        if (next == nullptr) return;
        area->currentRecord = next;
        SubtableOf(window, *area)->current = next;
        OpenRecordInFullForm(kOpenAreaSubrecord, nested.currentPage, FullFormOpen::RecordChange,
                             context);
        return;
    }
    int32_t record = kNewRecordNumber;
    if (!MoveRelatedRow(EntryTable(window), action, record)) return;
    OpenRecordInFullForm(record, nested.currentPage, FullFormOpen::RecordChange, context);
}

// The full form turns to its next or previous page, when it has one.
void TurnNestedPage(FormWindow& nested, AutomaticAction action, FormEventContext& context) {
    const int16_t page = nested.currentPage;
    const bool next = action == AutomaticAction::NextPage;
    if (next ? page >= LastPageOf(nested) : page <= kFirstEntryPage) return;
    nested.currentPage = static_cast<int16_t>(page + (next ? 1 : -1));
    ShowNestedEntryPage(context);
}

// What the automatic action that ended the full form's entry does next.
void FollowNestedExitAction(FormWindow& nested, IncludedListArea* area, FormEventContext& context) {
    const AutomaticAction action = nested.exitAction;
    switch (action) {
        case AutomaticAction::Accept: AcceptNestedRecord(nested, area, context); break;
        case AutomaticAction::AcceptAndNext:
        case AutomaticAction::AcceptAndPrevious:
        case AutomaticAction::AcceptAndFirst:
        case AutomaticAction::AcceptAndLast:
            AcceptAndMoveNestedRecord(nested, action, area, context);
            break;
        case AutomaticAction::NextPage:
        case AutomaticAction::PreviousPage: TurnNestedPage(nested, action, context); break;
        default: break;
    }
}

// Ends the nested record: a cancelled one is put back (a new subrecord row is to be deleted), an
// accepted one saved. False when it could not be saved: the entry goes on, the record keeping what
// was typed until it can be saved or the user cancels.
bool EndNestedRecord(FormWindow& nested, IncludedListArea* area, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool subtable = IsSubtableArea(area);
    const TableNumber table = EntryTable(window);
    if (nested.cancelled) {
        if (subtable) {
            if (nested.newRowEntry) {
                nested.exitAction = AutomaticAction::Delete;
            } else {
                RestoreOpenedSubrecord(window, *area);
            }
            return true;
        }
        if (nested.exitAction != AutomaticAction::Delete) UnloadCurrentRecord(table);
        // A record opened from a list is an entry of its own: what its rows saved in its
        // transaction goes with it.
        if (window.listMode) CancelFormTransaction(nested, context);
        return true;
    }
    if (subtable) {
        if (area->openedSubrecord != nullptr) ClearRecordFieldChangeMarks(*area->openedSubrecord);
        return true;
    }
    if (!SaveEnteredRecord(window, nested, table)) {
        nested.done = false;
        nested.exitAction = AutomaticAction::None;
        return false;
    }
    UnloadCurrentRecord(table);
    return true;
}

// The full form closes, and the form shows again with its list and values brought up to date.
void CloseNestedForm(FormWindow& nested, IncludedListArea* area, FormEventContext& context) {
    FormWindow& window = *context.window;
    static_cast<void>(SendFormWindowEvent(nested, form_window_event::kClose));
    // The nested form window is kept for the next row, but the window is the form's again: it is
    // no longer found as the nested one's.
    nested.window = nullptr;
    ShowControlsUnderFullForm(window);
    nested.currentPage = 0;
    RefreshWindowRecord(window);
    window.drawn = false;
    RedrawEntryPluginArea(context);
    if (IsSubtableArea(area)) {
        PopSubtableLevel();
    } else {
        RestoreSubrecordPath(window.subrecordPathAtFullForm);
    }
    RefreshFormWindow(RefreshScope::Full, context);
    const int16_t listCount = std::exchange(window.includedListCount, int16_t{-1});
    RelayoutForm(context, ResizeEvent::Deferred);
    if (window.window != nullptr) toolbox::InvalidateRect(window.window->portRect);
    RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::AfterRowInFullForm, context);
    window.includedListCount = listCount;
    RefreshFormValues(window);
    if (window.listMode) CancelFormTransaction(nested, context);
    if (area != nullptr) {
        area->openedSubrecord = nullptr;
        area->backupCopy = nullptr;
    }
    window.drawn = true;
}

}  // namespace

void RouteToNestedEntry(FormEventContext& context) {
    FormWindow& window = *context.window;
    FormWindow* nested = window.nestedEntry;
    if (nested == nullptr) return ClearRowEntryMarks(window);
    EventRecord event = context.event;
    if (event.what == form_window_event::kLeaveRecord) event.what = form_window_event::kClose;
    HandleFormWindowEvent(*nested, event);
    RefreshWindowRecord(window);
    if (event.what == form_window_event::kClose) return;
    if (nested->lastMenuCommand != 0) {
        window.lastMenuCommand = 0;
        return;
    }
    if (!nested->done) return;
    IncludedListArea* area = OpenArea(window);
    if (area != nullptr) RecountRows(window, *area, context);
    if (!nested->cancelled) {
        FollowNestedExitAction(*nested, area, context);
    } else {
        static_cast<void>(FinishNestedEntry(NestedClose::Close, context));
        ClearRowEntryMarks(window);
        if (nested->entryMode) DeleteEnteredRow(window, *nested, area, context);
    }
    RelayoutForm(context, ResizeEvent::Deferred);
}

bool FinishNestedEntry(NestedClose close, FormEventContext& context) {
    FormWindow& window = *context.window;
    FormWindow* nested = window.nestedEntry;
    if (nested == nullptr) return true;
    ErrorVariable = 0;
    static_cast<void>(SendFormWindowEvent(*nested, form_window_event::kLeaving));
    IncludedListArea* area = OpenArea(window);
    if (!EndNestedRecord(*nested, area, context)) return false;
    if (close == NestedClose::Close) CloseNestedForm(*nested, area, context);
    return true;
}

void ShowNestedEntryPage(FormEventContext& context) {
    FormWindow& window = *context.window;
    FormWindow* nested = window.nestedEntry;
    if (nested == nullptr || !FinishNestedEntry(NestedClose::Keep, context)) return;
    IncludedListArea* area = OpenArea(window);
    if (IsSubtableArea(area)) {
        Subtable* subtable = SubtableOf(window, *area);
        if (subtable != nullptr && subtable->current == area->currentRecord &&
            area->currentRecord != nullptr) {
            OpenRecordInFullForm(kOpenAreaSubrecord, nested->currentPage,
                                 FullFormOpen::RecordChange, context);
            return;
        }
        window.rowEntryAreaIndex = 0;
    } else {
        const TableState& state = TableStateOf(EntryTable(window));
        if (state.position >= 0 && state.position < state.selection.Count()) {
            OpenRecordInFullForm(state.selection.At(state.position), nested->currentPage,
                                 FullFormOpen::RecordChange, context);
            return;
        }
    }
    ClearRowEntryMarks(window);
    RelayoutForm(context, ResizeEvent::Deferred);
}

void CommitFormTransaction(FormWindow& nested, FormEventContext& /*context*/) {
    if (InTransaction() && !nested.transactionNoteCopy) static_cast<void>(ValidateTransaction());
}

void CancelFormTransaction(FormWindow& nested, FormEventContext& /*context*/) {
    if (InTransaction() && !nested.transactionNoteCopy) CancelTransaction();
}

namespace {

// The table, fields and flags the nested window takes from the window and the area.
void DescribeNestedEntry(FormWindow& window, FormWindow& nested, IncludedListArea* area,
                         int32_t record) {
    nested.window = window.window;
    if (area != nullptr) {
        nested.tableNumber = IsSubtableArea(area) ? window.tableNumber : RelatedTableOfArea(*area);
        nested.tableFields = area->sourceFields;
        nested.entryMode =
            window.entryMode &&
            (ObjectAs<IncludedListObject>(area->object).listFlags & kListRowsEnterable) != 0;
        nested.subrecordEntry = IsSubtableArea(area);
        nested.showScrollBars = window.showScrollBars;
    } else {
        window.ownRecordInFullForm = true;
        nested.tableNumber = window.tableNumber;
        nested.tableFields = window.tableFields;
        nested.entryMode = window.entryMode;
        nested.subrecordEntry = false;
        nested.showScrollBars = !window.nestedNoScrollBars;
    }
    nested.keepTitle = false;
    nested.listMode = false;
    nested.queryMode = false;
    nested.newRowEntry = record == kNewRecordNumber;
}

// A new subrecord at the end of the field, or the area's current one with a copy kept to put
// back when the entry is cancelled.
void OpenSubrecord(FormWindow& window, FormWindow& nested, IncludedListArea& area, int32_t record) {
    Subtable* subtable = SubtableOf(window, area);
    if (subtable == nullptr) return;
    if (record == kNewRecordNumber) {
        const RecordPtr subrecord = AddSubrecord(*window.record, SubtableFieldOfArea(area));
        subrecord->neverStored = true;
        area.openedSubrecord = subrecord;
        area.currentRecord = subrecord;
        area.backupCopy = nullptr;
        window.recordModified = true;
    } else if (area.openedSubrecord != area.currentRecord || area.backupCopy == nullptr) {
        area.openedSubrecord = area.currentRecord;
        if (area.openedSubrecord != nullptr) {
            area.backupCopy = CopyRecordBuffer(*area.openedSubrecord);
            area.openedSubrecord->neverStored = false;
            if (area.backupCopy != nullptr) area.backupCopy->neverStored = false;
        }
    }
    nested.record = area.openedSubrecord;
    nested.recordNumber = record;
    subtable->current = area.openedSubrecord;
}

// Makes the related or own record current for the nested window. False when the record that
// held the entry could not be saved.
bool OpenTableRecord(FormWindow& window, FormWindow& nested, TableNumber table, int32_t record,
                     FormEventContext& context) {
    if (!SaveAndUnloadRowRecord(table, window)) return false;
    TableState& state = TableStateOf(table);
    nested.recordNumber = record;
    nested.record = nullptr;
    if (record == kNewRecordNumber) {
        LoadRecord(kNewRecord, table);
        if (!window.listMode) CopyRelatingValues(table, context);
        if (state.IsLoaded()) state.record->neverStored = true;
        nested.record = state.record;
        return true;
    }
    const bool readOnlyAsked = window.listMode && !window.entryMode;
    if (readOnlyAsked) state.nextLoadReadOnly = true;
    // A list's own record opens as a form opens on a record, with its own related records. A row
    // of an included list does not: following its relations could select the window's own table.
    LoadRecord(record, table, window.ownRecordInFullForm ? kWithRelations : LoadOptions{});
    if (!state.IsLoaded()) return true;
    nested.record = state.record;
    if (state.lockedElsewhere) {
        if (!readOnlyAsked && window.entryMode) ShowRecordInUseMessage(table);
        nested.entryMode = false;
    } else {
        state.record->neverStored = false;
    }
    return true;
}

void SetNavigation(FormWindow& window, FormWindow& nested, IncludedListArea* area,
                   FormEventContext& context) {
    nested.hasNextRecord = false;
    nested.hasPreviousRecord = false;
    nested.existingRecord = false;
    if (nested.recordNumber == kNewRecordNumber) return;
    nested.existingRecord = true;
    if (IsSubtableArea(area)) {
        const int field = SubtableFieldOfArea(*area);
        const int at = SubrecordPosition(area->object, nested.record.get(), context);
        nested.hasNextRecord = IsInSubrecordChain(field, nested.record.get(), context) &&
                               at + 1 < CountSelectedSubrecords(area->object, context);
        nested.hasPreviousRecord =
            PreviousSelectedSubrecord(field, nested.record.get(), context) != nullptr;
    } else {
        const TableState& state = TableStateOf(nested.tableNumber);
        nested.hasNextRecord = state.position < state.selection.Count() - 1;
        nested.hasPreviousRecord = state.position > 0;
    }
    static_cast<void>(window);
}

void ShowNestedWindow(FormWindow& window, FormWindow& nested, IncludedListArea* area,
                      FormEventContext& context) {
    PrepareFullFormSwitch(context);
    HideControlsUnderFullForm(window);
    if (area != nullptr) {
        const IncludedListObject& list = ObjectAs<IncludedListObject>(area->object);
        const int16_t full = FindTableFormByName(list.detailFormName, *area->sourceFields);
        if (full != 0) FindSubtableNode(*area->sourceFields).inputForm = full;
    }
    if (IsSubtableArea(area)) {
        PushSubtableLevel(SubtableFieldOfArea(*area));
    } else {
        SaveSubrecordPath(window.subrecordPathAtFullForm);
    }
    window.fullFormBusy = false;
    nested.formNumber = 0;
    EventRecord open = context.event;
    open.what = form_window_event::kOpen;
    HandleFormWindowEvent(nested, open);
    RefreshWindowRecord(window);
}

void ChangeNestedRecord(FormWindow& window, FormWindow& nested, FormEventContext& context) {
    for (const EventKind kind :
         {form_window_event::kLeaveRecord, form_window_event::kBeginRecord}) {
        EventRecord event = context.event;
        event.what = kind;
        HandleFormWindowEvent(nested, event);
        RefreshWindowRecord(window);
    }
}

}  // namespace

void OpenRecordInFullForm(int32_t record, int16_t page, FullFormOpen open,
                          FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.nestedEntry == nullptr) window.nestedEntry = NewFormWindow();
    if (window.nestedEntry == nullptr) return ClearRowEntryMarks(window);
    FormWindow& nested = *window.nestedEntry;
    window.fullFormBusy = true;
    if (open == FullFormOpen::FirstOpen) ResetFormDrawState(ChangeMarks::Clear, context);
    LastError = kNoError;
    ErrorVariable = 0;
    nested.transactionNoteCopy = InTransaction();
    if (window.window != nullptr) {
        const ScopedPort port(window.window);
        toolbox::SetOrigin(0, 0);
        toolbox::InvalidateRect(window.window->portRect);
    }
    IncludedListArea* area = OpenArea(window);
    DescribeNestedEntry(window, nested, area, record);
    if (IsSubtableArea(area)) {
        OpenSubrecord(window, nested, *area, record);
    } else if (!OpenTableRecord(window, nested, nested.tableNumber, record, context)) {
        window.fullFormBusy = false;
        return ClearRowEntryMarks(window);
    }
    if (window.ownRecordInFullForm) {
        TableState& state = TableStateOf(nested.tableNumber);
        SyncFormRecordValues(window.tableFields, state.record.get(), context);
        if (window.listMode) BuildUserSet(context);
        RunFormWindowEvent(window, 0, 0, 0, nullptr, FormEvent::OwnRecordInFullForm, context);
        if (state.recordNumber != nested.recordNumber && nested.recordNumber >= 0) {
            if (window.listMode && !window.entryMode) state.nextLoadReadOnly = true;
            LoadRecord(nested.recordNumber, nested.tableNumber, kWithRelations);
        }
        nested.record = state.record;
    }
    SetNavigation(window, nested, area, context);
    nested.currentPage = page;
    nested.requestedPage = page;
    if (open == FullFormOpen::FirstOpen) {
        ShowNestedWindow(window, nested, area, context);
    } else {
        ChangeNestedRecord(window, nested, context);
    }
    window.fullFormBusy = false;
}

void PrepareFullFormSwitch(FormEventContext& context) {
    // A plug-in area that holds the entry is told by the plug-in host, which has not come yet.
    const FormWindow& window = *context.window;
    const int bar = window.formMenuBar < 0 ? -window.formMenuBar : window.formMenuBar;
    if (bar != 0 && bar == CurrentMenuBarNumber()) RemoveProcessMenuBar(bar);
}

}  // namespace kz
