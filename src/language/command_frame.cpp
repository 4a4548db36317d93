/*
 * Gives the built-in commands typed access to the parameters and the result in their CommandFrame.
 * Parameters are numbered from 1. The plain getters convert or fall back to a neutral value, while
 * the GetOptional ones answer with nothing when the type does not suit. Writing goes through the
 * parameter's reference to a field or a variable, either as a whole value with SetParamValue, in
 * place after BeginParamVariableWrite, or as a handle with StoreResizedHandleInParam, which
 * settles who owns it.
 */
#include "language/command_frame.h"

#include <algorithm>
#include <cmath>

#include "db/engine/process_state.h"
#include "db/engine/records/record_buffer.h"
#include "db/files/structure.h"
#include "foundation/numbers/numerics.h"
#include "language/code/method_code.h"
#include "language/fields/field_access.h"
#include "language/runtime/activation.h"
#include "language/values/assignment.h"
#include "language/variables/reference.h"
#include "language/variables/slot_access.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

// Null unless the parameter is of that kind.
const Reference* ReferenceOf(const CommandFrame& frame, int index, ParameterKind kind) {
    // The kind of a missing parameter is Absent, so the array is indexed only for one that exists.
    return GetParamKind(frame, index) == kind ? frame.parameters[index - 1].reference : nullptr;
}

// A missing parameter raises the error as well. Functions that allow for one must test HasParam
// first.
const Reference* RequireVariable(const CommandFrame& frame, int index) {
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    if (reference == nullptr) RaiseSyntaxError(SyntaxError::VariableExpected);
    return reference;
}

// What a variable parameter holds, when that is a whole variable.
const ValueCell& WholeVariable(const CommandFrame& frame, int index) {
    // Gives the undefined value for an array element, for a parameter that is no variable and for
    // a variable that is not found. The result refers into the slot, so it has to be used before
    // the variable is written.
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    const VariableSlot* slot =
        reference && !reference->variable.HasElement() ? reference->Find() : nullptr;
    return slot != nullptr ? slot->value : kUndefinedValue;
}

template <typename Read>
auto ReadIf(bool suits, const CommandFrame& frame, int index, Read read) {
    // The reader runs only when the test has passed; its own fallback value therefore never
    // reaches the caller.
    return suits ? std::optional(read(frame, index)) : std::nullopt;
}

// The handle of an element of a picture or BLOB array; null, perhaps with an error, for all else.
Handle32* FindElementHandle(const Reference& reference, ValueType type) {
    // Splits the reference into an array and an index. For element 5 of row 2 the second index is
    // taken, leaving row 2 as the array; for element 5 of a simple array the first is taken,
    // leaving the whole variable.
    VariableRef whole = reference.variable;
    const int32_t index = std::exchange(
        whole.secondElement != kNoElement ? whole.secondElement : whole.element, kNoElement);
    const ArrayValue* array = FindArray(reference.Find(), whole);
    // Another type of array gives null without an error, so the caller decides what to report.
    if (array == nullptr || ElementTypeOf(array->type) != type) return nullptr;
    // Index 0 is allowed: an array has an element zero besides its `count` elements.
    if (index >= 0 && index <= array->data.count) {
        return reinterpret_cast<Handle32*>(ArrayElementAddress(*array, index));
    }
    ReportAccess(SyntaxError::IndexOutOfRange, reference.variable);
    return nullptr;
}

// On true the variable holds the handle. On false it has not been taken over, and the caller still
// has to deal with it.
bool StoreHandleInVariable(const Reference& reference, Handle handle, ValueType type) {
    VariableSlot* slot = reference.FindOrCreate();
    if (slot == nullptr) return false;
    slot->MarkChanged();
    if (!reference.variable.HasElement()) {
        // A variable of another type is refused, not converted; an undefined one takes on the
        // type.
        if (slot->value.type == type || slot->value.IsUndefined()) {
            SetValueCellBlock(slot->value, type, handle);
            return true;
        }
    } else if (Handle32* element = FindElementHandle(reference, type)) {
        // The old block is disposed of at the end of this scope. A command that resized a block in
        // place hands back the handle the element already has, and that one must survive.
        const OwnedHandle previous(*element != handle ? element->Get() : nullptr);
        *element = handle;
        return true;
    }
    // FindElementHandle may have reported an index out of range; with an error already set, no
    // second one is raised.
    return ErrorVariable == 0 && ReportAccess(SyntaxError::WrongTargetType, reference.variable);
}

}  // namespace

ParameterKind GetParamKind(const CommandFrame& frame, int index) {
    return HasParam(frame, index) ? frame.parameters[index - 1].kind : ParameterKind::Absent;
}

Operator GetParamMarker(const CommandFrame& frame, int index) {
    return HasParam(frame, index) ? frame.parameters[index - 1].marker : Operator::None;
}

