// Small services of windows, the mouse and the keys that forms and dialogs share. The scheduler
// stands behind the layer's window and input calls, so any of these that makes one can yield.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/text_edit.h"
#include "platform/toolbox/windows.h"

namespace kz {

struct Cursor;
struct EventRecord;

// While off, zoom boxes are not tracked and text does not scroll by itself.
inline bool ZoomTrackingEnabled = true;
// Measured at start-up.
inline int16_t TitleBarHeight = 20;

void ActivateWindow(WindowPtr window);
void SetWindowTitleWhenDifferent(WindowPtr window, PStringView title);
// True at once while tracking is off.
bool TrackZoomBoxIfEnabled(WindowPtr window, Point start, WindowPart part);
void EnableTextAutoScroll(TextEditHandle text);

bool IsMouseStillDown();
bool IsShiftKeyDown();
bool IsOptionKeyDown();
bool IsControlClick(const EventRecord& event);

// Does nothing while the mouse is over a window in front of `window`, which may be null.
void SetCursorUnlessCovered(const Cursor& cursor, WindowPtr window);

// The frontmost visible window that is no floating tool window; failing that, the front window.
WindowPtr FrontDocumentWindow();
// Whether the window may count as the front one, whose menus are in force.
bool IsWindowEligibleForFront(WindowPtr window);
// What the plug-in object of the front window, filter windows aside, is aimed at; or null.
void* GetFrontFormTarget();

// The drawing procedure of a dialog item that shows nothing.
inline void EmptyItemProc(WindowPtr /*dialog*/, int /*item*/) {}

constexpr int16_t GetDesktopMenuBarHeight() {
    return 20;
}
inline int16_t GetTitleBarHeight() {
    return TitleBarHeight;
}

struct WindowPlacement {
    // The settings hold these numbers.
    enum class Mode : int16_t { FillWithTitle = 0, FillFrame = 1, Fixed = 2, Centred = 3 };

    Mode mode = Mode::FillWithTitle;
    Rect bounds;  // for Fixed and Centred
};

// Start-up copies it from the settings.
inline WindowPlacement DefaultWindowPlacement;

// An unknown mode leaves `rect` as it is.
void GetDefaultWindowRect(Rect& rect, const WindowPlacement& placement = DefaultWindowPlacement);

}  // namespace kz
