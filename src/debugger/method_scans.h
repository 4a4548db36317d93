// Scans of tokenized code and look-ups in the structure that the debugger and the editors share.
// Nothing here yields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "language/code/method_code.h"

namespace kz {

struct FieldArray;
struct FormObject;

// Whether evaluating the code can change nothing: it assigns nothing, calls no method or plug-in
// routine, has no control structure and uses only commands without side effects.
bool IsSafeExpression(const MethodCode& code);

// What is wrong with a line that is to be a condition or an expression: 0 for nothing, else the
// item of 'STR#' 872 that says it. With `assignmentAllowed` false an assignment is wrong too.
enum class AssignmentUse { Allowed, Refused };
int16_t CheckMethodStructure(const MethodCode& code, AssignmentUse assignments);

// Whether the code calls the command; `first` tells whether it is the code's first word.
bool MethodUsesCommand(const MethodCode& code, int16_t command, bool* first = nullptr);

// Sets the marker word of line `index`, from 1, when the list has that many lines.
void SetCodeBlockMarker(CodeList& code, int16_t value, int index);

// The field's name cut to `maximum`, or with `withPath` its reference text with the subtable path.
enum class FieldNaming { NameOnly, WithPath };
std::string FieldNameOrPath(const FieldArray& table, int field, size_t maximum, FieldNaming naming);
// The table's field numbers in the order of their names.
std::vector<int16_t> FieldsByName(const FieldArray& table);

// The number from 1 of the table's form with that id; -1 when none.
int FindFormById(const FieldArray& table, int16_t formId);
// The method resource of a field or an active object, 0 when it has none; -1 for other objects.
int FormObjectMethodNumber(const FormObject& object);

// The table at the top of a subtable's tree.
const FieldArray& TopTableOf(const FieldArray& table);
// Whether `subtable` lies in the tree of `table`, or is it.
bool ContainsSubtable(const FieldArray& table, const FieldArray& subtable);

}  // namespace kz
