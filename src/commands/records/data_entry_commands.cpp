// Data entry through a table's input form, and the commands that the methods of a running form use:
// which event is handled, accepting and cancelling, pages, the entry target, the text selection,
// the keystroke, rejecting a record or a value and redrawing the objects of a field or variable.
// The running form is the one whose method is running; without one these do nothing.
#include <algorithm>
#include <vector>

#include "commands/command_handlers.h"
#include "commands/interface/object_selection.h"
#include "commands/records/shown_objects.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/events/method_state.h"
#include "forms/runtime/events/mouse.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/record_entry.h"
#include "language/alerts.h"
#include "language/command_frame.h"
#include "language/errors.h"
#include "language/runtime/method_context.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int16_t kEntryTextsList = 151;
constexpr int kRecordGoneItem = 1;

// The form window whose method runs; null when none does.
FormWindow* RunningWindow(Frame frame) {
    FormWindow* window = frame.context != nullptr ? frame.context->formWindow : nullptr;
    return IsLiveFormWindow(window) ? window : nullptr;
}

FormEvent RunningEvent(Frame frame) {
    return frame.context != nullptr ? FormEventOfNumber(frame.context->event) : FormEvent::Unmasked;
}

int16_t LastPage(const FormWindow& window) {
    return window.formObjects != nullptr ? ObjectAs<FormHeader>(window.formObjects).lastPage : 0;
}

// OK after an entry: 1 accepted, 2 when the window's delete action took the record, else 0.
void SetEntryOK(bool accepted) {
    CurrentProcess->okFlag = accepted ? 1 : (LastEntryDeleted ? 2 : 0);
    SyncOKVariable();
}

// The table, and whether the window shows its scroll bars: they go with a second parameter or
// with '*' alone.
struct EntryTarget {
    TableNumber table = 0;
    ScrollBars scrollBars = ScrollBars::Shown;
};

// Where "*" stands when it is written alone, the table left out.
struct EntryTargetParameter {
    enum : int { kLoneOption = 1 };
};

EntryTarget ReadEntryTarget(Frame frame) {
    const TableParam table = GetParamTable(frame);
    EntryTarget target{.table = table.table};
    if (HasParam(frame, table.next) ||
        (HasParam(frame, EntryTargetParameter::kLoneOption) &&
         IsOptionMarkerParam(frame, EntryTargetParameter::kLoneOption))) {
        target.scrollBars = ScrollBars::Hidden;
    }
    return target;
}

void AddRecordThroughForm(Frame frame) {
    const EntryTarget target = ReadEntryTarget(frame);
    if (target.table == 0 || CurrentProcess->printing) return;
    LoadRecord(kNewRecord, target.table);
    TableState& state = TableStateOf(target.table);
    if (state.record == nullptr) return SetEntryOK(false);
    const bool accepted =
        RunRecordEntry(TableFields(target.table), state.record, kNewRecord, target.table,
                       EntryMode::Entry, EntryScope::Record, target.scrollBars);
    // A new record that the user cancelled is dropped: left current, half typed, it would be the
    // record of the next form of its table that the process shows, which would refuse to accept
    // it for its empty mandatory fields.
    if (!accepted && TableStateOf(target.table).IsNew()) UnloadCurrentRecord(target.table);
    SetEntryOK(accepted);
}

void ModifyRecordThroughForm(Frame frame) {
    const EntryTarget target = ReadEntryTarget(frame);
    if (target.table == 0 || CurrentProcess->printing) return;
    SetEntryOK(false);
    TableState& state = TableStateOf(target.table);
    if (state.position < 0 || state.position >= state.selection.Count()) return;
    const RecordNumber record = state.selection.At(state.position);
    UnloadCurrentRecord(target.table);
    LoadRecord(record, target.table);
    if (state.record == nullptr) {
        if (!InTransaction())
            ShowAttentionAlert(toolbox::GetIndexedString(kEntryTextsList, kRecordGoneItem));
        return;
    }
    if (state.lockedElsewhere) return ShowRecordInUseMessage(target.table);
    SetEntryOK(RunRecordEntry(TableFields(target.table), state.record, state.recordNumber,
                              target.table, EntryMode::Entry, EntryScope::Record,
                              target.scrollBars));
}

