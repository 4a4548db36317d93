// Reading and writing a variable that has been found. The functions that answer with an error leave
// it to the caller to raise it, since only the caller knows the variable's name.
#pragma once

#include <optional>
#include <string>

#include "language/errors.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "language/variables/variable.h"

namespace kz {

// None when the access succeeded, or when it failed for lack of memory and has raised that itself.
using AccessError = std::optional<SyntaxError>;

// Replaces the cell by what the value counts as in an expression: a copy of it, or for an array its
// current element number. False when an error was raised.
bool CopyAsOperand(const ValueCell& value, ValueCell& cell);

// Replaces the cell by the value in the form that variables without a declared type
// hold it in: a real for any number, a text for any string. Takes the value out of the cell.
void MoveAsUndeclared(ValueCell& value, ValueCell& cell);

// The assignment statement; takes the value out of the cell. A number assigned to an array becomes
// its current element number.
AccessError AssignToSlot(VariableSlot& variable, ValueCell& value);

// The element must be given; the second one may be kNoElement.
AccessError ReadElement(const ValueCell& array, int32_t element, int32_t second, ValueCell& cell);
AccessError WriteElement(VariableSlot& array, int32_t element, int32_t second,
                         const ValueCell& value);

// The variable as source text names it, for messages.
std::string VariableText(const VariableRef& variable);

// Raises the error, if there is one, and answers whether all is well.
bool ReportAccess(AccessError error, const VariableRef& variable);

}  // namespace kz
