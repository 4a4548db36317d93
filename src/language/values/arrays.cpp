/*
 * Stores each array as one memory block behind a handle, holding elements 0 to count, and carries
 * values between elements and cells. A table of kinds gives the element types and sizes from which
 * block sizes and addresses follow. A new array starts with a count of -1 and grows through the
 * same resizing as later changes. Elements of text, picture, BLOB and nested arrays own further
 * blocks, which copying, shrinking and clearing must deal with one by one. Most reads and writes
 * pass through a cell that borrows the element.
 */
#include "language/values/arrays.h"

#include <algorithm>
#include <cstring>

#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/values/boolean_elements.h"
#include "language/values/pointer_record.h"
#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

struct ArrayKind {
    ValueType array;
    ValueType element;
    size_t elementSize;  // 0 when it is not a fixed number of bytes.
};

constexpr ArrayKind kArrayKinds[] = {
    {ValueType::RealArray, ValueType::Real, sizeof(double)},
    {ValueType::LongintArray, ValueType::Longint, sizeof(int32_t)},
    {ValueType::TextArray, ValueType::Text, sizeof(TextData)},
    {ValueType::BooleanArray, ValueType::Boolean, 0},
    {ValueType::FixedStringArray, ValueType::FixedString, 0},
    {ValueType::IntegerArray, ValueType::Integer, sizeof(int16_t)},
    {ValueType::DateArray, ValueType::Date, sizeof(Date)},
    {ValueType::ArrayOfArrays, ValueType::Undefined, sizeof(ArrayValue)},
    {ValueType::PictureArray, ValueType::Picture, sizeof(Handle32)},
    {ValueType::PointerArray, ValueType::Pointer, sizeof(PointerRecord)},
    {ValueType::EightByteArray, ValueType::EightByte, sizeof(EightByteData)},
    {ValueType::BlobArray, ValueType::Blob, sizeof(Handle32)},
};

// The entry for types that are not arrays, so that KindOf has something to refer to in every case.
constexpr ArrayKind kNoArray{ValueType::Undefined, ValueType::Undefined, 0};

const ArrayKind& KindOf(ValueType arrayType) {
    const auto* kind = std::ranges::find(kArrayKinds, arrayType, &ArrayKind::array);
    return kind != std::end(kArrayKinds) ? *kind : kNoArray;
}

// The block of a fixed string array opens with the width of its elements, which ArrayElementSize
// reads back.
size_t HeaderSize(ValueType arrayType) {
    return arrayType == ValueType::FixedStringArray ? kFixedStringWidthSize : 0;
}

// Booleans are packed into 16-bit words, element 0 included.
constexpr int32_t kBooleansPerWord = 16;

// Element 0 is counted in: 3 longints need 4 * 4 = 16 bytes, and 16 Booleans make 17 bits, so two
// words or 4 bytes.
size_t BlockSize(const ArrayValue& array, int32_t count) {
    const size_t elements = static_cast<size_t>(count) + 1;
    if (array.type == ValueType::BooleanArray) {
        return (elements + kBooleansPerWord - 1) / kBooleansPerWord * sizeof(uint16_t);
    }
    return HeaderSize(array.type) + elements * ArrayElementSize(array);
}

template <typename T>
T& ElementAs(const ArrayValue& array, int32_t index) {
    // Keeps out types that need alignment, since nothing here makes sure that an element's address
    // is aligned.
    static_assert(alignof(T) == 1);
    return *reinterpret_cast<T*>(ArrayElementAddress(array, index));
}

// Elements of these types hold handles to blocks of their own, which a copy or release of the
// array's block does not cover.
bool HasOwningElements(ValueType arrayType) {
    return arrayType == ValueType::TextArray || arrayType == ValueType::PictureArray ||
           arrayType == ValueType::BlobArray || arrayType == ValueType::ArrayOfArrays;
}

// For text, picture and BLOB arrays.
Handle32& ElementHandle(const ArrayValue& array, int32_t index) {
    if (array.type == ValueType::TextArray) return ElementAs<TextData>(array, index).characters;
    return ElementAs<Handle32>(array, index);
}

// The released handles stay in the block, so the caller must cut these elements off or dispose of
// the block next. Nothing happens when `first` is past `last`.
void ReleaseElements(const ArrayValue& array, int32_t first, int32_t last) {
    if (!HasOwningElements(array.type)) return;
    for (int32_t index = first; index <= last; ++index) {
        if (array.type == ValueType::ArrayOfArrays) {
            ClearArray(ElementAs<ArrayValue>(array, index));
        } else if (const Handle handle = ElementHandle(array, index)) {
            HandleDisposer()(handle);
        }
    }
}