// Reads a field or variable through its reference into the parameter's own copy and remembers
// where the value is. Afterwards `value` is not null: a failed read or any other kind of parameter
// points it at the shared undefined value.
const ValueCell& ReadParamValue(CommandParameter& parameter) {
    const bool hasValue =
        parameter.kind == ParameterKind::Variable || parameter.kind == ParameterKind::Field;
    const bool isRead = hasValue && parameter.reference->Read(*parameter.copy);
    parameter.value = isRead ? parameter.copy : &kUndefinedValue;
    return *parameter.value;
}

double GetParamReal(const CommandFrame& frame, int index) {
    return GetValueCellQuantity(GetParamValue(frame, index));
}

int32_t GetParamLong(const CommandFrame& frame, int index) {
    // Rounds, where GetParamVariableNumber cuts the fraction off.
    return RoundDoubleToLong(GetParamReal(frame, index));
}

int16_t GetParamShort(const CommandFrame& frame, int index) {
    // Limits the number before it is narrowed: 40000 becomes 32767, where a bare cast would give
    // -25536.
    const double number = std::clamp<double>(GetParamReal(frame, index), INT16_MIN, INT16_MAX);
    return static_cast<int16_t>(RoundDoubleToLong(number));
}

// Only a Boolean can be true; a number other than zero gives false.
bool GetParamBoolean(const CommandFrame& frame, int index) {
    const ValueCell& value = GetParamValue(frame, index);
    return value.type == ValueType::Boolean && value.boolean != 0;
}

Date GetParamDate(const CommandFrame& frame, int index) {
    const ValueCell& value = GetParamValue(frame, index);
    return value.type == ValueType::Date ? value.date : Date{};
}

int32_t GetParamTime(const CommandFrame& frame, int index) {
    return GetParamLong(frame, index);
}

PointerRecord GetParamPointer(const CommandFrame& frame, int index) {
    return GetValueCellPointer(GetParamValue(frame, index));
}

// Empty for anything but a picture or a BLOB. The bytes are those in the handle, not a copy, so
// the span ends when that block is resized or disposed of.
std::span<const uint8_t> GetParamBytes(const CommandFrame& frame, int index) {
    const ValueCell& value = GetParamValue(frame, index);
    const bool isBlock = value.type == ValueType::Picture || value.type == ValueType::Blob;
    return isBlock ? HandleBytes(value.block.handle) : std::span<uint8_t>();
}

std::optional<std::string_view> GetOptionalParamText(const CommandFrame& frame, int index) {
    return ReadIf(GetParamValue(frame, index).IsText(), frame, index, GetParamText);
}

std::optional<double> GetOptionalParamReal(const CommandFrame& frame, int index) {
    return ReadIf(IsQuantityType(GetParamValue(frame, index).type), frame, index, GetParamReal);
}

std::optional<int32_t> GetOptionalParamLong(const CommandFrame& frame, int index) {
    return ReadIf(IsQuantityType(GetParamValue(frame, index).type), frame, index, GetParamLong);
}

std::optional<bool> GetOptionalParamBoolean(const CommandFrame& frame, int index) {
    return ReadIf(GetParamValue(frame, index).type == ValueType::Boolean, frame, index,
                  GetParamBoolean);
}

std::optional<Date> GetOptionalParamDate(const CommandFrame& frame, int index) {
    return ReadIf(GetParamValue(frame, index).type == ValueType::Date, frame, index, GetParamDate);
}

// Accepts every quantity type, not just a time.
std::optional<int32_t> GetOptionalParamTime(const CommandFrame& frame, int index) {
    return GetOptionalParamLong(frame, index);
}

// A new block that the caller owns, so it can be changed or passed on without touching the
// parameter.
OwnedHandle GetParamTextHandle(const CommandFrame& frame, int index) {
    return OwnedHandle(NewHandleFrom(AsBytes(GetParamText(frame, index))));
}

// A table parameter gives a token too, so callers that need a field must check the kind. All other
// parameters give an empty token.
FieldToken GetParamField(const CommandFrame& frame, int index) {
    const bool namesOne = IsFieldParam(frame, index) || IsTableParam(frame, index);
    return namesOne ? frame.parameters[index - 1].reference->field : FieldToken{};
}

// For commands whose first parameter may be left out. The second member is the index where the
// remaining parameters start: with index 1 it is 2 when a table was passed and 1 when the default
// table stands in.
TableParam GetOptionalParamTable(const CommandFrame& frame, int index) {
    if (IsTableParam(frame, index)) return {GetParamField(frame, index).table, index + 1};
    const TableNumber table = CurrentDatabaseState().defaultTable;
    // The default may be unset or name no table; both give 0.
    return {IsTableNumber(table) ? table : TableNumber{0}, index};
}

