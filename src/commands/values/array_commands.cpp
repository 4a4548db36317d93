// Declaring, copying, reshaping, sorting and searching arrays. Element 0 of every array is the
// scratch element that forms enter into; it is kept but takes no part in a sort.
#include <algorithm>

#include "commands/command_handlers.h"
#include "language/errors.h"
#include "language/variables/variable.h"
#include "language/variables/variable_access.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Handlers for the array commands, reached through the table that ArrayCommandHandlers gives out.
// They read their parameters from the command frame and change the variable's array in place or
// set a result. An array's `data.count` leaves out element 0, so its valid indices run from 0 to
// `count`, and ranges that cover the whole array end at `count + 1`. Declarations go through
// SizeArray, for plain arrays and for each row of an array of arrays. Insertion and deletion
// combine ResizeArray with RotateElements: insertion grows the array before it rotates, deletion
// rotates before it shrinks.
constexpr int kLongestStringElement = 255;

// Sizes the array in the variable, keeping what it holds when the type stays the same.
bool SizeArray(ArrayValue& array, ValueType type, int32_t count, int stringLength) {
    // For fixed strings the element length is part of the kind, since it sets the element size. An
    // array of strings of 20 declared again with 30 therefore starts anew through InitArray
    // instead of being resized.
    const bool sameKind =
        array.type == type && (type != ValueType::FixedStringArray ||
                               ArrayStringCapacity(array) == static_cast<size_t>(stringLength));
    const ResultCode result =
        sameKind ? ResizeArray(array, count) : InitArray(array, type, count, stringLength);
    if (result == kNoError) return true;
    RaiseRuntimeError(kArrayErrorItem, result);
    return false;
}

// Where a declaration finds its parameters: one of fixed strings has their length first.
struct ArrayDeclaration {
    int array;
    int count;
    int rows;
};
constexpr ArrayDeclaration kStringArrayDeclaration{parameters::DeclareStringArray::kArray,
                                                   parameters::DeclareStringArray::kCount,
                                                   parameters::DeclareStringArray::kRows};
// The indices of the text declaration serve for all types but fixed strings, so those commands
// have to keep array, count and rows at the same parameter positions.
constexpr ArrayDeclaration kArrayDeclaration{parameters::DeclareTextArray::kArray,
                                             parameters::DeclareTextArray::kCount,
                                             parameters::DeclareTextArray::kRows};

// One handler for all the declaring commands. Without a rows parameter it makes a plain array of
// `type`; with one it makes an array of arrays whose rows have that type. A negative count returns
// before the write begins, so the variable stays as it was. When SizeArray fails it has already
// raised the error, and what is left to do here is to clear the cell.
template <ValueType type>
void DeclareArray(Frame frame) {
    const bool strings = type == ValueType::FixedStringArray;
    const ArrayDeclaration at = strings ? kStringArrayDeclaration : kArrayDeclaration;
    const int stringLength =
        strings ? std::clamp(GetParamLong(frame, parameters::DeclareStringArray::kLength), 1,
                             kLongestStringElement)
                : 0;
    const int32_t count = GetParamLong(frame, at.count);
    if (count < 0) return;
    VariableSlot* variable = BeginParamVariableWrite(frame, at.array);
    if (variable == nullptr) return;
    ValueCell& cell = variable->value;
    if (!HasParam(frame, at.rows)) {
        // A plain array is kept here so that SizeArray can resize it with its contents. Other
        // values, arrays of arrays among them, are cleared first, and a cell that is then no array
        // is marked undefined so that the next test creates a new one.
        if (!cell.IsArray() || cell.type == ValueType::ArrayOfArrays) ClearValueCell(cell);
        if (!cell.IsArray()) cell.type = ValueType::Undefined;
        if (cell.IsUndefined()) {
            DiscardResult(CreateArrayValue(cell, type, count, ErrorReport::Raise, stringLength),
                          "a failure is raised as the method's error");
            return;
        }
        if (!SizeArray(AsArray(cell), type, count, stringLength)) ClearValueCell(cell);
        return;
    }
    const int32_t rows = GetParamLong(frame, at.rows);
    if (cell.type != ValueType::ArrayOfArrays) {
        if (CreateArrayValue(cell, ValueType::ArrayOfArrays, count) != kNoError) return;
    } else if (!SizeArray(AsArray(cell), ValueType::ArrayOfArrays, count, 0)) {
        return ClearValueCell(cell);
    }
    // Row 0 is sized like the others, as InsertArrayElements takes it as the model for new rows. A
    // count of 3 with 5 rows thus sizes rows 0 to 3 for 5 elements each. If one row fails, the
    // whole cell is cleared, so that no half-sized array remains.
    for (int32_t row = 0; row <= count; ++row) {
        ArrayValue* element = FindArrayRow(AsArray(cell), row);
        if (element == nullptr || !SizeArray(*element, type, std::max(rows, 0), stringLength))
            return ClearValueCell(cell);
    }
}

