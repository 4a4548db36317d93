// What the forms ask of the packages that own external and plug-in areas.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/ref32.h"

struct KZRect;
struct KZAreaEvent;

namespace kz {

// Has the package that owns the area of the active object draw it in the rectangle, with an
// update event. Nothing when no package owns it.
void DrawPluginArea(Handle object, const Rect& rect);

// The event that an area receives, and what its routine answered in it. An area's start fills it
// so: the record code as the message (for the initialisation event, the address of the area's
// initialisation record), the table as the time, the call kind and the mode as the point's
// vertical and horizontal, the action value as the modifiers, where the package answers.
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

// The package answered the initialisation event and wants no load event after it.
constexpr int16_t kAreaEventHandled = 1536;
// Sent before the load event to a package that asked for it, with the initialisation record.
constexpr int16_t kAreaInitialisationEvent = 602;
// The events of an area's own, numbered beyond the toolbox's (null, mouse, keys, update), which
// an area receives by the toolbox's numbers.
constexpr int16_t kAreaUpdateEvent = 6;
constexpr int16_t kAreaLoadEvent = 16;
constexpr int16_t kAreaReleaseEvent = 17;
constexpr int16_t kAreaCursorEvent = 18;  // the mouse is over the area
// Asks what the area takes: kAreaTakesEvents in the low byte of the message for the events, 1 in
// the next byte for drawing offscreen.
constexpr int16_t kAreaQueryEvent = 20;
constexpr int32_t kAreaTakesEvents = 101;
constexpr int16_t kAreaFocusGainedEvent = 21;
// With kAreaFocusKept as the message the area is only asked whether its value stands; it answers
// kAreaKeepsEntry to refuse to let the entry go.
constexpr int16_t kAreaFocusLostEvent = 22;
constexpr int32_t kAreaFocusKept = 1;
constexpr int32_t kAreaKeepsEntry = 103;
constexpr int16_t kAreaActivateEvent = 40;
constexpr int16_t kAreaDeactivateEvent = 41;
// The Edit menu's Undo, Cut, Copy, Paste, Clear and Select All, as the events from this one in
// that order, for an area that holds the entry.
constexpr int16_t kAreaUndoEvent = 30;
// The Edit menu is about to show: the message is the menu's handle, whose items the area sets.
constexpr int16_t kAreaAdjustMenusEvent = 43;

// Whether the area's reference was waiting to be drawn again, because a hot link or a field it
// follows changed; it waits no longer.
bool TakeAreaUpdate(int32_t reference);

// A dialog may serve a plug-in area by a procedure of its own instead of a package routine: while
// the dialog's variables are in place, the variable named after the area with "#" appended holds
// the procedure's address. Events 26 and 600 to 650 still go to the routine.
//
// A package or the class library's bridge gives a procedure in the packages' form, called with
// the addresses of the area's reference, its name (a length byte and up to 31 characters), its
// rectangle and the event, which it answers in. A built-in dialog gives one in the engine's form,
// with the engine's event (the rectangle in it) and the data that the dialog bound to the area.
using PackageAreaProcedure = void (*)(int32_t* reference, uint8_t* name, KZRect* rect,
                                      KZAreaEvent* event);
enum class AreaProcedureForm { Package, Engine };

// Only an address accepted here is ever called: a method can store any number in the variable.
// Binding the same address again changes nothing.
void AcceptAreaProcedure(int32_t address, AreaProcedureForm form);

// Sends CurrentAreaEvent to the routine of the area's package, without the locking and
// the event choice of DispatchPluginAreaEvent: the caller holds the object locked. Yields.
void RouteAreaEvent(Handle object, AreaEventKind kind);

}  // namespace kz
