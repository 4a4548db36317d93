// Where the line around a position of a text-edit record begins or ends: what Home and End go to.
#pragma once

#include "platform/toolbox/text_edit.h"

namespace kz {

enum class LineEnd : bool { Start, End };

// A character count: the start of the position's line, or the start of the next one. On the last
// line the end is the end of the text. A position past the text counts as its end.
int LineBoundary(int position, LineEnd which, const TextEditRecord& record);

// False for a record whose line table was never filled, which carries a marker there instead.
bool HasLineTable(const TextEditRecord* record);

}  // namespace kz
