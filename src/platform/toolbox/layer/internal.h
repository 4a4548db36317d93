// What the event, window and menu calls share with each other and with the message handlers.
#pragma once

#include <functional>
#include <optional>

#include "platform/desktop/virtual_key.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "platform/win32/messages.h"

namespace kz {

// --- The layer

// Makes the layer's own frame and client if the program has not handed over its own.
void EnsureDesktop();
// A window procedure that leaves everything to the layer.
intptr_t LayerWindowProcedure(win32::Window* window, win32::Message message, uintptr_t wParam,
                              intptr_t lParam);

// --- Events

EventRecord MakeEvent(EventKind what, int32_t message = 0);
EventRecord* PostEventAt(EventKind what, Point where, int32_t message = 0);
void PostHighLevelEvent(FourCharCode id);
void RemoveQueuedEvents(const std::function<bool(const EventRecord&)>& which);
// Takes the mouse-up that ended the current press, if that has come already.
std::optional<Point> TakeQueuedRelease();

KeyMap CurrentKeyMap();
// The key event for the key that last went down, with its own character.
void PostLastKey();
uint8_t LastKeyCharacter();

// --- Windows

enum class Removal { Take, Leave };
std::optional<EventRecord> NextActivateEvent(Removal removal);
// A fresh update is one that the program has not been told of.
enum class Updates { Fresh, All };
std::optional<EventRecord> NextUpdateEvent(Updates which, Removal removal);

// Brings the port and the regions into line with the window on the desktop.
void SyncWindowGeometry(WindowPtr window);
// In global coordinates.
void InvalidateGlobal(WindowPtr window, const Region& region);
// The window that TbFindWindow answers for kResizedWindowClick.
void SetResizedWindow(WindowPtr window);

// --- Menus

// Clicks at these points, far above the screen, carry a choice or a title to TbMenuSelect.
Point MenuCommandClick(int menuPosition, int item);
Point MenuKeyboardClick(int title);
bool IsSyntheticMenuClick(Point where);
// Runs the bar from a click of any kind.
void TrackBarFrom(Point start);

void RemoveBalloonUnlessAt(Point mouse);

}  // namespace kz
