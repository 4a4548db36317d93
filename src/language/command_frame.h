// What a built-in command is given, and how it reads its parameters and gives its result.
//
// A command runs only when its parameters fit its signature (code/command_syntax.h), so a handler
// reads them without checking number or type:
//
//   // "source: text; start: number; count: number?"
//   void ExtractSubstring(CommandFrame& frame) {
//       const std::string_view source = GetParamText(frame, parameters::ExtractSubstring::kSource);
//       const int32_t count =
//           GetOptionalParamLong(frame, parameters::ExtractSubstring::kCount).value_or(INT32_MAX);
//       SetResultText(frame, ...);
//   }
//
// Indexes count from 1, over the parameters as they were written: an optional one that was left out
// takes no index. The commands name them from the command table, which generates a structure of
// positions for each command. A parameter that is absent or of another type reads as zero or empty.
// Whatever the Get functions answer stays good until the command returns, through yields and
// writes, and is never the command's to free; those for arrays, pictures and BLOBs in place say
// otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "language/code/token.h"
#include "language/errors.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "language/values/value_cell.h"
#include "platform/toolbox/memory.h"

namespace kz {

class MethodCode;
struct MethodContext;
struct Reference;
struct VariableSlot;

// A pointer that is followed in the call (`p->`) arrives as what it points to.
enum class ParameterKind : uint8_t { Absent, Value, Variable, Field, Table, Marker, Formula };

// Made by the runner. Commands go through the functions below.
struct CommandParameter {
    ParameterKind kind;
    Operator marker;
    const ValueCell* value;  // For a variable or a field, null until it has been read into `copy`.
    ValueCell* copy;
    const Reference* reference;
    const MethodCode* formula;
};

// One run of a command, made by the runner for the dispatcher.
struct CommandFrame {
    int16_t commandNumber = 0;
    ValueCell* result = nullptr;
    MethodContext* context = nullptr;
    std::span<CommandParameter> parameters;
    // The handle of the text that the result cell held before the command, which SetResultText
    // fills rather than making another; the runner frees what is left of it. Null, or holding
    // null, when there is none.
    Handle* spareText = nullptr;

