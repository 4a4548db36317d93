/*
 * Runs the methods that answer a form event: first those of the form's objects, then the table
 * method, then the form method. The entry points clear ErrorVariable and fill a MethodRun, whose
 * record is refreshed after each method so that the next one sees the record the last one left
 * current. The caller of the method runner pushes a call frame and the runner pops it, with the
 * process's current-object slot exchanged for the duration of the run. Included lists recurse into
 * the same path once per subrecord, with the process's subtable path one level deeper. Dialogs
 * take a separate path that decodes its code from loaded blocks and has no record or table.
 */
#include "forms/runtime/events/object_methods.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "debugger/call_chain.h"
#include "forms/form_loader.h"
#include "forms/form_object.h"
#include "forms/runtime/events/method_state.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/runtime/methods.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"

namespace kz {

// Off by default. A table method runs only when this is set, the caller of RunFormLevel allows it
// and the table has a nonzero code id.
bool FormsRunTableMethods = false;

namespace {

// The methods see a negative table number inside a subrecord level.
TableNumber SignedTable(TableNumber table) {
    // With a nonempty path, table 4 is handed to the method as -4. MethodRun itself keeps the
    // positive number, which RecordAfterMethod needs for its lookup.
    return CurrentLanguageState().subtablePath.empty() ? table : static_cast<TableNumber>(-table);
}

// The record the methods left current: the table's, followed down the process's subrecord path.
RecordPtr RecordAfterMethod(TableNumber table, const RecordPtr& fallback) {
    // Without a table there is no current record to look up, so the record from before the method
    // stands.
    if (table <= 0) return fallback;
    RecordPtr record = TableStateOf(table).record;
    // For the path {3, 5} this goes from the table's record to the current subrecord of its field
    // 3, then to the current subrecord of field 5 in that one. A missing subtable or current
    // subrecord on the way ends the walk with null, which yields the fallback.
    for (const int16_t field : CurrentLanguageState().subtablePath) {
        if (record == nullptr) break;
        const Subtable* subtable = GetSubtable(*record, field);
        record = subtable != nullptr ? subtable->current : nullptr;
    }
    return record != nullptr ? record : fallback;
}

// Only fields and active objects carry methods; 0 means there is nothing to run, and the callers
// test for it.
int16_t MethodOfObject(Handle object) {
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: return ObjectAs<FieldObject>(object).methodId;
        case FormObjectKind::Active: return ObjectAs<ActiveObject>(object).methodId;
        default: return 0;
    }
}

PStringView NameOfObject(Handle object) {
    const FormObject& base = ObjectOf(object);
    if (base.kind == FormObjectKind::Active) return ObjectAs<ActiveObject>(object).variableName;
    return base.name;
}

// What the methods of one event share. The two references must outlive the run; the entry points
// bind record to their own by-value parameter, so a change of record carries over between methods
// but does not reach the entry point's caller.
struct MethodRun {
    FieldArray& fields;
    RecordPtr& record;
    TableNumber table = 0;
    FormEvent event = FormEvent::Unmasked;
    Handle pageObjects = nullptr;
    FormWindow* window = nullptr;
};

// Runs the code `codeId` with the current-object slot set to `object` (null for form and table
// methods), then takes the record again, since the method may have changed the current one.
void RunMethod(MethodRun& run, int16_t codeId, FormEvent event, Handle object) {
    // The exchange returns the previous object, put back below, so a method started from within
    // another leaves the outer one its own current object.
    const PointerRecord savedObject = ExchangeCurrentObject(object, run.table);
    ExecuteStoredMethod(codeId,
                        {.fields = &run.fields,
                         .record = run.record,
                         .table = SignedTable(run.table),
                         .event = FormEventNumber(event),
                         .formWindow = IsLiveFormWindow(run.window) ? run.window : nullptr});
    PopCallFrame();
    RestoreCurrentObject(savedObject);
    // Comes last, because the lookup must see the table state as the method left it.
    run.record = RecordAfterMethod(run.table, run.record);
}

void RunObjectMethod(MethodRun& run, Handle object, int16_t formNumber) {
    const int16_t codeId = MethodOfObject(object);
    // The check may replace the event for this object, so the method and its frame use effective
    // while run.event stays unchanged for the objects that follow.
    FormEvent effective = run.event;
    if (codeId == 0 || !IsObjectEventEnabled(object, run.event, &effective)) return;
    PushObjectMethodFrame(&run.fields, formNumber, NameOfObject(object), codeId);
    RunMethod(run, codeId, effective, object);
}

void RunFormLevel(MethodRun& run, int16_t formNumber, bool tableMethod) {
    const FormListEntry* entry =
        run.fields.formList != nullptr ? run.fields.formList->Find(formNumber) : nullptr;
    if (entry == nullptr) return;
    // Cleared before the table and form methods, so the marks present afterwards are those set
    // since this point, not those from the object methods.
    if (run.record != nullptr) run.record->changedSinceShown.reset();
    if (tableMethod && FormsRunTableMethods && run.fields.codeResourceId != 0) {
        PushTableMethodFrame(&run.fields);
        RunMethod(run, run.fields.codeResourceId, run.event, nullptr);
    }
    if (entry->codeId != 0) {
        PushFormMethodFrame(&run.fields, formNumber);
        RunMethod(run, entry->codeId, run.event, nullptr);
    }
}

void RunIncludedListMethods(MethodRun& run, Handle object, RecordNumber recordNumber);

// The object methods of every page of the form, in chain order. Answers whether the form takes
// the event; the loaded form is freed again.
bool RunObjectLevel(MethodRun& run, int16_t formNumber, RecordNumber recordNumber) {
    const FormListEntry* entry =
        run.fields.formList != nullptr ? run.fields.formList->Find(formNumber) : nullptr;
    if (entry == nullptr) return false;
    LoadForm(entry->formId);
    // LoadForm leaves its result in a global. Taking it out and clearing the global makes this
    // call the owner, so that a form loaded by an included list further down cannot replace or
    // free it.
    const Handle header = std::exchange(LoadedFormObjects, nullptr);
    if (header == nullptr) return false;
    Handle owned = header;
    // Frees the form on each return below, including the one for a form that does not take the
    // event.
    const ScopeExit freeForm([&owned] { DisposeFormObjectList(owned); });
    FormEvent effective = run.event;
    if (!IsObjectEventEnabled(header, run.event, &effective)) return false;
    for (const FormPage& page : FormPages(header)) {
        // An error ends the chain here and on the remaining pages, as the condition is tested
        // before each object.
        for (Handle object = page.first; object != nullptr && ErrorVariable == 0;
             object = ObjectOf(object).next) {
            switch (ObjectOf(object).kind) {
                case FormObjectKind::Field:
                case FormObjectKind::Active: RunObjectMethod(run, object, formNumber); break;
                case FormObjectKind::IncludedList:
                    RunIncludedListMethods(run, object, recordNumber);
                    break;
                default: break;
            }
            // The page ends at its last object even if that object's next link leads on.
            if (object == page.last) break;
        }
    }
    return true;
}

// An included list of a subtable field runs its list form's methods once for each subrecord, with
// that subrecord current.
void RunIncludedListMethods(MethodRun& run, Handle object, RecordNumber recordNumber) {
    // The object's table member is used here as a field number of the current record, and the list
    // is skipped unless that field is a subtable.
    const FieldNumber field = ObjectAs<IncludedListObject>(object).table;
    if (run.record == nullptr || !run.fields.HasField(field) ||
        run.fields.Field(field).type != FieldType::Subtable) {
        return;
    }
    FieldArray& subtableFields = *run.fields.Field(field).subtable;
    Subtable* subtable = GetSubtable(*run.record, field);
    if (subtable == nullptr || subtableFields.formList == nullptr) return;
    const int16_t listForm = static_cast<int16_t>(FindIncludedFormByName(
        ObjectAs<IncludedListObject>(object).listFormName, 1, *subtableFields.formList));
    // Iterates over a copy of the list, so methods that add or delete subrecords do not disturb
    // the loop. Subrecords added meanwhile get no run.
    const std::vector<RecordPtr> subrecords = subtable->stored;
    for (const RecordPtr& subrecord : subrecords) {
        if (ErrorVariable != 0) break;
        // The subrecord must be current before the run, because RecordAfterMethod follows the
        // pushed level to it through this member.
        subtable->current = subrecord;
        PushSubtableLevel(field);
        // Goes through the whole sequence again with the list form as both object form and method
        // form. It resets ErrorVariable at its start, which is why the loop tests for an error
        // before each subrecord.
        RunFormEventMethods(subtableFields, subrecord, listForm, listForm, recordNumber, run.table,
                            run.event);
        PopSubtableLevel();
    }
    // No subrecord stays current once the list is done, whether it ran to the end or stopped on an
    // error.
    subtable->current = nullptr;
}

// The lines of a code list that LoadFormCodeList read; none when a block is damaged.
std::optional<CodeList> CodeOfBlocks(Handle list, int16_t count) {
    CodeList code;
    if (list == nullptr) return code;
    // The count may be negative, so its size is used, limited to the handles the block really
    // holds: a count of -5 with room for 3 handles reads 3. A null list gives an empty code list,
    // not a failure.
    const int blocks =
        std::min<int>(std::abs(count), toolbox::GetHandleSize(list) / sizeof(Handle));
    for (int block = 0; block < blocks; ++block) {
        const Handle line = BlockAs<Handle>(list)[block];
        std::optional<MethodCode> decoded =
            line != nullptr ? MethodCode::FromBlock(HandleBytes(line)) : std::nullopt;
        if (!decoded) return std::nullopt;
        code.push_back(std::move(*decoded));
    }
    return code;
}

// Runs the load event of one method of a dialog, whose code comes from the dialog's own resource
// files rather than from the structure.
void RunDialogCode(Handle list, int16_t count, int16_t codeId, Handle object, FormWindow* window) {
    const std::optional<CodeList> code = CodeOfBlocks(list, count);
    if (!code) {
        // Returns before the current object is exchanged, so there is nothing to restore; the call
        // frame is popped by the caller in either case.
        return RaiseErrorWithText(kMethodCodeErrorItem, kResourceNotFound,
                                  "#" + std::to_string(codeId));
    }
    const PointerRecord savedObject = ExchangeCurrentObject(object, 0);
    ExecuteMethod(*code, codeId,
                  {.event = FormEventNumber(FormEvent::Load),
                   .formWindow = IsLiveFormWindow(window) ? window : nullptr});
    RestoreCurrentObject(savedObject);
}

void RunDialogObjectMethod(Handle object, FormWindow* window) {
    const int16_t codeId = MethodOfObject(object);
    if (codeId == 0 || !IsObjectEventEnabled(object, FormEvent::Load)) return;
    LoadFormCodeList(codeId);
    // Both globals are taken over before the method runs, so that code loaded meanwhile does not
    // touch this list, which is freed below.
    Handle list = std::exchange(LoadedCodeList, nullptr);
    int16_t count = std::exchange(LoadedCodeCount, int16_t{0});
    PushObjectMethodFrameByForm(nullptr, nullptr, NameOfObject(object), codeId);
    RunDialogCode(list, count, codeId, object, window);
    PopCallFrame();
    DisposeFormCodeList(list, count);
}

}  // namespace

