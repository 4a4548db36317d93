// Controls: buttons, check boxes, radio buttons and scroll bars.
//
// A control keeps its place in its window when the origin moves, and draws itself whole, whatever
// the clip. Points and rectangles passed in are in the window's local coordinates of the moment.
// A null or disposed control makes a call do nothing and answer zero.
#pragma once

#include "platform/toolbox/windows.h"

namespace kz {

// Definitions. Any other gives a scroll bar, which is vertical when it is higher than wide.
constexpr int16_t kPushButton = 0;
constexpr int16_t kCheckBox = 1;
constexpr int16_t kRadioButton = 2;
constexpr int16_t kChoiceButton = 3;   // shows the current choice of a menu that its owner pops up
constexpr int16_t kUseWindowFont = 8;  // added to one of the above
constexpr int16_t kScrollBar = 16;

constexpr int kScrollBarWidth = 16;

// Parts, which are also the highlight states.
using ControlPart = int16_t;
constexpr ControlPart kNoControlPart = 0;
constexpr ControlPart kButtonPart = 10;
constexpr ControlPart kCheckBoxPart = 11;  // of a radio button too
constexpr ControlPart kUpArrowPart = 20;
constexpr ControlPart kDownArrowPart = 21;
constexpr ControlPart kPageUpPart = 22;
constexpr ControlPart kPageDownPart = 23;
constexpr ControlPart kThumbPart = 129;
constexpr ControlPart kInactiveControl = 255;

constexpr uint8_t kControlShown = 255;

struct ControlRecord {
    ControlRecord** next = nullptr;
    WindowPtr owner = nullptr;
    Rect bounds;  // from the top left corner of the window's content
    // Anything but kControlShown hides it. Callers clear it to change a control without drawing.
    uint8_t visible = 0;
    ControlPart hilite = kNoControlPart;
    int16_t value = 0;
    int16_t minimum = 0;
    int16_t maximum = 0;
    int16_t pageSize = 0;  // how much a scroll bar's view shows; 0 when unknown
    int16_t definition = kPushButton;
    int32_t referenceValue = 0;  // an address goes in as a Ref32's value
    PString255 title;            // '&' marks the next letter as the access key; "&&" shows one
    bool isDefault = false;      // the button that Return presses
    bool hasFocus = false;

