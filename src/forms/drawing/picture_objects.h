// Active objects that show a number as one cell of a picture cut into a grid: picture buttons,
// which step through their frames when pressed and can animate by themselves, picture pop-up
// menus, and the cell grids that the looks draw.
#pragma once

#include "forms/form_object.h"

namespace kz {

// The value v shows cell v + 1. Disabled with the disabled frame, the last cell; with rollover
// and the mouse inside, the rollover cell.
void DrawPictureButton(ActiveObject& object, const Rect& rect);
// The value v shows cell v.
void DrawPictureMenuObject(ActiveObject& object, const Rect& rect);
// Through the object's look, with the variable's number as the selected cell.
void DrawCellGridObject(ActiveObject& object, const Rect& rect);

// Buttons, invisible and area buttons, bevel buttons, default buttons, separator lines, and
// picture buttons that spring back.
bool IsButtonLikeObject(const FormObject& object);

}  // namespace kz
