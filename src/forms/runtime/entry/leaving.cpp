#include "forms/runtime/entry/leaving.h"

#include <bitset>
#include <cstring>
#include <optional>
#include <string>

#include "db/engine/process_state.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "debugger/field_changes.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/form_object.h"
#include "forms/runtime/drawing/display_levels.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/accepting.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/linked_records.h"
#include "forms/runtime/events/refresh.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/window/object_extras.h"
#include "language/text/collation.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

int16_t MethodOf(Handle object) {
    const FormObject& header = ObjectOf(object);
    if (header.kind == FormObjectKind::Field) return ObjectAs<FieldObject>(object).methodId;
    if (header.kind == FormObjectKind::Active) return ObjectAs<ActiveObject>(object).methodId;
    return 0;
}

uint8_t DisplayTypeOf(Handle object) {
    if (ObjectOf(object).kind != FormObjectKind::Active) return 0xFF;
    return ObjectAs<ActiveObject>(object).objectType;
}

IncludedListArea* AreaAt(int16_t area, FormWindow& window) {
    if (area <= 0 || area > static_cast<int>(window.includedListAreas.size())) return nullptr;
    return &window.includedListAreas[static_cast<size_t>(area - 1)];
}

// The row of the area that holds the entry: a related list's current row, or the position of a
// subtable list's current subrecord.
int32_t EntryRowOf(int16_t area, FormEventContext& context) {
    IncludedListArea* listArea = AreaAt(area, *context.window);
    if (listArea == nullptr) return 0;
    if (ObjectAs<IncludedListObject>(listArea->object).table < 0) return listArea->currentRow;
    return SubrecordPosition(listArea->object, listArea->currentRecord.get(), context);
}

void DropEditor(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryText != nullptr) {
        toolbox::TextEditDeactivate(window.entryText);
        toolbox::TextEditDispose(window.entryText);
        window.entryText = nullptr;
    }
    FreeEnteredTextCopy(context);
    DisposeAndClear(window.entryStyles);
}

Rect FocusFrame(Handle object) {
    Rect frame = GetFormObjectRect(object);
    const Handle extras = ObjectOf(object).kind == FormObjectKind::Field
                              ? ObjectAs<FieldObject>(object).extras
                              : (ObjectOf(object).kind == FormObjectKind::Active
                                     ? ObjectAs<ActiveObject>(object).extras
                                     : nullptr);
    if (extras != nullptr && toolbox::GetHandleSize(extras) >= kEmptyObjectExtrasSize &&
        BlockAs<ObjectExtras>(extras)->scrollBar != 0) {
        frame.right = static_cast<int16_t>(frame.right + kScrollBarWidth);
    }
    return frame;
}

bool IsBooleanField(Handle object, const FieldArray* fields) {
    if (ObjectOf(object).kind != FormObjectKind::Field || fields == nullptr) return false;
    const FieldNumber field = ObjectAs<FieldObject>(object).field;
    return fields->HasField(field) && fields->Field(field).type == FieldType::Boolean;
}

void ClearFocusFlag(Handle object) {
    if (ObjectOf(object).kind == FormObjectKind::Active)
        ObjectAs<ActiveObject>(object).runState1 = 0;
}

// Leaves the object that holds the entry in a row of an included list.
bool LeaveRowObject(LeaveList leaveList, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t area = AreaNumberOfObject(window.entryList, window);
    IncludedListArea* listArea = AreaAt(area, window);
    if (listArea == nullptr) {
        window.entryObject = nullptr;
        window.entryList = nullptr;
        return true;  // the list went away with its page
    }
    if (window.entryObject != nullptr) {
        Handle object = window.entryObject;
        SetRowDrawing(area, context);
        const int32_t row = EntryRowOf(area, context);
        const ObjectTarget target = FieldObjectContext(
            listArea->sourceFields, listArea->currentRecord, object, area, window);
        if (!AcceptEnteredValue(target.fields, target.record, object, window.entryText, area, row,
                                target.recordNumber, target.tableNumber, Leaving::Yes, context)) {
            return false;
        }
        if (window.entryObject != nullptr) {
            RunLosingEntryEvent(target.fields, target.record, object, area, row, context);
        }
        if (window.entryObject != nullptr) {
            static_cast<void>(ClipToEntry(context));
            SetRowDrawing(area, context);
            if (window.entryText != nullptr) {
                DropEditor(context);
            } else if (!IsBooleanField(object, target.fields)) {
                toolbox::InvalidateRect(GetFormObjectRect(object).Moved(DrawOffsetH, DrawOffsetV));
            }
            RedrawLeftObject(target.fields, target.record, object, area, row, context);
            window.entryObject = nullptr;
        }
        if (leaveList == LeaveList::Yes && !window.cancelled) {
            const int source = ObjectAs<IncludedListObject>(listArea->object).table;
            if (source < 0 && !SaveAndUnloadRowRecord(static_cast<TableNumber>(-source), window)) {
                return false;  // the row's record was not saved: the entry stays on it
            }
            listArea->currentRecord = nullptr;
            listArea->currentRow = -1;
        }
    }
    RemoveListMarker(context);
    window.entryList = nullptr;
    FreeEnteredTextCopy(context);
    return true;
}

