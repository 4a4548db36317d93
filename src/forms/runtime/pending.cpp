// Stand-ins for what the form runtime declares but has not written yet, grouped by the work that
// will own each one.

namespace kz {

// Events, methods, the record-entry loop, window kinds.

// Opening, pages, form variables, object set-up and tests, display levels.

// Entering and leaving objects, keys, entry order, filters and checks.

// Layout, drawing, refresh and scrolling.

// Included lists, their rows and the full-form row entry; idle work.

// Mouse, buttons, clicks, the Edit menu, dragging, the select-record dialog.

}  // namespace kz