    int ParameterCount() const { return static_cast<int>(parameters.size()); }
};

// Whether the scheduler may switch processes when the command ends: a command run as part of
// another must not let other processes in.
enum class CommandYield : uint8_t { Allowed, Forbidden };

// Set by the runner for the dispatcher, and saved with the process.
extern CommandYield CurrentCommandYield;  // Cleared to Allowed.

// What was passed ---------------------------------------------------------------------------------

ParameterKind GetParamKind(const CommandFrame& frame, int index);

inline bool HasParam(const CommandFrame& frame, int index) {
    return index >= 1 && index <= frame.ParameterCount();
}
inline bool IsVariableParam(const CommandFrame& frame, int index) {
    return GetParamKind(frame, index) == ParameterKind::Variable;
}
inline bool IsFieldParam(const CommandFrame& frame, int index) {
    return GetParamKind(frame, index) == ParameterKind::Field;
}
inline bool IsTableParam(const CommandFrame& frame, int index) {
    return GetParamKind(frame, index) == ParameterKind::Table;
}

// Whether the parameter is an operator standing alone, where the syntax allows a marker.
inline bool IsOperatorParameter(const CommandFrame& frame, int index) {
    return GetParamKind(frame, index) == ParameterKind::Marker;
}
// None when the parameter is no marker.
Operator GetParamMarker(const CommandFrame& frame, int index);
// Whether it is the marker *.
inline bool IsOptionMarkerParam(const CommandFrame& frame, int index) {
    return GetParamMarker(frame, index) == Operator::Multiply;
}

// Values. For a variable or a field: the value it had when it was first asked for. ----------------

// Reads a variable or field parameter that has not been read yet.
const ValueCell& ReadParamValue(CommandParameter& parameter);

// Every parameter is read through these, so the way of a value is inline.
inline const ValueCell& GetParamValue(const CommandFrame& frame, int index) {
    if (!HasParam(frame, index)) return kUndefinedValue;
    CommandParameter& parameter = frame.parameters[index - 1];
    return parameter.value != nullptr ? *parameter.value : ReadParamValue(parameter);
}

inline std::string_view GetParamText(const CommandFrame& frame, int index) {
    return GetValueCellText(GetParamValue(frame, index));
}
double GetParamReal(const CommandFrame& frame, int index);
// A real is rounded.
int32_t GetParamLong(const CommandFrame& frame, int index);
// Limited to the range of the type.
int16_t GetParamShort(const CommandFrame& frame, int index);
bool GetParamBoolean(const CommandFrame& frame, int index);
Date GetParamDate(const CommandFrame& frame, int index);
// Seconds, from a time or a number.
int32_t GetParamTime(const CommandFrame& frame, int index);
PointerRecord GetParamPointer(const CommandFrame& frame, int index);
// The bytes of a picture or a BLOB.
std::span<const uint8_t> GetParamBytes(const CommandFrame& frame, int index);

// None when the parameter is absent or of another type.
std::optional<std::string_view> GetOptionalParamText(const CommandFrame& frame, int index);
std::optional<double> GetOptionalParamReal(const CommandFrame& frame, int index);
std::optional<int32_t> GetOptionalParamLong(const CommandFrame& frame, int index);
std::optional<bool> GetOptionalParamBoolean(const CommandFrame& frame, int index);
std::optional<Date> GetOptionalParamDate(const CommandFrame& frame, int index);
std::optional<int32_t> GetOptionalParamTime(const CommandFrame& frame, int index);

// A new handle with the characters; null without memory.
OwnedHandle GetParamTextHandle(const CommandFrame& frame, int index);

// Tables, fields and formulas ---------------------------------------------------------------------

// A field or a table that exists, with its table number filled in. FieldToken{} for anything else.
FieldToken GetParamField(const CommandFrame& frame, int index);

// For the commands that begin with an optional table.
struct TableParam {
    int16_t table;  // The default table when none was written; 0 when there is none either.
    int next;       // The index of the parameter after it.
};
TableParam GetOptionalParamTable(const CommandFrame& frame, int index = 1);
// The same, but raises NoDefaultTable when it answers table 0.
TableParam GetParamTable(const CommandFrame& frame, int index = 1);

// The code of a parameter that was not evaluated, for EvaluateFormula; empty for any other.
const MethodCode& GetParamFormula(const CommandFrame& frame, int index);

// Variables ---------------------------------------------------------------------------------------

// None when the parameter is no variable.
std::optional<VariableRef> GetParamVariable(const CommandFrame& frame, int index);
// Whether it was written ${n}: parameter n of the running method and all after it.
bool IsParameterRangeParam(const CommandFrame& frame, int index);

// The number or the seconds that a variable holds, a real being truncated. None when the parameter
// is absent or holds something else; VariableExpected is raised when it is no variable.
std::optional<int32_t> GetParamVariableNumber(const CommandFrame& frame, int index);

// These three give the variable's own storage, good until the next yield.

// The array, or the row of a two-dimensional one. Null, with ArrayExpected raised, for all else.
const ArrayValue* GetParamArray(const CommandFrame& frame, int index);
// The same for a parameter that may be an array or not: null, raising nothing, when it is none.
const ArrayValue* FindParamArray(const CommandFrame& frame, int index);
// The same, with the variable marked as changed.
ArrayValue* GetParamArrayForWriting(const CommandFrame& frame, int index);
// The whole variable, created if need be and marked as changed, so that nothing is left to do when
// the write is over. Null, with VariableExpected raised, when the parameter is no variable.
VariableSlot* BeginParamVariableWrite(const CommandFrame& frame, int index);

// Stores into the variable, the element or the field, as SetVariableByRef and AssignValueToField
// do. Does nothing when the parameter is absent, and raises VariableExpected when it is a value.
// False when an error was raised.
bool SetParamValue(const CommandFrame& frame, int index, OwnedValue value);

// A variable that holds a longint or a fixed string stays one.
bool SetParamVariableLong(const CommandFrame& frame, int index, int32_t number);
bool SetParamVariableReal(const CommandFrame& frame, int index, double number);
bool SetParamVariableBoolean(const CommandFrame& frame, int index, bool flag);
bool SetParamVariableDate(const CommandFrame& frame, int index, Date date);
bool SetParamVariableTime(const CommandFrame& frame, int index, int32_t seconds);
bool SetParamVariableText(const CommandFrame& frame, int index, std::string_view text);

// Pictures and BLOBs in place. `type` is Picture or Blob. -----------------------------------------

// The handle that the variable, element or field holds, without a copy: it stays theirs and is good
// until the next yield or write. Null when it is empty or holds another type. After changing or
// resizing the block, call StoreResizedHandleInParam.
Handle GetParamHandle(const CommandFrame& frame, int index, ValueType type);

// Makes the handle the value of the variable, element or field, and frees the one it held unless
// that is the same. The handle is never the caller's afterwards: for a target of another type it is
// freed, and WrongTargetType raised. False when an error was raised.
bool StoreResizedHandleInParam(const CommandFrame& frame, int index, Handle handle, ValueType type);

inline Handle GetParamPictureHandle(const CommandFrame& frame, int index) {
    return GetParamHandle(frame, index, ValueType::Picture);
}
inline Handle GetParamBlobHandle(const CommandFrame& frame, int index) {
    return GetParamHandle(frame, index, ValueType::Blob);
}
inline bool StorePictureInParam(const CommandFrame& frame, int index, OwnedHandle picture) {
    return StoreResizedHandleInParam(frame, index, picture.release(), ValueType::Picture);
}
inline bool StoreBlobInParam(const CommandFrame& frame, int index, OwnedHandle blob) {
    return StoreResizedHandleInParam(frame, index, blob.release(), ValueType::Blob);
}

// Results. A cell that arrives as a longint or a fixed string stays one. --------------------------

void SetResultBoolean(const CommandFrame& frame, bool flag);
void SetResultLong(const CommandFrame& frame, int32_t number);
void SetResultReal(const CommandFrame& frame, double number);
void SetResultDate(const CommandFrame& frame, Date date);
void SetResultTime(const CommandFrame& frame, int32_t seconds);
// Cut to kMaxTextLength. Raises an error when memory runs out.
void SetResultText(const CommandFrame& frame, std::string_view text);
// The handle stays the caller's.
void SetResultTextFromHandle(const CommandFrame& frame, Handle characters);
void SetResultPointer(const CommandFrame& frame, const PointerRecord& pointer);
void SetResultValue(const CommandFrame& frame, OwnedValue value);

}  // namespace kz
