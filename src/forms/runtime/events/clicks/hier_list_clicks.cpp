// Clicks in hierarchical lists and hierarchical pop-ups.
#include "forms/runtime/events/clicks/click_families.h"

#include "editors/choice_lists/choice_lists.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/form_drawing.h"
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
#include "forms/runtime/objects/active_objects.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "forms/runtime/windows/row_full_form.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/events.h"
#include "ui/toolkit/form_views.h"
#include "ui/toolkit/hier/hier_list.h"
#include "ui/toolkit/hier/hier_list_events.h"
#include "ui/toolkit/placement/objects_by_name.h"

namespace kz::clicks {
namespace {

// The list of a hierarchical list or pop-up that the mouse went down in, placed where the window
// shows it now; null for any other event, or without a list or a window.
HierList* HierListPressed(Handle object, FormEventContext& context) {
    FormWindow& window = *context.window;
    HierList* list = GetObjectHierList(object);
    // Both callers set the port to `window.window` right after this, so a missing window has to
    // end the click here.
    if (list == nullptr || window.window == nullptr || context.event.what != EventKind::MouseDown) {
        return nullptr;
    }
    PlaceObjectHierList(object, window);
    return list;
}

}  // namespace

// Reports through `click.accepted` whether the user changed the list. With no list, no window or
// another event, it returns with `click` and the window's entry state as they were.
void ClickHierList(Handle object, ObjectClick& click) {
    FormEventContext& context = *click.context;
    FormWindow& window = *context.window;
    HierList* list = HierListPressed(object, context);
    if (list == nullptr) return;
    {
        const ScopedPort port(window.window);
        // Only a copy is made local, since the drag below and `HandleClickOnObject`, which keeps
        // the point for the next double-click test, read the global one. In a window whose content
        // starts at global h 200, v 100, a press at h 230, v 140 reaches the list as h 30, v 40.
        // The port must be set before the conversion, which works against the current port.
        EventRecord local = context.event;
        local.where = toolbox::GlobalToLocal(context.event.where);
        // Cleared first, so that a change left from an earlier click is not reported as this
        // one's.
        list->userChanged = false;
        int itemHit = 0;
        // The list's own answer replaces what `HandleClickOnObject` may have put in `doubleClick`
        // before the click got here.
        window.doubleClick = HierListClick(list, local, itemHit);
        click.accepted = list->userChanged;
    }
    // Only the object that holds the entry shares its edit with the window. `ValidateEntryObject`
    // later hands `entryText` over as the entered text, so it has to follow the list's edit, also
    // when that is null.
    if (object == window.entryObject) {
        window.entryText = list->edit;
        window.hierListEditing = list->edit != nullptr;
        // However the edit closes later, the window's text goes with it.
        if (list->edit != nullptr) list->editOwner = &window.entryText;
    }
    // A press released while the list handled it is a finished click and starts no drag.
    if (toolbox::StillDown() && IsObjectDraggable(object, HierListDrag::Include) != 0) {
        TrackObjectDrag(nullptr, object, window, context.event);
    }
}

void PopUpHierList(Handle object, ObjectClick& click) {
    FormEventContext& context = *click.context;
    HierList* list = HierListPressed(object, context);
    if (list == nullptr) return;
    const ScopedPort port(context.window->window);
    int itemHit = 0;
    // The event goes in with its point still global, unlike the copy that `HierListClick` gets.
    TrackHierListPopup(list, context.event, itemHit);
    click.dataChanged = true;
}

}  // namespace kz::clicks
