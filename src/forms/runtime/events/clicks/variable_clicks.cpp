// Clicks in the variables that do not take the entry, each display type to its handler.
#include "forms/runtime/events/clicks/click_families.h"

#include <algorithm>
#include <cmath>

#include "forms/drawing/choice_objects.h"
#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/picture_objects.h"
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
#include "language/values/arrays.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/windows.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz::clicks {
namespace {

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

// A second click on the row that the first selected is the list's double click, which its
// methods and a dialog's procedure hear of as such; any other click changes the selection. The
// row of a draggable list, once selected, drags when the mouse moves on with the button down.
void ClickScrollableArea(VariableClick& on) {
    if (ClickScrollArea(on.window.pageObjects, on.object, LocalPoint(on.context).v)) {
        on.window.doubleClick = false;
    }
    if (on.window.doubleClick) {
        on.click.accepted = true;
    } else {
        on.click.dataChanged = true;
    }
    NoteGotoPageValue(on.object, on.window);
    if (toolbox::StillDown() && IsObjectDraggable(on.object, HierListDrag::Include) != 0) {
        TrackObjectDrag(nullptr, on.object, on.window, on.context.event);
    }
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
    toolbox::InvalidateRect(on.rect);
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

}  // namespace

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

}  // namespace kz::clicks

namespace kz {

using namespace clicks;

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
