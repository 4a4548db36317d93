// Windows. Global coordinates are those of the host window, whose top 20 rows are the menu bar.
//
// Every window keeps its own pixels, so covering and moving it costs no update; showing,
// resizing and invalidating do. Calls that the scheduler replaces (traps.h) can yield.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/traps.h"

namespace kz {

struct ControlRecord;

namespace win32 {
struct Window;
}

// The shapes of frame. Other ids give a document window, which can grow unless bit 2 is set and
// zoom when bit 3 is; those near the two palette ids give a palette.
constexpr int16_t kDocumentWindow = 0;
constexpr int16_t kDialogBoxWindow = 1;
constexpr int16_t kPlainBoxWindow = 2;
constexpr int16_t kShadowBoxWindow = 3;
constexpr int16_t kFixedDocumentWindow = 4;
constexpr int16_t kMovableDialogWindow = 5;
constexpr int16_t kZoomDocumentWindow = 8;
constexpr int16_t kZoomFixedDocumentWindow = 12;
constexpr int16_t kRoundedWindow = 16;
constexpr int16_t kDropDownWindow = 34;
constexpr int16_t kPaletteWindow = 720;
constexpr int16_t kOtherPaletteWindow = 1984;

constexpr int16_t kDialogWindowKind = 2;
constexpr int16_t kUserWindowKind = 8;

// Callers may change `kind`, `referenceValue` and `controlList`, and `visible` from one value
// other than 0 to another. The rest is theirs to read.
struct WindowRecord : Port {
    int16_t kind = kUserWindowKind;
    uint8_t visible = 0;
    bool hilited = false;
    bool hasCloseBox = false;
    bool hasZoomBox = false;
    int16_t definition = kDocumentWindow;
    // In global coordinates. The first two keep their shape while the window is hidden.
    Region structureRegion;
    Region contentRegion;
    Region updateRegion;
    PString255 title;
    ControlRecord** controlList = nullptr;
    WindowRecord* next = nullptr;  // the window behind this one
    int32_t referenceValue = 0;    // an address goes in as a Ref32's value

    // Run, last first, when the window is closed: how controls and dialog items go with it.
    std::vector<void (*)(WindowRecord*)> closeActions;

