// Clicks in a field or variable that holds the entry: its choice list, its text, a boolean
// field's toggle and a picture's tracking.
#include "forms/runtime/events/clicks/click_families.h"

#include "api/plugin_areas.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/choice_lists/choice_lists.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/form_process_state.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/dragging.h"
#include "forms/runtime/events/picture_tracking.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/lists/scroll_areas.h"
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "foundation/window/object_extras.h"
#include "kz/plugin.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz::clicks {
namespace {

// The choice list that a click in the object's text offers; -1 for none. A field object inherits
// its field's list unless its own rules name one. `fields` are those the object belongs to: an
// included list's row has the fields of its own table.
int16_t ChoiceListOf(Handle object, const FieldArray* fields) {
    const ObjectExtras* extras = ExtrasOf(object);
    // Once the flag is set, the object's own list number is returned as it stands and the field's
    // list is not consulted.
    if (extras != nullptr && extras->choiceListFlag != 0) return extras->choiceList;
    if (!IsKind(object, FormObjectKind::Field)) return ObjectExtras::kNoList;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    // A field object that names a valid table is looked up there, whatever table the caller's
    // fields come from. With table 0 the caller's fields are used.
    if (field.table != 0 && IsTableNumber(field.table)) fields = &TableFields(field.table);
    if (fields == nullptr || !fields->HasField(field.field)) return ObjectExtras::kNoList;
    const FieldDescriptor& descriptor = fields->Field(field.field);
    return descriptor.Has(kFieldHasChoiceList) ? descriptor.choiceListId : ObjectExtras::kNoList;
}

// Runs the object's method for a click that changed a value, through the window.
void RunClickEvent(Handle object, int16_t area, int32_t row, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t method = IsKind(object, FormObjectKind::Field)
                               ? ObjectAs<FieldObject>(object).methodId
                               : ObjectAs<ActiveObject>(object).methodId;
    // Both kinds of click run the same method; only the event passed to it differs.
    const FormEvent event = window.doubleClick ? FormEvent::DoubleClick : FormEvent::Click;
    RunFormWindowEvent(window, method, area, row, object, event, context);
}

// A boolean field that holds the entry, without an editor: the click toggles it.
void ClickBooleanField(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    FieldObject& field = ObjectAs<FieldObject>(object);
    if (target.record == nullptr) return;
    const FieldValue before = GetRecordFieldValue(*target.record, field.field);
    // Null when the stored value is not a boolean, in which case the tracking starts from off.
    const bool* on = std::get_if<bool>(&before);
    const Rect rect = field.rect.Moved(DrawOffsetH, DrawOffsetV);
    // Raised before the tracking and lowered only after the object's method has run, so the method
    // finds its field marked as changed. The window's `objectEdited` stays set afterwards.
    field.changed = 1;
    window.objectEdited = true;
    const int value = TrackBooleanField(context.event, rect, on != nullptr && *on ? 1 : 0,
                                        field.format, &field, BooleanStates::Two);
    // Within an included list's row, this function leaves the redrawing to others.
    if (window.entryList == nullptr) toolbox::InvalidateRect(rect);
    // Only an answer of 1 stores true; any other answer stores false.
    DiscardResult(SetRecordFieldValue(*target.record, field.field, FieldValue(value == 1)),
                  "on failure the field keeps its value, which the user sees");
    // Target numbers of 0 or less stand for no table, so there is no state to mark.
    if (target.tableNumber > 0) TableStateOf(target.tableNumber).modified = true;
    RunClickEvent(object, 0, -1, context);
    field.changed = 0;
}

void ClickInEntryText(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t list = ChoiceListOf(object, target.fields);
    // Holding Option skips the choice list and lets the click reach the text, which is the way to
    // edit by hand an entry that has a list.
    if (list != ObjectExtras::kNoList && (context.event.modifiers & kOptionKey) == 0) {
        (void)ChooseFromObjectList(list, context);
        return;
    }
    // A synthetic click has no real position in the text. It can open the choice list above but
    // must not move the selection.
    if (IsSyntheticClick(context.event.where.h)) return;
    const Point local = LocalPoint(context);
    // Text tracking draws and measures in the current port, so the window's port is set for the
    // rest of the function.
    const ScopedPort port(window.window);
    ClickFilteredText(local, (context.event.modifiers & kShiftKey) != 0, window.entryText,
                      window.entryStyles);
}

}  // namespace

