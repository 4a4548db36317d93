#include "forms/runtime/events/object_clicks.h"

#include <algorithm>
#include <cmath>

#include "api/plugin_areas.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "editors/choice_lists/choice_lists.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/choice_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/picture_objects.h"
#include "forms/form_process_state.h"
#include "forms/lists/drop_down_list.h"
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
#include "language/formats/alpha_formats.h"
#include "language/values/arrays.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/placement/objects_by_name.h"
#include "ui/toolkit/services/language_values.h"

namespace kz {
namespace {

// Bits of an included list's flags.
constexpr int16_t kListRowsPicked = 0x0400;  // a click picks a row without entering it
constexpr int16_t kListRowsEntered = 0x0800;
constexpr int16_t kListRowsOpen = 0x1000;  // a double click opens the row in the full form

bool IsKind(Handle object, FormObjectKind kind) {
    return object != nullptr && ObjectOf(object).kind == kind;
}

const ObjectExtras* ExtrasOf(Handle object) {
    Handle extras = nullptr;
    if (IsKind(object, FormObjectKind::Field)) extras = ObjectAs<FieldObject>(object).extras;
    if (IsKind(object, FormObjectKind::Active)) extras = ObjectAs<ActiveObject>(object).extras;
    return extras != nullptr ? BlockAs<ObjectExtras>(extras) : nullptr;
}

// The choice list that a click in the object's text offers; -1 for none. A field object inherits
// its field's list unless its own rules name one. `fields` are those the object belongs to: an
// included list's row has the fields of its own table.
int16_t ChoiceListOf(Handle object, const FieldArray* fields) {
    const ObjectExtras* extras = ExtrasOf(object);
    if (extras != nullptr && extras->choiceListFlag != 0) return extras->choiceList;
    if (!IsKind(object, FormObjectKind::Field)) return ObjectExtras::kNoList;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    if (field.table != 0 && IsTableNumber(field.table)) fields = &TableFields(field.table);
    if (fields == nullptr || !fields->HasField(field.field)) return ObjectExtras::kNoList;
    const FieldDescriptor& descriptor = fields->Field(field.field);
    return descriptor.Has(kFieldHasChoiceList) ? descriptor.choiceListId : ObjectExtras::kNoList;
}

bool IsDoubleClickTime(uint32_t now, uint32_t before) {
    return now - before < TbGetDblTime();
}

// The point of a real click in the window's coordinates.
Point LocalPoint(const FormEventContext& context) {
    const ScopedPort port(context.window->window);
    return TbGlobalToLocal(context.event.where);
}

// Runs the object's method for a click that changed a value, through the window.
void RunClickEvent(Handle object, int16_t area, int32_t row, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t method = IsKind(object, FormObjectKind::Field)
                               ? ObjectAs<FieldObject>(object).methodId
                               : ObjectAs<ActiveObject>(object).methodId;
    const FormEvent event = window.doubleClick ? FormEvent::DoubleClick : FormEvent::Click;
    RunFormWindowEvent(window, method, area, row, object, event, context);
}

// The click goes to the package that owns the area, in the window's coordinates; an area that
// answers with a request has its object method run for it.
void ClickPluginArea(Handle object, FormEventContext& context) {
    const EventRecord& event = context.event;
    CurrentAreaEvent = AreaEvent{.what = static_cast<int16_t>(event.what),
                                 .message = static_cast<int32_t>(event.message),
                                 .when = static_cast<int32_t>(event.when),
                                 .where = LocalPoint(context),
                                 .modifiers = static_cast<int16_t>(event.modifiers)};
    const ScopedValue<Rect> drawRect(CurrentFormState().drawRect, context.window->formArea);
    SendPluginAreaEvent(object, AreaEventKind::Current);
    if (CurrentAreaEvent.message != KZAreaRequest) return;
    RunFormWindowEvent(*context.window, ObjectAs<ActiveObject>(object).methodId, 0, 0, object,
                       FormEvent::PluginAreaRequest, context);
}

// A boolean field that holds the entry, without an editor: the click toggles it.
void ClickBooleanField(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    FieldObject& field = ObjectAs<FieldObject>(object);
    if (target.record == nullptr) return;
    const FieldValue before = GetRecordFieldValue(*target.record, field.field);
    const bool* on = std::get_if<bool>(&before);
    const Rect rect = field.rect.Moved(DrawOffsetH, DrawOffsetV);
    field.changed = 1;
    window.objectEdited = true;
    const int value = TrackBooleanField(context.event, rect, on != nullptr && *on ? 1 : 0,
                                        field.format, &field, false);
    if (window.entryList == nullptr) TbInvalRect(rect);
    DiscardResult(SetRecordFieldValue(*target.record, field.field, FieldValue(value == 1)),
                  "on failure the field keeps its value, which the user sees");
    if (target.tableNumber > 0) TableStateOf(target.tableNumber).modified = true;
    RunClickEvent(object, 0, -1, context);
    field.changed = 0;
}

void ClickInEntryText(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t list = ChoiceListOf(object, target.fields);
    if (list != ObjectExtras::kNoList && (context.event.modifiers & kOptionKey) == 0) {
        (void)ChooseFromObjectList(list, context);
        return;
    }
    if (IsSyntheticClick(context.event.where.h)) return;
    const Point local = LocalPoint(context);
    const ScopedPort port(window.window);
    ClickFilteredText(local, (context.event.modifiers & kShiftKey) != 0, window.entryText,
                      window.entryStyles);
}

// The click in an object that holds the entry, once the entry is there.
void ClickInEntryObject(Handle object, const ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    if (window.entryText != nullptr) {
        ClickInEntryText(object, target, context);
        return;
    }
    if (!real) return;
    if (IsPluginAreaObject(object)) return ClickPluginArea(object, context);
    const Rect rect = ObjectOf(object).rect.Moved(DrawOffsetH, DrawOffsetV);
    if (IsKind(object, FormObjectKind::Field)) {
        const FieldObject& field = ObjectAs<FieldObject>(object);
        if (target.fields == nullptr || !target.fields->HasField(field.field)) return;
        const FieldType type = target.fields->Field(field.field).type;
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
        const PictureClick click{.rect = rect, .picture = value.block.handle, .object = object};
        TrackPictureClick(click, context);
        if (TbStillDown() && IsObjectDraggable(object, HierListDrag::Include) != 0) {
            TrackObjectDrag(nullptr, object, window, context.event);
        }
    }
}

// The list of a hierarchical list or pop-up that the mouse went down in, placed where the window
// shows it now; null for any other event, or without a list or a window.
HierList* HierListPressed(Handle object, FormEventContext& context) {
    FormWindow& window = *context.window;
    HierList* list = GetObjectHierList(object);
    if (list == nullptr || window.window == nullptr || context.event.what != EventKind::MouseDown) {
        return nullptr;
    }
    PlaceObjectHierList(object, window);
    return list;
}

// A hierarchical list takes the mouse-down itself: it selects the row, opens or closes an item,
// tracks its bar, and gives its own answer for a double click. Its click methods run only when
// the user chose in it; an edit it opened in place becomes the entry's text.
void ClickHierList(Handle object, ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    HierList* list = HierListPressed(object, context);
    if (list == nullptr) return;
    {
        const ScopedPort port(window.window);
        EventRecord local = context.event;
        local.where = TbGlobalToLocal(context.event.where);
        list->userChanged = false;
        int itemHit = 0;
        window.doubleClick = HierListClick(list, local, itemHit);
        click.accepted = list->userChanged;
    }
    if (object == window.entryObject) {
        window.entryText = list->edit;
        window.hierListEditing = list->edit != nullptr;
    }
    if (TbStillDown() && IsObjectDraggable(object, HierListDrag::Include) != 0) {
        TrackObjectDrag(nullptr, object, window, context.event);
    }
}

// A hierarchical pop-up opens its menu, and the row chosen becomes its list's selection.
void PopUpHierList(Handle object, ObjectClick& click) {
    FormEventContext& context = *click.context;
    HierList* list = HierListPressed(object, context);
    if (list == nullptr) return;
    const ScopedPort port(context.window->window);
    int itemHit = 0;
    TrackHierListPopup(list, context.event, itemHit);
    click.dataChanged = true;
}

// The array element the variable selects; -1 for a value that is no array.
int32_t SelectedElement(const ActiveObject& object) {
    const ValueCell& value = *ReadObjectVariable(object).value;
    return value.IsArray() ? AsArray(value).data.current : -1;
}

// A drop-down list, and a look pop-up menu with a look of its own, open their list window; a
// combo box opens it from the arrow at its right. True when the list was opened.
bool OpensListWindow(const ActiveObject& object, Point local) {
    switch (object.objectType) {
        case active_type::kDropDownList: return true;
        case active_type::kLookPopUpMenu: return HasObjectCustomLook(object);
        case active_type::kComboBox: {
            const int look = object.lookDrawer != nullptr ? GetLookNumber(object.lookDrawer)
                                                          : DefaultLookNumber();
            const int arrow = look == look_number::kGrey ? 25 : 16;
            const Rect rect = object.rect.Moved(DrawOffsetH, DrawOffsetV);
            return local.h >= rect.right - arrow;
        }
        default: return false;
    }
}

// The element chosen through the object's list window or pop-up menu. True when it changed.
bool ChooseListElement(Handle object, FormEventContext& context) {
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    const int32_t before = SelectedElement(variable);
    if (OpensListWindow(variable, LocalPoint(context))) {
        if (context.event.what != EventKind::MouseDown) return false;
        const int16_t shown = OpenDropDownList(object);
        // What a combo box's list chose is its element 0, which its entry then shows.
        if (variable.objectType == active_type::kComboBox) return shown != 0;
    } else if (variable.objectType == active_type::kPopUpMenu ||
               variable.objectType == active_type::kLookPopUpMenu) {
        if (!PopUpArrayMenu(object)) return false;
    } else {
        return false;
    }
    return SelectedElement(variable) != before;
}

// A button whose action is to split the form, rather than a separator.
bool IsSplitterButton(Handle object) {
    return ObjectAs<ActiveObject>(object).objectType != active_type::kSeparatorLine &&
           IsSplitterObject(object);
}

// A button that splits the form is a splitter first: it drags from the press, with no button
// tracking before it, and moves its neighbours at the release. A drag that moved it is the
// button's press: its variable takes 1 and its click methods run.
void DragSplitterButton(Handle object, ObjectClick& click) {
    FormWindow& window = *click.context->window;
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    if (ReadObjectVariable(button).disabled) return;
    const Rect before = button.rect;
    MoveObjectsForSplitter(object, window, 0);
    if (ObjectAs<ActiveObject>(object).rect == before) return;
    WriteObjectVariable(button, ValueOfSameKind(*ReadObjectVariable(button).value, 1));
    click.accepted = true;
}

// Tracks a button that holds the entry. True when a tracking accepted the click.
void TrackEntryButton(Handle object, ObjectClick& click) {
    FormWindow& window = *click.context->window;
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    if (IsSplitterButton(object)) {
        DragSplitterButton(object, click);
        RunActiveObjectClick(click);
        return;
    }
    switch (variable.objectType) {
        case active_type::kButton:
        case active_type::kDefaultButton:
            TrackPushButton(object, click);
            if (!click.accepted) {
                window.clickedObjectName = {};
                window.cancelled = false;
            }
            break;
        case active_type::kRadioButton: TrackRadioButton(object, click); break;
        case active_type::kCheckBox: TrackCheckBox(object, click); break;
        case active_type::kDropDownList:
        case active_type::kLookPopUpMenu:
        case active_type::kComboBox:
            if (!OpensListWindow(variable, LocalPoint(*click.context))) break;
            if (ChooseListElement(object, *click.context)) {
                click.dataChanged = true;
                if (variable.objectType == active_type::kComboBox && window.entryText != nullptr) {
                    ShowComboEntryText(object, window.entryText, window.entryStyles);
                }
            }
            break;
        default: break;
    }
    RunActiveObjectClick(click);
}

// The invisible and inverting buttons: a variable set to 1 and the automatic action.
void PressPlainButton(Handle object, ObjectClick& click) {
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    const ValueCell& value = *ReadObjectVariable(button).value;
    WriteObjectVariable(button, ValueOfSameKind(value, 1));
    click.accepted = ApplyAutomaticAction(object, click);
}

// Inverts the rectangle while the mouse is inside it; true when released inside, or pressed by key.
bool TrackInverted(const Rect& rect, const FormEventContext& context) {
    if (context.keyPress) return true;
    bool inside = true;
    TbInvertRect(rect);
    while (TbStillDown()) {
        const bool now = rect.Contains(TbGetMouse());
        if (now != inside) {
            inside = now;
            TbInvertRect(rect);
        }
    }
    if (inside) TbInvertRect(rect);
    return rect.Contains(TbGetMouse());
}

// The display-type-9 buttons of the page whose variables begin with the same letter, set to 0.
void ReleaseToggleGroup(Handle chosen, const FormWindow& window) {
    const ActiveObject& button = ObjectAs<ActiveObject>(chosen);
    if (button.variableName.empty()) return;
    const char letter = UppercaseChar(button.variableName[0]);
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        if (handle == chosen || !IsKind(handle, FormObjectKind::Active)) continue;
        const ActiveObject& other = ObjectAs<ActiveObject>(handle);
        if (other.objectType != active_type::kInvertingButton || other.variableName.empty() ||
            UppercaseChar(other.variableName[0]) != letter) {
            continue;
        }
        // Only a number is a button that is on: an array whose current element is 1 is not one,
        // and a 0 written over it would throw its elements away.
        const ValueCell& value = *ReadObjectVariable(other).value;
        if (value.IsArray() || GetValueNumber(value) != 1) continue;
        WriteObjectVariable(other, ValueOfSameKind(value, 0));
        TbInvertRect(other.rect.Moved(DrawOffsetH, DrawOffsetV));
    }
}

void ToggleButton(Handle object, const FormWindow& window) {
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    const ValueCell& value = *ReadObjectVariable(button).value;
    OwnedValue toggled;
    switch (value.type) {
        case ValueType::Longint: toggled = OwnedValue::OfLongint(value.longint == 1 ? 0 : 1); break;
        case ValueType::EightByte:
            toggled->type = ValueType::EightByte;
            toggled->eightByte = {value.eightByte.high, value.eightByte.low == 1 ? 0u : 1u};
            break;
        case ValueType::Real:
            toggled = OwnedValue::OfReal(
                std::isfinite(value.real) && static_cast<int16_t>(value.real) == 1 ? 0.0 : 1.0);
            break;
        default: toggled = OwnedValue::OfReal(1.0); break;
    }
    WriteObjectVariable(button, std::move(toggled));
    ReleaseToggleGroup(object, window);
}

bool IsCancelButton(const ActiveObject& object) {
    using namespace active_type;
    const uint8_t type = object.objectType;
    const bool button = type == kButton || type == kInvisibleButton || type == kAreaButton ||
                        type == kBevelButton || type == kDefaultButton;
    return button &&
           static_cast<AutomaticAction>(object.automaticAction) == AutomaticAction::Cancel;
}

// A cancel button is tracked before the entry's value is accepted, so that a press released
// outside it leaves the value unaccepted rather than stored without its checks. True when the
// click went on to cancel the window.
void ClickCancelButton(Handle object, ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    if (ReadObjectVariable(button).disabled) return;
    const Rect rect = button.rect.Moved(DrawOffsetH, DrawOffsetV);
    bool inside = true;
    switch (button.objectType) {
        case active_type::kButton:
        case active_type::kDefaultButton: {
            LookMessage message;
            MakeControlLookMessage(button, LookPart::PushButton, rect, message);
            inside = TrackButtonLook(button, message, context);
            break;
        }
        case active_type::kAreaButton: inside = TrackInverted(rect, context); break;
        case active_type::kBevelButton:
            inside = TrackCheckBox(object, window.pageObjects, rect, BevelTracking::SpringsBack);
            break;
        default: break;
    }
    if (!inside) {
        window.clickedObjectName = {};
        return;
    }
    window.cancelled = true;
    if (!ValidateEntryObject(context)) {
        window.cancelled = false;
        return;
    }
    PressPlainButton(object, click);
    RunActiveObjectClick(click);
}

// A click on an object that does not take the entry, as its handler sees it. `read` is the
// variable as it was before the click; `rect` is the object's, where it is drawn now.
struct VariableClick {
    Handle object;
    ActiveObject& variable;
    ObjectClick& click;
    FormEventContext& context;
    FormWindow& window;
    ObjectVariable read;
    Rect rect;
};

void ClickPushButton(VariableClick& on) {
    TrackPushButton(on.object, on.click);
}

// A radio button that takes the focus also takes the entry.
void ClickRadioButton(VariableClick& on) {
    TrackRadioButton(on.object, on.click);
    if (on.variable.entryFlags[kEntryFlagFocus] != 0 && on.window.entryObject != on.object &&
        !ReadObjectVariable(on.variable).disabled && LeaveEntryObject(LeaveList::Yes, on.context)) {
        EnterObject(on.window.tableFields, on.window.record, on.object, on.context);
    }
}

void ClickCheckBox(VariableClick& on) {
    TrackCheckBox(on.object, on.click);
}

void ClickScrollableArea(VariableClick& on) {
    if (ClickScrollArea(on.window.pageObjects, on.object, LocalPoint(on.context).v)) {
        on.window.doubleClick = false;
    }
    on.click.dataChanged = true;
    NoteGotoPageValue(on.object, on.window);
}

void ClickInvisibleButton(VariableClick& on) {
    if (!on.read.disabled) PressPlainButton(on.object, on.click);
}

void ClickAreaButton(VariableClick& on) {
    if (!on.read.disabled && TrackInverted(on.rect, on.context)) {
        PressPlainButton(on.object, on.click);
    }
}

void ClickInvertingButton(VariableClick& on) {
    if (on.read.disabled || !TrackInverted(on.rect, on.context)) return;
    ToggleButton(on.object, on.window);
    on.click.accepted = true;
}

// A thermometer, a ruler or a dial follows the mouse when it may be entered.
void ClickScale(VariableClick& on) {
    const ObjectExtras* extras = ExtrasOf(on.object);
    if (!on.read.disabled && (extras == nullptr || extras->enterable != 0)) {
        TrackScaleObject(on.object, LocalPoint(on.context), on.context);
    }
    on.click.dataChanged = true;
}

// A pop-up menu, a drop-down list or a look's pop-up.
void ClickChoiceList(VariableClick& on) {
    if (on.read.disabled || !ChooseListElement(on.object, on.context)) return;
    on.click.dataChanged = true;
    NoteGotoPageValue(on.object, on.window);
}

void ClickTabStrip(VariableClick& on) {
    if (on.read.disabled || !TrackStrip(on.variable, LocalPoint(on.context))) return;
    on.click.dataChanged = true;
    NoteGotoPageValue(on.object, on.window);
}

// The variable holds the distance dragged while the click's method runs; the page follows once
// the event is done.
void ClickSeparatorLine(VariableClick& on) {
    if (on.read.disabled) return;
    const int32_t distance = TrackFormSplitter(on.object, on.window);
    WriteObjectVariable(on.variable, ValueOfSameKind(*on.read.value, distance));
    if (distance != 0) NoteSplitterMove(on.window, on.object, distance);
    on.click.dataChanged = true;
}

void ClickHierarchicalList(VariableClick& on) {
    ClickHierList(on.object, on.click);
}

void ClickHierarchicalPopUp(VariableClick& on) {
    if (!on.read.disabled) PopUpHierList(on.object, on.click);
}

void ClickPicturePopUp(VariableClick& on) {
    if (on.read.disabled || !PopUpPictureMenu(on.variable, on.rect, on.context.event)) return;
    on.click.dataChanged = true;
    TbInvalRect(on.rect);
}

void ClickCellGrid(VariableClick& on) {
    if (on.read.disabled || !TrackCellGridObject(on.variable, on.rect)) return;
    on.click.dataChanged = true;
    NoteGotoPageValue(on.object, on.window);
}

void ClickPictureButton(VariableClick& on) {
    if (!on.read.disabled && TrackPictureButton(on.variable, on.rect, on.context.event)) {
        on.click.accepted = ApplyAutomaticAction(on.object, on.click);
    }
}

// A bevel button, check box or radio button; in a dialog it toggles its state. Only the button
// applies its automatic action.
void ClickBevel(VariableClick& on) {
    if (on.read.disabled) return;
    const BevelTracking tracking =
        on.window.dialogContext != nullptr ? BevelTracking::Toggles : BevelTracking::SpringsBack;
    on.click.accepted = TrackCheckBox(on.object, on.window.pageObjects, on.rect, tracking);
    if (on.click.accepted && on.variable.objectType == active_type::kBevelButton) {
        on.click.accepted = ApplyAutomaticAction(on.object, on.click);
    }
}

void ClickAreaOfPackage(VariableClick& on) {
    if (!IsSyntheticClick(on.context.event.where.h)) ClickPluginArea(on.object, on.context);
}

// What a click does to each display type of objects that do not take the entry; a type that is
// not listed ignores the click.
constexpr struct {
    uint8_t type;
    void (*click)(VariableClick&);
} kVariableClicks[] = {
    {active_type::kButton, ClickPushButton},
    {active_type::kDefaultButton, ClickPushButton},
    {active_type::kRadioButton, ClickRadioButton},
    {active_type::kCheckBox, ClickCheckBox},
    {active_type::kScrollableArea, ClickScrollableArea},
    {active_type::kInvisibleButton, ClickInvisibleButton},
    {active_type::kAreaButton, ClickAreaButton},
    {active_type::kInvertingButton, ClickInvertingButton},
    {active_type::kThermometer, ClickScale},
    {active_type::kRuler, ClickScale},
    {active_type::kDial, ClickScale},
    {active_type::kPopUpMenu, ClickChoiceList},
    {active_type::kDropDownList, ClickChoiceList},
    {active_type::kLookPopUpMenu, ClickChoiceList},
    {active_type::kTabStrip, ClickTabStrip},
    {active_type::kSeparatorLine, ClickSeparatorLine},
    {active_type::kHierarchicalList, ClickHierarchicalList},
    {active_type::kHierarchicalPopUp, ClickHierarchicalPopUp},
    {active_type::kPicturePopUpMenu, ClickPicturePopUp},
    {active_type::kCellGrid, ClickCellGrid},
    {active_type::kPictureButton, ClickPictureButton},
    {active_type::kBevelButton, ClickBevel},
    {active_type::kBevelCheckBox, ClickBevel},
    {active_type::kBevelRadioButton, ClickBevel},
    {active_type::kExternalArea, ClickAreaOfPackage},
    {active_type::kPluginArea, ClickAreaOfPackage},
};

// The display types of objects that do not take the entry.
void ClickVariable(Handle object, ObjectClick& click) {
    if (IsSplitterButton(object)) return DragSplitterButton(object, click);
    ActiveObject& variable = ObjectAs<ActiveObject>(object);
    const auto handler = std::ranges::find(kVariableClicks, variable.objectType,
                                           [](const auto& entry) { return entry.type; });
    VariableClick on{.object = object,
                     .variable = variable,
                     .click = click,
                     .context = *click.context,
                     .window = *click.context->window,
                     .read = ReadObjectVariable(variable),
                     .rect = variable.rect.Moved(DrawOffsetH, DrawOffsetV)};
    if (handler != std::end(kVariableClicks)) handler->click(on);
}

// The area number of an included list and the area itself; 0 and null when it has none.
IncludedListArea* AreaOf(Handle listObject, FormWindow& window, int16_t& number) {
    number = AreaNumberOfObject(listObject, window);
    if (number <= 0 || number > static_cast<int>(window.includedListAreas.size())) return nullptr;
    return &window.includedListAreas[static_cast<size_t>(number - 1)];
}

// A double click on a row, or below the rows, of a list that opens its rows in the full form.
void OpenRowByDoubleClick(Handle listObject, FormEventContext& context) {
    FormWindow& window = *context.window;
    {
        const EventRecord saved = context.event;
        const bool left = LeaveEntryObject(LeaveList::Yes, context);
        context.event = saved;
        if (!left) return;
    }
    int16_t number = 0;
    IncludedListArea* area = AreaOf(listObject, window, number);
    if (area == nullptr) return;
    RowHit hit;
    (void)FindIncludedListRowObject(LocalPoint(context), RowLookup::ObjectOnly, hit, context);
    const int16_t source = ObjectAs<IncludedListObject>(listObject).table;
    window.rowEntryAreaIndex = number;
    if (source < 0) {
        const TableNumber table = static_cast<TableNumber>(-source);
        if (context.rowPosition < 0 || !IsTableNumber(table)) {
            if (CanTakeEntryFocus(area->sourceFields, listObject, FocusBy::Click, context)) {
                OpenRecordInFullForm(kNewRecordNumber, 1, FullFormOpen::FirstOpen, context);
            }
            return;
        }
        TableState& state = TableStateOf(table);
        area->relatedRecordStamp = static_cast<int32_t>(state.recordStamp);
        area->currentRecord = hit.record;
        area->currentRow = context.rowPosition;
        state.position = context.rowPosition;
        OpenRecordInFullForm(state.selection.At(context.rowPosition), 1, FullFormOpen::FirstOpen,
                             context);
        return;
    }
    if (hit.record == nullptr) {
        if (CanTakeEntryFocus(window.tableFields, listObject, FocusBy::Click, context)) {
            OpenRecordInFullForm(kNewRecordNumber, 1, FullFormOpen::FirstOpen, context);
        }
        return;
    }
    area->currentRecord = hit.record;
    OpenRecordInFullForm(kOpenAreaSubrecord, 1, FullFormOpen::FirstOpen, context);
}

bool IsRowDoubleClick(Handle hit, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (!IsKind(hit, FormObjectKind::IncludedList) || IsSyntheticClick(context.event.where.h) ||
        window.listMode || window.queryMode) {
        return false;
    }
    if ((ObjectAs<IncludedListObject>(hit).listFlags & kListRowsOpen) == 0) return false;
    int16_t number = 0;
    IncludedListArea* area = AreaOf(hit, window, number);
    if (area == nullptr) return false;
    if (IsDoubleClickTime(context.event.when, area->lastClickTime)) return true;
    area->lastClickTime = context.event.when;
    return false;
}

// The row that a click made current becomes the area's: its record, and for a related list its
// position and record stamp.
void TakeClickedRow(IncludedListArea& area, const RowHit& row, const FormEventContext& context) {
    area.currentRecord = row.record;
    const int16_t source = ObjectAs<IncludedListObject>(area.object).table;
    if (source >= 0) return;
    area.currentRow = row.record != nullptr ? context.rowPosition : -1;
    area.relatedRecordStamp =
        static_cast<int32_t>(TableStateOf(static_cast<TableNumber>(-source)).recordStamp);
}

// Makes the row under the click the current one of the list's area, its record loaded, after the
// row the entry left was saved. The area, which loading may have moved; null when it is gone.
IncludedListArea* TakeRowUnderClick(Handle list, FormEventContext& context) {
    RowHit row;
    (void)FindIncludedListRowObject(LocalPoint(context), RowLookup::MakeCurrent, row, context);
    int16_t number = 0;
    IncludedListArea* area = AreaOf(list, *context.window, number);
    if (area != nullptr) TakeClickedRow(*area, row, context);
    return area;
}

// Leaves the entry for another object, keeping the click's event; false when it could not be left.
bool LeaveEntryKeepingClick(LeaveList leaveList, FormEventContext& context) {
    const EventRecord saved = context.event;
    const bool left = LeaveEntryObject(leaveList, context);
    context.event = saved;
    return left;
}

// The entry leaves for the object of the row under the click, whose row becomes current (`area`
// follows it, as loading the row may move it). False when the row has no such object or it may
// not take the entry.
bool EnterRowObject(Handle list, IncludedListArea*& area, int16_t number, Handle rowObject,
                    bool rowChanges, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    if (!LeaveEntryKeepingClick(rowChanges ? LeaveList::Yes : LeaveList::No, context)) return false;
    window.entryList = list;
    window.entryObject = rowObject != nullptr ? rowObject : list;
    if (area == nullptr) return false;
    // A cell that takes no entry still picks its row, for the row buttons to work on.
    if (rowObject == nullptr) {
        if (rowChanges) static_cast<void>(TakeRowUnderClick(list, context));
        return false;
    }
    if (real) {
        area = TakeRowUnderClick(list, context);
        if (area == nullptr) return false;
    }
    if (!CanTakeEntryFocus(area->sourceFields, rowObject, FocusBy::Click, context)) {
        context.hitObject = nullptr;
        window.entryObject = nullptr;
        window.seenEntryObject = nullptr;
        return false;
    }
    SetRowDrawing(number, context);
    EnterObject(area->sourceFields, area->currentRecord, rowObject, context);
    return true;
}

// The entry moves into the row of the included list under the click, unless it is there already.
bool MoveEntryIntoList(Handle list, ObjectTarget& target, FormEventContext& context) {
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    int16_t number = 0;
    IncludedListArea* area = AreaOf(list, window, number);
    RowHit row;
    Handle rowObject = window.entryObject;
    if (real) {
        rowObject =
            FindIncludedListRowObject(LocalPoint(context), RowLookup::ObjectOnly, row, context);
    }
    const bool rowChanges = real && area != nullptr && context.rowPosition != area->currentRow;
    const bool another = list != window.entryList || rowChanges || rowObject != window.entryObject;
    if (another && !EnterRowObject(list, area, number, rowObject, rowChanges, context)) {
        return false;
    }
    if (area == nullptr || window.entryObject == nullptr) return false;
    target = FieldObjectContext(area->sourceFields, area->currentRecord, window.entryObject, number,
                                window);
    context.hitObject = window.entryObject;
    return true;
}

// Moves the entry into the object, or into the row of the included list under the click. False
// when the entry could not be left or the object may not take it.
bool MoveEntryInto(Handle hit, ObjectTarget& target, FormEventContext& context) {
    if (IsKind(hit, FormObjectKind::IncludedList)) return MoveEntryIntoList(hit, target, context);
    FormWindow& window = *context.window;
    if (hit != window.entryObject) {
        const bool real = !IsSyntheticClick(context.event.where.h);
        if (!LeaveEntryKeepingClick(LeaveList::No, context)) return false;
        SetRowDrawing(0, context);
        EnterObject(window.tableFields, window.record, hit, context);
        if (real && TbStillDown() && IsObjectDraggable(hit, HierListDrag::Include) != 0) {
            TrackObjectDrag(nullptr, hit, window, context.event);
        }
    }
    target = FieldObjectContext(window.tableFields, window.record, hit, 0, window);
    return window.entryObject == hit;
}

// In an output list an object is shown where its band is: the header scrolls sideways with the
// rows, the footer lies below them. The click tracks and draws the object there, clipped to its
// band, which the object's methods then draw in too.
void SetBandDrawing(Handle object, FormWindow& window) {
    const FormObjectRef ref(object, &window);
    const Rect stored = ref.GetRect();
    const Rect shown = ref.GetWindowRect();
    DrawOffsetH = static_cast<int16_t>(shown.left - stored.left);
    DrawOffsetV = static_cast<int16_t>(shown.top - stored.top);
    if (ref.IsInListBottomBand()) {
        window.bandArea = ref.ListBottomBandArea();
    } else {
        window.bandArea =
            ref.IsInListHeader(BandEdge::Top) ? window.headerArea : window.listFooterRect;
    }
    CurrentFormState().drawRect = window.bandArea;
    TbClipRect(window.bandArea);
}

// A click on an object that does not take the entry, or any click in list mode.
void ClickOutsideEntry(Handle hit, ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    const bool real = !IsSyntheticClick(context.event.where.h);
    if (IsKind(hit, FormObjectKind::IncludedList)) {
        const int16_t flags = ObjectAs<IncludedListObject>(hit).listFlags;
        if ((flags & kListRowsPicked) != 0 && real && !window.listMode && !window.queryMode) {
            const EventRecord saved = context.event;
            const bool stands = ValidateEntryObject(context);
            context.event = saved;
            if (stands) {
                SelectIncludedListRow(click);
            } else {
                window.cancelled = false;
            }
        }
        return;
    }
    if (real && IsKind(hit, FormObjectKind::Active) &&
        IsCancelButton(ObjectAs<ActiveObject>(hit))) {
        ClickCancelButton(hit, click);
        return;
    }
    {
        const EventRecord saved = context.event;
        const bool stands = ValidateEntryObject(context);
        context.event = saved;
        if (!stands) {
            window.cancelled = false;
            return;
        }
    }
    SetRowDrawing(0, context);
    if (window.listMode) SetBandDrawing(hit, window);
    if (IsKind(hit, FormObjectKind::Active)) ClickVariable(hit, click);
    if (real) RunActiveObjectClick(click);
}

}  // namespace