// A hierarchical list loses the entry without a value to accept; an item edited in it announces
// its change.
void LeaveHierarchicalList(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    RunLosingEntryEvent(target.fields, target.record, object, 0, 0, context);
    if (window.hierListEditing && window.entryText != nullptr) {
        ReleaseHostedArea(object);
        RunFormWindowEvent(window, MethodOf(object), 0, 0, object, FormEvent::DataChange, context);
    }
    window.hierListEditing = false;
    window.entryText = nullptr;
    InvalidateObjectFrame(GetFormObjectRect(object));
    window.entryObject = nullptr;
}

// The controls that hold the entry only to show their focus: buttons, boxes and lists that are
// chosen from, and a combo box once its text is taken.
bool HoldsEntryForFocusOnly(Handle object, uint8_t type) {
    const bool customLookList =
        type == active_type::kLookPopUpMenu && HasObjectCustomLook(ObjectAs<ActiveObject>(object));
    return type == active_type::kComboBox || customLookList || type == active_type::kButton ||
           type == active_type::kRadioButton || type == active_type::kCheckBox ||
           type == active_type::kDropDownList || type == active_type::kDefaultButton;
}

// The object's editor goes and its value is drawn again, unless a plug-in area draws itself.
void CloseEntryEditor(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    ClearFocusFlag(object);
    InvalidateObjectFrame(FocusFrame(object));
    static_cast<void>(ClipToEntry(context));
    const bool pluginArea = IsPluginAreaObject(object);
    if (window.entryText != nullptr) {
        DropEditor(context);
    } else if (!pluginArea) {
        toolbox::InvalidateRect(GetFormObjectRect(object).Moved(DrawOffsetH, DrawOffsetV));
    }
    if (!pluginArea) RedrawLeftObject(target.fields, target.record, object, 0, 0, context);
    window.entryObject = nullptr;
    FreeEnteredTextCopy(context);
}

// Leaves the object that holds the entry in the form itself.
bool LeaveFormObject(FormEventContext& context) {
    FormWindow& window = *context.window;
    Handle object = window.entryObject;
    SetRowDrawing(0, context);
    const ObjectTarget target =
        FieldObjectContext(window.tableFields, window.record, object, 0, window);
    const uint8_t type = DisplayTypeOf(object);
    const auto accept = [&] {
        return AcceptEnteredValue(target.fields, target.record, object, window.entryText, 0, 0,
                                  target.recordNumber, target.tableNumber, Leaving::Yes, context);
    };
    const auto losingEntry = [&] {
        RunLosingEntryEvent(target.fields, target.record, object, 0, 0, context);
    };
    if (type == active_type::kHierarchicalList) {
        LeaveHierarchicalList(object, target, context);
        return true;
    }
    if (type == active_type::kComboBox && window.entryText != nullptr) {
        if (!accept()) return false;
        losingEntry();
        DropEditor(context);
    }
    if (HoldsEntryForFocusOnly(object, type)) {
        if (type != active_type::kComboBox) losingEntry();
        ClearFocusFlag(object);
        InvalidateObjectFrame(GetFormObjectRect(object));
        window.entryObject = nullptr;
        return true;
    }
    if (!accept()) return false;
    losingEntry();
    if (window.entryObject != object) return true;  // the method moved the entry itself
    CloseEntryEditor(object, target, context);
    return true;
}