template <SelectionWindowMode mode>
void ShowSelection(Frame frame) {
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    if (GetFreeStackSpace() < kStackNeededByMethod) {
        return RaiseRuntimeError(kStackErrorItem, kStackFull);
    }
    const ScopedValue showingForm(CurrentFormState().showingFormForCommand, true);
    RunSelectionDisplay(table.table, mode, ListWhenOne::OpenRecord, ScrollBars::Shown);
}

// Which form events each of the event tests answers true for. Each test answers for the event its
// name says; the printing of a record's detail counts as entering it only while a command or the
// web server shows the form.
bool IsEnteringEvent(FormEvent event) {
    switch (event) {
        case FormEvent::Load:
        case FormEvent::RowDisplay:
        case FormEvent::ReservedNine: return true;
        case FormEvent::PrintedDetail: return CurrentFormState().showingFormForCommand;
        default: return false;
    }
}

bool IsDuringEvent(FormEvent event) {
    switch (event) {
        case FormEvent::During:
        case FormEvent::Click:
        case FormEvent::RowDisplay:
        case FormEvent::ReservedNine:
        case FormEvent::DoubleClick:
        case FormEvent::LosingFocus:
        case FormEvent::GettingFocus:
        case FormEvent::MenuItem:
        case FormEvent::PluginAreaRequest:
        case FormEvent::DataChange:
        case FormEvent::CloseBox:
        case FormEvent::PrintedDetail:
        case FormEvent::OwnRecordInFullForm:
        case FormEvent::AfterRowInFullForm: return true;
        default: return false;
    }
}

bool TestsEvent(Command command, FormEvent event) {
    switch (command) {
        case Command::IsEntering: return IsEnteringEvent(event);
        case Command::IsDuring: return IsDuringEvent(event);
        case Command::IsLeaving: return event == FormEvent::BeforeRowSave;
        case Command::IsOutsideCall: return event == FormEvent::OutsideCall;
        case Command::IsInHeader: return event == FormEvent::HeaderDisplay;
        case Command::IsInBreak: return event == FormEvent::PrintedBreak;
        case Command::IsAfterEntry: return event == FormEvent::AfterRowInFullForm;
        case Command::IsBeforeKeystroke: return event == FormEvent::Key;
        case Command::IsAfterKeystroke: return event == FormEvent::AfterKey;
        default: return false;
    }
}

struct IsModifiedParameter {
    enum : int { kField = 1 };
};

void TestFormEvent(Frame frame) {
    if (RunningCommand(frame) == Command::IsModified) {
        const FieldToken field = GetParamField(frame, IsModifiedParameter::kField);
        bool changed = false;
        if (field.field != 0 && field.table > 0) {
            const RecordPtr& record = TableStateOf(field.table).record;
            changed = record != nullptr &&
                      record->changedSinceShown.test(static_cast<size_t>(field.field));
        }
        return SetResultBoolean(frame, changed);
    }
    SetResultBoolean(frame, TestsEvent(RunningCommand(frame), RunningEvent(frame)));
}

void GetFormEventCode(Frame frame) {
    SetResultLong(frame, FormEventNumber(RunningEvent(frame)));
}

template <AutomaticAction action>
void EndRunningForm(Frame frame) {
    FormWindow* window = RunningWindow(frame);
    if (window == nullptr) return;
    window->done = true;
    window->cancelled = action == AutomaticAction::Cancel;
    window->exitAction = action;
}

// The page the commands start from: the one asked for already, else the one shown.
int16_t RequestedOrShownPage(const FormWindow& window) {
    return window.pendingPage >= 1 ? window.pendingPage : window.currentPage;
}

void RequestPage(FormWindow& window, int32_t page) {
    window.pendingPage = static_cast<int16_t>(std::clamp<int32_t>(page, 1, LastPage(window)));
}

