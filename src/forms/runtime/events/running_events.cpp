#include "forms/runtime/events/running_events.h"

#include <algorithm>

#include "api/plugin_areas.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "debugger/call_chain.h"
#include "debugger/process_hooks.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/changed_values.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/events/method_state.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/values/pointer_record.h"
#include "platform/graphics/region.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "shell/processes/process_record.h"

namespace kz {

namespace {

// What one run works on: the form itself, or one row of an included list.
struct EventTarget {
    Handle chain = nullptr;
    FieldArray* fields = nullptr;
    RecordPtr record;
    TableNumber table = 0;  // signed: negative for a subrecord
    int16_t formCodeId = 0;
    int16_t tableCodeId = 0;
    Handle form = nullptr;  // whose mask says whether the form takes the event
    FieldNumber subtableField = 0;
    IncludedListArea* area = nullptr;
};

EventTarget FormTarget(FormWindow& window) {
    return {.chain = window.pageObjects,
            .fields = window.tableFields,
            .record = window.record,
            .table = window.subrecordEntry ? static_cast<TableNumber>(-window.tableNumber)
                                           : window.tableNumber,
            .formCodeId = window.formCodeId,
            .tableCodeId = window.tableCodeId,
            .form = window.formObjects};
}

EventTarget RowTarget(FormWindow& window, IncludedListArea& area) {
    EventTarget target{.chain = area.rowObjects,
                       .fields = area.sourceFields,
                       .record = area.currentRecord,
                       .formCodeId = area.listFormCodeId,
                       .tableCodeId = area.tableCodeId,
                       .form = area.rowObjects,
                       .area = &area};
    if (const TableNumber related = RelatedTableOfArea(area); related != 0) {
        target.table = related;
    } else {
        target.table = static_cast<TableNumber>(-window.tableNumber);
        target.subtableField = SubtableFieldOfArea(area);
    }
    return target;
}

// The process's subtable path as the window saved it at open.
std::vector<int16_t> PathOf(const SavedSubrecordPath& saved) {
    const int depth = std::clamp<int>(saved.depth, 0, 6);
    return {saved.fields, saved.fields + depth};
}

void RunCode(int16_t codeId, const EventTarget& target, FormEvent event, FormWindow& window) {
    ExecuteStoredMethod(codeId, {.fields = target.fields,
                                 .record = target.record,
                                 .table = target.table,
                                 .event = FormEventNumber(event),
                                 .formWindow = &window});
    PopCallFrame();
}

void RunProjectMethodThroughForm(int number, FormWindow& window) {
    if (number < 1 || static_cast<size_t>(number) > ProjectMethodTable.size()) return;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(number - 1)];
    PushProjectMethodFrame(number);
    const MethodSetting setting{.event = FormEventNumber(FormEvent::MenuItem),
                                .formWindow = &window};
    if (method.code) {
        ExecuteMethod(*method.code, method.codeId, setting);
    } else {
        ExecuteStoredMethod(method.codeId, setting);
    }
    PopCallFrame();
}

// The record the methods left current for the target.
void RefreshTargetRecord(FormWindow& window, EventTarget& target) {
    if (target.area == nullptr) {
        if (RecordPtr record = FindWindowSubtableRecord(window.tableNumber, window)) {
            window.record = record;
        }
        target.record = window.record;
        return;
    }
    if (target.table > 0) {
        target.area->currentRecord = TableStateOf(target.table).record;
        target.area->relatedRecordStamp =
            static_cast<int32_t>(TableStateOf(target.table).recordStamp);
    }
    target.record = target.area->currentRecord;
}

bool FormTakesEvent(Handle form, FormEvent event) {
    FormEvent effective = event;
    return form != nullptr && IsObjectEventEnabled(form, event, &effective);
}

// The table's method, then the form's, when the form takes the event.
void RunFormLevelMethods(FormWindow& window, EventTarget& target, FormEvent event) {
    if (!FormTakesEvent(target.form, event)) return;
    const PointerRecord savedObject = ExchangeCurrentObject(nullptr, 0);
    if (FormsRunTableMethods && !window.listMode && window.dialogContext == nullptr &&
        target.tableCodeId != 0 && target.fields != nullptr) {
        PushTableMethodFrame(target.fields);
        RunCode(target.tableCodeId, target, event, window);
        RefreshTargetRecord(window, target);
    }
    if (target.formCodeId != 0) {
        PushFormMethodFrame(target.fields, window.formNumber);
        RunCode(target.formCodeId, target, event, window);
        RefreshTargetRecord(window, target);
    }
    RestoreCurrentObject(savedObject);
}

void RedrawChangedValues(FormWindow& window, const EventTarget& target) {
    RedrawFormValues(target.chain, target.fields, target.record.get(), window.entryObject,
                     window.entryText, target.table, &window);
}

// The form's page is redrawn within the form area whatever the clip was: a row's entry leaves the
// clip at the list, where the page's own values would not show. A list window keeps its clip.
void RedrawPageValues(FormWindow& window, const EventTarget& target) {
    if (window.window == nullptr || window.listMode) {
        RedrawChangedValues(window, target);
        return;
    }
    const ScopedPort onWindow(window.window);
    const ScopedValue<Region> clip(CurrentPort().clip, Region(window.formArea));
    RedrawChangedValues(window, target);
}

// A row's objects are drawn where the list shows that row: the origin is the row's place in the
// list, and the drawing rectangle its band between the list's margins.
void EnterRowDrawing(const FormWindow& window, const IncludedListArea& area, int32_t row) {
    const Rect list = GetFormObjectRect(area.object).Moved(-window.scrollH, -window.scrollV);
    const int origin = list.top + (row - area.firstVisibleRow) * area.rowHeight;
    Rect band = list;
    band.top = static_cast<int16_t>(std::clamp(origin + area.topMargin, -32768, 32767));
    band.bottom = static_cast<int16_t>(
        std::clamp(std::min(band.top + area.rowHeight, list.bottom - area.bottomMargin),
                   static_cast<int>(band.top), 32767));
    DrawOffsetH = list.left;
    DrawOffsetV = static_cast<int16_t>(std::clamp(origin, -32768, 32767));
    CurrentFormState().drawRect = band;
}

// Where the form's own methods draw. An input form is moved by the window's scroll. In a list the
// methods draw in the band they ran for: the footer lies below the rows, anything else is the
// header, which scrolls sideways with them.
Point FormDrawOffsets(const FormWindow& window) {
    if (!window.listMode) return {-window.scrollV, -window.scrollH};
    if (window.bandArea == window.listFooterRect) {
        return {window.listFooterRect.top - window.listFooterTop, 0};
    }
    return {0, -window.listState[0].hScroll};
}

// The form events that a dialog run with an event procedure hears of, and the request code of a
// plug-in area.
bool ReachesDialogProcedure(FormEvent event) {
    switch (event) {
        case FormEvent::Click:
        case FormEvent::OutsideCall:
        case FormEvent::Activate:
        case FormEvent::Deactivate:
        case FormEvent::DoubleClick:
        case FormEvent::LosingFocus:
        case FormEvent::GettingFocus:
        case FormEvent::Drop:
        case FormEvent::Key:
        case FormEvent::MenuItem:
        case FormEvent::DataChange:
        case FormEvent::DragOver:
        case FormEvent::OwnRecordInFullForm:
        case FormEvent::Timer:
        case FormEvent::AfterKey:
        case FormEvent::EndOfEvent: return true;
        default: return FormEventNumber(event) == kAreaInitialisationEvent;
    }
}

// Events after which the name of the object they ran for stays the current object's.
bool KeepsObjectName(FormEvent event) {
    return event == FormEvent::Click || event == FormEvent::DoubleClick ||
           event == FormEvent::Key || event == FormEvent::PluginAreaRequest ||
           event == FormEvent::DataChange;
}

enum class FirstMethod : bool { ObjectCode, ProjectMethod };

// Where the event runs: row `row` of the included list that `area` names (from 1), else the form
// itself; the drawing origin and rectangle are set for it.
EventTarget EnterEventTarget(FormWindow& window, int16_t area, int32_t row) {
    if (area >= 1 && static_cast<size_t>(area) <= window.includedListAreas.size()) {
        IncludedListArea& rowArea = window.includedListAreas[static_cast<size_t>(area - 1)];
        EventTarget target = RowTarget(window, rowArea);
        EnterRowDrawing(window, rowArea, row);
        return target;
    }
    const Point offsets = FormDrawOffsets(window);
    DrawOffsetH = offsets.h;
    DrawOffsetV = offsets.v;
    CurrentFormState().drawRect = window.listMode ? window.bandArea : window.formArea;
    return FormTarget(window);
}

// The method that runs before the table's and the form's: the object's code, or a project method.
void RunFirstMethod(FormWindow& window, FirstMethod first, int16_t methodId, Handle object,
                    const EventTarget& target, FormEvent effective) {
    const PointerRecord savedObject = ExchangeCurrentObject(object, target.table);
    if (first == FirstMethod::ProjectMethod) {
        RunProjectMethodThroughForm(methodId, window);
    } else {
        if (object != nullptr) {
            PushObjectMethodFrame(target.fields, window.formNumber,
                                  ObjectOf(object).kind == FormObjectKind::Active
                                      ? PStringView(ObjectAs<ActiveObject>(object).variableName)
                                      : PStringView(ObjectOf(object).name),
                                  methodId);
        } else {
            PushProjectMethodFrame(methodId, MethodReference::ByNumber);
        }
        RunCode(methodId, target, effective, window);
    }
    RestoreCurrentObject(savedObject);
}

// The event's methods for the target, with the window marked as running methods: the first
// method when the object takes the event, then the table's and the form's; then the window's
// refresh. A row of a subtable runs one subrecord level down, and a related record's row outside
// the process's subrecord path.
void RunTargetMethods(FormWindow& window, FirstMethod first, int16_t methodId, Handle object,
                      EventTarget& target, FormEvent event, FormEventContext& context) {
    if (target.subtableField != 0) PushSubtableLevel(target.subtableField);
    ErrorVariable = 0;
    if (target.area != nullptr) BeginFormDisplay(window.pageObjects, window.record.get());
    BeginFormDisplay(target.chain, target.record.get());
    ResetFormDrawState(ChangeMarks::Clear, context);
    std::vector<int16_t> pathBeforeEntry;
    const bool emptiesPath = target.table > 0 && window.subrecordEntry;
    if (emptiesPath) pathBeforeEntry = ExchangeSubtablePath({});

    FormEvent effective = event;
    const bool objectTakesEvent =
        object == nullptr || IsObjectEventEnabled(object, event, &effective);
    const ScopedValue running(window.methodsRunning, true);
    if (methodId != 0 && objectTakesEvent) {
        RunFirstMethod(window, first, methodId, object, target, effective);
    }
    RefreshTargetRecord(window, target);
    RunFormLevelMethods(window, target, event);

    if (target.subtableField != 0) PopSubtableLevel();
    if (emptiesPath) ExchangeSubtablePath(pathBeforeEntry);
    if (!CurrentProcess->isWebProcess) RefreshFormWindow(RefreshScope::Full, context);
}

// The values the methods changed are drawn again: a row's within the clip it ran with, the form's
// within its own area.
void RedrawTargetValues(FormWindow& window, const EventTarget& target, const Rect& savedDrawRect) {
    if (target.area != nullptr) {
        CurrentFormState().drawRect = savedDrawRect;
        RedrawChangedValues(window, target);
        return;
    }
    CurrentFormState().drawRect = window.listMode ? window.bandArea : window.formArea;
    RedrawPageValues(window, target);
}

// After a row's event the form's page is drawn again, and the form's own methods run for the
// event when the form takes it.
void RunFormAfterRow(FormWindow& window, FormEvent event, FormEventContext& context) {
    DrawOffsetH = static_cast<int16_t>(-window.scrollH);
    DrawOffsetV = static_cast<int16_t>(-window.scrollV);
    CurrentFormState().drawRect = window.formArea;
    RedrawPageValues(window, FormTarget(window));
    if (!FormTakesEvent(window.formObjects, event)) return;
    const ScopedValue running(window.methodsRunning, true);
    BeginFormDisplay(window.pageObjects, window.record.get());
    ResetFormDrawState(ChangeMarks::Clear, context);
    EventTarget own = FormTarget(window);
    RunFormLevelMethods(window, own, event);
    if (!CurrentProcess->isWebProcess) RefreshFormWindow(RefreshScope::Full, context);
    RedrawPageValues(window, own);
}

// A form run as a dialog tells its hook of every event, and its round's event procedure of those
// that reach it.
void TellDialog(FormWindow& window, FormEvent event, const PString31& objectName) {
    if (window.dialogContext == nullptr) return;
    if (window.dialogCallback != nullptr) {
        window.dialogCallback(window, window.dialogCallbackData, window.dialogCallbackData2);
    }
    if (window.dialogContext != nullptr && window.dialogEventProcedure != nullptr &&
        window.dialogEvent != nullptr && ReachesDialogProcedure(event)) {
        (void)window.dialogEventProcedure(*window.dialogContext, *window.dialogEvent, objectName,
                                          event, 0);
    }
}

void RunEventThroughWindow(FormWindow& window, FirstMethod first, int16_t methodId, int16_t area,
                           int32_t row, Handle object, FormEvent event, FormEventContext& context) {
    const PString31 nameBefore = window.clickedObjectName;
    const std::vector<int16_t> ownPath = ExchangeSubtablePath({});
    ExchangeSubtablePath(area == 0 ? PathOf(window.subrecordPathAtOpen) : ownPath);
    if (object != nullptr && ObjectOf(object).kind == FormObjectKind::Active) {
        window.clickedObjectName = ObjectAs<ActiveObject>(object).variableName;
    }
    const PString31 nameAfter = window.clickedObjectName;
    const ScopedDrawOffset offset;
    const Rect savedDrawRect = CurrentFormState().drawRect;

    EventTarget target = EnterEventTarget(window, area, row);
    RunTargetMethods(window, first, methodId, object, target, event, context);
    RedrawTargetValues(window, target, savedDrawRect);
    if (target.area != nullptr) RunFormAfterRow(window, event, context);

    HideDebuggerWindow();
    if (target.area == nullptr) ExchangeSubtablePath(ownPath);
    TellDialog(window, event, nameAfter);
    window.clickedObjectName = KeepsObjectName(event) ? nameAfter : nameBefore;
}

}  // namespace

void RunFormWindowEvent(FormWindow& window, int16_t methodId, int16_t area, int32_t row,
                        Handle object, FormEvent event, FormEventContext& context) {
    RunEventThroughWindow(window, FirstMethod::ObjectCode, methodId, area, row, object, event,
                          context);
}

void RunProjectMethodAsFormEvent(FormWindow& window, int16_t methodNumber, FormEvent event,
                                 FormEventContext& context) {
    RunEventThroughWindow(window, FirstMethod::ProjectMethod, methodNumber, 0, 0, nullptr, event,
                          context);
}

}  // namespace kz
