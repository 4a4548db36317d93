/*
 * Decides which objects of a form can take the entry, and finds the first, next or previous one in
 * a chain of objects. CanTakeEntryFocus makes the decision by kind of object and by whether a
 * click or the keyboard asks; NextEntryObject walks a chain with it, and FirstEntryObject and
 * UpdateWindowKeyFocus build on the two. Each decision also resets and sets the picture and
 * Boolean flags of the context, so these describe the object tested last. Fields without a table
 * of their own are judged by the shared ListContextTable. The remaining functions look up what
 * belongs to an object: its record and table, its list area, its form number or the shape of its
 * filter.
 */
#include "forms/runtime/entry/entry_order.h"

#include "db/engine/process_state.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "shell/processes/windows/window_activation.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

bool IsPluginArea(const FormObject& object) {
    if (object.kind != FormObjectKind::Active) return false;
    const uint8_t type = static_cast<const ActiveObject&>(object).objectType;
    return type == active_type::kExternalArea || type == active_type::kPluginArea;
}

bool ReadOnlyTable(int table) {
    // The number is checked before the state is fetched, so whatever is no table number simply
    // counts as not read-only.
    return IsTableNumber(table) && TableStateOf(static_cast<TableNumber>(table)).readOnly;
}

// Extras say whether the object itself may be entered; without them it may.
bool ExtrasAllowEntry(Handle extras) {
    // A block too short to hold the fixed part is treated like no extras, since the flag could not
    // be read from it.
    if (extras == nullptr || toolbox::GetHandleSize(extras) < kEmptyObjectExtrasSize) return true;
    return BlockAs<ObjectExtras>(extras)->enterable != 0;
}

bool FieldTakesFocus(const FieldArray* fields, const FieldObject& object, FocusBy by,
                     FormEventContext& context) {
    const FormWindow& window = *context.window;
    // The lock comes before the query branch, so it refuses fields in a query too.
    if (window.fieldLock) return false;
    // In a query, only the field's place and type count: the tests for read-only tables, hidden
    // objects, enterable and modifiable fields and keyboard stops further down are not reached. A
    // field with a table number of its own is refused.
    if (window.queryMode) {
        if (object.table != 0 || fields == nullptr || !fields->HasField(object.field)) return false;
        switch (fields->Field(object.field).type) {
            // The flag is set although the answer is no, so a set `pictureField` does not mean
            // that the object takes the entry.
            case FieldType::Picture: context.pictureField = true; return false;
            case FieldType::Boolean: context.booleanField = true; return true;
            case FieldType::Alpha:
            case FieldType::Real:
            case FieldType::Text:
            case FieldType::Date:
            case FieldType::Integer:
            case FieldType::Longint:
            case FieldType::Time:
            case FieldType::EightByte: return true;
            default: return false;
        }
    }
    // A field with its own table number is judged by that table, one with 0 by the table of the
    // list context.
    if (object.table != 0 ? ReadOnlyTable(object.table) : ReadOnlyTable(ListContextTable)) {
        return false;
    }
    // Three cases: a valid table of its own gives that table's fields, an invalid number gives
    // null and so a refusal, and 0 gives the fields passed in.
    const FieldArray* own = object.table != 0 && IsTableNumber(object.table)
                                ? &TableFields(object.table)
                                : (object.table != 0 ? nullptr : fields);
    if (own == nullptr || !own->HasField(object.field)) return false;
    const FieldDescriptor& field = own->Field(object.field);
    if (field.type == FieldType::Subtable || field.type == FieldType::Blob) return false;
    // A field of another table, or of fields other than the window's, counts as new whatever its
    // record. The test for modifiable fields thus bites just for the form's own table: an
    // enterable field that is not modifiable can be filled in a new record and is refused once the
    // record has a number.
    const bool isNew = object.table != 0 || fields != window.tableFields ||
                       window.recordNumber == kNewRecordNumber;
    if (object.hidden != 0 || !field.Has(kFieldEnterable)) return false;
    if (!field.Has(kFieldModifiable) && !isNew) return false;
    if (!ExtrasAllowEntry(object.extras)) return false;
    const bool keyboardStop = object.entryFlags[kEntryFlagKeyboardStop] != 0;
    // A click needs no keyboard stop. A picture passes for the keyboard without one too, while a
    // Boolean needs both the stop and the focus flag.
    switch (field.type) {
        case FieldType::Picture: context.pictureField = true; return true;
        case FieldType::Boolean:
            context.booleanField = true;
            return by == FocusBy::Click ||
                   (object.entryFlags[kEntryFlagFocus] != 0 && keyboardStop);
        default: return by == FocusBy::Click || keyboardStop;
    }
}

