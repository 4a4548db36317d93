// Active objects that show a number as one cell of a picture cut into a grid: picture buttons,
// which step through their frames when pressed and can animate by themselves, picture pop-up
// menus, and the cell grids that the looks draw.
//
// The trackers poll the mouse until the release and do not yield: no other process runs while the
// button is held.
#pragma once

#include "forms/form_object.h"
#include "platform/toolbox/menus.h"

namespace kz {

struct EventRecord;
struct WindowRecord;

// The value v shows cell v + 1. Disabled with the disabled frame, the last cell; with rollover
// and the mouse inside, the rollover cell.
void DrawPictureButton(ActiveObject& object, const Rect& rect);
// The value v shows cell v.
void DrawPictureMenuObject(ActiveObject& object, const Rect& rect);
// Through the object's look, with the variable's number as the selected cell.
void DrawCellGridObject(ActiveObject& object, const Rect& rect);

// Steps a picture button through its frames while the mouse is held in it: from the value one
// frame on (back with shift), or on and on every 8 ticks with keep stepping, wrapping with wrap.
// Writes the frame shown at the release, or 0 for a button that springs back. An animated button
// is not tracked. True when the click counts. `rect` is where the object is drawn.
bool TrackPictureButton(ActiveObject& object, const Rect& rect, const EventRecord& click);

// The idle step of a visible picture button: the rollover frame while the mouse is over it, else
// the next frame of its animation once its interval has passed. True when it must be redrawn; an
// empty `update` asks for no redraw for the animation.
bool StepPictureButton(WindowRecord* window, ActiveObject& object, const Rect& rect,
                       const Rect& update);

// Pops the whole picture up as a menu of its cells at the click; true when a cell other than the
// current one was chosen, which then becomes the variable's value.
bool PopUpPictureMenu(ActiveObject& object, const Rect& rect, const EventRecord& click);
// The menu definition of that menu.
void PictureMenuDefinition(MenuMessage message, MenuHandle menu, Rect& menuRect, Point hit,
                           int16_t& item);

// Tracks a click through the look; true when another cell was chosen and written.
bool TrackCellGridObject(ActiveObject& object, const Rect& rect);

// Buttons, invisible and area buttons, bevel buttons, default buttons, separator lines, and
// picture buttons that spring back.
bool IsButtonLikeObject(const FormObject& object);

}  // namespace kz
