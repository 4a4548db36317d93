/*
 * Loads the record behind each list row, runs the row's display methods with that record current,
 * and paints the row's data cells. The full load also notifies plug-in areas and prepares the
 * form's object values; the quick load leaves both out and suits cells painted by
 * PaintListRowCells. Each load is paired with the End function of the same kind, which releases
 * the record. ListNeedsFullRowDraw examines the detail band beforehand to tell whether cell
 * painting is enough. All of it reads the list form and band heights from the current form state,
 * whose listEventsRunning flag is up while display events run.
 */
#include "forms/lists/list_rows.h"

#include <algorithm>
#include <optional>
#include <string>

#include "api/plugin_areas.h"
#include "db/engine/records/current_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "debugger/call_chain.h"
#include "debugger/process_hooks.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_object.h"
#include "forms/form_process_state.h"
#include "forms/lists/list_value_cache.h"
#include "forms/runtime/events/object_methods.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/objects/object_setup.h"
#include "forms/runtime/objects/object_tests.h"
#include "foundation/window/drawing.h"
#include "language/errors.h"
#include "language/formats/date_formats.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/script.h"
#include "shell/startup/main_routine.h"
#include "ui/toolkit/services/small_services.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {
namespace {

// A list form handle is either a Header object or directly the first object of a chain, and
// callers branch on this answer. Null answers false, so it is treated as an empty chain.
bool IsFormHeader(Handle object) {
    return object != nullptr && ObjectOf(object).kind == FormObjectKind::Header;
}

// The first object of the list form's page 1, or the bare chain itself.
Handle ListChain() {
    const Handle form = CurrentFormState().list.listForm;
    return IsFormHeader(form) ? ObjectOf(form).next : form;
}

// Makes the row's record current; a row always ends up with one, empty when need be.
void LoadRowRecord(int32_t row, RecordNumber record, TableNumber table) {
    // The table's own flag is saved because the load below may run under a forced read-only state;
    // it is put back once the row has its record.
    TableState& state = TableStateOf(table);
    const bool readOnly = state.readOnly;
    if (CustSetting16(kListRowsWritableOffset) == 0) state.readOnly = true;
    // A row is loaded as a record shown for itself is: with the related one records of its
    // automatic relations, so that each row shows its own.
    constexpr LoadOptions kRelatedOnes{.relateOne = true};
    if (record != kNoRecord) {
        state.position = row;
        LoadRecord(record, table, kRelatedOnes);
    }
    // This also catches a record that was asked for but did not load. The position then becomes
    // the selection's count, not the row: with 12 records selected it is 12, whatever row was
    // passed.
    if (record == kNoRecord || !state.IsLoaded()) {
        state.position = state.selection.Count();
        LoadRecord(kNewRecord, table, kRelatedOnes);
    }
    state.readOnly = readOnly;
}

// The object methods of the detail band and the form method, for a row's display.
void RunRowDisplayMethods(TableNumber table) {
    TableState& state = TableStateOf(table);
    // The marks are cleared before the methods run, so marks found afterwards come from the
    // methods and not from an earlier change.
    if (state.record != nullptr) ClearRecordFieldChangeMarks(*state.record);
    ErrorVariable = 0;
    const ListDisplayState& list = CurrentFormState().list;
    FieldArray& fields = TableFields(table);
    // Object methods run before the form method. The band is given in form coordinates: a header
    // height of 40 and a row height of 16 give 40 to 56.
    RunObjectListMethods(
        fields, state.record, list.listForm,
        IsFormHeader(list.listForm) ? ObjectListSource::Form : ObjectListSource::Chain, table,
        FormEvent::RowDisplay, static_cast<int16_t>(list.headerHeight),
        static_cast<int16_t>(list.headerHeight + list.rowHeight), 0);
    RunListFormMethod(table, FormEvent::RowDisplay);
    HideDebuggerWindow();
}

// The cell's text by the value's type, through the object's format.
std::string VariableCellText(const ActiveObject& object, const ValueCell& value) {
    // A variable's time format takes only the eight codes of times.
    if (value.type == ValueType::Time) {
        // The remainder brings any larger code into the range of times: 11 becomes 3, and 8
        // becomes 0.
        return TimeToText(value.time, static_cast<int16_t>(DateTimeFormatCode(object.format) % 8));
    }
    return ValueText(value, object.format);
}

// An alignment set on the object wins. With 0 the value's type decides, so the same variable can
// change sides from row to row if its type changes.
TextJustification VariableCellJustification(const ActiveObject& object, const ValueCell& value) {
    if (object.alignment != 0) return JustificationOfAlignment(object.alignment);
    return IsNumberType(value.type) ? TextJustification::Right : TextJustification::System;
}

// Without a cache the value comes from the record; a recording cache stores it and the cell is
// still painted; a replaying cache supplies it. The early returns for a bad table or field come
// before the cache is touched, so such a cell takes no place in it, either when recording or when
// replaying.
void PaintFieldCell(const FieldObject& field, const FieldArray& listFields,
                    const RecordBuffer* listRecord, ListValueCache* cache, const Rect& cell) {
    const FieldArray* fields = &listFields;
    const RecordBuffer* record = listRecord;
    if (field.table != 0) {
        if (!IsTableNumber(field.table)) return;
        fields = &TableFields(field.table);
        // Null when the other table has no current record; the cell is then erased but gets no
        // text, unless a replay supplies the value.
        record = TableStateOf(field.table).record.get();
    }
    if (!fields->HasField(field.field)) return;
    const FieldType type = fields->Field(field.field).type;
    SetFormObjectColors(field.foreColor, field.backColor, &field, fields);
    // Erasing comes before the value is fetched, so a cell without a value ends up blank and does
    // not keep what was drawn there before.
    if (field.noBackground == 0) toolbox::EraseRect(cell);
    toolbox::SetTextFont(field.font);
    toolbox::SetTextSize(field.size);
    toolbox::SetTextFace(field.style);
    std::optional<FieldValue> value;
    const bool replaying = cache != nullptr && !cache->recording;
    // When the replayed entry has no more values, this is null and the cell falls back to the
    // record, if one was passed.
    if (const ListCachedValue* cached = replaying ? NextListCachedValue(*cache) : nullptr) {
        // The cached value has already been consumed here, so the cells after this one still get
        // their own.
        if (cached->type != static_cast<uint8_t>(type)) return;
        value = cached->field;
    } else if (record != nullptr) {
        if (cache != nullptr && cache->recording) {
            // The result is ignored because painting does not depend on it: the text below comes
            // from the record itself.
            static_cast<void>(AppendListFieldValue(*cache, *fields, *record, field.field));
        }
        value = GetRecordFieldValue(*record, field.field);
    }
    if (!value.has_value()) return;
    DrawTextBox(ShownFieldText(field, FieldValueDisplayText(*value, type, field.format)), cell,
                FieldJustification(field, type));
}

void PaintVariableCell(const ActiveObject& object, ListValueCache* cache, const Rect& cell) {
    SetFormObjectColors(object.foreColor, object.backColor, &object, nullptr);
    if (object.noBackground == 0) toolbox::EraseRect(cell);
    toolbox::SetTextFont(object.font);
    toolbox::SetTextSize(object.size);
    toolbox::SetTextFace(object.style);
    // Stays in use when a replay runs out of values; unlike a field cell, a variable cell does not
    // fall back to the live variable then.
    const ValueCell* value = &kUndefinedValue;
    if (cache != nullptr && !cache->recording) {
        if (const ListCachedValue* cached = NextListCachedValue(*cache)) value = &*cached->variable;
    } else {
        value = ReadObjectVariable(object).value;
        // A cache that gets here is recording, since replay took the other branch.
        if (cache != nullptr)
            static_cast<void>(AppendListVariableValue(*cache, *value, ListValueMark::None));
    }
    DrawTextBox(VariableCellText(object, *value), cell, VariableCellJustification(object, *value));
}

// Both comparisons are strict, so touching an edge is not overlap. With a header of 40 and a row
// of 16, an object ending at 40 or starting at 56 is outside, while one from 39 to 41 counts.
bool OverlapsDetailBand(const FormObject& object) {
    const ListDisplayState& list = CurrentFormState().list;
    return object.rect.bottom > list.headerHeight &&
           object.rect.top < list.headerHeight + list.rowHeight;
}

// Covers fields and texts only; the caller tests for plug-in areas itself. A field whose table or
// number does not exist answers false, in line with PaintFieldCell, which skips it too.
bool NeedsFullDraw(const FormObject& object, const FieldArray& listFields) {
    switch (object.kind) {
        case FormObjectKind::Field: {
            const auto& field = static_cast<const FieldObject&>(object);
            const FieldArray* fields = &listFields;
            if (field.table != 0) {
                if (!IsTableNumber(field.table)) return false;
                fields = &TableFields(field.table);
            }
            if (!fields->HasField(field.field)) return false;
            const FieldType type = fields->Field(field.field).type;
            return type == FieldType::Picture || type == FieldType::Boolean;
        }
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: {
            const auto& text = static_cast<const TextObject&>(object);
            if (text.text == nullptr) return false;
            // Held while the raw pointer into the handle is in use by the scan below.
            const HandleStateSave lock(text.text);
            // The length is clamped before the cast, as a negative one such as -1 would turn into
            // a huge size. A text with a reference can read differently in each row, and
            // PaintListRowCells draws no text objects.
            return TextHasReference(reinterpret_cast<const char*>(*text.text),
                                    static_cast<size_t>(std::max<int16_t>(0, text.textLength)));
        }
        default: return false;
    }
}

}  // namespace

