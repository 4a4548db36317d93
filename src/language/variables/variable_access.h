// Reading and writing the variables of the running process by name or by reference. Values that
// are answered by reference are borrowed: they are good until the next assignment or yield.
// Nothing here yields, except to show an error.
#pragma once

#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "language/variables/variable.h"

namespace kz {

struct Token;

VariableTable& InterprocessVariables();
// The table installed in the running process: a dialog's while one is entered, else its own.
VariableTable& ProcessVariables();

// Interprocess variables. The name carries no prefix; a missing variable reads as undefined and is
// created by a write, which replaces the value whatever type it was declared with.
const ValueCell& GetVariableValue(PStringView name);
void SetVariableValue(PStringView name, OwnedValue value);

// The same for process variables.
const ValueCell& GetProcessVariableValue(PStringView name);
void SetProcessVariableValue(PStringView name, OwnedValue value);

// Whether the variable that the last GetVariableValue (interprocess) or GetProcessVariableValue
// found has its objects disabled; false when it found none or the variable has gone since.
bool IsCurrentVariableDisabled(VariableScope scope);

// Replaces the value of the variable at the index, from 1, whatever its type, and marks it changed.
void SetVariableAtIndex(VariableTable& table, int index, OwnedValue value);

// A variable that holds a longint stays one.
void SetProcessLongVariable(PStringView name, int32_t number);

// The variable that mirrors the process's OK flag. A process starts with it, at 0 as the flag.
inline constexpr char kOKVariableName[] = "OK";
// Copies the process's OK flag into its variable OK.
void SyncOKVariable();
// Sets the flag and the variable.
void SetOKVariable(bool ok);

// From a variable or parameter token.
VariableRef MakeVariableRef(const Token& token);
// Old structures mark an interprocess name with one character, the lozenge, in place of the
// prefix: a name that begins with it and holds more gets the interprocess prefix in its place. The
// lozenge alone and every other name are left as they are, and so is every name while the syntax
// texts are not installed. Names of variables, sets and selections all take this form.
void ExpandInterprocessPrefix(PString255& name);

// From a name as a method would write it, with the prefix of its scope.
VariableRef ParseVariableName(PStringView prefixedName);

// The whole variable, whatever element the reference names. Null when it does not exist.
VariableSlot* FindVariableSlot(const VariableRef& variable);
// Null, with an error raised, only for a local variable whose method is not running.
VariableSlot* FindOrCreateVariableSlot(const VariableRef& variable);

// The array that a reference names: a variable, or a row of a two-dimensional one. Null when it
// names anything else.
ArrayValue* FindArray(VariableSlot* slot, const VariableRef& variable);
inline ArrayValue* FindArray(const VariableRef& variable) {
    return FindArray(FindVariableSlot(variable), variable);
}

// A copy of the variable (of the whole array, if it is one) or of the element. Undefined for a
// missing variable; a bad element raises an error as well.
OwnedValue GetVariableByRef(const VariableRef& variable);
// Stores as the assignment statement does, except that the value may be undefined or an array, and
// that a whole array is replaced: a declared variable and an element keep their type. False when
// an error was raised.
bool SetVariableByRef(const VariableRef& variable, OwnedValue value);

// Stores the value converted to the type that the variable has. False, and no change, when there
// is no such conversion.
[[nodiscard]] bool ConvertToVariableType(VariableSlot& variable, const ValueCell& value);

// Gives the variable a type for good. Its value is converted, or else becomes the empty one.
void DeclareVariable(VariableSlot& variable, ValueType type, size_t capacity = kMaxPStringLength);

}  // namespace kz
