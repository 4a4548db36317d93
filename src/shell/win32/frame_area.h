// The frame window: its title, its menu bar and the part of it that document windows may use.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

constexpr int kToolBarHeight = 30;

// In global coordinates. It includes the menu bar's strip, and starts lower with the tool bar.
Rect GetFrameContentRect();
int GetFullScreenWidth();
int GetFullScreenHeight();
int GetSystemMenuHeight();

void SetFrameTitle(PStringView title);
// Leaves that much room above the client window, for the tool bar.
void PlaceMDIClientBelow(int top);

// Each does nothing when repeated.
void HideFrameMenu();
void ShowFrameMenu();

// The frame's last menu is the Help menu. An empty text makes a separator.
int CountLastMenuItems();
void InsertLastMenuItem(int afterItem, PStringView text, uint16_t command);
// Items count from 1.
void DeleteLastMenuItem(int item);

// Above 0 while an editor tracks the mouse by itself; the frame's procedure asks.
inline int TrackingLoopDepth = 0;
inline void EnterTrackingLoop() {
    ++TrackingLoopDepth;
}
inline void LeaveTrackingLoop() {
    --TrackingLoopDepth;
}

}  // namespace kz