void FillDropFieldReference(Handle object, PointerRecord& reference, int16_t formTable) {
    reference = {};
    if (object == nullptr) return;
    if (ObjectOf(object).kind == FormObjectKind::Active) {
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        VariableRef variable{.name = active.variableName,
                             .scope = active.interprocess != 0 ? VariableScope::Interprocess
                                                               : VariableScope::Process};
        reference = PointerRecord::To(variable);
        return;
    }
    if (ObjectOf(object).kind != FormObjectKind::Field) return;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    // A field object with table 0 belongs to the form's own table. That number may come in
    // negative, so its sign is dropped.
    const int table = field.table != 0 ? field.table : std::abs(formTable);
    FieldToken token = FieldToken::Of(table, field.field);
    const std::vector<int16_t>& levels = CurrentLanguageState().subtablePath;
    if (field.table == 0 && !levels.empty()) {
        // The object shows a subfield of the process's subrecord: the token starts at the table's
        // subtable field and leads down through the inner ones to it. A subrecord deeper than a
        // token reaches is named by no pointer, rather than by one to another field.
        if (levels.size() > kMaxSubtablePath) return;
        // For the levels {3, 5} and an object showing field 2, the token gets field 3, path length
        // 2 and path {5, 2}. With the single level {3} it gets field 3, length 1 and path {2}.
        token.field = levels.front();
        token.pathLength = static_cast<int16_t>(levels.size());
        for (size_t level = 1; level < levels.size(); ++level)
            token.path[level - 1] = levels[level];
        token.path[levels.size() - 1] = field.field;
    }
    reference = PointerRecord::To(token);
}