void ClickPluginArea(Handle object, FormEventContext& context) {
    const EventRecord& event = context.event;
    // This shared variable works in both directions: it hands the event to the area and, after the
    // call, its `message` holds the area's answer. It must be filled before each send, or the area
    // would see the previous event.
    CurrentAreaEvent = AreaEvent{.what = static_cast<int16_t>(event.what),
                                 .message = static_cast<int32_t>(event.message),
                                 .when = static_cast<int32_t>(event.when),
                                 .where = LocalPoint(context),
                                 .modifiers = static_cast<int16_t>(event.modifiers)};
    // Held until the function returns, so the object method run for a request also sees the form's
    // area as the drawing rectangle.
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, context.window->formArea);
    SendPluginAreaEvent(object, AreaEventKind::Current);
    // An area that leaves the message alone, or answers anything else, gets no method call.
    if (CurrentAreaEvent.message != KZAreaRequest) return;
    RunFormWindowEvent(*context.window, ObjectAs<ActiveObject>(object).methodId, 0, 0, object,
                       FormEvent::PluginAreaRequest, context);
}

void ClickInEntryObject(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    // Tested before `real`, because a synthetic click in a text object may still open its choice
    // list. Everything further down follows the mouse or needs its position, so it takes real
    // clicks only.
    if (window.entryText != nullptr) {
        ClickInEntryText(object, target, context);
        return;
    }
    if (!real) return;
    if (IsPluginAreaObject(object)) return ClickPluginArea(object, context);
    const Rect rect = ObjectOf(object).rect.Moved(DrawOffsetH, DrawOffsetV);
    if (IsKind(object, FormObjectKind::Field)) {
        const FieldObject& field = ObjectAs<FieldObject>(object);
        // Without a description of the field its type is unknown, and the click does nothing.
        if (target.fields == nullptr || !target.fields->HasField(field.field)) return;
        const FieldType type = target.fields->Field(field.field).type;
        // A picture needs a record to read from. A boolean is not toggled in query mode, where its
        // click is ignored here.
        if (type == FieldType::Picture && target.record != nullptr) {
            const PictureClick click{.rect = rect,
                                     .picture = GetRecordFieldHandle(*target.record, field.field),
                                     .object = object,
                                     .fields = target.fields,
                                     .record = target.record.get()};
            TrackPictureClick(click, context);
        } else if (type == FieldType::Boolean && !window.queryMode) {
            ClickBooleanField(object, target, context);
        }
        return;
    }
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    const ValueCell& value = *ReadObjectVariable(variable).value;
    if (value.type == ValueType::Picture) {
        // A variable has no table behind it, so `fields` and `record` keep their defaults.
        const PictureClick click{.rect = rect, .picture = value.block.handle, .object = object};
        TrackPictureClick(click, context);
        // The button still being down after the tracking means the press was not used up there,
        // and it can go on as a drag if the object allows one.
        if (toolbox::StillDown() && IsObjectDraggable(object, HierListDrag::Include) != 0) {
            TrackObjectDrag(nullptr, object, window, context.event);
        }
    }
}

}  // namespace kz::clicks

namespace kz {

using namespace clicks;

bool ChooseFromObjectList(int16_t list, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (list == ObjectExtras::kNoList || window.entryText == nullptr) return false;
    PString255 chosen;
    // A dismissed list leaves the entry's text and flags as they were.
    if (!ChooseFromChoiceList(list, chosen)) return false;
    // Checked a second time because the entry may have ended while the list was shown.
    if (window.entryText == nullptr) return false;
    const FilterSegmentsHeader* header = FilterHeader(window.entryStyles);
    const FilterSegment* first = FilterSegmentAt(window.entryStyles, 0);
    // Plain text means no header, no segments, or a single segment whose `first` is -1. One
    // segment with `first` at 0 already counts as a filter and takes the other branch.
    const bool trivial = header == nullptr || header->count == 0 ||
                         (header->count == 1 && first != nullptr && first->first == -1);
    if (trivial) {
        // The selection's end is cut to the text's length, so a 12-character entry is selected
        // whole. Delete and insert then replace it with the choice.
        toolbox::TextEditSetSelection(0, 30000, window.entryText);
        toolbox::TextEditDelete(window.entryText);
        toolbox::TextEditInsert(chosen, window.entryText);
    } else {
        // Filtered text has fixed positions recorded in its segments, so the choice must go in
        // through the filter instead of replacing the characters directly.
        SetFilteredText(chosen, window.entryText, window.entryStyles);
    }
    FormObject& object = ObjectOf(window.entryObject);
    // Marked as changed before the validation, so that it treats the chosen text as a new value.
    // The mark is cleared if the value is accepted and stays if it is refused, leaving the entry
    // still to be validated.
    object.changed = 1;
    if (object.kind == FormObjectKind::Field) window.objectEdited = true;
    object.changed = ValidateEntryObject(context) ? 0 : 1;
    // True says that the choice went into the entry, even when the validation refused it.
    return true;
}

}  // namespace kz