struct GoToFormPageParameter {
    enum : int { kPage = 1 };
};

void GoToFormPage(Frame frame) {
    if (FormWindow* window = RunningWindow(frame))
        RequestPage(*window, GetParamLong(frame, GoToFormPageParameter::kPage));
}

void GoToNextFormPage(Frame frame) {
    if (FormWindow* window = RunningWindow(frame)) {
        RequestPage(*window, RequestedOrShownPage(*window) + 1);
    }
}

void GoToPreviousFormPage(Frame frame) {
    if (FormWindow* window = RunningWindow(frame)) {
        RequestPage(*window, RequestedOrShownPage(*window) - 1);
    }
}

void GoToFirstFormPage(Frame frame) {
    if (FormWindow* window = RunningWindow(frame)) RequestPage(*window, 1);
}

void GoToLastFormPage(Frame frame) {
    if (FormWindow* window = RunningWindow(frame)) RequestPage(*window, LastPage(*window));
}

void GetCurrentFormPage(Frame frame) {
    const FormWindow* window = RunningWindow(frame);
    SetResultLong(frame, window != nullptr ? RequestedOrShownPage(*window) : 0);
}

void TargetField(FormWindow& window, const FieldToken& field) {
    window.pendingFocusTable = field.table;
    window.pendingFocusField = field.field;
}

void TargetVariable(FormWindow& window, PStringView name) {
    window.pendingFocusName = PString31(name);
    window.pendingFocusIndex = 0;
}

struct GoToEntryObjectParameter {
    enum : int { kObject = 1, kName = 2 };
};

void GoToEntryObject(Frame frame) {
    FormWindow* window = RunningWindow(frame);
    if (window == nullptr) return;
    if (IsOptionMarkerParam(frame, GoToEntryObjectParameter::kObject)) {
        const std::string_view name = GetParamText(frame, GoToEntryObjectParameter::kName);
        for (Handle object = window->pageObjects; object != nullptr;
             object = ObjectOf(object).next) {
            const FormObject& base = ObjectOf(object);
            if (!SameText(std::string_view(base.name), name)) continue;
            if (base.kind == FormObjectKind::Field) {
                const FieldObject& field = ObjectAs<FieldObject>(object);
                TargetField(*window, FieldToken::Of(field.table, field.field));
            } else if (base.kind == FormObjectKind::Active) {
                TargetVariable(*window, ObjectAs<ActiveObject>(object).variableName);
            }
        }
        return;
    }
    if (IsFieldParam(frame, GoToEntryObjectParameter::kObject) ||
        IsTableParam(frame, GoToEntryObjectParameter::kObject)) {
        return TargetField(*window, GetParamField(frame, GoToEntryObjectParameter::kObject));
    }
    if (const std::optional<VariableRef> variable =
            GetParamVariable(frame, GoToEntryObjectParameter::kObject)) {
        TargetVariable(*window, variable->name);
    }
}

// Both selection commands may begin with the object; without it the range comes first.
struct TextSelectionParameter {
    enum : int { kObject = 1, kStart = 2, kEnd = 3 };
};

// The position of the range's start as the command was written.
int TextSelectionStart(Frame frame) {
    const bool withObject = frame.ParameterCount() >= TextSelectionParameter::kEnd;
    return withObject ? TextSelectionParameter::kStart : TextSelectionParameter::kObject;
}

void GetTextSelection(Frame frame) {
    const FormWindow* window = RunningWindow(frame);
    int32_t start = -1;
    int32_t end = -2;
    if (window != nullptr && window->entryText != nullptr) {
        start = (*window->entryText)->selStart + 1;
        end = (*window->entryText)->selEnd + 1;
    }
    const int first = TextSelectionStart(frame);
    SetParamVariableLong(frame, first, start);
    SetParamVariableLong(frame, first + 1, end);
}

