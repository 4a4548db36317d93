// Creating, placing, sizing and decorating the engine's windows.
#pragma once

#include <cstdint>

#include "platform/toolbox/events.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/windows.h"

namespace kz {

// Set when the background window is resized or invalidated here.
inline bool MainWindowChanged = false;
// Cleared to have the next window put exactly where it is asked for.
inline bool CheckNextWindowPlace = true;
// Set to have GetNewDialogCentered leave the next dialog hidden.
inline bool KeepNextDialogHidden = false;

// As toolbox::NewWindow, but a window whose title bar would be out of reach is moved into the
// frame. One whose bottom is at -1000 or above that is meant to be unseen, and stays there.
WindowPtr NewWindowOnScreen(WindowRecord* storage, const Rect& bounds, PStringView title,
                            bool visible, int16_t definition, WindowPtr behind, bool hasCloseBox,
                            int32_t referenceValue);

// Takes the variant made for a larger screen if there is one. Null when there is no such dialog.
WindowPtr GetNewDialogCentered(int16_t id, WindowPtr behind = kInFrontOfAll);

// `wanted` if its top is on the desktop; otherwise a place a step on from the last plug-in window.
Rect StaggeredWindowRect(const Rect& wanted, int height, int width);

// These let the user resize the window that is the current port, and answer whether it changed.
// Sizes have the height in v and the width in h.
bool TrackGrowWindow(const EventRecord& mouseDown, Point minimum);
bool TrackGrowWindowLimited(const EventRecord& mouseDown, Point minimum, Point maximum);

// Leaves the window as the current port.
void InvalidateWindowContent(WindowPtr window);
// Of the window that is the current port.
void DrawGrowIconOnly();

// Both ignore null.
void DrawControlIfVisible(ControlRecord** control);
void SetControlInactive(ControlRecord** control, bool inactive);

// Whether it is the window whose menus are in force. For null: whether the front window is the
// running process's.
bool IsFrontFormWindow(WindowPtr window);

// Ignores null. The user process's windows keep their titles until it shows the structure's menus.
void SetWindowTitleIfChanged(WindowPtr window, PStringView title);
// For a form that titles its window after its table: the running process's own window keeps the
// title that a method gave it. Empty for another window, or when no method gave one.
PStringView TitleGivenByMethod(WindowPtr window);

int16_t WindowTypeToDefinition(int type);

// The message of a mouse-down that stands for a tool bar button; its time is the packed choice.
constexpr FourCharCode kToolBarClick = "Tool"_code;
MenuChoice MenuSelectFromEvent(const EventRecord& mouseDown);

}  // namespace kz