void RunListFormMethod(TableNumber table, FormEvent event) {
    const ListDisplayState& list = CurrentFormState().list;
    if (list.formMethodNumber == 0) return;
    if (!IsFormEventEnabled(list.listForm, event)) return;
    FieldArray& fields = TableFields(table);
    // The frame must be popped on every way out, so both early returns stand before this push and
    // none may be added between it and PopCallFrame.
    PushFormMethodFrameByForm(&fields, reinterpret_cast<const FormRecord*>(list.listForm));
    MethodSetting setting;
    setting.fields = &fields;
    setting.record = TableStateOf(table).record;
    setting.table = table;
    setting.event = FormEventNumber(event);
    // The outcome is dropped, so a method that fails does not keep the list from going on.
    static_cast<void>(ExecuteStoredMethod(list.formMethodNumber, setting));
    PopCallFrame();
}

void RunListHeaderDisplayEvents(TableNumber table) {
    FormProcessState& form = CurrentFormState();
    form.listEventsRunning = true;
    TableState& state = TableStateOf(table);
    // A loaded record stays current for the header; otherwise the table is explicitly left without
    // one, so the methods do not run against leftovers.
    if (state.IsLoaded()) {
        ClearRecordFieldChangeMarks(*state.record);
    } else {
        MakeRecordCurrent(kNoRecord, table);
    }
    ErrorVariable = 0;
    const ListDisplayState& list = form.list;
    FieldArray& fields = TableFields(table);
    // The header band runs from 0 to the header height, where the detail band begins.
    RunObjectListMethods(
        fields, state.record, list.listForm,
        IsFormHeader(list.listForm) ? ObjectListSource::Form : ObjectListSource::Chain, table,
        FormEvent::HeaderDisplay, 0, static_cast<int16_t>(list.headerHeight), 0);
    RunListFormMethod(table, FormEvent::HeaderDisplay);
    HideDebuggerWindow();
    // Object values are prepared after both methods, so changes the methods made to the record are
    // taken in.
    InitFormObjectValues(&fields, state.record.get(), list.listForm, NewRecordDefaults::Off,
                         PluginLoadFlag::Off, ObjectSetUp::Everything);
    form.listEventsRunning = false;
}