    // The layer's own.
    win32::Window* native = nullptr;
    Handle backdrop = nullptr;
    bool ownsRecord = false;
    bool paintPending = false;
    Point minimumSize;
};

using WindowPtr = WindowRecord*;

// For `behind`; null puts a window behind all others.
inline const WindowPtr kInFrontOfAll = reinterpret_cast<WindowPtr>(-1);

enum class WindowPart : int16_t {
    Desktop = 0,
    MenuBar = 1,
    SystemWindow = 2,
    Content = 3,
    Drag = 4,
    Grow = 5,
    GoAway = 6,
    ZoomIn = 7,
    ZoomOut = 8,
};

struct WindowHit {
    WindowPart part = WindowPart::Desktop;
    WindowPtr window = nullptr;
};

// --- Life

void TbInitWindows();

// `bounds` is the content, in global coordinates. `storage` is null or a constructed record that
// outlives the window.
WindowPtr TbNewWindow(WindowRecord* storage, const Rect& bounds, PStringView title, bool visible,
                      int16_t definition, WindowPtr behind, bool hasCloseBox,
                      int32_t referenceValue);
WindowPtr TbNewCWindow(WindowRecord* storage, const Rect& bounds, PStringView title, bool visible,
                       int16_t definition, WindowPtr behind, bool hasCloseBox,
                       int32_t referenceValue);
// After either, a record that the layer allocated stays readable for a while and is then freed.
void TbCloseWindow(WindowPtr window);
void TbDisposeWindow(WindowPtr window);

// --- The list

// The frontmost window, hidden or not.
WindowPtr TbGetWindowList();
// The frontmost visible window.
WindowPtr TbFrontWindow();
// Whether the address is that of an open window. Ask before following one from outside.
bool TbIsWindow(const void* address);
// The window that a port is; null for any other port.
WindowPtr TbWindowFromPort(const Port* port);
WindowHit TbFindWindow(Point global);

// These three keep the front window highlighted and make activate events.
void TbSelectWindow(WindowPtr window);
void TbShowWindow(WindowPtr window);
void TbHideWindow(WindowPtr window);
// These do only what they say.
void TbBringToFront(WindowPtr window);
void TbSendBehind(WindowPtr window, WindowPtr behind);
void TbHiliteWindow(WindowPtr window, bool hilited);

// --- Attributes

void TbSetWTitle(WindowPtr window, PStringView title);
inline PString255 TbGetWTitle(WindowPtr window) {
    return window->title;
}
inline int32_t TbGetWRefCon(WindowPtr window) {
    return window ? window->referenceValue : 0;
}
inline void TbSetWRefCon(WindowPtr window, int32_t value) {
    window->referenceValue = value;
}
// The layer draws the picture in place of sending update events. The caller keeps owning it.
void TbSetWindowPic(WindowPtr window, Handle picture);

win32::Window* TbGetWindowHWND(WindowPtr window);
// A native control of the kind (0: the tree control) in a native window, at a rectangle of its
// client area; null for an unknown kind or parent.
constexpr int kTreeControlKind = 0;
win32::Window* TbCreateChildHWND(int kind, win32::Window* parent, const Rect& rect, uint32_t style);
WindowPtr TbWindowFromHWND(win32::Window* native);

// --- Place and size

// The content in global coordinates.
Rect TbGetWindowBounds(WindowPtr window);
void TbMoveWindow(WindowPtr window, int left, int top, bool select);
void TbSizeWindow(WindowPtr window, int width, int height, bool invalidateNewArea);
// Part ZoomOut fills the frame; any other restores the window.
void TbZoomWindow(WindowPtr window, WindowPart part, bool select);
// The least size that the user can give the content.
void TbPositionNativeWindow(WindowPtr window, int minimumWidth, int minimumHeight);

// The screen is the host window, so screen coordinates are global coordinates.
Point TbLocalToScreen(Point local);

// --- Tracking. Each runs until the button is released.

// Selects the window, unless Command is held or a dialog box lies in front of it. The title bar
// stays on the desktop as it is now, whatever limits the caller remembers.
void TbDragWindow(WindowPtr window, Point start, const Rect& limits = {});
// The new height in v and width in h, or zeros for no change. A window pulled by its top or left
// edge has already been moved. `limits` has the least height and
// width in top and left, the greatest in bottom and right.
Point TbGrowWindow(WindowPtr window, Point start, const Rect& limits);
bool TbTrackGoAway(WindowPtr window, Point start);
bool TbTrackBox(WindowPtr window, Point start, WindowPart part);

enum class DragAxis : int16_t { Both, Horizontal, Vertical };
constexpr Point kDragCancelled{INT16_MIN, INT16_MIN};
// Drags an outline of the region in the current port and answers how far it moved. The mouse is
// kept within `limits`; a release outside `slop` answers kDragCancelled.
Point TbDragGrayRgn(const Region& region, Point start, const Rect& limits, const Rect& slop,
                    DragAxis axis = DragAxis::Both);

// While on, the current port's window gets the mouse messages wherever the mouse is.
void TbCaptureMouse(bool on);

// --- Updating. Rectangles and regions are in the coordinates of the current port, a window.

void TbInvalRect(const Rect& rect);
void TbInvalRgn(const Region& region);
void TbValidRect(const Rect& rect);
void TbValidRgn(const Region& region);
// Narrows the visible region to the update region, which it empties.
void TbBeginUpdate(WindowPtr window);
void TbEndUpdate(WindowPtr window);
// Makes the bottom right corner of a growable window's content its grow box, and draws it.
void TbDrawGrowIcon(WindowPtr window);

// --- The desktop

// The screen below the menu bar. The layer keeps it up to date.
//
// TbGetWMgrPort draws over it and all windows, and is meant for exclusive-or feedback: what is left
// there when the button is up and the program waits for events is wiped.
Region& TbGetGrayRgn();

// --- Replaceable routines

extern Trap<decltype(TbNewWindow)> NewWindowTrap;
extern Trap<decltype(TbNewCWindow)> NewCWindowTrap;
extern Trap<decltype(TbCloseWindow)> CloseWindowTrap;
extern Trap<decltype(TbFrontWindow)> FrontWindowTrap;
extern Trap<decltype(TbSelectWindow)> SelectWindowTrap;
extern Trap<decltype(TbShowWindow)> ShowWindowTrap;
extern Trap<decltype(TbHideWindow)> HideWindowTrap;
extern Trap<decltype(TbInvalRect)> InvalRectTrap;
extern Trap<decltype(TbInvalRgn)> InvalRgnTrap;
extern Trap<decltype(TbBeginUpdate)> BeginUpdateTrap;
extern Trap<decltype(TbEndUpdate)> EndUpdateTrap;

// The flags of the wrappers of TbNewWindow, TbNewCWindow, TbMoveWindow, TbZoomWindow and
// TbSizeWindow below, which say at the call what those routines take as booleans.
enum class WindowShown : bool { No, Yes };
enum class CloseBox : uint8_t { Without, With };
// Whether moving or zooming a window also selects it.
enum class WindowSelection : bool { Unchanged, Select };
// Whether the area that a window gains as it grows is invalidated, to be drawn on the next update.
enum class NewArea : bool { Valid, Invalidated };

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void InitializeWindows() {
    TbInitWindows();
}
inline WindowPtr NewWindow(WindowRecord* storage, const Rect& bounds, PStringView title,
                           WindowShown shown, int16_t definition, WindowPtr behind,
                           CloseBox closeBox, int32_t referenceValue) {
    return TbNewWindow(storage, bounds, title, shown == WindowShown::Yes, definition, behind,
                       closeBox == CloseBox::With, referenceValue);
}
inline WindowPtr NewColorWindow(WindowRecord* storage, const Rect& bounds, PStringView title,
                                WindowShown shown, int16_t definition, WindowPtr behind,
                                CloseBox closeBox, int32_t referenceValue) {
    return TbNewCWindow(storage, bounds, title, shown == WindowShown::Yes, definition, behind,
                        closeBox == CloseBox::With, referenceValue);
}
inline void CloseWindow(WindowPtr window) {
    TbCloseWindow(window);
}
inline void DisposeWindow(WindowPtr window) {
    TbDisposeWindow(window);
}
inline WindowPtr GetWindowList() {
    return TbGetWindowList();
}
inline WindowPtr FrontWindow() {
    return TbFrontWindow();
}
inline bool IsWindow(const void* address) {
    return TbIsWindow(address);
}
inline WindowPtr WindowFromPort(const Port* port) {
    return TbWindowFromPort(port);
}
inline WindowHit FindWindow(Point global) {
    return TbFindWindow(global);
}
inline void SelectWindow(WindowPtr window) {
    TbSelectWindow(window);
}
inline void ShowWindow(WindowPtr window) {
    TbShowWindow(window);
}
inline void HideWindow(WindowPtr window) {
    TbHideWindow(window);
}
inline void BringToFront(WindowPtr window) {
    TbBringToFront(window);
}
inline void SendBehind(WindowPtr window, WindowPtr behind) {
    TbSendBehind(window, behind);
}
inline void HighlightWindow(WindowPtr window, bool hilited) {
    TbHiliteWindow(window, hilited);
}
inline void SetWindowTitle(WindowPtr window, PStringView title) {
    TbSetWTitle(window, title);
}
inline PString255 GetWindowTitle(WindowPtr window) {
    return TbGetWTitle(window);
}
inline int32_t GetWindowReference(WindowPtr window) {
    return TbGetWRefCon(window);
}
inline void SetWindowReference(WindowPtr window, int32_t value) {
    TbSetWRefCon(window, value);
}
inline void SetWindowPicture(WindowPtr window, Handle picture) {
    TbSetWindowPic(window, picture);
}
inline win32::Window* GetNativeWindow(WindowPtr window) {
    return TbGetWindowHWND(window);
}
inline win32::Window* CreateNativeChildWindow(int kind, win32::Window* parent, const Rect& rect,
                                              uint32_t style) {
    return TbCreateChildHWND(kind, parent, rect, style);
}
inline WindowPtr WindowFromNativeWindow(win32::Window* native) {
    return TbWindowFromHWND(native);
}
inline Rect GetWindowBounds(WindowPtr window) {
    return TbGetWindowBounds(window);
}
inline void MoveWindow(WindowPtr window, int left, int top, WindowSelection selection) {
    TbMoveWindow(window, left, top, selection == WindowSelection::Select);
}
inline void SizeWindow(WindowPtr window, int width, int height, NewArea newArea) {
    TbSizeWindow(window, width, height, newArea == NewArea::Invalidated);
}
inline void ZoomWindow(WindowPtr window, WindowPart part, WindowSelection selection) {
    TbZoomWindow(window, part, selection == WindowSelection::Select);
}
inline void SetMinimumWindowSize(WindowPtr window, int minimumWidth, int minimumHeight) {
    TbPositionNativeWindow(window, minimumWidth, minimumHeight);
}
inline void DragWindow(WindowPtr window, Point start, const Rect& limits = {}) {
    TbDragWindow(window, start, limits);
}
inline Point GrowWindow(WindowPtr window, Point start, const Rect& limits) {
    return TbGrowWindow(window, start, limits);
}
inline bool TrackGoAway(WindowPtr window, Point start) {
    return TbTrackGoAway(window, start);
}
inline bool TrackZoomBox(WindowPtr window, Point start, WindowPart part) {
    return TbTrackBox(window, start, part);
}
inline void CaptureMouse(bool on) {
    TbCaptureMouse(on);
}
inline void InvalidateRect(const Rect& rect) {
    TbInvalRect(rect);
}
inline void InvalidateRegion(const Region& region) {
    TbInvalRgn(region);
}
inline void ValidateRect(const Rect& rect) {
    TbValidRect(rect);
}
inline void ValidateRegion(const Region& region) {
    TbValidRgn(region);
}
inline void BeginUpdate(WindowPtr window) {
    TbBeginUpdate(window);
}
inline void EndUpdate(WindowPtr window) {
    TbEndUpdate(window);
}
inline void DrawGrowIcon(WindowPtr window) {
    TbDrawGrowIcon(window);
}
inline Region& GetDesktopRegion() {
    return TbGetGrayRgn();
}

}  // namespace toolbox

}  // namespace kz