    // The layer's own.
    bool clickPosted = false;
};
using ControlHandle = ControlRecord**;

// --- Life

// Goes at the head of the window's list. It is disposed of with the window, even if a caller has
// taken it off that list. Null on failure.
ControlHandle TbNewControl(WindowPtr window, const Rect& bounds, PStringView title, bool visible,
                           int16_t value, int16_t minimum, int16_t maximum, int16_t definition,
                           int32_t referenceValue);
void TbDisposeControl(ControlHandle control);
// Ask before following an address from outside.
bool TbIsControl(const void* address);

// --- Appearance. What a control uncovers is erased and invalidated.

void TbShowControl(ControlHandle control);
void TbHideControl(ControlHandle control);
void TbMoveControl(ControlHandle control, int left, int top);
void TbSizeControl(ControlHandle control, int width, int height);
void TbHiliteControl(ControlHandle control, ControlPart state);
void TbSetCTitle(ControlHandle control, PStringView title);
// On the window's background colour.
void TbDraw1Control(ControlHandle control);
void TbDrawControls(WindowPtr window);

// --- Values. The value is kept within the limits.

int16_t TbGetCtlValue(ControlHandle control);
int16_t TbGetCtlMin(ControlHandle control);
int16_t TbGetCtlMax(ControlHandle control);
int32_t TbGetCRefCon(ControlHandle control);
void TbSetCtlValue(ControlHandle control, int value);
void TbSetCtlMin(ControlHandle control, int minimum);
void TbSetCtlMax(ControlHandle control, int maximum);
// The page size makes the thumb as long as the share that is in view.
void TbSetCtlRange(ControlHandle control, int maximum, int pageSize);
void TbSetCRefCon(ControlHandle control, int32_t value);

// --- The mouse

struct ControlHit {
    ControlPart part = kNoControlPart;
    ControlHandle control = nullptr;
};

// Hidden and inactive controls, and scroll bars with nothing to scroll, are not found.
ControlHit TbFindControl(Point local, WindowPtr window);
ControlPart TbTestControl(ControlHandle control, Point local);

// Follows the mouse until it is released and answers the part pressed, or kNoControlPart if the
// mouse had left it. The action runs at once, and repeats while the mouse stays on the part. It
// does not run for the thumb, whose release sets the value. Can yield.
using ControlAction = void (*)(ControlHandle control, ControlPart part);
ControlPart TbTrackControl(ControlHandle control, Point start, ControlAction action = nullptr);
extern Trap<ControlPart(ControlHandle, Point, ControlAction)> TrackControlTrap;

// Queues a click that the control's owner finds and tracks like any other, and that counts wherever
// the mouse is. The point is from the control's top left corner; without one, its middle.
void TbPostControlClick(ControlHandle control);
void TbPostControlClick(ControlHandle control, Point within);

// Whether a control starts visible; the wrapper of TbNewControl below takes it for the flag.
enum class ControlShown : bool { No, Yes };

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline ControlHandle NewControl(WindowPtr window, const Rect& bounds, PStringView title,
                                ControlShown shown, int16_t value, int16_t minimum, int16_t maximum,
                                int16_t definition, int32_t referenceValue) {
    return TbNewControl(window, bounds, title, shown == ControlShown::Yes, value, minimum, maximum,
                        definition, referenceValue);
}
inline void DisposeControl(ControlHandle control) {
    TbDisposeControl(control);
}
inline bool IsControl(const void* address) {
    return TbIsControl(address);
}
inline void ShowControl(ControlHandle control) {
    TbShowControl(control);
}
inline void HideControl(ControlHandle control) {
    TbHideControl(control);
}
inline void MoveControl(ControlHandle control, int left, int top) {
    TbMoveControl(control, left, top);
}
inline void SizeControl(ControlHandle control, int width, int height) {
    TbSizeControl(control, width, height);
}
inline void HighlightControl(ControlHandle control, ControlPart state) {
    TbHiliteControl(control, state);
}
inline void SetControlTitle(ControlHandle control, PStringView title) {
    TbSetCTitle(control, title);
}
inline void DrawOneControl(ControlHandle control) {
    TbDraw1Control(control);
}
inline void DrawControls(WindowPtr window) {
    TbDrawControls(window);
}
inline int16_t GetControlValue(ControlHandle control) {
    return TbGetCtlValue(control);
}
inline int16_t GetControlMinimum(ControlHandle control) {
    return TbGetCtlMin(control);
}
inline int16_t GetControlMaximum(ControlHandle control) {
    return TbGetCtlMax(control);
}
inline int32_t GetControlReference(ControlHandle control) {
    return TbGetCRefCon(control);
}
inline void SetControlValue(ControlHandle control, int value) {
    TbSetCtlValue(control, value);
}
inline void SetControlMinimum(ControlHandle control, int minimum) {
    TbSetCtlMin(control, minimum);
}
inline void SetControlMaximum(ControlHandle control, int maximum) {
    TbSetCtlMax(control, maximum);
}
inline void SetControlRange(ControlHandle control, int maximum, int pageSize) {
    TbSetCtlRange(control, maximum, pageSize);
}
inline void SetControlReference(ControlHandle control, int32_t value) {
    TbSetCRefCon(control, value);
}
inline ControlHit FindControl(Point local, WindowPtr window) {
    return TbFindControl(local, window);
}
inline ControlPart TestControl(ControlHandle control, Point local) {
    return TbTestControl(control, local);
}
inline ControlPart TrackControl(ControlHandle control, Point start,
                                ControlAction action = nullptr) {
    return TbTrackControl(control, start, action);
}
inline void PostControlClick(ControlHandle control) {
    TbPostControlClick(control);
}
inline void PostControlClick(ControlHandle control, Point within) {
    TbPostControlClick(control, within);
}

}  // namespace toolbox

}  // namespace kz