// After the error the result still comes back with table 0, which the caller has to check.
TableParam GetParamTable(const CommandFrame& frame, int index) {
    const TableParam parameter = GetOptionalParamTable(frame, index);
    if (parameter.table == 0) RaiseSyntaxError(SyntaxError::NoDefaultTable);
    return parameter;
}

const MethodCode& GetParamFormula(const CommandFrame& frame, int index) {
    // Shared by all calls, so that the function can return a reference even when there is no
    // formula. Callers recognize it by IsEmpty.
    static const MethodCode kNoFormula;
    const MethodCode* formula =
        HasParam(frame, index) ? frame.parameters[index - 1].formula : nullptr;
    return formula != nullptr ? *formula : kNoFormula;
}

std::optional<VariableRef> GetParamVariable(const CommandFrame& frame, int index) {
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    return reference != nullptr ? std::optional(reference->variable) : std::nullopt;
}

bool IsParameterRangeParam(const CommandFrame& frame, int index) {
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    return reference != nullptr && reference->isParameterRange;
}

std::optional<int32_t> GetParamVariableNumber(const CommandFrame& frame, int index) {
    // A missing parameter is no error here, but one that is not a variable is.
    if (!HasParam(frame, index) || RequireVariable(frame, index) == nullptr) return std::nullopt;
    const std::optional<double> number = GetOptionalParamReal(frame, index);
    // 2.7 gives 2 and -2.7 gives -2.
    return number ? std::optional(RoundDoubleToLong(std::trunc(*number))) : std::nullopt;
}

// Reports an error when there is no array, for a missing parameter as well. FindParamArray makes
// the same search silently, for commands that accept other things too.
const ArrayValue* GetParamArray(const CommandFrame& frame, int index) {
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    const ArrayValue* array =
        reference ? FindArray(reference->Find(), reference->variable) : nullptr;
    if (array == nullptr) {
        ReportAccess(SyntaxError::ArrayExpected, reference ? reference->variable : VariableRef{});
    }
    return array;
}

const ArrayValue* FindParamArray(const CommandFrame& frame, int index) {
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    return reference != nullptr ? FindArray(reference->Find(), reference->variable) : nullptr;
}

ArrayValue* GetParamArrayForWriting(const CommandFrame& frame, int index) {
    const ArrayValue* array = GetParamArray(frame, index);
    // Done only once the array is known to exist, so a wrong parameter is not marked as changed.
    if (array != nullptr) BeginParamVariableWrite(frame, index);
    return const_cast<ArrayValue*>(array);
}

// For commands that write into the slot themselves: it creates the variable if need be and marks
// it as changed before the caller alters it. Null when the parameter is no variable or no slot can
// be had.
VariableSlot* BeginParamVariableWrite(const CommandFrame& frame, int index) {
    const Reference* reference = RequireVariable(frame, index);
    VariableSlot* slot = reference != nullptr ? reference->FindOrCreate() : nullptr;
    if (slot != nullptr) slot->MarkChanged();
    return slot;
}

bool SetParamValue(const CommandFrame& frame, int index, OwnedValue value) {
    // Setting a parameter that was left out counts as success, so commands can fill optional
    // results without asking first.
    if (!HasParam(frame, index)) return true;
    if (IsFieldParam(frame, index)) return AssignValueToField(*value, GetParamField(frame, index));
    const Reference* reference = RequireVariable(frame, index);
    return reference != nullptr && SetVariableByRef(reference->variable, std::move(value));
}

bool SetParamVariableLong(const CommandFrame& frame, int index, int32_t number) {
    // A longint variable stays one. In all other cases, an undefined variable or an array element
    // included, the number is passed on as a real.
    const bool keepsType = WholeVariable(frame, index).type == ValueType::Longint;
    return SetParamValue(frame, index,
                         keepsType ? OwnedValue::OfLongint(number) : OwnedValue::OfReal(number));
}

bool SetParamVariableReal(const CommandFrame& frame, int index, double number) {
    return SetParamValue(frame, index, OwnedValue::OfReal(number));
}

bool SetParamVariableBoolean(const CommandFrame& frame, int index, bool flag) {
    return SetParamValue(frame, index, OwnedValue::OfBoolean(flag));
}

bool SetParamVariableDate(const CommandFrame& frame, int index, Date date) {
    return SetParamValue(frame, index, OwnedValue::OfDate(date));
}

bool SetParamVariableTime(const CommandFrame& frame, int index, int32_t seconds) {
    return SetParamValue(frame, index, OwnedValue::OfTime(seconds));
}