// Whether the object's look lets a button of that kind hold the focus.
bool LookLetsControlFocus(const ActiveObject& object, LookPart part) {
    // The object's own look goes before the current one; with neither there is nobody to ask and
    // the button may have the focus.
    const LookDrawer drawer = object.lookDrawer != nullptr ? object.lookDrawer : CurrentLookDrawer;
    if (drawer == nullptr) return true;
    LookMessage message;
    message.message = static_cast<int16_t>(LookMessageCode::PartQuery);
    message.part = static_cast<int16_t>(part);
    // Set to yes before the call, so a look that ignores the question leaves the focus allowed.
    message.result = 1;
    drawer(&message);
    return message.result != 0;
}

bool ActiveObjectTakesFocus(const ActiveObject& object, FocusBy by, FormEventContext& context) {
    // Unlike fields, variables and buttons are refused for the whole of a query.
    if (context.window->queryMode) return false;
    const uint8_t type = object.objectType;
    const bool alwaysFocusable = type == active_type::kEnterable ||
                                 type == active_type::kHierarchicalList ||
                                 type == active_type::kComboBox;
    // The three types above pass without the focus flag, but from the keyboard they still need the
    // keyboard stop checked next.
    if (object.entryFlags[kEntryFlagFocus] == 0 && !alwaysFocusable) return false;
    if (by == FocusBy::Keyboard && object.entryFlags[kEntryFlagKeyboardStop] == 0) return false;
    // The name is needed below, where the variable's state decides; an object without one cannot
    // be looked up.
    if (object.variableName.empty() || object.hidden != 0) return false;
    switch (type) {
        case active_type::kEnterable:
        case active_type::kButton:
        case active_type::kRadioButton:
        case active_type::kCheckBox:
        case active_type::kExternalArea:
        case active_type::kPluginArea:
        case active_type::kDropDownList:
        case active_type::kHierarchicalList:
        case active_type::kComboBox:
        case active_type::kDefaultButton: break;
        case active_type::kLookPopUpMenu:
            // A pop-up menu drawn by a look qualifies only when the object has a custom look.
            if (!HasObjectCustomLook(object)) return false;
            break;
        default: return false;
    }
    // The value is fetched and thrown away: the fetch serves the question that follows, which
    // names no variable and asks about the current one. Nothing that touches another variable may
    // come between the two.
    const VariableScope scope =
        object.interprocess != 0 ? VariableScope::Interprocess : VariableScope::Process;
    if (scope == VariableScope::Interprocess) {
        static_cast<void>(GetVariableValue(object.variableName));
    } else {
        static_cast<void>(GetProcessVariableValue(object.variableName));
    }
    if (IsCurrentVariableDisabled(scope)) return false;
    // Push buttons, radio buttons and check boxes leave the last word to the look; the other types
    // that got this far are accepted.
    switch (type) {
        case active_type::kButton:
        case active_type::kDefaultButton: return LookLetsControlFocus(object, LookPart::PushButton);
        case active_type::kRadioButton: return LookLetsControlFocus(object, LookPart::RadioButton);
        case active_type::kCheckBox: return LookLetsControlFocus(object, LookPart::CheckBox);
        default: return true;
    }
}

bool ListTakesFocus(Handle object, const IncludedListObject& list, FormEventContext& context) {
    const FormWindow& window = *context.window;
    if (window.queryMode || list.table == 0) return false;
    // The rows must be open to entry in place: a list whose rows can just be picked is refused
    // even when the enterable flag is set as well.
    const bool inPlace =
        (list.listFlags & kListRowsEnterable) != 0 && (list.listFlags & kListRowsPickOnly) == 0;
    if (!inPlace || window.fieldLock || window.listMode) return false;
    // A negative number stands for the records of that table, so -5 means table 5. While a record
    // operation runs on it, the list is refused.
    if (list.table < 0 && IsTableNumber(-list.table) &&
        CurrentDatabaseState().tablesInRecordOperation.test(static_cast<size_t>(-list.table))) {
        return false;
    }
    // A list without an area in the window has no number by which the rest of the code could refer
    // to it.
    return AreaNumberOfObject(object, window) != 0;
}

