// Making the elements of the label document, and what a field element shows: the references of its
// fields in the editor, the current record's values on a printed label.
//
// The makers refuse, beeping for 10 ticks, when the document holds kMostLabelElements already;
// duplicating refuses silently. Nothing here yields.
#pragma once

#include <optional>
#include <string>

#include "db/files/fields.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "print/labels/label_document.h"

namespace kz {

// Fields that a field element can show. A field element whose last field has another type, or is
// a picture, takes no further fields.
bool LabelAcceptsFieldType(FieldType type);
bool ElementAcceptsField(const LabelElement& element, FieldType type);

// The height of a line of the element's font, and of the element's text lines together. The
// current port's text state is left as it was.
int ElementLineHeight(const LabelElement& element);
int ElementTextHeight(const LabelElement& element);

// A text element at `at`, one line high and as wide as the text; at most 255 characters are kept.
// The index of the element, or none when refused.
std::optional<int> AddTextElement(LabelDocument& document, std::string_view text, Point at,
                                  const LabelElement& look);
// A shape of kind 2 to 5 over `rect`, at least 3 by 3.
std::optional<int> AddShapeElement(LabelDocument& document, LabelElementKind kind, Rect rect,
                                   const LabelElement& look);
// A picture element at `at`, at the size of the picture's frame; `picture` in the memory form.
std::optional<int> AddPictureElement(LabelDocument& document, ByteVector picture, Point at);

enum class FieldPlacement : uint8_t { SameLine, NewLine };
// A new field element at `at` showing the field, taking `look`, one line high. It is 1.2 times as
// wide as the field's reference, or 3 times for an element converted from the older label
// settings, whose further fields join it on the same line.
enum class FieldRoom : uint8_t { Editor, Converted };
std::optional<int> AddFieldElement(LabelDocument& document, TableNumber table, FieldNumber field,
                                   Point at, const LabelElement& look,
                                   FieldRoom room = FieldRoom::Editor);
// Adds the field to the field element `index`, which grows by a line for a field on a new line.
void AddFieldToElement(LabelDocument& document, int index, TableNumber table, FieldNumber field,
                       FieldPlacement placement);

// What the editor shows for a field element: its fields' references, joined by "+" or, before a
// field on a new line, by a carriage return.
std::string FieldReferencesText(const LabelElement& element);

// What a printed field element shows for the current records of the fields' tables; a picture
// field gives its picture instead, in `picture`.
std::string FieldElementText(const LabelElement& element, Handle* picture);

}  // namespace kz
