// What the forms ask of the packages that own external and plug-in areas.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

// Has the package that owns the area of the active object draw it in the rectangle, with an
// update event. Nothing when no package owns it.
void DrawPluginArea(Handle object, const Rect& rect);

// The event that an area receives, and what its routine answered in it.
struct AreaEvent {
    int16_t what = 0;
    int32_t message = 0;
    int32_t when = 0;
    Point where;
    int16_t modifiers = 0;
    Rect area;  // the area's rectangle, with an update
};
inline AreaEvent CurrentAreaEvent;

// How DispatchPluginAreaEvent fills the event: load (16), the event already in CurrentAreaEvent,
// release (17), or the mouse over the area (18).
enum class AreaEventKind { Load = 0, Current = 1, Release = 2, MouseOver = 3 };

// Routes the event to the package that owns the area. Yields.
void DispatchPluginAreaEvent(Handle object, AreaEventKind kind);

// Gives the area its load event, with the record code, the flag, the table and the page.
void InitPluginArea(Handle object, int32_t recordCode, int16_t flag, int16_t table, int16_t page);

}  // namespace kz
