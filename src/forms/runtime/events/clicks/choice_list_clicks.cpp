// Clicks in pop-up menus, drop-down lists and combo boxes, whose arrays the click chooses in.
#include "forms/runtime/events/clicks/click_families.h"

#include "forms/drawing/form_drawing.h"
#include "forms/drawing/object_values.h"
#include "forms/lists/drop_down_list.h"
#include "forms/runtime/drawing/redraw.h"
#include "forms/runtime/entry/entering.h"
#include "forms/runtime/entry/entry_filters.h"
#include "forms/runtime/entry/entry_order.h"
#include "forms/runtime/entry/leaving.h"
#include "forms/runtime/events/buttons.h"
#include "forms/runtime/events/picture_tracking.h"
#include "forms/runtime/events/running_events.h"
#include "forms/runtime/lists/included_lists.h"
#include "forms/runtime/lists/included_rows.h"
#include "forms/runtime/lists/scroll_areas.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "language/values/arrays.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz::clicks {
namespace {

// The array element the variable selects; -1 for a value that is no array.
int32_t SelectedElement(const ActiveObject& object) {
    const ValueCell& value = *ReadObjectVariable(object).value;
    // With -1 both before and after a choice, a variable that holds no array compares as unchanged
    // in ChooseListElement.
    return value.IsArray() ? AsArray(value).data.current : -1;
}

}  // namespace

bool OpensListWindow(const ActiveObject& object, Point local) {
    switch (object.objectType) {
        case active_type::kDropDownList: return true;
        case active_type::kLookPopUpMenu: return HasObjectCustomLook(object);
        case active_type::kComboBox: {
            // The object's own look decides the arrow's width; without one, the default look does.
            const int look = object.lookDrawer != nullptr ? GetLookNumber(object.lookDrawer)
                                                          : DefaultLookNumber();
            const int arrow = look == look_number::kGrey ? 25 : 16;
            const Rect rect = object.rect.Moved(DrawOffsetH, DrawOffsetV);
            // With a right edge at 200, the arrow starts at 175 in the grey look and at 184 in the
            // others.
            return local.h >= rect.right - arrow;
        }
        default: return false;
    }
}

bool ChooseListElement(Handle object, FormEventContext& context) {
    const ActiveObject& variable = ObjectAs<ActiveObject>(object);
    // Read before anything opens, because the list and the menu change the array's current element
    // in place.
    const int32_t before = SelectedElement(variable);
    if (OpensListWindow(variable, LocalPoint(context))) {
        // A list window opens only from a mouse-down; any other event chooses nothing.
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

}  // namespace kz::clicks