// In query mode what is typed is kept as the field's search text and never stored.
void KeepQueryText(Handle object, const FieldArray* fields, TextEditHandle entryText,
                   FormWindow& window) {
    if (ObjectOf(object).kind != FormObjectKind::Field || entryText == nullptr) return;
    if (IsBooleanField(object, fields)) return;
    const FieldNumber field = ObjectAs<FieldObject>(object).field;
    if (field < 1) return;
    const auto index = static_cast<size_t>(field - 1);
    if (window.queryFieldValues.size() <= index) window.queryFieldValues.resize(index + 1);
    Ptr& kept = window.queryFieldValues[index];
    if (kept != nullptr) toolbox::DisposePointer(kept);
    const std::string_view text = EditedText(entryText).substr(0, kMaxPStringLength);
    kept = toolbox::NewPointer(static_cast<int32_t>(text.size() + 1));
    if (kept == nullptr) return;
    kept[0] = static_cast<uint8_t>(text.size());
    std::memcpy(kept + 1, text.data(), text.size());
}

// The value a relation field holds before a new one is accepted, to put back when the new one is
// refused after it was stored. Relations hold small values only.
std::optional<FieldValue> KeyValueOf(Handle object, const FieldArray* fields,
                                     const RecordBuffer* record) {
    if (ObjectOf(object).kind != FormObjectKind::Field || fields == nullptr || record == nullptr) {
        return std::nullopt;
    }
    const FieldNumber field = ObjectAs<FieldObject>(object).field;
    if (!fields->HasField(field) || !fields->Field(field).RelatesToTable() ||
        !IsKeyFieldType(fields->Field(field).type)) {
        return std::nullopt;
    }
    return GetRecordFieldValue(*record, field);
}

// A related row that the entry left for the page, without leaving its list, stays current for the
// row buttons, with its record loaded and what was typed into it unsaved. Leaving for good saves
// it as leaving the row itself would. False when a save was refused; the record stays current.
bool SaveRowsLeftCurrent(FormWindow& window) {
    for (size_t index = 0; index < window.includedListAreas.size(); ++index) {
        const IncludedListArea& area = window.includedListAreas[index];
        const TableNumber table = RelatedTableOfArea(area);
        if (table == 0 || area.currentRecord == nullptr ||
            TableStateOf(table).record != area.currentRecord) {
            continue;
        }
        const Handle entryList = window.entryList;
        window.entryList = area.object;  // the save takes the row's list form from the list
        const bool saved = SaveAndUnloadRowRecord(table, window);
        window.entryList = entryList;
        if (!saved) return false;
    }
    return true;
}

void MarkOwningTableModified(int16_t tableNumber) {
    if (IsTableNumber(tableNumber))
        TableStateOf(static_cast<TableNumber>(tableNumber)).modified = true;
}

}  // namespace

bool LeaveEntryObject(LeaveList leaveList, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryObject != nullptr || window.entryList != nullptr) {
        const bool wasLeaving = window.leavingEntry;
        window.leavingEntry = true;
        static_cast<void>(ClipToEntry(context));
        const bool left = window.entryList != nullptr ? LeaveRowObject(leaveList, context)
                                                      : LeaveFormObject(context);
        RestoreClip(context);
        window.valuesChanged = true;
        window.leavingEntry = wasLeaving;
        if (!left) return false;
    }
    return leaveList == LeaveList::No || window.cancelled || SaveRowsLeftCurrent(window);
}