bool SetParamVariableText(const CommandFrame& frame, int index, std::string_view text) {
    const ValueCell& present = WholeVariable(frame, index);
    // Starting from a copy of a fixed string keeps that type for the new text; any other variable
    // gets a fresh value. The variable itself is untouched until SetParamValue, so running out of
    // memory leaves its old contents.
    OwnedValue value =
        present.type == ValueType::FixedString ? OwnedValue::CopyOf(present) : OwnedValue();
    if (!SetValueCellText(*value, text)) return RaiseNoMemoryForValue();
    return SetParamValue(frame, index, std::move(value));
}

// Null when the type differs. For a variable this is its own handle and not a copy, so the caller
// must not dispose of it, and should give it back through StoreResizedHandleInParam after changing
// it.
Handle GetParamHandle(const CommandFrame& frame, int index, ValueType type) {
    if (IsFieldParam(frame, index)) {
        const ResolvedField field = ResolveFieldTokenInRecord(GetParamField(frame, index));
        if (field.record == nullptr || ValueTypeOfField(field.Descriptor().type) != type)
            return nullptr;
        return GetRecordFieldHandle(*field.record, field.number);
    }
    const Reference* reference = ReferenceOf(frame, index, ParameterKind::Variable);
    // Elements need their own path, since WholeVariable answers with the undefined value for them.
    if (reference != nullptr && reference->variable.HasElement()) {
        const Handle32* element = FindElementHandle(*reference, type);
        return element != nullptr ? element->Get() : nullptr;
    }
    // A variable is read in its slot. ReadParamValue would first read it into the parameter's
    // copy, and changes would then miss the variable.
    const ValueCell& value = reference ? WholeVariable(frame, index) : GetParamValue(frame, index);
    return value.type == type ? value.block.handle.Get() : nullptr;
}

// Takes the handle over: on success the field or variable has it, on failure it is disposed of
// here. The one exception is the handle of a passed value. The caller must not use the handle
// after a false result.
bool StoreResizedHandleInParam(const CommandFrame& frame, int index, Handle handle,
                               ValueType type) {
    const Reference* variable = ReferenceOf(frame, index, ParameterKind::Variable);
    if (variable != nullptr) {
        if (StoreHandleInVariable(*variable, handle, type)) return true;
    } else if (IsFieldParam(frame, index)) {
        if (AssignHandleToField(handle, type, GetParamField(frame, index))) return true;
    } else {
        RaiseSyntaxError(SyntaxError::WrongTargetType);
        // The handle of a value that was passed stays the runner's.
        if (handle == GetParamHandle(frame, index, type)) return false;
    }
    // Exists for its destructor, which disposes of the handle that nothing took.
    const OwnedHandle refused(handle);
    return false;
}

void SetResultBoolean(const CommandFrame& frame, bool flag) {
    SetValueCellBoolean(*frame.result, flag);
}

void SetResultLong(const CommandFrame& frame, int32_t number) {
    SetValueCellLong(*frame.result, number);
}

void SetResultReal(const CommandFrame& frame, double number) {
    // A result that is already typed as a longint keeps that type, and the number is rounded to
    // fit: 2.6 is stored as 3.
    if (frame.result->type == ValueType::Longint) {
        SetResultLong(frame, RoundDoubleToLong(number));
    } else {
        SetValueCellReal(*frame.result, number);
    }
}

void SetResultDate(const CommandFrame& frame, Date date) {
    SetValueCellDate(*frame.result, date);
}

void SetResultTime(const CommandFrame& frame, int32_t seconds) {
    SetValueCellTime(*frame.result, seconds);
}

void SetResultText(const CommandFrame& frame, std::string_view text) {
    ValueCell& result = *frame.result;
    // Reuses a spare block for the text instead of allocating one. This is limited to an undefined
    // result because the handle is put in without releasing what the cell held.
    if (frame.spareText != nullptr && result.IsUndefined()) {
        // Taking the spare out of the frame ensures that no second value can end up with the same
        // handle.
        Handle spare = std::exchange(*frame.spareText, nullptr);
        if (spare == nullptr && frame.context != nullptr) {
            // The context has to be an Activation whenever it is set along with spareText; the
            // cast does not check it.
            spare = static_cast<Activation*>(frame.context)->TakeSpareText(text.size());
        }
        if (spare != nullptr) {
            result.type = ValueType::Text;
            // The length 0 makes this a valid empty text, which SetValueCellText then fills.
            result.text = {0, spare};
        }
    }
    if (!SetValueCellText(result, text)) RaiseNoMemoryForValue();
}

// Only the characters are passed on, so the handle remains the caller's.
void SetResultTextFromHandle(const CommandFrame& frame, Handle characters) {
    SetResultText(frame, AsText(HandleBytes(characters)));
}

void SetResultPointer(const CommandFrame& frame, const PointerRecord& pointer) {
    SetValueCellPointer(*frame.result, pointer);
}

void SetResultValue(const CommandFrame& frame, OwnedValue value) {
    MoveValueCell(*value, *frame.result);
}

}  // namespace kz