// The duplicate is complete before the destination is touched. The source pointer may lead into
// the destination variable itself, where clearing first would destroy what is to be copied; a
// failed duplication also leaves the destination as it was.
void CopyArray(Frame frame) {
    const ArrayValue* source = GetParamArray(frame, parameters::CopyArray::kSource);
    if (source == nullptr) return;
    ArrayValue copy;
    if (!DuplicateArray(*source, copy)) return RaiseRuntimeError(kCopyErrorItem, kMemoryFull);
    VariableSlot* destination = BeginParamVariableWrite(frame, parameters::CopyArray::kDestination);
    if (destination == nullptr) return ClearArray(copy);
    ClearValueCell(destination->value);
    destination->value.type = copy.type;
    // Plain assignment hands the copy's storage to the cell, so the copy must not be cleared on
    // this path, unlike on the early return above.
    AsArray(destination->value) = copy;
}

// How many elements to insert or delete: 1 when the parameter is absent, 0 for a negative one.
// Both commands read it at the index of the delete command, so their count parameters must stay in
// the same position.
int32_t CountOf(Frame frame) {
    return HasParam(frame, parameters::DeleteArrayElements::kCount)
               ? std::max(GetParamLong(frame, parameters::DeleteArrayElements::kCount), 0)
               : 1;
}

bool IsBooleanArray(const ArrayValue& array) {
    return array.type == ValueType::BooleanArray;
}

// Elements first to last - 1 turn so that `middle` comes first, moving what they own with them.
void RotateElements(ArrayValue& array, int32_t first, int32_t middle, int32_t last) {
    // Boolean elements are read and written back one by one through the element functions, as the
    // byte rotation below needs elements with an address and a size of their own.
    if (IsBooleanArray(array)) {
        std::vector<bool> flags;
        for (int32_t index = first; index < last; ++index)
            flags.push_back(ViewArrayElement(array, index).boolean != 0);
        std::rotate(flags.begin(), flags.begin() + (middle - first), flags.end());
        for (int32_t index = first; index < last; ++index) {
            ValueCell flag;
            SetValueCellBoolean(flag, flags[index - first]);
            (void)SetArrayElement(array, index, flag);
        }
        return;
    }
    uint8_t* const base = ArrayElementAddress(array, 0);
    const size_t size = ArrayElementSize(array);
    // All three offsets are multiples of the element size, so bytes move as whole elements.
    // Nothing is duplicated or released on the way: each element's bytes, with any reference in
    // them, end up in exactly one place.
    std::rotate(base + first * size, base + middle * size, base + last * size);
}

void InsertArrayElements(Frame frame) {
    ArrayValue* array = GetParamArrayForWriting(frame, parameters::InsertArrayElements::kArray);
    const int32_t position = GetParamLong(frame, parameters::InsertArrayElements::kPosition);
    const int32_t count = CountOf(frame);
    if (array == nullptr || ErrorVariable != 0 || position < 0 || count == 0) return;
    const int32_t before = array->data.count;
    // A position past the end appends: with 3 elements, position 10 becomes 4.
    const int32_t at = std::min(position, before + 1);
    if (const ResultCode result = ResizeArray(*array, before + count); result != kNoError)
        return RaiseRuntimeError(kArrayErrorItem, result);
    // Resizing adds the new elements at the end, and the rotation brings them to their place. With
    // 3 elements, 2 inserted at 2 rotate the range 2 to 5 around 4: new elements 4 and 5 become 2
    // and 3, old 2 and 3 become 4 and 5.
    RotateElements(*array, at, before + 1, before + count + 1);
    if (array->type != ValueType::ArrayOfArrays) return;
    const ArrayValue* model = FindArrayRow(*array, 0);
    // The new rows of an array of arrays get the type, size and string length of row 0. This comes
    // after the rotation, when they stand at `at` and the places after it.
    for (int32_t row = at; model != nullptr && row < at + count; ++row) {
        ArrayValue* element = FindArrayRow(*array, row);
        if (element == nullptr) break;
        const ResultCode result = InitArray(*element, model->type, model->data.count,
                                            static_cast<int>(ArrayStringCapacity(*model)));
        if (result != kNoError) return RaiseRuntimeError(kArrayErrorItem, result);
    }
}

