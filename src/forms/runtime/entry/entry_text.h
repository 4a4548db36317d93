// The edit record of an open entry: making it over an object, counting the lines of a text, and
// showing a value that a method changed while the entry is open. An open entry shows a value in its
// entry form, not its display form: a real without its format, a date as digits, a time with its
// seconds. Nothing here yields.
#pragma once

#include <cstdint>
#include <string>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

class RecordBuffer;
struct FieldArray;
struct ValueCell;

// A deactivated edit record whose view is the rectangle moved by the drawing offsets and whose
// text is laid out as the form shows the object's text, from `scroll` pixels above the view
// (ObjectTextDestination). Null when memory runs out.
[[nodiscard]] TextEditHandle NewEntryEditRecord(const Rect& rect, int16_t font, int16_t size,
                                                uint8_t style, int16_t scroll);

// The lines of the text wrapped in the rectangle; 0 for an empty text.
[[nodiscard]] int CountTextLines(std::string_view text, const Rect& rect, int16_t font,
                                 int16_t size, uint8_t style);

// The value in its entry form; `emptyTemplate` is the entry filter's template, which chooses the
// form of a date. The element at an array's current index; empty for pictures and others.
[[nodiscard]] std::string EntryFormOfValue(const ValueCell& value, PStringView emptyTemplate);

// The object's variable replaces the text of its open entry.
void RefreshEntryFromVariable(Handle activeObject, TextEditHandle edit);
// The field replaces the text of its open entry; without a record the text is emptied. Pictures
// and booleans are drawn again instead.
void RefreshEntryFromField(const FieldArray& fields, const RecordBuffer* record, Handle fieldObject,
                           TextEditHandle edit);

}  // namespace kz
