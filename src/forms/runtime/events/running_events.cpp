#include "forms/runtime/events/running_events.h"

#include <algorithm>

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

void RunCode(int16_t codeId, const EventTarget& target, int16_t event, FormWindow& window) {
    ExecuteStoredMethod(codeId, {.fields = target.fields,
                                 .record = target.record,
                                 .table = target.table,
                                 .event = event,
                                 .formWindow = &window});
    PopCallFrame();
}

void RunProjectMethodThroughForm(int number, FormWindow& window) {
    if (number < 1 || static_cast<size_t>(number) > ProjectMethodTable.size()) return;
    const ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(number - 1)];
    PushProjectMethodFrame(number);
    const MethodSetting setting{.event = form_event::kMenuItem, .formWindow = &window};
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

bool FormTakesEvent(Handle form, int16_t event) {
    int effective = event;
    return form != nullptr && IsObjectEventEnabled(form, event, &effective);
}

// The table's method, then the form's, when the form takes the event.
void RunFormLevelMethods(FormWindow& window, EventTarget& target, int16_t event) {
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
bool ReachesDialogProcedure(int16_t event) {
    using namespace form_event;
    constexpr int16_t kPluginAreaCode = 602;
    return event == kClick || (event >= kOutsideCall && event <= kMenuItem) ||
           event == kDataChange || event == kDragOver || event == kOwnRecordInFullForm ||
           (event >= kTimer && event <= kEndOfEvent) || event == kPluginAreaCode;
}

// Events after which the name of the object they ran for stays the current object's.
bool KeepsObjectName(int16_t event) {
    using namespace form_event;
    return event == kClick || event == kDoubleClick || event == kKey ||
           event == kPluginAreaRequest || event == kDataChange;
}

}  // namespace

void RunFormWindowEvent(FormWindow& window, int16_t methodId, int16_t area, int32_t row,
                        Handle object, int16_t event, FormEventContext& context) {
    const PString31 nameBefore = window.clickedObjectName;
    const std::vector<int16_t> ownPath = ExchangeSubtablePath({});
    ExchangeSubtablePath(area == 0 ? PathOf(window.subrecordPathAtOpen) : ownPath);

    if (object == kActivationObject || object == kDeactivationObject ||
        object == kOutsideCallObject) {
        event = object == kActivationObject     ? form_event::kActivate
                : object == kDeactivationObject ? form_event::kDeactivate
                                                : form_event::kOutsideCall;
        object = nullptr;
    }
    if (object != nullptr && ObjectOf(object).kind == FormObjectKind::Active) {
        window.clickedObjectName = ObjectAs<ActiveObject>(object).variableName;
    }
    const PString31 nameAfter = window.clickedObjectName;
    const bool projectMethod = row == kProjectMethodRow;
    if (projectMethod) row = 0;
    const ScopedValue offsetH(DrawOffsetH, DrawOffsetH);
    const ScopedValue offsetV(DrawOffsetV, DrawOffsetV);
    const Rect savedDrawRect = CurrentFormState().drawRect;

    EventTarget target = FormTarget(window);
    if (area >= 1 && static_cast<size_t>(area) <= window.includedListAreas.size()) {
        IncludedListArea& rowArea = window.includedListAreas[static_cast<size_t>(area - 1)];
        target = RowTarget(window, rowArea);
        EnterRowDrawing(window, rowArea, row);
    } else {
        area = 0;
        const Point offsets = FormDrawOffsets(window);
        DrawOffsetH = offsets.h;
        DrawOffsetV = offsets.v;
        CurrentFormState().drawRect = window.listMode ? window.bandArea : window.formArea;
    }
    if (target.subtableField != 0) PushSubtableLevel(target.subtableField);

    ErrorVariable = 0;
    if (area != 0) BeginFormDisplay(window.pageObjects, window.record.get());
    BeginFormDisplay(target.chain, target.record.get());
    ResetFormDrawState(ChangeMarks::Clear, context);
    std::vector<int16_t> pathBeforeEntry;
    const bool emptiesPath = target.table > 0 && window.subrecordEntry;
    if (emptiesPath) pathBeforeEntry = ExchangeSubtablePath({});

    int effective = event;
    if (object != nullptr && !IsObjectEventEnabled(object, event, &effective)) methodId = 0;
    const bool methodsWereRunning = std::exchange(window.methodsRunning, true);

    if (methodId != 0) {
        const PointerRecord savedObject = ExchangeCurrentObject(object, target.table);
        if (projectMethod) {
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
    RefreshTargetRecord(window, target);
    RunFormLevelMethods(window, target, event);

    if (target.subtableField != 0) PopSubtableLevel();
    if (emptiesPath) ExchangeSubtablePath(pathBeforeEntry);
    if (!CurrentProcess->isWebProcess) RefreshFormWindow(RefreshScope::Full, context);
    CurrentFormState().drawRect = savedDrawRect;
    if (area == 0)
        CurrentFormState().drawRect = window.listMode ? window.bandArea : window.formArea;
    window.methodsRunning = methodsWereRunning;
    if (area == 0) {
        RedrawPageValues(window, target);
    } else {
        RedrawChangedValues(window, target);
    }

    if (area != 0) {
        DrawOffsetH = static_cast<int16_t>(-window.scrollH);
        DrawOffsetV = static_cast<int16_t>(-window.scrollV);
        CurrentFormState().drawRect = window.formArea;
        RedrawPageValues(window, FormTarget(window));
        if (FormTakesEvent(window.formObjects, event)) {
            const ScopedValue running(window.methodsRunning, true);
            BeginFormDisplay(window.pageObjects, window.record.get());
            ResetFormDrawState(ChangeMarks::Clear, context);
            EventTarget own = FormTarget(window);
            RunFormLevelMethods(window, own, event);
            if (!CurrentProcess->isWebProcess) RefreshFormWindow(RefreshScope::Full, context);
            RedrawPageValues(window, own);
        }
    }

    HideDebuggerWindow();
    if (area == 0) ExchangeSubtablePath(ownPath);
    if (window.dialogContext != nullptr && window.dialogCallback != nullptr) {
        window.dialogCallback(window, window.dialogCallbackData, window.dialogCallbackData2);
    }
    if (window.dialogContext != nullptr && window.dialogEventProcedure != nullptr &&
        window.dialogEvent != nullptr && ReachesDialogProcedure(event)) {
        (void)window.dialogEventProcedure(*window.dialogContext, *window.dialogEvent, nameAfter,
                                          event, 0);
    }
    if (!KeepsObjectName(event))
        window.clickedObjectName = nameBefore;
    else
        window.clickedObjectName = nameAfter;
}

}  // namespace kz