namespace {

using TableSet = std::bitset<kMaxTables + 1>;

// The tables of the record operation, with the source of the row's list when the row is a related
// record: it is entered as part of the record operation on the window's table.
TableSet WithRowSource(int16_t area, FormWindow& window, TableSet tables) {
    IncludedListArea* listArea = AreaAt(area, window);
    if (listArea == nullptr) return tables;
    const int source = ObjectAs<IncludedListObject>(listArea->object).table;
    if (source < 0 && IsTableNumber(-source)) tables.set(static_cast<size_t>(-source));
    return tables;
}

// The object's checks of the value, run with the window counting as running methods.
EntryOutcome CheckEnteredValue(FieldArray* fields, const RecordPtr& record, Handle object,
                               TextEditHandle entryText, EntryChecks checks, int32_t recordNumber,
                               int16_t tableNumber, Leaving leaving, FormWindow& window) {
    const ScopedValue running(window.methodsRunning, true);
    return AcceptAreaEntry(window.pageObjects, fields, record.get(), object, entryText, checks,
                           recordNumber, tableNumber, window.entryStyles, window,
                           leaving == Leaving::Yes ? AreaCommit::Yes : AreaCommit::No);
}

// A field's value that relates to another table finds its record there, or is given one. A value
// that relates to nothing and was not given its record does not stay stored.
bool OfferRelatedRecord(FieldArray& fields, const RecordPtr& record, Handle object,
                        int16_t tableNumber, const std::optional<FieldValue>& before,
                        FormEventContext& context) {
    if (OfferLinkedRecord(fields, record, object, tableNumber, context)) return true;
    if (before) {
        DiscardResult(SetRecordFieldValue(*record, ObjectAs<FieldObject>(object).field, *before),
                      "on failure the field keeps the value that relates to nothing, which the "
                      "user sees");
    }
    return false;
}

// The stored value marks its record changed, and the object's data-change methods run outside
// the entry's record operation, with `outside` as the tables in it.
void RunDataChange(FieldArray* fields, const RecordPtr& record, Handle object, int16_t area,
                   int32_t row, int16_t tableNumber, Leaving leaving, const TableSet& outside,
                   FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool isField = ObjectOf(object).kind == FormObjectKind::Field;
    if (isField) MarkOwningTableModified(tableNumber);
    const ObjectTarget target = FieldObjectContext(fields, record, object, area, window);
    SyncFormRecordValues(target.fields, target.record.get(), context);
    if (isField && target.record != nullptr) {
        const auto field = static_cast<size_t>(ObjectAs<FieldObject>(object).field);
        target.record->changed.set(field);
        target.record->changedSinceShown.set(field);
    }
    const ScopedValue losing(window.losingEntry, leaving == Leaving::Yes);
    const ScopedValue tables(CurrentDatabaseState().tablesInRecordOperation, outside);
    context.tableFields = target.fields;
    context.record = target.record;
    RunFormWindowEvent(window, MethodOf(object), area, row, object, FormEvent::DataChange, context);
}

// A value on its way from the entry to its field or variable, as AcceptEnteredValue takes it.
struct EnteredValue {
    FieldArray* fields;
    const RecordPtr& record;
    Handle object;
    TextEditHandle entryText;
    int16_t area;
    int32_t row;
    int32_t recordNumber;
    int16_t tableNumber;
    Leaving leaving;
};

// What was typed through a filter with positions, to put back when the value is refused.
std::optional<std::string> TypedThroughPositions(TextEditHandle entryText,
                                                 const FormWindow& window) {
    if (entryText == nullptr || !FilterHasPositions(window.entryStyles)) return std::nullopt;
    return std::string(EditedText(entryText));
}

FieldNumber FieldOf(Handle object) {
    return ObjectAs<FieldObject>(object).field;
}

// The areas that watch the field, and the hot links that depend on it, hear that it changed at
// this level, and of nothing else: what the level held before is forgotten, and so is this.
void TellFieldWatchers(TableNumber table, FieldNumber field) {
    if (CurrentFieldChangeWords().empty()) BuildFieldChangeWords(*CurrentProcess);
    ClearFieldChangesAtLevel(DisplayLevel);
    MarkFieldChanged(table, field, DisplayLevel);
    PropagateFieldChanges(DisplayLevel);
    ClearFieldChangesAtLevel(DisplayLevel);
}

// Checks the value, stores it and runs the object's data-change methods (outside the record
// operation, whose tables are `outside`), all in a display level of their own. True when the
// value stands.
bool CheckAndStoreValue(const EnteredValue& value, const TableSet& outside,
                        FormEventContext& context) {
    FormWindow& window = *context.window;
    FormObject& header = ObjectOf(value.object);
    const bool pluginArea = IsPluginAreaObject(value.object);
    const bool isField = header.kind == FormObjectKind::Field;
    const std::optional<FieldValue> before =
        KeyValueOf(value.object, value.fields, value.record.get());
    SyncFormRecordValues(value.fields, value.record.get(), context);
    static_cast<void>(PushDisplayLevel());
    const EntryChecks checks = window.cancelled ? EntryChecks::Skip : EntryChecks::Run;
    const EntryOutcome outcome =
        CheckEnteredValue(value.fields, value.record, value.object, value.entryText, checks,
                          value.recordNumber, value.tableNumber, value.leaving, window);

    bool accepted = outcome != EntryOutcome::Refused;
    if (outcome == EntryOutcome::Accepted && isField && value.record != nullptr &&
        checks == EntryChecks::Run && value.fields != nullptr) {
        accepted = OfferRelatedRecord(*value.fields, value.record, value.object, value.tableNumber,
                                      before, context);
    }
    // A value that skipped checks it would have failed was not stored: its object stays changed,
    // so that leaving it later checks it again, and no data-change event announces it.
    if (accepted && outcome == EntryOutcome::Accepted &&
        (value.entryText != nullptr || pluginArea)) {
        RunDataChange(value.fields, value.record, value.object, value.area, value.row,
                      value.tableNumber, value.leaving, outside, context);
        accepted = KeepValueAfterDataChange(value.object, context);
        if (accepted) header.changed = 0;
    }
    PopDisplayLevel();
    if (accepted && isField) TellFieldWatchers(value.tableNumber, FieldOf(value.object));
    return accepted;
}

}  // namespace