Handle FindClickableObjectAt(Point where, FormEventContext& context) {
    const FormWindow& window = *context.window;
    const Point point{static_cast<int16_t>(where.v + window.scrollV),
                      static_cast<int16_t>(where.h + window.scrollH)};
    Handle found = nullptr;
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        const FormObjectKind kind = ObjectOf(handle).kind;
        if (kind != FormObjectKind::Field && kind != FormObjectKind::Active &&
            kind != FormObjectKind::IncludedList) {
            continue;
        }
        // An output list's header and footer are not where the form has them: the header
        // scrolls sideways with the rows, the footer lies below them.
        const bool under =
            window.listMode ? FormObjectRef(handle, context.window).GetWindowRect().Contains(where)
                            : GetFormObjectRect(handle).Contains(point);
        if (!under) continue;
        if (IsObjectClickable(handle, context) ||
            IsObjectDraggable(handle, HierListDrag::Include) != 0) {
            found = handle;
        }
    }
    return found;
}

bool IsObjectClickable(Handle object, const FormEventContext& context) {
    if (object == nullptr || ObjectOf(object).hidden != 0) return false;
    const FormWindow& window = *context.window;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: {
            if (window.keepTitle) return false;
            const ObjectExtras* extras = ExtrasOf(object);
            return extras == nullptr || extras->enterable != 0;
        }
        case FormObjectKind::Active:
            return ObjectAs<ActiveObject>(object).objectType != active_type::kNonEnterable;
        case FormObjectKind::IncludedList:
            return !window.keepTitle && !window.listMode &&
                   (ObjectAs<IncludedListObject>(object).listFlags &
                    (kListRowsPicked | kListRowsEntered)) != 0;
        default: return false;
    }
}