void SetTextSelection(Frame frame) {
    FormWindow* window = RunningWindow(frame);
    if (window == nullptr) return;
    const int first = TextSelectionStart(frame);
    if (first == TextSelectionParameter::kStart) {
        if (IsFieldParam(frame, TextSelectionParameter::kObject)) {
            TargetField(*window, GetParamField(frame, TextSelectionParameter::kObject));
        } else if (const std::optional<VariableRef> variable =
                       GetParamVariable(frame, TextSelectionParameter::kObject)) {
            TargetVariable(*window, variable->name);
        }
    }
    window->pendingSelStart =
        static_cast<int16_t>(std::max<int32_t>(GetParamLong(frame, first) - 1, 0));
    window->pendingSelEnd =
        static_cast<int16_t>(std::clamp<int32_t>(GetParamLong(frame, first + 1) - 1, 0, 32000));
}

struct FilterKeystrokeParameter {
    enum : int { kText = 1 };
};

void FilterKeystroke(Frame frame) {
    FormWindow* window = RunningWindow(frame);
    if (window == nullptr) return;
    const std::string_view text = GetParamText(frame, FilterKeystrokeParameter::kText);
    window->pendingKey = text.empty() ? 0 : static_cast<uint8_t>(text[0]);
}

void GetKeystroke(Frame frame) {
    const FormWindow* window = RunningWindow(frame);
    if (window == nullptr || window->pendingKey == 0) return SetResultText(frame, "");
    const char character = static_cast<char>(window->pendingKey & 0xFF);
    SetResultText(frame, std::string_view(&character, 1));
}

// The area of the window whose rows are drawn from the object; null for an object of the page.
const IncludedListArea* AreaOfRowObject(const FormWindow& window, Handle object) {
    for (const IncludedListArea& area : window.includedListAreas) {
        for (Handle row = IncludedListRowChain(area); row != nullptr; row = ObjectOf(row).next) {
            if (row == object) return &area;
        }
    }
    return nullptr;
}

// A pointer to what the object of the window shows, as the form runtime names it. A cell of an
// included list's row shows a field of the list's related table, or a subfield of its subtable
// field below the subrecord the window shows; any other object its own table's field, else the
// window's, else the method's. No object, or one that shows no field or variable, gives an empty
// pointer.
PointerRecord PointerToObject(Handle object, const FormWindow* window) {
    PointerRecord pointer;
    const IncludedListArea* area = window != nullptr ? AreaOfRowObject(*window, object) : nullptr;
    const TableNumber formTable = window != nullptr ? window->tableNumber : TableNumber{0};
    if (area != nullptr && RelatedTableOfArea(*area) != 0) {
        FillDropFieldReference(object, pointer, RelatedTableOfArea(*area));
        return pointer;
    }
    if (area != nullptr) {
        const SavedSubrecordPath& saved = window->subrecordPathAtOpen;
        std::vector<int16_t> path(saved.fields, saved.fields + std::clamp<int>(saved.depth, 0, 6));
        path.push_back(SubtableFieldOfArea(*area));
        std::vector<int16_t> previous = ExchangeSubtablePath(std::move(path));
        FillDropFieldReference(object, pointer, formTable);
        ExchangeSubtablePath(std::move(previous));
        return pointer;
    }
    FillDropFieldReference(object, pointer, formTable != 0 ? formTable : CurrentMethodTable());
    return pointer;
}

void GetFocusObjectPointer(Frame frame) {
    const FormWindow* window = RunningWindow(frame);
    SetResultPointer(
        frame, window != nullptr ? PointerToObject(window->entryObject, window) : PointerRecord{});
}

// What a method is told of a drag and its drop: while the drag is tested (the drag-over event) the
// process's drag record, afterwards the drop that the running window holds.
struct DropFacts {
    Handle sourceObject = nullptr;
    const FormWindow* sourceWindow = nullptr;
    int32_t sourceRow = -1;
    int16_t sourceProcess = 0;
    int32_t dropRow = -1;
};