void EmptyElements(const ArrayValue& array, int32_t first, int32_t last) {
    if (first > last) return;
    if (array.type == ValueType::BooleanArray) {
        constexpr int kBitsInByte = 8;
        // Clears single bits up to a byte boundary, then whole bytes to the end of the block, so
        // `last` must be the array's last element. Starting from 13 it clears bits 13 to 15 and
        // then the bytes from 2 on.
        for (; first % kBitsInByte != 0; ++first) SetBooleanElement(array.data, first, false);
        std::ranges::fill(HandleBytes(array.data.elements).subspan(first / kBitsInByte), 0);
        return;
    }
    std::memset(ArrayElementAddress(array, first), 0, (last - first + 1) * ArrayElementSize(array));
    if (array.type != ValueType::ArrayOfArrays) return;
    for (int32_t row = first; row <= last; ++row) {
        // This field decides whether a row has a block to release, so it is set outright and not
        // left to the zero bytes.
        ElementAs<ArrayValue>(array, row).type = ValueType::Undefined;
    }
}

// The element of the copy still shares what it owns with the original.
bool UnshareElement(const ArrayValue& copy, int32_t index) {
    // A row is copied with all that its own elements own. After a failure the element holds no
    // block, so clearing the copy cannot free one of the original's.
    if (copy.type == ValueType::ArrayOfArrays) {
        ArrayValue& row = ElementAs<ArrayValue>(copy, index);
        return !IsArrayType(row.type) || DuplicateArray(ArrayValue(row), row);
    }
    Handle32& handle = ElementHandle(copy, index);
    if (handle.Value() == 0) return true;
    handle = toolbox::CopyHandle(handle);
    return handle.Value() != 0;
}

bool HasElement(const ArrayValue& array, int32_t index) {
    return index >= 0 && index <= array.data.count;
}

// Makes the cell stand for the element without a copy of what that owns. Not for pointers or rows.
void ViewElement(const ArrayValue& array, int32_t index, ValueCell& view) {
    // Handles in the cell still belong to the array, so they must not be released through it, and
    // the view holds only while the element stays unchanged.
    view.type = ElementTypeOf(array.type);
    switch (array.type) {
        case ValueType::BooleanArray: view.integer = GetBooleanElement(array.data, index); break;
        case ValueType::FixedStringArray:
            view.string.capacity = static_cast<int16_t>(ArrayStringCapacity(array));
            view.string.text.Assign(
                PStringRef(ArrayElementAddress(array, index), ArrayStringCapacity(array)).View());
            break;
        case ValueType::PictureArray:
        case ValueType::BlobArray:
            view.block.handle = ElementHandle(array, index);
            view.block.size = static_cast<int32_t>(HandleBytes(view.block.handle).size());
            break;
        default:
            // These elements have the same layout in the block as in the cell, so their bytes are
            // copied as they are.
            std::memcpy(&view.array, ArrayElementAddress(array, index), ArrayElementSize(array));
    }
}

// The way back: the element takes over what the cell owns.
void StoreView(const ValueCell& view, const ArrayValue& array, int32_t index) {
    switch (array.type) {
        case ValueType::BooleanArray: SetBooleanElement(array.data, index, view.boolean); break;
        case ValueType::FixedStringArray:
            PStringRef(ArrayElementAddress(array, index), ArrayStringCapacity(array))
                .Assign(view.string.text);
            break;
        case ValueType::PictureArray:
        case ValueType::BlobArray: ElementHandle(array, index) = view.block.handle; break;
        default:
            std::memcpy(ArrayElementAddress(array, index), &view.array, ArrayElementSize(array));
    }
}

// A value given to a row selects its current element and leaves its contents alone. The field has
// 16 bits, so 40000 is out of range.
ElementResult SetCurrentElement(ArrayValue& row, const ValueCell& value) {
    if (!IsArrayType(row.type) || !value.IsNumber()) return ElementResult::WrongType;
    const int32_t current = GetValueCellLong(value);
    if (current < INT16_MIN || current > INT16_MAX) return ElementResult::OutOfRange;
    row.data.current = static_cast<int16_t>(current);
    return ElementResult::Done;
}

}  // namespace

// The answer is Undefined for arrays of arrays as well as for types that are not arrays.
ValueType ElementTypeOf(ValueType arrayType) {
    return KindOf(arrayType).element;
}