void HandleObjectClick(FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t h = context.event.where.h;
    Handle hit = nullptr;
    if (h == kClickEntryObject) {
        hit = window.entryObject;
    } else if (h == kClickEntryList) {
        hit = window.entryList;
    } else {
        hit = FindClickableObjectAt(LocalPoint(context), context);
    }
    HandleClickOnObject(hit, context);
}

void HandleClickOnObject(Handle hit, FormEventContext& context) {
    FormWindow& window = *context.window;
    const int16_t h = context.event.where.h;
    const bool real = !IsSyntheticClick(h);
    context.hitObject = hit;
    if (hit != nullptr && real && !IsKind(hit, FormObjectKind::IncludedList) &&
        hit == window.lastClickObject &&
        IsDoubleClickTime(context.event.when, window.lastClickTime)) {
        window.doubleClick = true;
    }

    if (hit != nullptr) {
        if (IsRowDoubleClick(hit, context)) {
            OpenRowByDoubleClick(hit, context);
        } else {
            ObjectClick click{.context = &context};
            const bool takesEntry = !window.listMode && CanTakeEntryFocus(window.tableFields, hit,
                                                                          FocusBy::Click, context);
            if (takesEntry) {
                ObjectTarget target;
                const bool moved = MoveEntryInto(hit, target, context);
                Handle entry = context.hitObject;
                const bool tracked = real && h > kUntrackedClickLimit;
                if (entry != nullptr && IsKind(entry, FormObjectKind::Active) && tracked) {
                    TrackEntryButton(entry, click);
                }
                if (moved && entry != nullptr) {
                    const ScopedHandleLock lock(entry);
                    if (IsKind(entry, FormObjectKind::Active) &&
                        ObjectAs<ActiveObject>(entry).objectType ==
                            active_type::kHierarchicalList) {
                        if (real) ClickHierList(entry, click);
                        RunActiveObjectClick(click);
                    } else {
                        ClickInEntryObject(entry, target, context);
                    }
                }
            } else {
                ClickOutsideEntry(hit, click);
            }
        }
    }
    window.lastClickObject = real ? hit : nullptr;
    window.lastClickTime = context.event.when;
    if (window.listMode) window.bandArea = window.listFooterRect;
}