DropFacts CurrentDropFacts(Frame frame) {
    DropFacts facts;
    if (RunningEvent(frame) == FormEvent::DragOver) {
        const FormDragRecord& drag = CurrentFormState().drag;
        facts.sourceObject = drag.sourceObject;
        facts.sourceWindow = IsLiveFormWindow(drag.sourceWindow) ? drag.sourceWindow : nullptr;
        facts.sourceRow = drag.sourceRow;
        facts.sourceProcess = drag.sourceProcess;
        return facts;
    }
    const FormWindow* window = RunningWindow(frame);
    if (window == nullptr || !window->deliveringDrop) return facts;
    facts.sourceObject = window->dropSourceObject;
    facts.sourceWindow =
        IsLiveFormWindow(window->dropSourceWindow) ? window->dropSourceWindow : nullptr;
    facts.sourceRow = window->dropSourceRow;
    facts.sourceProcess = window->dropSourceProcess;
    facts.dropRow = window->dropTargetRow;
    return facts;
}

struct GetDragSourceParameter {
    enum : int { kObject = 1, kElement = 2, kProcess = 3 };
};

void GetDragSource(Frame frame) {
    const DropFacts facts = CurrentDropFacts(frame);
    SetParamValue(frame, GetDragSourceParameter::kObject,
                  OwnedValue::OfPointer(PointerToObject(facts.sourceObject, facts.sourceWindow)));
    SetParamVariableLong(frame, GetDragSourceParameter::kElement,
                         facts.sourceObject != nullptr ? facts.sourceRow : -1);
    SetParamVariableLong(frame, GetDragSourceParameter::kProcess,
                         facts.sourceObject != nullptr ? facts.sourceProcess : 0);
}

void GetDropPosition(Frame frame) {
    SetResultLong(frame, CurrentDropFacts(frame).dropRow);
}

// Inverts how the selected variable objects are shown; a variable that the running method is
// showing in its form is written back, so that the form draws it again.
void ToggleObjects(Frame frame) {
    const ObjectSelection selection = ReadObjectSelection(frame);
    ForEachMatchingFormObject(selection, [](Handle object, FormWindow& window) {
        if (ObjectOf(object).kind != FormObjectKind::Active) return;
        ActiveObject& active = ObjectAs<ActiveObject>(object);
        active.inverted = active.inverted != 0 ? 0 : 1;
        FormObjectRef(object, &window).Invalidate();
    });
}

void FilterEvent(Frame) {
    PassFormEventOn = false;
}

struct RejectEntryParameter {
    enum : int { kField = 1 };
};

void RejectEntry(Frame frame) {
    FormProcessState& state = CurrentFormState();
    if (!state.inFormEvent) return RaiseSyntaxError(SyntaxError::WrongMoment);
    if (!HasParam(frame, RejectEntryParameter::kField)) {
        state.eventAnswer = kActionRefused;
        return;
    }
    const FieldToken field = GetParamField(frame, RejectEntryParameter::kField);
    state.rejectedField = field.field;
    state.rejectedTable = field.table;
}

// The form window of the running method when the method draws in it now; null otherwise.
FormWindow* WindowDrawnIn(Frame frame) {
    FormWindow* window = RunningWindow(frame);
    if (window == nullptr || window->window == nullptr || toolbox::GetPort() != window->window) {
        return nullptr;
    }
    return window;
}

// Invalidates the page's objects for which `shows` is true, where the window shows them.
template <typename Shows>
void InvalidatePageObjects(const FormWindow& window, Shows shows) {
    for (Handle object = window.pageObjects; object != nullptr; object = ObjectOf(object).next) {
        if (shows(object)) {
            toolbox::InvalidateRect(ObjectOf(object).rect.Moved(-window.scrollH, -window.scrollV));
        }
    }
}

struct RedrawObjectsParameter {
    enum : int { kObject = 1 };
};

