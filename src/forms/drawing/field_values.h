// Field objects drawn with the value of their field in the record shown, boolean fields as a pair
// of labelled radio buttons, and the entry of a boolean field by mouse and keys.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "db/engine/records/field_value.h"
#include "forms/form_object.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "ui/toolkit/text/text_boxes.h"

namespace kz {

struct EventRecord;
struct FieldArray;
class RecordBuffer;

enum class FieldDrawing : bool { Layout, WithValue };
// Whether the field holds the entry, which a field that shows its focus rings.
enum class EntryFocus : bool { Elsewhere, OnField };

// Draws the field at its rectangle moved by the drawing offsets, with the value of `record`, which
// belongs to `fields` (the form's table); a field of another table takes that table's current
// record. Layout drawing, or no record, shows the field without a value.
void DrawFieldObject(const FieldObject& field, const FieldArray* fields, const RecordBuffer* record,
                     FieldDrawing drawing, EntryFocus focus);

// While the running process's list value cache is set, a recording cache receives each value
// drawn and a replaying one gives the values back in the same order.

// The text of a field value of that type through the object's format; empty for the types that
// show no text.
std::string FieldValueDisplayText(const FieldValue& value, FieldType type, PStringView format);
// The text as the field object shows it: one bullet a character when the object conceals its value
// (a password), else as it stands.
std::string ShownFieldText(const FieldObject& field, std::string text);
// The object's own justification, else numbers to the right and the rest by the system.
TextJustification FieldJustification(const FieldObject& field, FieldType type);

// Values prepared for each field of a table, by field number from 1 (entry 0 for field 1): a text,
// or for a boolean field its value, 2 standing for mixed. A field without an entry shows no text,
// and a boolean without one is mixed.
struct PreparedFieldValue {
    bool present = false;
    std::string text;
    int boolean = 2;
};
using PreparedFieldValues = std::vector<PreparedFieldValue>;

// Draws the field from the prepared values of `fields`; nothing for a field of another table.
void DrawFieldObjectPlain(const FieldObject& field, const FieldArray& fields,
                          const PreparedFieldValues& values);

// From `fields` when given, else from the field's own table.
bool FieldIsBoolean(const FieldObject& field, const FieldArray* fields);
// Without extras a field is enterable.
bool FieldIsEnterable(const FieldObject& field);

// The two labels of a boolean, split at the first ';'; an empty format takes the program's own.
// With one label the value is shown as a check box.
void DrawBooleanPair(const Rect& rect, int value, PStringView format);

// Whether a boolean's look may answer a mixed state, which reads as -1.
enum class BooleanStates : bool { Two, WithMixed };

// The value of a boolean field after a click (handed to the look, which tracks the mouse) or a
// key: an arrow or the space bar toggles, the first letter of a label picks it. A value that
// changes has the rectangle redrawn. The look polls the mouse until the release and does not
// yield.
int TrackBooleanField(const EventRecord& event, const Rect& rect, int value, PStringView format,
                      const FieldObject* field, BooleanStates states);

}  // namespace kz
