// Inside look 4: the outlines, bevels and marks that its parts and its tracking share.
#pragma once

#include "platform/geometry.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz::looks {

// The closed path of the rectangle with its corners cut, in the current pen: size 4 and 5 cut one
// pixel (4 also pulls the right and bottom in by one), 8 two, 11 three, any other size itself.
void CutCornerFrame(const Rect& rect, int size);

// By look_variant: plain framed, grey framed, raised, sunken, or double (three frames growing
// outward).
void DrawRectStyle(const Rect& rect, int16_t variant);

// The edges of a bevel button, released or pressed.
void DrawGreyBevelEdges(const Rect& rect, Press press);

void DrawGreyPushButton(const LookMessage& message, bool pressed);
void DrawGreyPopUpList(const LookMessage& message);

enum class IconState { Released = 0, Pressed = 1, Disabled = 2 };
// The check or radio mark of the message's part and value, at the left of its rectangle.
void DrawGreyCheckMark(const LookMessage& message, IconState state);
// A 12 x 12 colour icon, vertically centred at the box's left edge.
void DrawCheckIcon(const Rect& box, int id);

}  // namespace kz::looks