bool AcceptEnteredValue(FieldArray* fields, const RecordPtr& record, Handle object,
                        TextEditHandle entryText, int16_t area, int32_t row, int32_t recordNumber,
                        int16_t tableNumber, Leaving leaving, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (object == nullptr) return true;
    if (area == 0) row = 0;  // the form itself has no rows
    FormObject& header = ObjectOf(object);
    if (header.changed == 0 && !IsPluginAreaObject(object)) return true;

    // The row's table is in the record operation while its value is taken, and no longer.
    TableSet& tables = CurrentDatabaseState().tablesInRecordOperation;
    const TableSet outside = tables;
    const ScopedValue operation(tables, WithRowSource(area, window, outside));
    if (window.queryMode) {
        KeepQueryText(object, fields, entryText, window);
        header.changed = 0;
        return true;
    }

    const std::optional<std::string> typed = TypedThroughPositions(entryText, window);
    const EnteredValue value{fields, record,       object,      entryText, area,
                             row,    recordNumber, tableNumber, leaving};
    const bool accepted = CheckAndStoreValue(value, outside, context);
    if (!accepted && typed && window.entryText == entryText) {
        static_cast<void>(ClipToEntry(context));
        toolbox::TextEditSetText(*typed, entryText);
    }
    return accepted;
}

void RunLosingEntryEvent(FieldArray* fields, const RecordPtr& record, Handle object, int16_t area,
                         int32_t row, FormEventContext& context) {
    FormWindow& window = *context.window;
    const ObjectTarget target = FieldObjectContext(fields, record, object, area, window);
    SyncFormRecordValues(target.fields, target.record.get(), context);
    const bool wasLosing = window.losingEntry;
    window.losingEntry = true;
    context.tableFields = target.fields;
    context.record = target.record;
    RunFormWindowEvent(window, MethodOf(object), area, row, object, FormEvent::LosingFocus,
                       context);
    window.losingEntry = wasLosing;
}

void RedrawLeftObject(FieldArray* fields, const RecordPtr&, Handle object, int16_t area,
                      int32_t row, FormEventContext& context) {
    FormWindow& window = *context.window;
    const ScopedDrawOffset keepOffsets;
    if (IncludedListArea* listArea = AreaAt(area, window)) {
        const Rect list = GetFormObjectRect(listArea->object);
        DrawOffsetH = static_cast<int16_t>(list.left - window.scrollH);
        DrawOffsetV = static_cast<int16_t>(
            list.top + (row - listArea->firstVisibleRow) * listArea->rowHeight - window.scrollV);
    } else {
        DrawOffsetH = static_cast<int16_t>(-window.scrollH);
        DrawOffsetV = static_cast<int16_t>(-window.scrollV);
    }
    // The value is drawn again at the window's next update, through the same drawing as the rest
    // of the form, so that its background and frame come out as they do everywhere else.
    if (!IsBooleanField(object, fields) || area == 0) {
        toolbox::InvalidateRect(
            GetFormObjectRect(object).Moved(DrawOffsetH, DrawOffsetV).Inset(-1, -1));
    }
}

bool KeepValueAfterDataChange(Handle object, FormEventContext& context) {
    const FormWindow& window = *context.window;
    const FormObject& header = ObjectOf(object);
    if (header.kind == FormObjectKind::Active) {
        const ActiveObject& active = ObjectAs<ActiveObject>(object);
        return window.pendingFocusName.empty() || active.variableName.empty() ||
               CompareNamePStrings(window.pendingFocusName, active.variableName) !=
                   TextOrder::Equal;
    }
    if (header.kind != FormObjectKind::Field) return true;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    const int16_t table =
        window.pendingFocusTable == window.tableNumber ? 0 : window.pendingFocusTable;
    return !(window.pendingFocusField != 0 && window.pendingFocusField == field.field &&
             table == field.table);
}

void RemoveListMarker(FormEventContext& context) {
    FormWindow& window = *context.window;
    if (window.entryList == nullptr || !window.markerBlink) return;
    DrawListMarker(context);
    window.markerBlink = false;
}

}  // namespace kz