bool IsAcceptedKind(FormObjectKind kind, bool pageChain) {
    // Lists count only in the page's own chain, so a walk along the objects of a row passes over
    // them.
    return kind == FormObjectKind::Field || kind == FormObjectKind::Active ||
           (pageChain && kind == FormObjectKind::IncludedList);
}

}  // namespace

bool CanTakeEntryFocus(const FieldArray* fields, Handle object, FocusBy by,
                       FormEventContext& context) {
    // Cleared before any answer, so that an early refusal does not leave the flags of the object
    // tested before.
    context.pictureField = false;
    context.booleanField = false;
    const FormWindow& window = *context.window;
    // Comes before the test of `entryMode`, so a plug-in area can have the focus in a window that
    // takes no entry. In a query it falls through to ActiveObjectTakesFocus, which refuses it.
    if (object != nullptr && IsPluginArea(ObjectOf(object)) && !window.queryMode) {
        const ActiveObject& area = ObjectAs<ActiveObject>(object);
        return area.entryFlags[kEntryFlagFocus] != 0 && area.hidden == 0 &&
               (by == FocusBy::Click || area.entryFlags[kEntryFlagKeyboardStop] != 0);
    }
    if (!window.entryMode || object == nullptr) return false;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field:
            return FieldTakesFocus(fields, ObjectAs<FieldObject>(object), by, context);
        case FormObjectKind::Active:
            return ActiveObjectTakesFocus(ObjectAs<ActiveObject>(object), by, context);
        case FormObjectKind::IncludedList:
            return ListTakesFocus(object, ObjectAs<IncludedListObject>(object), context);
        default: return false;
    }
}

Handle PreviousObjectInChain(Handle chain, Handle object) {
    // The chain is linked forward only, so the object before is found by walking from the head.
    // The first object has none, and an object that is not in the chain gives null as well.
    if (object == nullptr || chain == object) return nullptr;
    for (Handle walk = chain; walk != nullptr; walk = ObjectOf(walk).next) {
        if (ObjectOf(walk).next == object) return walk;
    }
    return nullptr;
}

Handle NextEntryObject(const FieldArray* fields, Handle chain, Handle start,
                       EntryDirection direction, FormEventContext& context) {
    const bool pageChain = chain == context.window->pageObjects;
    // The start itself is tested first: to move on from the present entry, pass its neighbour. The
    // walk does not wrap round, and null means that the end of the chain was reached.
    for (Handle object = start; object != nullptr;) {
        if (IsAcceptedKind(ObjectOf(object).kind, pageChain) &&
            CanTakeEntryFocus(fields, object, FocusBy::Keyboard, context)) {
            return object;
        }
        object = direction == EntryDirection::Forward ? ObjectOf(object).next
                                                      : PreviousObjectInChain(chain, object);
    }
    return nullptr;
}

Handle FirstEntryObject(FormEventContext& context, EntryChainScope scope) {
    FormWindow& window = *context.window;
    // The search runs over the form's own chain, and a table left from drawing or entering a list
    // would make FieldTakesFocus judge the form's fields by the wrong table.
    ListContextTable = 0;
    Handle found = nullptr;
    if (scope == EntryChainScope::CurrentPageFirst && window.formObjects != nullptr &&
        ObjectOf(window.formObjects).kind == FormObjectKind::Header) {
        const auto pages = FormPages(window.formObjects);
        // The page number indexes the vector directly, so page 2 starts at `pages[2].first`. Page
        // 0 is left to the search of the whole chain below.
        if (window.currentPage > 0 && window.currentPage < static_cast<int>(pages.size())) {
            const Handle ownFirst = pages[static_cast<size_t>(window.currentPage)].first;
            found = NextEntryObject(window.tableFields, window.pageObjects, ownFirst,
                                    EntryDirection::Forward, context);
        }
    }
    // Reached with nothing found for either scope: the page had no object to enter, or the caller
    // did not ask for the page first.
    if (found == nullptr) {
        found = NextEntryObject(window.tableFields, window.pageObjects, window.pageObjects,
                                EntryDirection::Forward, context);
    }
    return found;
}