ValueType ArrayTypeFor(ValueType elementType) {
    if (elementType == ValueType::Time) return ValueType::LongintArray;
    if (elementType == ValueType::Alpha) return ValueType::FixedStringArray;
    // Must come before the search, which would otherwise match arrays of arrays, whose element
    // type is Undefined in the table.
    if (elementType == ValueType::Undefined) return ValueType::Undefined;
    const auto* kind = std::ranges::find(kArrayKinds, elementType, &ArrayKind::element);
    return kind != std::end(kArrayKinds) ? kind->array : ValueType::Undefined;
}

size_t ArrayElementSize(const ArrayValue& array) {
    if (array.type != ValueType::FixedStringArray) return KindOf(array.type).elementSize;
    return LoadInteger<uint16_t>(*array.data.elements.Get());
}

size_t ArrayStringCapacity(const ArrayValue& array) {
    // One byte of the width holds the length, so a width of 12 leaves 11 characters. The clamp
    // keeps a width of 0 from wrapping round.
    return std::clamp<size_t>(ArrayElementSize(array), 1, kMaxPStringLength + 1) - 1;
}

// The address holds until the block is resized or moved, and the index is not checked. Booleans
// have an element size of 0, so their elements cannot be reached this way.
uint8_t* ArrayElementAddress(const ArrayValue& array, int32_t index) {
    return *array.data.elements.Get() + HeaderSize(array.type) + index * ArrayElementSize(array);
}

ArrayValue* FindArrayRow(const ArrayValue& array, int32_t index) {
    if (array.type != ValueType::ArrayOfArrays || !HasElement(array, index)) return nullptr;
    return &ElementAs<ArrayValue>(array, index);
}

// The elements go first, because their handles are stored in the block. A count of -1 releases
// none, and a second call does nothing, as the type is Undefined by then.
void ClearArray(ArrayValue& array) {
    if (IsArrayType(array.type) && array.data.elements.Value() != 0) {
        ReleaseElements(array, 0, array.data.count);
        HandleDisposer()(array.data.elements);
    }
    array = {.type = ValueType::Undefined};
}

bool DuplicateArray(const ArrayValue& source, ArrayValue& destination) {
    // The destination is overwritten without being released, so it must own nothing. Its elements
    // share the source's blocks until UnshareElement has gone over them.
    destination = source;
    destination.data.elements = toolbox::CopyHandle(source.data.elements);
    if (destination.data.elements.Value() == 0) {
        ClearArray(destination);
        return false;
    }
    if (!HasOwningElements(destination.type)) return true;
    for (int32_t index = 0; index <= destination.data.count; ++index) {
        if (UnshareElement(destination, index)) continue;
        // If element 3 fails, ClearArray frees the copies in 0 to 2, finds nothing to free in 3,
        // and leaves alone the handles from 4 on.
        destination.data.count = index;  // The rest are still the original's.
        ClearArray(destination);
        return false;
    }
    return true;
}

ResultCode InitArray(ArrayValue& array, ValueType arrayType, int32_t count, int stringLength) {
    // Whatever the array held is dropped without a release, so it must own nothing on entry.
    array = {.type = ValueType::Undefined};
    if (!IsArrayType(arrayType)) return kBadParameter;
    const Handle elements = toolbox::NewHandle(sizeof(int16_t));
    if (elements == nullptr) return kMemoryFull;
    // Adds the length byte and rounds up to an even width: lengths 10 and 11 both give 12.
    const int stringSize = (std::clamp<int>(stringLength, 1, kMaxPStringLength) + 2) & ~1;
    // ResizeArray needs the width in place to size a fixed string array. In other arrays the
    // elements overwrite it.
    StoreInteger(*elements, static_cast<int16_t>(stringSize));

    // With -1 even element 0 counts as new, so ResizeArray empties it too.
    array = {.type = arrayType, .data = {.count = -1, .elements = elements}};
    const ResultCode result = ResizeArray(array, count);
    if (result != kNoError) ClearArray(array);
    return result;
}

ResultCode ResizeArray(ArrayValue& array, int32_t count) {
    if (count < 0) return kBadParameter;
    const size_t size = BlockSize(array, count);
    // The size must fit the 32-bit parameter below. The margin on the count keeps sums such as
    // count + 1, and loops that run up to the count, from overflowing.
    if (size > INT32_MAX || count > INT32_MAX - kBooleansPerWord) return kMemoryFull;

    const int32_t oldCount = array.data.count;
    // Comes before the block shrinks, since the handles in the part cut off would be lost. When
    // the array grows the range is empty.
    ReleaseElements(array, count + 1, oldCount);
    const ResultCode result =
        toolbox::SetHandleSize(array.data.elements, static_cast<int32_t>(size));
    // A failure to grow leaves the array as it was. A failure to shrink is passed over: the
    // surplus elements are already released, so the count must drop even if the block stays
    // larger.
    if (result != kNoError && count > oldCount) return result;
    array.data.count = count;
    // Growing from 3 to 5 empties 4 and 5; shrinking gives an empty range.
    EmptyElements(array, oldCount + 1, count);
    return kNoError;
}