void DeleteArrayElements(Frame frame) {
    ArrayValue* array = GetParamArrayForWriting(frame, parameters::DeleteArrayElements::kArray);
    const int32_t position = GetParamLong(frame, parameters::DeleteArrayElements::kPosition);
    int32_t count = CountOf(frame);
    if (array == nullptr || ErrorVariable != 0 || position < 0) return;
    const int32_t before = array->data.count;
    const int32_t lowest = IsBooleanArray(*array) ? 0 : 1;
    if (position < lowest || position > before)
        return RaiseSyntaxError(SyntaxError::IndexOutOfRange);
    // Cut to what remains from the position on: with 5 elements, 9 deleted from 4 become 2.
    count = std::min(count, before - position + 1);
    if (count == 0) return;
    // The deleted elements go to the end, where the smaller size drops them. With 5 elements, 2
    // deleted at 2 rotate around 4, so that 4 and 5 become 2 and 3 before the array shrinks to 3.
    RotateElements(*array, position, position + count, before + 1);
    if (const ResultCode result = ResizeArray(*array, before - count); result != kNoError)
        RaiseRuntimeError(kArrayErrorItem, result);
}

void SortArrays(Frame frame) {
    std::vector<ArrayValue*> arrays;
    ArrayOrder order = ArrayOrder::Ascending;
    for (int index = 1; index <= frame.ParameterCount(); ++index) {
        // The first parameter is taken as an array in any case; an order marker counts from the
        // second on, and the last one given wins. Without a marker the order is ascending.
        if (index > 1 && IsOperatorParameter(frame, index)) {
            order = GetParamMarker(frame, index) == Operator::Greater ? ArrayOrder::Ascending
                                                                      : ArrayOrder::Descending;
            continue;
        }
        ArrayValue* array = GetParamArrayForWriting(frame, index);
        // One parameter that gives no array ends the command before any array is sorted.
        if (array == nullptr) return;
        arrays.push_back(array);
    }
    SortArrayValues(arrays, order);
}

// Whether a value may be searched for in an array of this type. The three numeric types accept any
// number and also a time; types without a case of their own accept everything.
bool SuitsArray(ValueType arrayType, const ValueCell& value) {
    switch (arrayType) {
        case ValueType::RealArray:
        case ValueType::IntegerArray:
        case ValueType::LongintArray: return value.IsNumber() || value.type == ValueType::Time;
        case ValueType::DateArray: return value.type == ValueType::Date;
        case ValueType::TextArray:
        case ValueType::FixedStringArray: return value.IsText();
        case ValueType::PointerArray: return value.type == ValueType::Pointer;
        case ValueType::BooleanArray: return value.type == ValueType::Boolean;
        default: return true;
    }
}

void FindInArray(Frame frame) {
    const ArrayValue* array = GetParamArray(frame, parameters::FindInArray::kArray);
    if (array == nullptr) return;
    const ValueCell& value = GetParamValue(frame, parameters::FindInArray::kValue);
    if (!SuitsArray(array->type, value)) return RaiseSyntaxError(SyntaxError::WrongValueType);
    // Without a start the search begins at 1, which passes over element 0.
    SetResultLong(
        frame,
        FindArrayElement(*array, value,
                         GetOptionalParamLong(frame, parameters::FindInArray::kStart).value_or(1)));
}

void CountArrayElements(Frame frame) {
    if (const ArrayValue* array = GetParamArray(frame, parameters::CountArrayElements::kArray))
        SetResultLong(frame, array->data.count);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::DeclareStringArray, DeclareArray<ValueType::FixedStringArray>},
    {Command::DeclareRealArray, DeclareArray<ValueType::RealArray>},
    {Command::DeclareIntegerArray, DeclareArray<ValueType::IntegerArray>},
    {Command::DeclareLongintArray, DeclareArray<ValueType::LongintArray>},
    {Command::DeclareTextArray, DeclareArray<ValueType::TextArray>},
    {Command::DeclareBooleanArray, DeclareArray<ValueType::BooleanArray>},
    {Command::DeclareDateArray, DeclareArray<ValueType::DateArray>},
    {Command::CopyArray, CopyArray},
    {Command::InsertArrayElements, InsertArrayElements},
    {Command::DeleteArrayElements, DeleteArrayElements},
    {Command::SortArrays, SortArrays},
    {Command::FindInArray, FindInArray},
    {Command::CountArrayElements, CountArrayElements},
    {Command::DeclarePictureArray, DeclareArray<ValueType::PictureArray>},
    {Command::DeclarePointerArray, DeclareArray<ValueType::PointerArray>},
};

}  // namespace

// The span stays valid for the whole run, as the table has static storage.
std::span<const CommandHandlerEntry> ArrayCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
