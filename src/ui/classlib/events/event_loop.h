// The event loop of the windows whose root is a pane (a NativeControlPane): what the Toolbox
// layer reports for such a window becomes the calls of the pane tree.
//
//   mouse-down in the content  the root's MouseEvent (down), the point in window coordinates; a
//                              window without the focus is first brought to the front and
//                              given it, and the root that had it loses it; the system
//                              object then records the click as the pane that took it saw it,
//                              which makes the next one there a double click
//   mouse-up                   the root's MouseEvent (up)
//   the button held            at each null event, MouseDragged of the pane under the mouse when
//                              it wants drags, else the root's TrackMouseAt
//   close box, zoom box        message -994 to the root; the root's ToggleZoom
//   key                        the root of the front window (its focus chain)
//   update                     the tree rendered offscreen in the engine's interface look and
//                              copied to the window in one step
//   null, and every mouse-down each root's UpdateContentsAll (0, then 1)
//   the wheel                  the nearest scroller above the pane under the mouse scrolls its
//                              content; the class library installs this as the layer's wheel
//                              handler when it starts, and the loop does whenever it runs, so
//                              that panes in windows that other loops run (a form's plug-in
//                              areas) scroll too
//
// Used on the user-interface thread. Nothing here yields; the panes' own handlers may.
#pragma once

#include "platform/geometry.h"

namespace kz {

struct EventRecord;
struct WindowRecord;

// Hands one event to the windows rooted in panes. True when it was theirs; null events go to
// every root and answer false, so that the caller's loop may do its own idle work.
bool ClassLibraryEventLoop(const EventRecord& event);

// Scrolls the content of the nearest scroller above the pane under `where` (global), three line
// steps a notch (ScrollerPane::ScrollByWheel), in whichever root over the window holds it: the
// window's own pane or the host of a palette in a form's plug-in area. False when no pane of the
// window's roots under the point lies in a scroller.
bool ScrollPanesByWheel(WindowRecord* window, Point where, int notchesAway);

// The layer's wheel handler becomes ScrollPanesByWheel, or none again.
void InstallWheelHandler();
void RemoveWheelHandler();

}  // namespace kz