ResultCode CreateArrayValue(ValueCell& cell, ValueType type, int32_t count, ErrorReport report,
                            int stringLength) {
    // Undefined asks for a new array of the cell's present type. The string capacity has to be
    // read now, because clearing the cell disposes of the block that holds it.
    if (type == ValueType::Undefined) {
        type = cell.type;
        if (type == ValueType::FixedStringArray) {
            stringLength = static_cast<int>(ArrayStringCapacity(AsArray(cell)));
        }
    }
    ClearValueCell(cell);
    const ResultCode result = InitArray(
        AsArray(cell), IsArrayType(type) ? type : ArrayTypeFor(type), count, stringLength);
    if (result != kNoError && report == ErrorReport::Raise) {
        RaiseRuntimeError(kArrayErrorItem, result);
    }
    return result;
}

bool MaterializeDeclaredArray(ValueCell& cell) {
    // In compiled mode a cell with a declared array type gets its array, with a count of 0, only
    // when it is still undefined.
    if (!CompiledMode || !cell.IsUndefined() || !IsArrayType(cell.declaredArrayType)) return false;
    return CreateArrayValue(cell, cell.declaredArrayType, 0, ErrorReport::Raise,
                            cell.string.capacity) == kNoError;
}

// Pointers and rows leave the cell unfilled, and the index is not checked, so callers must handle
// both.
ValueCell ViewArrayElement(const ArrayValue& array, int32_t index) {
    ValueCell view;
    if (array.type != ValueType::PointerArray && array.type != ValueType::ArrayOfArrays) {
        ViewElement(array, index, view);
    }
    return view;
}

ElementResult GetArrayElement(const ArrayValue& array, int32_t index, ValueCell& value) {
    if (!HasElement(array, index)) return ElementResult::OutOfRange;
    if (array.type == ValueType::ArrayOfArrays) {
        // A row reads as the number of its current element, the counterpart of what
        // SetArrayElement stores.
        SetValueCellReal(value, ElementAs<ArrayValue>(array, index).data.current);
        return ElementResult::Done;
    }
    if (array.type == ValueType::PointerArray) {
        SetValueCellPointer(value, ElementAs<PointerRecord>(array, index));
        // The cell refers to its pointer through a handle, and a null one here means that there
        // was no memory for it.
        return value.pointer.Value() != 0 ? ElementResult::Done : ElementResult::NoMemory;
    }
    ValueCell view;
    ViewElement(array, index, view);
    if (view.type == ValueType::Integer || view.type == ValueType::Longint) {
        SetValueCellReal(value, GetValueCellReal(view));
        return ElementResult::Done;
    }
    // Duplicated into a cell of its own first, so that `value` keeps its old contents if memory
    // runs out.
    ValueCell copy;
    if (!DuplicateValueCell(view, copy)) return ElementResult::NoMemory;
    MoveValueCell(copy, value);
    return ElementResult::Done;
}

ElementResult SetArrayElement(ArrayValue& array, int32_t index, const ValueCell& value) {
    if (!HasElement(array, index)) return ElementResult::OutOfRange;
    if (array.type == ValueType::ArrayOfArrays) {
        return SetCurrentElement(ElementAs<ArrayValue>(array, index), value);
    }
    if (array.type == ValueType::PointerArray) {
        if (value.type != ValueType::Pointer) return ElementResult::WrongType;
        ElementAs<PointerRecord>(array, index) = GetValueCellPointer(value);
        return ElementResult::Done;
    }
    ValueCell view;
    // The cell starts out as the element, which gives the conversion its target type and, for
    // fixed strings, the capacity. StoreView writes the result back only on success.
    ViewElement(array, index, view);
    if (!ConvertValueCellToType(value, view)) {
        // When the types fit each other, lack of memory is the remaining reason for a failed
        // conversion.
        const bool suits = value.type == view.type || (value.IsText() && view.IsText());
        return suits ? ElementResult::NoMemory : ElementResult::WrongType;
    }
    StoreView(view, array, index);
    return ElementResult::Done;
}

}  // namespace kz
