// The arrow keys, Home and End of edit fields: the caret and the selection move by character,
// by word, to a line's start or end, or by a line, and Shift extends the selection from its
// anchor, the end that stays put.
#pragma once

#include <cstdint>

#include "platform/toolbox/events.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

// Shift extends; Command moves by word, or to the text's start or end. Other keys go to the
// layer's own handling. The anchor is kept between keys for one edit record at a time.
void HandleEditArrowKey(uint8_t key, EventModifiers modifiers, TextEditHandle edit);

}  // namespace kz
