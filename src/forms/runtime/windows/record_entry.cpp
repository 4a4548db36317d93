#include "forms/runtime/windows/record_entry.h"

#include <utility>
#include <vector>

#include "db/engine/errors.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "forms/form_process_state.h"
#include "forms/process_hooks.h"
#include "forms/runtime/browser/browser_forms.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/events/event_handler.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/window_positions.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_record.h"
#include "shell/processes/windows/window_registry.h"

namespace kz {

bool LastEntryDeleted = false;
AutomaticAction LastEntryExitAction = AutomaticAction::None;

namespace {

// Ticks an untouched window waits between two idle events. Input ends the wait at once.
constexpr int32_t kIdlePaceTicks = 3;

bool HasScreen() {
    return !CurrentProcess->isWebProcess;
}

void NoteSelectionPlace(FormWindow& window) {
    const TableState& state = TableStateOf(window.tableNumber);
    const int32_t count = state.selection.Count();
    window.existingRecord = true;
    window.hasNextRecord = state.position < count - 1;
    window.hasPreviousRecord = state.position > 0 && state.position <= count;
}

// A window is parked by moving it this far up and to the left; one whose top is beyond the
// threshold has been parked.
constexpr int kParkingDistance = 10000;
constexpr int kParkedTopThreshold = -5000;

// The window the form is drawn in: the process's own, or the shared default one; a window parked
// far above the screen comes back.
void TakeProcessWindow(FormWindow& window) {
    window.previousDefaultWindow = ProcessWindow;
    window.window = ProcessWindow;
    if (!HasScreen() || window.window == nullptr) return;
    toolbox::SetPort(window.window);
    const Rect& content = window.window->contentRegion.Bounds();
    if (content.top < kParkedTopThreshold) {
        toolbox::MoveWindow(window.window, content.left + kParkingDistance,
                            content.top + kParkingDistance, WindowSelection::Unchanged);
    }
    if (window.window->visible == 0) toolbox::ShowWindow(window.window);
    toolbox::InvalidateRect(window.window->portRect);
}

// The transaction is the entry's own when the entry began outside one and the structure has the
// entry open one: for the whole entry, or for its included lists and linked records. The entry
// then ends it, committed with the record when accepted, cancelled with it otherwise, so that the
// record and its rows are kept or dropped together.
bool EntryEndsInTransaction(const FormWindow& window) {
    const bool entryOpensOne =
        StructureHeader.transactionPerEntry || StructureHeader.automaticTransactions;
    return entryOpensOne && !window.hadTransaction && InTransaction();
}

// The next event for the window: the process's own, or an idle event when there is none. An
// untouched window gets its idle events a few ticks apart, so it costs next to nothing.
EventRecord NextLoopEvent() {
    EventRecord event;
    const bool got =
        GetEventFilteredSleep(kEveryEvent, event, kIdlePaceTicks, FloatingFilterUse::Ask);
    if (!got) event = EventRecord{.what = form_window_event::kIdle, .when = event.when};
    return event;
}

// The window that the process made for itself, until the process shows it or a method gives it
// a place: the first form shown in it gives it its size.
bool AwaitsFirstForm(const WindowRecord* window) {
    return window == CurrentProcess->ownWindow && window->kind == kUnshownProcessWindowKind &&
           !CurrentProcess->ownWindowPlaced;
}

// A form entered over another one in the same window, such as a new related record's, sizes the
// window to itself; the window goes back to the outer form's place and size when it closes.
class OuterFormPlace {
public:
    OuterFormPlace() {
        if (!HasScreen() || ProcessWindow == nullptr ||
            FindFormWindowOf(ProcessWindow) == nullptr) {
            return;
        }
        window_ = ProcessWindow;
        content_ = window_->contentRegion.Bounds();
    }
    ~OuterFormPlace() {
        if (window_ == nullptr || FindFormWindowOf(window_) == nullptr) return;
        const Rect now = window_->contentRegion.Bounds();
        if (now == content_) return;
        if (now.Width() != content_.Width() || now.Height() != content_.Height()) {
            toolbox::SizeWindow(window_, content_.Width(), content_.Height(), NewArea::Invalidated);
        }
        if (now.left != content_.left || now.top != content_.top) {
            toolbox::MoveWindow(window_, content_.left, content_.top, WindowSelection::Unchanged);
        }
    }
    OuterFormPlace(const OuterFormPlace&) = delete;
    OuterFormPlace& operator=(const OuterFormPlace&) = delete;

private:
    WindowPtr window_ = nullptr;
    Rect content_;
};

// Hands events to the window until it is done.
void RunEventsUntilDone(FormWindow& window) {
    while (!window.done) {
        const ScopedValue current(CurrentFormState().currentFormWindow, &window);
        if (!HasScreen()) {
            const int16_t request = WaitForBrowserRequest();
            if (CurrentProcess->abortRequested || request == browser_request::kConnectionLost) {
                window.done = window.cancelled = true;
            } else if (request == browser_request::kPostedForm) {
                SendFormWindowEvent(window, form_window_event::kApplyPost);
            } else if (request == browser_request::kBody || request == browser_request::kBodyToo) {
                SendFormWindowEvent(window, form_window_event::kApplyRequest);
            } else if (request == browser_request::kShowPosition) {
                OpenRequestedListRecord(window);
            }
            if (CurrentProcess->abortRequested) window.done = window.cancelled = true;
            continue;
        }
        EventRecord event = NextLoopEvent();
        if (event.what == EventKind::Abort) {
            window.done = window.cancelled = true;
            continue;
        }
        HandleFormWindowEvent(window, event);
    }
}

// Takes the deleted record's position out of the selection, keeping the order of the others.
void RemoveFromSelection(TableNumber table, RecordNumber record) {
    TableState& state = TableStateOf(table);
    std::vector<RecordNumber> kept;
    const int32_t count = state.selection.Count();
    kept.reserve(static_cast<size_t>(count));
    for (int32_t position = 0; position < count; ++position) {
        if (state.selection.At(position) != record) kept.push_back(state.selection.At(position));
    }
    state.selection = Selection(std::span<const RecordNumber>(kept));
    ++state.selectionStamp;
}

bool InSelection(TableNumber table, RecordNumber record) {
    const Selection& selection = TableStateOf(table).selection;
    for (int32_t position = 0; position < selection.Count(); ++position) {
        if (selection.At(position) == record) return true;
    }
    return false;
}

// The window's delete action. A display-only window deletes nothing; a record that cannot be
// deleted (another process holds it, or an error) stays in the selection. In either case the
// window stays open, so the user sees that nothing happened.
void ApplyDelete(FormWindow& window) {
    const TableNumber table = window.tableNumber;
    const RecordNumber record = window.recordNumber;
    const bool deletable =
        window.entryMode && window.existingRecord && record >= 0 && InSelection(table, record);
    if (deletable) {
        const ResultCode code = DeleteRecord(table, record, AfterDelete::KeepBuffer);
        if (code == kNoError && ErrorVariable == 0) {
            RemoveFromSelection(table, record);
            window.record = nullptr;
            LastEntryDeleted = true;
            return;
        }
        if (code == kRecordInUse) ShowRecordInUseMessage(table);
    }
    window.done = window.cancelled = false;
    window.exitAction = AutomaticAction::None;
}

// Saves and moves to the next, previous, first or last record of the selection when there is one.
void ApplyMove(FormWindow& window) {
    AcceptEnteredRecord(window);
    if (!window.savedRecord) return;
    TableState& state = TableStateOf(window.tableNumber);
    const int32_t count = state.selection.Count();
    if (count == 0) return;
    int32_t position = state.position;
    switch (window.exitAction) {
        case AutomaticAction::AcceptAndNext: ++position; break;
        case AutomaticAction::AcceptAndPrevious: --position; break;
        case AutomaticAction::AcceptAndFirst: position = 0; break;
        case AutomaticAction::AcceptAndLast: position = count - 1; break;
        default: return;
    }
    if (position < 0 || position >= count) return;
    state.position = position;
    window.startRecordNumber = state.selection.At(position);
    ShowSelectedRecord(window);
}

// What the loop does once the window is done: save, move or delete. Clears `done` when the window
// is to stay open.
void ApplyExitAction(FormWindow& window) {
    SendFormWindowEvent(window, form_window_event::kLeaving);
    if (window.subrecordEntry || window.keepTitle || window.listMode) return;
    if (window.cancelled) {
        if (EntryEndsInTransaction(window)) CancelTransaction();
        if (window.exitAction == AutomaticAction::Delete) ApplyDelete(window);
        return;
    }
    switch (window.exitAction) {
        case AutomaticAction::Accept: AcceptEnteredRecord(window); break;
        case AutomaticAction::AcceptAndNext:
        case AutomaticAction::AcceptAndPrevious:
        case AutomaticAction::AcceptAndFirst:
        case AutomaticAction::AcceptAndLast: ApplyMove(window); break;
        default: break;
    }
}

// Runs the window from its open event to its close, and answers whether it was accepted.
bool RunFormWindow(FormWindow& window) {
    SendFormWindowEvent(window, form_window_event::kOpen);
    do {
        RunEventsUntilDone(window);
        ApplyExitAction(window);
    } while (!window.done);
    SendFormWindowEvent(window, form_window_event::kClose);
    if (HasScreen() && window.window != nullptr) toolbox::InvalidateRect(window.window->portRect);
    if (EntryEndsInTransaction(window)) {
        if (window.cancelled) {
            CancelTransaction();
        } else {
            static_cast<void>(ValidateTransaction());
        }
    }
    return !window.cancelled;
}

bool IsEntryModified(const FormWindow& window) {
    if (!window.entryMode) return false;
    if (window.record != nullptr && window.record->IsChanged()) return true;
    if (window.tableNumber > 0 && TableStateOf(window.tableNumber).modified) return true;
    if (window.entryText != nullptr && window.objectEdited) return true;
    // Rows saved in the entry's transaction belong to the record: it is saved with them.
    return (StructureHeader.transactionPerEntry && InTransaction()) ||
           EntryEndsInTransaction(window);
}

using OwnedFormWindow = std::unique_ptr<FormWindow, decltype(&DisposeFormWindow)>;

OwnedFormWindow MakeFormWindow() {
    return {NewFormWindow(), &DisposeFormWindow};
}

}  // namespace

bool RunRecordEntry(FieldArray& fields, RecordPtr record, RecordNumber recordNumber,
                    TableNumber table, EntryMode mode, EntryScope scope, ScrollBars scrollBars) {
    LastEntryDeleted = false;
    LastEntryExitAction = AutomaticAction::None;
    const OwnedFormWindow owned = MakeFormWindow();
    if (owned == nullptr) return false;
    FormWindow& window = *owned;
    window.startRecordNumber = recordNumber;
    window.startTableNumber = table;
    // The frame is measured from the table's form.
    window.tableFields = &fields;
    const OuterFormPlace outer;
    PrepareFormWindowFrame(window, FrameKind::Record, scrollBars, 0);
    window.hadTransaction = InTransaction();
    TakeProcessWindow(window);
    window.record = std::move(record);
    window.tableNumber = table;
    window.recordNumber = recordNumber;
    window.currentPage = 0;
    window.entryMode = mode == EntryMode::Entry;
    window.subrecordEntry = scope == EntryScope::Subrecord;
    window.showScrollBars = scrollBars == ScrollBars::Shown;
    if (recordNumber != kNewRecord && table > 0) NoteSelectionPlace(window);
    // The related records that the automatic relations give are the rows of the form's included
    // lists on related tables; a new record has none.
    if (scope == EntryScope::Record && table > 0 && TableStateOf(table).record == window.record) {
        LoadRecord(kKeepCurrentRecord, table, LoadOptions{.relateMany = true});
    }
    const bool accepted = RunFormWindow(window);
    LastEntryDeleted = LastEntryDeleted && window.exitAction == AutomaticAction::Delete;
    LastEntryExitAction = window.exitAction;
    return accepted;
}

void RunSelectionDisplay(TableNumber table, SelectionWindowMode mode, ListWhenOne whenOne,
                         ScrollBars rowScrollBars) {
    const bool modify = mode == SelectionWindowMode::Modify;
    TableState& state = TableStateOf(table);
    int16_t ok = 0;
    if (whenOne == ListWhenOne::OpenRecord && state.selection.Count() == 1) {
        state.position = 0;
        LoadSelectedRecord(table, kWithRelations);
        const bool locked = TableStateOf(table).lockedElsewhere;
        if (locked && !TableStateOf(table).readOnly) ShowRecordInUseMessage(table);
        const bool accepted = RunRecordEntry(
            TableFields(table), TableStateOf(table).record, TableStateOf(table).recordNumber, table,
            modify && !locked ? EntryMode::Entry : EntryMode::DisplayOnly, EntryScope::Record,
            ScrollBars::Shown);
        ok = accepted ? 1 : (LastEntryDeleted ? 2 : 0);
    } else if (const OwnedFormWindow owned = MakeFormWindow()) {
        FormWindow& window = *owned;
        window.tableFields = &TableFields(table);
        window.tableNumber = table;
        window.recordNumber = kNewRecord;
        window.startTableNumber = table;
        window.listMode = true;
        window.showScrollBars = true;
        window.entryMode = modify;
        window.nestedNoScrollBars = rowScrollBars == ScrollBars::Hidden;
        const OuterFormPlace outer;
        PrepareFormWindowFrame(window, FrameKind::List, ScrollBars::Shown, 0);
        TakeProcessWindow(window);
        if (HasScreen() && window.window != nullptr) toolbox::SelectWindow(window.window);
        ok = RunFormWindow(window) ? 1 : 0;
    }
    CurrentProcess->okFlag = ok;
    SyncOKVariable();
}

bool RunNamedForm(TableNumber table, PStringView formName) {
    FieldArray& fields = TableFields(table);
    const int16_t form = FindTableFormByName(formName, fields);
    if (form == 0) return false;
    const OwnedFormWindow owned = MakeFormWindow();
    if (owned == nullptr) return false;
    FormWindow& window = *owned;
    const TableState& state = TableStateOf(table);
    window.tableFields = &fields;
    window.record = state.record;
    window.tableNumber = table;
    window.recordNumber = state.recordNumber >= 0 ? state.recordNumber : kUnidentifiedRecordNumber;
    window.startRecordNumber = window.recordNumber;
    window.startTableNumber = table;
    window.formNumber = form;
    window.entryMode = true;
    window.keepTitle = true;
    window.showScrollBars = false;
    const OuterFormPlace outer;
    PrepareFormWindowFrame(window, FrameKind::NamedForm, ScrollBars::Hidden, form);
    window.hadTransaction = InTransaction();
    TakeProcessWindow(window);
    return RunFormWindow(window);
}

void ShowSelectedRecord(FormWindow& window) {
    const TableNumber table = window.tableNumber;
    UnloadCurrentRecord(table);
    window.recordNumber = window.startRecordNumber;
    window.savedRecord = false;
    if (window.recordNumber == kNewRecord) {
        window.existingRecord = window.hasNextRecord = window.hasPreviousRecord = false;
    } else {
        NoteSelectionPlace(window);
    }
    if (window.recordNumber < 0) return;
    {
        TableState& state = TableStateOf(table);
        const ScopedValue readOnly(state.readOnly, state.readOnly || !window.entryMode);
        // The automatic relations give the form its related records, and its included lists on
        // related tables their rows.
        LoadRecord(window.recordNumber, table, kWithRelations);
    }
    const TableState& state = TableStateOf(table);
    if (state.record == nullptr) return;
    window.record = state.record;
    if (state.lockedElsewhere && window.entryMode) {
        ShowRecordInUseMessage(table);
    } else {
        window.savedRecord = true;
        window.record->changedSinceShown.reset();
    }
    if (!window.savedRecord) return;
    window.done = window.cancelled = false;
    window.exitAction = AutomaticAction::None;
    if (HasScreen()) {
        if (window.window != nullptr) toolbox::InvalidateRect(window.formArea);
        SendFormWindowEvent(window, form_window_event::kLeaveRecord);
        SendFormWindowEvent(window, form_window_event::kBeginRecord);
    } else {
        RunFormLoadMethods(*window.tableFields, window.record, window.formNumber,
                           window.recordNumber, table, window.pageObjects, &window);
    }
}

void AcceptEnteredRecord(FormWindow& window) {
    window.savedRecord = false;
    if (HasScreen() && SendFormWindowEvent(window, form_window_event::kMayAccept) != 0) {
        // Refused by the checks or the form's methods: the record is not saved, so the window
        // stays open on it rather than closing as if it had been accepted.
        window.done = false;
        return;
    }
    window.savedRecord = true;
    window.recordModified = IsEntryModified(window);
    const TableNumber table = window.tableNumber;
    if (window.recordModified && window.entryMode && table > 0) {
        ErrorVariable = 0;
        bool saved = false;
        if (window.recordNumber == kNewRecord) {
            saved = SaveRecord(table);
            const RecordNumber number = TableStateOf(table).recordNumber;
            if (saved && ErrorVariable == 0 && number != kNewRecord && number >= 0) {
                SelectOneRecord(table, number);
                window.recordNumber = number;
            }
        } else {
            window.startRecordNumber = TableStateOf(table).recordNumber;
            if (window.startRecordNumber != window.recordNumber) return;
            saved = SaveRecord(table);
        }
        if (saved && ErrorVariable == 0 && EntryEndsInTransaction(window)) {
            static_cast<void>(ValidateTransaction());
        }
        if (!saved || ErrorVariable != 0) {
            window.savedRecord = false;
            window.done = false;
            window.cancelled = false;
        }
    }
}

void PrepareFormWindowFrame(FormWindow& window, FrameKind kind, ScrollBars scrollBars,
                            int16_t form) {
    if (!HasScreen() || ProcessWindow == nullptr) return;
    if (!StructureSettings.windowPerForm && !AwaitsFirstForm(ProcessWindow)) {
        // A window that an earlier form sized still gives a later one the room it asks for.
        return GrowProcessWindowTo(MeasureFormMinimum(window, kind, form));
    }
    const FormFrameSize size = MeasureFormFrame(window, kind, scrollBars, form);
    if (size.width <= 0 || size.height <= 0) return;
    PlaceProcessWindow(size, kind);
}

}  // namespace kz