// The order matters: the record must be current before plug-in areas and methods see it, and the
// object values come last so that they follow what the methods did. Pair with EndListRowRecord,
// which closes the objects set up here.
void LoadListRowRecord(int32_t row, RecordNumber record, TableNumber table) {
    FormProcessState& form = CurrentFormState();
    form.listEventsRunning = true;
    LoadRowRecord(row, record, table);
    const Handle listForm = form.list.listForm;
    if (IsFormHeader(listForm)) {
        const HandleStateSave lock(listForm);
        // A real form has one object chain per page and every page is visited; a bare chain has
        // just itself.
        for (const FormPage& page : FormPages(listForm)) SendListRowPluginEvent(page.first, table);
    } else {
        SendListRowPluginEvent(listForm, table);
    }
    RunRowDisplayMethods(table);
    TableState& state = TableStateOf(table);
    // Raised only around the value set-up, not during the methods above, so code reached from the
    // set-up can tell that it works for a list row.
    ListRowInitFlag = 1;
    InitFormObjectValues(&TableFields(table), state.record.get(), listForm,
                         record == kNoRecord ? NewRecordDefaults::On : NewRecordDefaults::Off,
                         PluginLoadFlag::Off, ObjectSetUp::Everything);
    ListRowInitFlag = 0;
    form.listEventsRunning = false;
}