// Hands back the path that was in force, so that the caller can restore it with a second call.
std::vector<int16_t> ExchangeSubtablePath(std::vector<int16_t> path) {
    return std::exchange(CurrentLanguageState().subtablePath, std::move(path));
}

// A null object empties the slot. The reference depends on the subtable path at this moment, so a
// level must be pushed before the exchange.
PointerRecord ExchangeCurrentObject(Handle object, int16_t formTable) {
    PointerRecord reference;
    FillDropFieldReference(object, reference, formTable);
    return std::exchange(CurrentLanguageState().currentObject, reference);
}

void RestoreCurrentObject(const PointerRecord& previous) {
    CurrentLanguageState().currentObject = previous;
}

void RunDeferredErrorMethod() {
    constexpr int16_t kStackExhausted = -10000;
    LanguageProcessState& language = CurrentLanguageState();
    const int16_t code = language.deferredError;
    // Without an error method the code stays pending and ErrorVariable is left alone.
    if (code == 0 || language.errorMethod.empty()) return;
    // Cleared before the method runs, so that the same error is not taken up again by a call made
    // during it.
    language.deferredError = 0;
    ErrorVariable = code;
    // An abort or cancel only sets ErrorVariable; the error method is not started for it.
    if (code == kProcessAborted || code == kMethodCancelled || code == kMethodAborted ||
        CurrentProcess->abortRequested) {
        return;
    }
    // After an exhausted stack the error method needs room of its own to run, so the allowance is
    // raised by 4000 for this scope only.
    const ScopedValue allowance(language.stackAllowance, code == kStackExhausted
                                                             ? language.stackAllowance + 4000
                                                             : language.stackAllowance);
    RunProjectMethodByName(language.errorMethod);
}

