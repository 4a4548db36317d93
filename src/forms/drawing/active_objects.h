// Active objects: a variable of the language shown as an area, a button, a check box, a pop-up
// menu, a scrollable list, a scale and the other display types, drawn with the variable's value in
// the object's own look or the current one.
#pragma once

#include <string>

#include "forms/form_object.h"
#include "language/values/value_cell.h"

namespace kz {

// Whether the areas that packages draw are drawn with the other objects, or left out.
enum class ExternalAreas : bool { Drawn, Skipped };

// Draws the object at its rectangle moved by the drawing offsets. `focus` is the object that has
// the window's focus, or null. A hidden object draws nothing, not even its border.
void DrawActiveObject(Handle object, Handle focus, ExternalAreas externalAreas);

// Whether the variable of an active object has its objects disabled; false for other kinds.
bool ActiveObjectDisabled(const FormObject& object);

// A message that draws the part at the rectangle in the object's colours, its border style as the
// variant and its format as the title, enabled. The object must outlive the message.
LookMessage FillActiveLookMessage(const ActiveObject& object, LookPart part, const Rect& rect);

// The value as text in the rectangle, through the object's format and alignment.
void DrawVariableText(const ActiveObject& object, const Rect& rect, const ValueCell& value);

// The text of the current item of a pop-up: the selected element of an array, or the value itself.
// Empty for kinds that have no text.
std::string CurrentItemText(const ActiveObject& object, const ValueCell& value);

// Whether the window of the current port is the active one.
bool PortWindowIsActive();

}  // namespace kz