void LoadListRowRecordQuick(int32_t row, RecordNumber record, TableNumber table) {
    FormProcessState& form = CurrentFormState();
    form.listEventsRunning = true;
    LoadRowRecord(row, record, table);
    RunRowDisplayMethods(table);
    form.listEventsRunning = false;
}

void EndListRowRecord(TableNumber table) {
    // The objects are closed first, while the row's record is still current.
    CloseFormObjects(CurrentFormState().list.listForm);
    EndListRowRecordQuick(table);
}

void EndListRowRecordQuick(TableNumber table) {
    UnloadCurrentRecord(table);
    MakeRecordCurrent(kNoRecord, table);
}

void SendListRowPluginEvent(Handle chain, TableNumber table) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (!IsPluginAreaObject(object)) continue;
        // CurrentAreaEvent is shared, so it is rebuilt for each area and nothing left by the
        // previous dispatch carries over. Its `when` field holds the table number here, not a
        // time.
        CurrentAreaEvent = AreaEvent{};
        CurrentAreaEvent.what = static_cast<int16_t>(EventKind::Update);
        CurrentAreaEvent.when = table;
        CurrentAreaEvent.where = Point{0, 1};
        DispatchPluginAreaEvent(object, AreaEventKind::Current);
    }
}

void ListNeedsFullRowDraw(bool& needsFullDraw, TableNumber table) {
    // A flag that is already true ends the test at once, so one flag can be passed through several
    // calls and gather their answers.
    if (needsFullDraw || !IsTableNumber(table)) return;
    const FieldArray& fields = TableFields(table);
    for (Handle object = ListChain(); object != nullptr; object = ObjectOf(object).next) {
        const FormObject& item = ObjectOf(object);
        if (item.hidden != 0 || !OverlapsDetailBand(item)) continue;
        if (IsPluginAreaObject(object) || NeedsFullDraw(item, fields)) {
            needsFullDraw = true;
            return;
        }
    }
}

void PaintListRowCells(const FieldArray& fields, const RecordBuffer* record, Handle chain,
                       ListValueCache* cache) {
    const Rect drawRect = CurrentFormState().drawRect;
    // Puts the port's text settings back at the end, as each cell sets its own font, size and
    // style.
    const ScopedTextState textState;
    for (Handle handle = chain; handle != nullptr; handle = ObjectOf(handle).next) {
        const FormObject& object = ObjectOf(handle);
        const bool field = object.kind == FormObjectKind::Field;
        const bool variable =
            object.kind == FormObjectKind::Active &&
            (static_cast<const ActiveObject&>(object).objectType == active_type::kEnterable ||
             static_cast<const ActiveObject&>(object).objectType == active_type::kNonEnterable);
        if (!field && !variable) continue;
        const HandleStateSave lock(handle);
        // Object rectangles are in form coordinates and the offsets move them to the row: a top of
        // 44 with a vertical offset of 32 is drawn at 76.
        const Rect cell = object.rect.Moved(DrawOffsetH, DrawOffsetV);
        Rect visible;
        // A cell outside the drawing rectangle neither stores nor consumes a cached value. Values
        // are matched by order alone, so a replay has to visit the same cells as the recording
        // did.
        if (!toolbox::IntersectRect(cell, drawRect, visible)) continue;
        // Only the clip is narrowed. The text is still laid out in the whole cell, so a partly
        // visible cell is cut off, not wrapped anew.
        const ScopedClip cellClip(visible);
        if (field) {
            PaintFieldCell(static_cast<const FieldObject&>(object), fields, record, cache, cell);
        } else {
            PaintVariableCell(static_cast<const ActiveObject&>(object), cache, cell);
        }
        // Done here, not in the painters, because they can return early after setting the object's
        // colours.
        SetBlackOnWhite();
    }
}

}  // namespace kz
