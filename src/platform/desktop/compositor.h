// Puts the stack of windows together on the screen and presents what has changed.
//
// The desktop port draws on the screen itself. Its marks are carried, as an exclusive-or, across
// whatever changes beneath them, so that feedback drawn twice always vanishes.
#pragma once

#include "platform/graphics/region.h"

namespace kz {

class DesktopWindow;

// Puts the window just behind `inFront`, or with null in front of its level.
void StackBehind(DesktopWindow& window, const DesktopWindow* inFront);
void Unstack(DesktopWindow& window);

void DamageScreen(const Rect& rect);
// Has the next refresh remove what the desktop port has drawn.
void WipeDesktopMarks();

// Answers what it has presented: nothing while nothing changes.
Region RefreshScreen();

// Holds nest; while there is one, a refresh does nothing.
void HoldScreen();
void ReleaseScreen();

}  // namespace kz