// Invalidates the objects of the running form that show the field, the table's included lists, or
// the variable.
void RedrawObjects(Frame frame) {
    FormWindow* window = WindowDrawnIn(frame);
    if (window == nullptr) return;
    std::optional<VariableRef> variable;
    FieldToken field{};
    if (IsFieldParam(frame, RedrawObjectsParameter::kObject) ||
        IsTableParam(frame, RedrawObjectsParameter::kObject)) {
        field = GetParamField(frame, RedrawObjectsParameter::kObject);
    } else {
        variable = GetParamVariable(frame, RedrawObjectsParameter::kObject);
    }
    InvalidatePageObjects(*window, [&](Handle object) {
        const FormObject& base = ObjectOf(object);
        if (variable && base.kind == FormObjectKind::Active) {
            return CompareNamesByReference(ObjectAs<ActiveObject>(object).variableName,
                                           variable->name) == TextOrder::Equal;
        }
        if (!variable && base.kind == FormObjectKind::Field && !field.IsTable()) {
            const FieldObject& shown = ObjectAs<FieldObject>(object);
            const TableNumber table = shown.table != 0 ? shown.table : window->tableNumber;
            return shown.field == field.field && table == field.table;
        }
        if (!variable && base.kind == FormObjectKind::IncludedList) {
            const int16_t source = ObjectAs<IncludedListObject>(object).table;
            return field.IsTable() ? source == -field.table : source == field.field;
        }
        return false;
    });
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::IsEntering, TestFormEvent},
    {Command::IsDuring, TestFormEvent},
    {Command::IsLeaving, TestFormEvent},
    {Command::IsModified, TestFormEvent},
    {Command::RejectEntry, RejectEntry},
    {Command::AddRecordThroughForm, AddRecordThroughForm},
    {Command::ModifyRecordThroughForm, ModifyRecordThroughForm},
    {Command::DisplaySelection, ShowSelection<SelectionWindowMode::Display>},
    {Command::ToggleObjects, ToggleObjects},
    {Command::IsOutsideCall, TestFormEvent},
    {Command::IsInHeader, TestFormEvent},
    {Command::RedrawObjects, RedrawObjects},
    {Command::IsInBreak, TestFormEvent},
    {Command::ModifySelection, ShowSelection<SelectionWindowMode::Modify>},
    {Command::GoToEntryObject, GoToEntryObject},
    {Command::GetTextSelection, GetTextSelection},
    {Command::SetTextSelection, SetTextSelection},
    {Command::GoToFormPage, GoToFormPage},
    {Command::GoToNextFormPage, GoToNextFormPage},
    {Command::GoToPreviousFormPage, GoToPreviousFormPage},
    {Command::GoToFirstFormPage, GoToFirstFormPage},
    {Command::GoToLastFormPage, GoToLastFormPage},
    {Command::CancelRunningForm, EndRunningForm<AutomaticAction::Cancel>},
    {Command::AcceptRunningForm, EndRunningForm<AutomaticAction::Accept>},
    {Command::GetCurrentFormPage, GetCurrentFormPage},
    {Command::GetFocusObjectPointer, GetFocusObjectPointer},
    {Command::FilterEvent, FilterEvent},
    {Command::IsAfterEntry, TestFormEvent},
    {Command::IsBeforeKeystroke, TestFormEvent},
    {Command::IsAfterKeystroke, TestFormEvent},
    {Command::GetFormEventCode, GetFormEventCode},
    {Command::FilterKeystroke, FilterKeystroke},
    {Command::GetKeystroke, GetKeystroke},
    {Command::GetDragSource, GetDragSource},
    {Command::GetDropPosition, GetDropPosition},
};

}  // namespace

void InvalidateSubtableLists(const CommandFrame& frame, const FieldArray& fields,
                             FieldNumber field) {
    const FormWindow* window = WindowDrawnIn(frame);
    if (window == nullptr || window->tableFields != &fields) return;
    InvalidatePageObjects(*window, [field](Handle object) {
        return ObjectOf(object).kind == FormObjectKind::IncludedList &&
               ObjectAs<IncludedListObject>(object).table == field;
    });
}

std::span<const CommandHandlerEntry> DataEntryCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
