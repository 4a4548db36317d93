// The values that form objects show: reading and writing the variable of an active object, the
// number a choice object takes from it, the text of a value by its display format, and pictures by
// their display code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form_object.h"
#include "language/values/value_cell.h"
#include "platform/geometry.h"
#include "ui/toolkit/text/text_boxes.h"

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

// The number written back in the variable's own kind; any kind but these becomes a real.
OwnedValue ValueOfSameKind(const ValueCell& like, int32_t number);
// Whether the value is a number that is not 0.
bool ValueIsOn(const ValueCell& value);

// The state that a check box or radio button shows: 0 off, 1 on, and 2 mixed for a check box with
// three states, whose number is rounded and kept within 0 to 2; any other object is on while its
// value is a number that is not 0.
int CheckBoxState(const ActiveObject& object, const ValueCell& value);

// A format whose first character is below this is a code; any other is counted by its length.
constexpr uint8_t kFirstFormatCharacter = 32;
// The code of a date or time format: its first character when that is below 32, else its length.
int16_t DateTimeFormatCode(PStringView format);
// The code of a picture format: its first character modulo 16 when that is below 32, else its
// length.
int PictureDisplayCode(PStringView format);
// The code of the truncated, not centred display: the user can move such a picture in its frame.
constexpr int kDraggablePictureCode = 3;
// The other display codes of a picture format that draw it otherwise than scaled to fill.
constexpr int kPictureCentred = 1;
constexpr int kPictureAtTopLeft = 4;
constexpr int kPictureFitted = 5;
constexpr int kPictureFittedCentred = 6;
// Picture formats keep their display code in the low bits of their first character.
constexpr int kPictureCodeModulus = 16;

// The value as text through the display format: reals, longints and eight-byte values by the
// number format, texts and strings by the alpha format, dates and times by their format code.
// Empty for kinds that have no text.
std::string ValueText(const ValueCell& value, PStringView format);

// Draws the picture into the rectangle as the display code says, clipped to it: 1 centred and 4
// at the top left at its own size, 3 on the background at the top left, 5 and 6 scaled down to fit
// keeping proportions (6 centred), any other scaled to fill. Without a picture the rectangle is
// filled white, except for code 3.
void DrawPictureByDisplayCode(Handle picture, const Rect& rect, int code);

// Where the lines of a field's or variable's text are laid out, for `view`, the object's rectangle
// where it is drawn, scrolled `scroll` pixels: one pixel in from its left and right edges, where
// the form's text boxes set a line to either side, and from `scroll` pixels above its top. The
// form's drawing of the object, the text its bar scrolls and its open entry all lay their lines out
// from here, a font's height apart and broken between words, so that no line moves when the entry
// opens in the object or leaves it, or when the bar moves.
Rect ObjectTextDestination(const Rect& view, int16_t scroll);

// Draws the text of a field or variable object in the current port's font and colours, leaving
// the background as it is: a box of one line, unscrolled, as a text box; any other laid out from
// ObjectTextDestination and clipped to the rectangle.
void DrawObjectText(std::string_view text, const Rect& rect, int16_t scroll,
                    TextJustification justification);

}  // namespace kz