void RunFormEventMethods(FieldArray& fields, RecordPtr record, int16_t objectForm,
                         int16_t methodForm, RecordNumber recordNumber, TableNumber table,
                         FormEvent event) {
    ErrorVariable = 0;
    MethodRun run{.fields = fields, .record = record, .table = table, .event = event};
    bool formTakesEvent = false;
    if (objectForm >= 1) formTakesEvent = RunObjectLevel(run, objectForm, recordNumber);
    // The form level depends on the object level's answer: with objectForm below 1, or a form that
    // does not take the event, neither the table method nor the form method runs.
    if (methodForm >= 1 && formTakesEvent) RunFormLevel(run, methodForm, true);
}

void RunFormLoadMethods(FieldArray& fields, RecordPtr record, int16_t form,
                        RecordNumber recordNumber, TableNumber table, Handle pageObjects,
                        FormWindow* window) {
    ErrorVariable = 0;
    MethodRun run{.fields = fields,
                  .record = record,
                  .table = table,
                  .event = FormEvent::Load,
                  .pageObjects = pageObjects,
                  .window = window};
    if (form < 1 || !RunObjectLevel(run, form, recordNumber)) return;
    // The table method is left out for the marker value and for a live window in list mode.
    // Liveness is tested before listMode is read, so a window that is gone is not dereferenced.
    const bool tableMethod =
        window != kNoFormWindowMarker && !(IsLiveFormWindow(window) && window->listMode);
    RunFormLevel(run, form, tableMethod);
}

// The form and code list stay the caller's; only the code loaded for single objects is freed on
// the way. An error in an object method keeps the form method from running.
void RunDialogLoadMethods(Handle form, Handle codeList, int16_t codeCount, int16_t codeId,
                          FormWindow* window) {
    ErrorVariable = 0;
    if (form == nullptr || !IsObjectEventEnabled(form, FormEvent::Load)) return;
    for (const FormPage& page : FormPages(form)) {
        for (Handle object = page.first; object != nullptr && ErrorVariable == 0;
             object = ObjectOf(object).next) {
            RunDialogObjectMethod(object, window);
            if (object == page.last) break;
        }
    }
    if (codeList == nullptr || ErrorVariable != 0) return;
    PushFormMethodFrameByForm(nullptr, nullptr);
    RunDialogCode(codeList, codeCount, codeId, nullptr, window);
    PopCallFrame();
}

void RunObjectListMethods(FieldArray& fields, RecordPtr record, Handle chainOrForm,
                          ObjectListSource source, TableNumber table, FormEvent event, int16_t from,
                          int16_t to, FieldNumber fieldFilter) {
    ErrorVariable = 0;
    if (chainOrForm == nullptr) return;
    MethodRun run{.fields = fields, .record = record, .table = table, .event = event};
    Handle chain = chainOrForm;
    if (source == ObjectListSource::Form) {
        // A form of the background alone has no page 1, and so no objects to run.
        const std::span<FormPage> pages = FormPages(chainOrForm);
        // Index 0 is the background and index 1 is page 1, so at least two entries are needed.
        chain = pages.size() > 1 ? pages[1].first : nullptr;
    }
    for (Handle object = chain; object != nullptr && ErrorVariable == 0;
         object = ObjectOf(object).next) {
        const FormObject& base = ObjectOf(object);
        // Keeps objects that touch the band from..to, edges included: with a band of 20 to 40, an
        // object from 10 to 20 runs and one from 10 to 19 does not.
        if (base.rect.top > to || base.rect.bottom < from) continue;
        const int16_t codeId = MethodOfObject(object);
        FormEvent effective = event;
        if (codeId == 0 || !IsObjectEventEnabled(object, event, &effective)) continue;
        // A nonzero filter leaves only the field objects with that field number; active objects
        // are then skipped as well.
        if (base.kind == FormObjectKind::Field && fieldFilter != 0 &&
            ObjectAs<FieldObject>(object).field != fieldFilter) {
            continue;
        }
        if (base.kind == FormObjectKind::Active && fieldFilter != 0) continue;
        PushObjectMethodFrameByForm(&fields, nullptr, NameOfObject(object), codeId);
        RunMethod(run, codeId, effective, object);
    }
}

}  // namespace kz
