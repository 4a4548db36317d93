/*
 * Reads and writes the values of slots that the caller has found, whole or by element. Element
 * access goes through Locate, which settles on one array and one index before anything is read or
 * written. Syntax errors travel back as results until ReportAccess raises them with the variable's
 * name, whereas lack of memory is raised on the spot and shows only in ErrorVariable.
 */
#include "language/variables/slot_access.h"

#include <cmath>

#include "language/code/vocabulary.h"
#include "language/values/assignment.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

AccessError ErrorOf(ElementResult result) {
    switch (result) {
        case ElementResult::OutOfRange: return SyntaxError::IndexOutOfRange;
        case ElementResult::WrongType: return SyntaxError::WrongValueType;
        case ElementResult::NoMemory: RaiseNoMemoryForValue(); break;
        case ElementResult::Done: break;
    }
    return std::nullopt;
}

// The one-dimensional array that the last index counts in, and that index.
struct ElementPlace {
    ArrayValue* array = nullptr;
    int32_t index = 0;
    AccessError error;
};

// With indexes 2 and 5, row 2 of an array of arrays is looked up and the answer is that row with
// index 5. With one index the array itself is the answer, even when it is an array of arrays.
ElementPlace Locate(const ValueCell& cell, int32_t element, int32_t second) {
    if (!cell.IsArray()) return {.error = SyntaxError::ArrayExpected};
    ArrayValue& array = AsArray(const_cast<ValueCell&>(cell));
    if (second == kNoElement) return {&array, element};
    if (array.type != ValueType::ArrayOfArrays) return {.error = SyntaxError::ArrayExpected};
    ArrayValue* row = FindArrayRow(array, element);
    if (row == nullptr || !IsArrayType(row->type)) return {.error = SyntaxError::IndexOutOfRange};
    return {row, second};
}

}  // namespace

bool CopyAsOperand(const ValueCell& value, ValueCell& cell) {
    if (value.IsArray()) {
        SetValueCellReal(cell, value.array.current);
        return true;
    }
    // Clearing the cell below would destroy the source if both were the same.
    if (&value == &cell) return true;
    ClearValueCell(cell);
    return DuplicateValueCell(value, cell) || RaiseNoMemoryForValue();
}

void MoveAsUndeclared(ValueCell& value, ValueCell& cell) {
    if (value.IsNumber()) {
        SetValueCellReal(cell, GetValueCellReal(value));
    } else if (value.IsText() && value.type != ValueType::Text) {
        // Clearing first frees the old value and keeps a fixed string cell from holding on to its
        // type and capacity.
        ClearValueCell(cell);
        if (!SetValueCellText(cell, GetValueCellText(value))) RaiseNoMemoryForValue();
    } else {
        MoveValueCell(value, cell);
    }
}

AccessError AssignToSlot(VariableSlot& variable, ValueCell& value) {
    ValueCell& cell = variable.value;
    if (value.IsUndefined()) return SyntaxError::UndefinedValue;
    // An undefined cell has no type to keep, so it takes the type of the value through the
    // undeclared branch below.
    if (cell.IsUndefined()) variable.flags &= ~VariableSlot::kDeclared;

    if (cell.IsArray()) {
        if (const AccessError error = CheckAssignment(value, ValueType::Integer)) return error;
        // The array and its elements stay; only the selection moves. In the default rounding mode
        // 2.6 selects 3 and 2.5 selects 2.
        cell.array.current = static_cast<int16_t>(std::nearbyint(GetValueCellQuantity(value)));
    } else if (!variable.IsDeclared()) {
        MoveAsUndeclared(value, cell);
    } else if (const AccessError error = CheckAssignment(value, cell.type)) {
        return error;
    } else if (value.type == cell.type && OwnsHandles(cell.type)) {
        MoveValueCell(value, cell);
    } else if (!ConvertValueCellToType(value, cell)) {
        RaiseNoMemoryForValue();
    }
    variable.MarkChanged();
    return std::nullopt;
}

AccessError ReadElement(const ValueCell& array, int32_t element, int32_t second, ValueCell& cell) {
    const ElementPlace place = Locate(array, element, second);
    return place.error ? place.error : ErrorOf(GetArrayElement(*place.array, place.index, cell));
}

AccessError WriteElement(VariableSlot& array, int32_t element, int32_t second,
                         const ValueCell& value) {
    const ElementPlace place = Locate(array.value, element, second);
    if (place.error) return place.error;
    // An element of an array of arrays is itself an array, so the value is checked as a number,
    // just as AssignToSlot does for a whole array.
    const ValueType type = place.array->type == ValueType::ArrayOfArrays
                               ? ValueType::Integer
                               : ElementTypeOf(place.array->type);
    if (const AccessError error = CheckAssignment(value, type)) return error;
    array.MarkChanged();
    return ErrorOf(SetArrayElement(*place.array, place.index, value));
}

std::string VariableText(const VariableRef& variable) {
    std::string text;
    if (variable.scope == VariableScope::Local) text = GetSyntaxText(SyntaxText::LocalPrefix);
    if (variable.scope == VariableScope::Interprocess) {
        text = GetSyntaxText(SyntaxText::InterprocessPrefix);
    }
    text += variable.name;
    for (const int32_t element : {variable.element, variable.secondElement}) {
        if (element == kNoElement) break;
        text += GetSyntaxText(SyntaxText::OpenElement);
        text += std::to_string(element);
        text += GetSyntaxText(SyntaxText::CloseElement);
    }
    return text;
}

bool ReportAccess(AccessError error, const VariableRef& variable) {
    if (error) RaiseSyntaxError(*error, VariableText(variable));
    // An empty error may still mean that memory ran out, so the answer comes from ErrorVariable.
    return ErrorVariable == 0;
}

}  // namespace kz
