// The values that form objects show: reading and writing the variable of an active object, the
// number a choice object takes from it, the text of a value by its display format, and pictures by
// their display code.
#pragma once

#include <cstdint>
#include <string>

#include "forms/form_object.h"
#include "language/values/value_cell.h"

namespace kz {

// The value is borrowed from the variable table: good until the next assignment or yield, which
// drawing never makes. An object whose variable does not exist shows the undefined value.
struct ObjectVariable {
    const ValueCell* value = &kUndefinedValue;
    bool disabled = false;
};
// From the interprocess table when the object says so, else from the running process's.
ObjectVariable ReadObjectVariable(const ActiveObject& object);
void WriteObjectVariable(const ActiveObject& object, OwnedValue value);

// A real truncated, a longint as it is, an eight-byte value by its low word; 0 for the rest.
int32_t ValueNumber(const ValueCell& value);
// The number written back in the variable's own kind; any kind but these becomes a real.
OwnedValue ValueOfSameKind(const ValueCell& like, int32_t number);
// Whether the value is a number that is not 0.
bool ValueIsOn(const ValueCell& value);

// The code of a date or time format: its first character when that is below 32, else its length.
int16_t DateTimeFormatCode(PStringView format);
// The code of a picture format: its first character modulo 16 when that is below 32, else its
// length.
int PictureDisplayCode(PStringView format);

// The value as text through the display format: reals, longints and eight-byte values by the
// number format, texts and strings by the alpha format, dates and times by their format code.
// Empty for kinds that have no text.
std::string ValueText(const ValueCell& value, PStringView format);

// Draws the picture into the rectangle as the display code says, clipped to it: 1 centred and 4
// at the top left at its own size, 3 on the background at the top left, 5 and 6 scaled down to fit
// keeping proportions (6 centred), any other scaled to fill. Without a picture the rectangle is
// filled white, except for code 3.
void DrawPictureByDisplayCode(Handle picture, const Rect& rect, int code);

// The text box that shows a text object's text from its scroll on, in the current port's font.
// The scroll is in pixels of whole lines of the text's own height, as its bar and its entry count
// them, while a text box sets its lines one pixel further apart: the box moves up by as many of
// its own lines, so that the line the bar gives is the first shown. Its bottom stays, so that the
// lines below it show too.
Rect ScrolledTextBox(const Rect& rect, int16_t scroll);

}  // namespace kz