void UpdateWindowKeyFocus(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.listMode || window.window == nullptr) return;
    bool keyboard = false;
    for (Handle object = window.pageObjects; object != nullptr && !keyboard;
         object = ObjectOf(object).next) {
        // The loop ends at the first object that wants keys. Each test overwrites the context's
        // picture and Boolean flags, so read them before calling this function.
        if (CanTakeEntryFocus(window.tableFields, object, FocusBy::Keyboard, context)) {
            keyboard = true;
        } else if (ObjectOf(object).kind == FormObjectKind::Active) {
            const ActiveObject& active = ObjectAs<ActiveObject>(object);
            // These two make the window activatable even when they cannot take the entry from the
            // keyboard: a default button in any state, and a plug-in area with the focus flag but
            // no keyboard stop.
            keyboard = active.objectType == active_type::kDefaultButton ||
                       (IsPluginArea(active) && active.entryFlags[kEntryFlagFocus] != 0);
        }
    }
    SetWindowActivatable(window.window, keyboard);
}

int16_t FindTableFormByName(PStringView name, FieldArray& fields) {
    if (name.empty() || fields.formList == nullptr) return 0;
    // The wanted name is cut to 31 characters, the most the string holds, so a name of 40 is found
    // by its first 31.
    const PString31 wanted(name.substr(0, 31));
    const auto& forms = fields.formList->forms;
    for (size_t index = 0; index < forms.size(); ++index) {
        if (CompareNamePStrings(forms[index].name, wanted) == TextOrder::Equal) {
            // Form numbers begin at 1, which leaves 0 for not found; the first form of the list is
            // 1.
            return static_cast<int16_t>(index + 1);
        }
    }
    return 0;
}

ObjectTarget FieldObjectContext(FieldArray* fields, const RecordPtr& record, Handle object,
                                int16_t areaNumber, const FormWindow& window) {
    // Starts from the window's record and lets narrower sources overrule it: first the list area's
    // table, then the field's own table. The order matters, because a field of another table
    // inside a list must end with its own table's record.
    ObjectTarget target{fields, record, window.recordNumber, window.tableNumber};
    if (areaNumber > 0 && areaNumber <= static_cast<int>(window.includedListAreas.size())) {
        const IncludedListArea& area =
            window.includedListAreas[static_cast<size_t>(areaNumber - 1)];
        const int source =
            area.object != nullptr ? ObjectAs<IncludedListObject>(area.object).table : 0;
        // A list with source -5 gives table 5 and the number of its current record. Fields and
        // record stay those passed in, which are the caller's choice for the row.
        if (source < 0 && IsTableNumber(-source)) {
            target.tableNumber = static_cast<int16_t>(-source);
            target.recordNumber = TableStateOf(static_cast<TableNumber>(-source)).recordNumber;
        }
    }
    if (object != nullptr && ObjectOf(object).kind == FormObjectKind::Field) {
        const int table = ObjectAs<FieldObject>(object).table;
        // Here all four parts are replaced together, so that the fields, the record and both
        // numbers belong to one table.
        if (table != 0 && IsTableNumber(table)) {
            const TableState& state = TableStateOf(static_cast<TableNumber>(table));
            target.fields = &TableFields(table);
            target.record = state.record;
            target.recordNumber = state.recordNumber;
            target.tableNumber = static_cast<int16_t>(table);
        }
    }
    return target;
}

int16_t AreaNumberOfObject(Handle listObject, const FormWindow& window) {
    for (size_t index = 0; index < window.includedListAreas.size(); ++index) {
        if (window.includedListAreas[index].object == listObject) {
            // Counted from 1, as FieldObjectContext expects: the second area is 2, and 0 means
            // that the window has no area for the object.
            return static_cast<int16_t>(index + 1);
        }
    }
    return 0;
}

bool UsesFourDigitYear(Handle extras) {
    // A filter given by name is replaced by its pattern first, so the search sees the pattern and
    // not the name. "##/##/####" has four marks in a row and answers true; "##/##/##" has two at
    // most and answers false.
    const std::string filter = EntryFilterText(extras);
    return filter.find("####") != std::string::npos || filter.find("0000") != std::string::npos ||
           filter.find("^^^^") != std::string::npos;
}

bool IsPushButtonObject(Handle object) {
    // The kind must be known before the object is read as an active one, since `objectType`
    // belongs to that kind.
    if (object == nullptr || ObjectOf(object).kind != FormObjectKind::Active) return false;
    const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
    return type == active_type::kButton || type == active_type::kDefaultButton;
}

}  // namespace kz
