// Text laid out in a box, in the current port's font. Lines break where the width runs out, at any
// character; a carriage return always breaks.
#pragma once

#include <string_view>

#include "platform/geometry.h"
#include "platform/pstring.h"

namespace kz {

enum class TextJustification : int16_t { ForceLeft = -2, Right = -1, System = 0, Centre = 1 };

// How many leading characters fit in the width; at least 1 for a text that is not empty.
int FitTextInWidth(std::string_view text, int width);

// The lines are ascent + descent + leading + 1 apart. A box of one line and a half or less shows
// only the text up to the first carriage return.
void DrawTextBox(std::string_view text, const Rect& rect, TextJustification justification);
// Whether the box, in the current port's font, is such a box of one line.
bool TextBoxShowsOneLine(const Rect& rect);

struct TextBoxSize {
    int width = 0;
    int height = 0;
};
TextBoxSize MeasureTextBox(std::string_view text, int wrapWidth);

// At the pen; a text that does not fit ends in "..." within the width.
void DrawTextFitted(std::string_view text, int width);

int CountReturns(PStringView text);

}  // namespace kz
