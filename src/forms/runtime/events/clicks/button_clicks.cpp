// Clicks in buttons: splitter buttons, the buttons that hold the entry, plain, inverting and cancel
// buttons.
#include "forms/runtime/events/clicks/click_families.h"

#include <algorithm>
#include <cmath>

#include "forms/drawing/choice_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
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
#include "language/formats/alpha_formats.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/looks/look_message.h"
#include "ui/toolkit/placement/objects_by_name.h"
#include "ui/toolkit/services/language_values.h"

namespace kz::clicks {
namespace {

// The display-type-9 buttons of the page whose variables begin with the same letter, set to 0.
void ReleaseToggleGroup(Handle chosen, const FormWindow& window) {
    const ActiveObject& button = ObjectAs<ActiveObject>(chosen);
    // A button without a variable name belongs to no group. Returning here also keeps the read of
    // the first letter off an empty name.
    if (button.variableName.empty()) return;
    const char letter = UppercaseChar(button.variableName[0]);
    for (Handle handle = window.pageObjects; handle != nullptr; handle = ObjectOf(handle).next) {
        // The chosen button has to be left out: ToggleButton has just written its new value, and
        // the loop would set a button that was turned on straight back to 0.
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
        // The inversion flips whatever is on screen, so it is right only for a button that was
        // drawn as on. That is why buttons whose value is not 1 were skipped above: inverting one
        // of them would show it as on.
        toolbox::InvertRect(other.rect.Moved(DrawOffsetH, DrawOffsetV));
    }
}

}  // namespace

bool IsSplitterButton(Handle object) {
    // The separator line is ruled out by its type because IsSplitterObject alone does not tell it
    // from a button.
    return ObjectAs<ActiveObject>(object).objectType != active_type::kSeparatorLine &&
           IsSplitterObject(object);
}

void DragSplitterButton(Handle object, ObjectClick& click) {
    FormWindow& window = *click.context->window;
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    if (ReadObjectVariable(button).disabled) return;
    // A copy, not a reference, since the call below can move the object itself and the comparison
    // needs the old position.
    const Rect before = button.rect;
    MoveObjectsForSplitter(object, window, 0);
    // A drag that ends where it began leaves the variable and `accepted` untouched, so it does not
    // count as a press.
    if (ObjectAs<ActiveObject>(object).rect == before) return;
    WriteObjectVariable(button, ValueOfSameKind(*ReadObjectVariable(button).value, 1));
    click.accepted = true;
}

void TrackEntryButton(Handle object, ObjectClick& click) {
    FormWindow& window = *click.context->window;
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    // Tested before the switch because a splitter may have any type but the separator line. One of
    // type kButton would otherwise be tracked as a push button and never dragged.
    if (IsSplitterButton(object)) {
        DragSplitterButton(object, click);
        RunActiveObjectClick(click);
        return;
    }
    switch (variable.objectType) {
        case active_type::kButton:
        case active_type::kDefaultButton:
            TrackPushButton(object, click);
            // Not accepted covers a release outside, a disabled button, and an automatic action
            // that was refused or became a page move. The window must then keep neither the
            // button's name nor a pending cancel.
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
            // A combo box clicked left of its arrow leaves the switch here with nothing chosen,
            // yet still reaches RunActiveObjectClick below.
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

void PressPlainButton(Handle object, ObjectClick& click) {
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    const ValueCell& value = *ReadObjectVariable(button).value;
    // The variable is written before the automatic action runs, so the action already finds it at
    // 1. It stays at 1 when the action is refused; only `accepted` tells the two outcomes apart.
    WriteObjectVariable(button, ValueOfSameKind(value, 1));
    click.accepted = ApplyAutomaticAction(object, click);
}

bool TrackInverted(const Rect& rect, const FormEventContext& context) {
    if (context.keyPress) return true;
    bool inside = true;
    // Inverting twice restores the pixels, so `inside` must always match what is drawn. A press
    // that leaves, comes back and is released inverts four times: at the press, on leaving, on
    // returning, and once after the loop.
    toolbox::InvertRect(rect);
    while (toolbox::StillDown()) {
        const bool now = rect.Contains(toolbox::GetMouse());
        // Inverts only when the mouse crosses the edge. Doing it on each poll would make the
        // button flicker and lose the match with `inside`.
        if (now != inside) {
            inside = now;
            toolbox::InvertRect(rect);
        }
    }
    if (inside) toolbox::InvertRect(rect);
    // The mouse is read again, so a move between the last poll and the release still decides the
    // result.
    return rect.Contains(toolbox::GetMouse());
}

void ToggleButton(Handle object, const FormWindow& window) {
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    const ValueCell& value = *ReadObjectVariable(button).value;
    OwnedValue toggled;
    // The value 1 becomes 0 and any other number becomes 1, so a longint of 5 turns on, not off.
    // The longint, eight-byte and real cases keep the variable's type.
    switch (value.type) {
        case ValueType::Longint: toggled = OwnedValue::OfLongint(value.longint == 1 ? 0 : 1); break;
        case ValueType::EightByte:
            toggled->type = ValueType::EightByte;
            toggled->eightByte = {value.eightByte.high, value.eightByte.low == 1 ? 0u : 1u};
            break;
        case ValueType::Real:
            // The cast drops the fraction: 1.7 counts as 1 and turns off, while 0.9 counts as 0
            // and turns on. Infinities and NaN are kept from the cast, which has no defined result
            // for them, and turn on.
            toggled = OwnedValue::OfReal(
                std::isfinite(value.real) && static_cast<int16_t>(value.real) == 1 ? 0.0 : 1.0);
            break;
        default: toggled = OwnedValue::OfReal(1.0); break;
    }
    WriteObjectVariable(button, std::move(toggled));
    // Runs whichever way the button went.
    ReleaseToggleGroup(object, window);
}

bool IsCancelButton(const ActiveObject& object) {
    using namespace active_type;
    const uint8_t type = object.objectType;
    // Check boxes, radio buttons and inverting buttons are not in this list, so a cancel action
    // set on one of them does not bring the click to ClickCancelButton.
    const bool button = type == kButton || type == kInvisibleButton || type == kAreaButton ||
                        type == kBevelButton || type == kDefaultButton;
    return button &&
           static_cast<AutomaticAction>(object.automaticAction) == AutomaticAction::Cancel;
}

void ClickCancelButton(Handle object, ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    const ActiveObject& button = ObjectAs<ActiveObject>(object);
    if (ReadObjectVariable(button).disabled) return;
    const Rect rect = button.rect.Moved(DrawOffsetH, DrawOffsetV);
    // Stays true for an invisible button, which has no case below: it shows no tracking, and the
    // press alone counts.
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
            // This overload takes the page's objects and a rectangle and returns a result, unlike
            // the two-argument TrackCheckBox that works on an ObjectClick.
            inside = TrackCheckBox(object, window.pageObjects, rect, BevelTracking::SpringsBack);
            break;
        default: break;
    }
    if (!inside) {
        window.clickedObjectName = {};
        return;
    }
    // Set before the validation, so that whatever runs during it finds the window being cancelled.
    // A refusal takes the flag back and returns before the button's variable is written.
    window.cancelled = true;
    if (!ValidateEntryObject(context)) {
        window.cancelled = false;
        return;
    }
    PressPlainButton(object, click);
    RunActiveObjectClick(click);
}

}  // namespace kz::clicks
