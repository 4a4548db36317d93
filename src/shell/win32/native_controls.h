// Pressing controls on the user's behalf, and a list to choose from.
#pragma once

#include <cstdint>
#include <span>

#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

struct ControlRecord;

// Presses each control of the front window whose title marks the character with '&', and answers
// how many there were. The character is in the Windows set.
int PressMnemonicButton(uint8_t character);
// Shows it pressed for a moment, then has its window get a click on it. Ignores null and inactive
// controls.
void FlashAndClickButton(ControlRecord** control);
// The point is relative to the control's top left corner.
void ClickControlAt(ControlRecord** control, Point point);

// The position from 1 of the name chosen; 0 when the user cancels.
int ChooseFromListDialog(PStringView title, std::span<const PString255> names);

}  // namespace kz