bool ChooseFromObjectList(int16_t list, FormEventContext& context) {
    FormWindow& window = *context.window;
    if (list == ObjectExtras::kNoList || window.entryText == nullptr) return false;
    PString255 chosen;
    if (!ChooseFromChoiceList(list, chosen)) return false;
    if (window.entryText == nullptr) return false;
    const FilterSegmentsHeader* header = FilterHeader(window.entryStyles);
    const FilterSegment* first = FilterSegmentAt(window.entryStyles, 0);
    const bool trivial = header == nullptr || header->count == 0 ||
                         (header->count == 1 && first != nullptr && first->first == -1);
    if (trivial) {
        TbTESetSelect(0, 30000, window.entryText);
        TbTEDelete(window.entryText);
        TbTEInsert(chosen, window.entryText);
    } else {
        SetFilteredText(chosen, window.entryText, window.entryStyles);
    }
    FormObject& object = ObjectOf(window.entryObject);
    object.changed = 1;
    if (object.kind == FormObjectKind::Field) window.objectEdited = true;
    object.changed = ValidateEntryObject(context) ? 0 : 1;
    return true;
}

bool ValidateEntryObject(FormEventContext& context) {
    FormWindow& window = *context.window;
    Handle entry = window.entryObject;
    if (entry == nullptr) return true;
    if (IsKind(entry, FormObjectKind::Active)) {
        const ActiveObject& variable = ObjectAs<ActiveObject>(entry);
        const uint8_t type = variable.objectType;
        if (type == active_type::kEnterable || type == active_type::kHierarchicalList ||
            type == active_type::kComboBox) {
            window.clickedObjectName = variable.variableName;
        }
    }
    if (window.entryList == nullptr) {
        const ObjectTarget target =
            FieldObjectContext(window.tableFields, window.record, entry, 0, window);
        return AcceptEnteredValue(target.fields, target.record, entry, window.entryText, 0, -1,
                                  target.recordNumber, target.tableNumber, Leaving::No, context);
    }
    int16_t number = 0;
    IncludedListArea* area = AreaOf(window.entryList, window, number);
    if (area == nullptr) return true;
    const ObjectTarget target =
        FieldObjectContext(area->sourceFields, area->currentRecord, entry, number, window);
    return AcceptEnteredValue(target.fields, target.record, entry, window.entryText, number,
                              area->currentRow, target.recordNumber, target.tableNumber,
                              Leaving::No, context);
}

void NoteGotoPageValue(Handle object, FormWindow& window) {
    if (!IsKind(object, FormObjectKind::Active)) return;
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    if (static_cast<AutomaticAction>(variable.automaticAction) !=
        AutomaticAction::GoToVariablePage) {
        return;
    }
    const ValueCell& value = *ReadObjectVariable(variable).value;
    int32_t page = 0;
    if (value.IsArray()) {
        page = AsArray(value).data.current;
    } else if (value.type == ValueType::Real && std::isfinite(value.real)) {
        page = static_cast<int32_t>(std::trunc(value.real));
    } else if (value.type == ValueType::Longint) {
        page = value.longint;
    }
    const auto page16 = static_cast<int16_t>(page);
    if (page16 >= 1) window.pendingPage = page16;
}

}  // namespace kz
