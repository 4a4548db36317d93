// Stand-ins for what the form runtime declares but has not written yet, grouped by the work that
// will own each one.
#include <algorithm>
#include <cmath>

#include "forms/runtime/accepting.h"
#include "forms/runtime/active_objects.h"
#include "forms/runtime/buttons.h"
#include "forms/runtime/changed_values.h"
#include "forms/runtime/display_levels.h"
#include "forms/runtime/dragging.h"
#include "forms/runtime/edit_menu.h"
#include "forms/runtime/entering.h"
#include "forms/runtime/entry_filters.h"
#include "forms/runtime/entry_order.h"
#include "forms/runtime/entry_text.h"
#include "forms/runtime/event_handler.h"
#include "forms/runtime/form_window.h"
#include "forms/runtime/idle.h"
#include "forms/runtime/included_lists.h"
#include "forms/runtime/included_rows.h"
#include "forms/runtime/keys.h"
#include "forms/runtime/layout.h"
#include "forms/runtime/leaving.h"
#include "forms/runtime/linked_records.h"
#include "forms/runtime/mouse.h"
#include "forms/runtime/no_screen.h"
#include "forms/runtime/object_clicks.h"
#include "forms/runtime/object_methods.h"
#include "forms/runtime/object_setup.h"
#include "forms/runtime/object_tests.h"
#include "forms/runtime/opening.h"
#include "forms/runtime/pages.h"
#include "forms/runtime/picture_tracking.h"
#include "forms/runtime/record_entry.h"
#include "forms/runtime/redraw.h"
#include "forms/runtime/refresh.h"
#include "forms/runtime/row_full_form.h"
#include "forms/runtime/running_events.h"
#include "forms/runtime/scroll_areas.h"
#include "forms/runtime/table_forms.h"
#include "forms/runtime/update.h"
#include "forms/runtime/window_kinds.h"
#include "language/errors.h"
#include "platform/toolbox/memory.h"
#include "ui/toolkit/hier/hier_list.h"

namespace kz {

// Events, methods, the record-entry loop, window kinds.

// Opening, pages, form variables, object set-up and tests, display levels.

// Entering and leaving objects, keys, entry order, filters and checks.

// Layout, drawing, refresh and scrolling.

// Nothing prints records yet, so no process owns the printing.
bool IsPrintingOwner() {
    return false;
}

// Included lists, their rows and the full-form row entry; idle work.

// Mouse, buttons, clicks, the Edit menu, dragging, the select-record dialog.

}  // namespace kz
