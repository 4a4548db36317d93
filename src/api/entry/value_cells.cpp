/*
 * Vets value cells that live in a package's memory and copies them in and out of the engine. A
 * slot becomes a cell pointer, the type is checked first, and the check for that type then follows
 * its handles, recursing through the rows of an array of arrays. Size checks come before the reads
 * that depend on them, so the order within each check matters. Reading selectors take the checked
 * path, while a cell about to be filled needs only an address.
 */
#include "api/entry/value_cells.h"

#include <cstring>

#include "api/entry_block.h"

#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "platform/ref32.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// Arrays of arrays nest no deeper than the language makes them.
constexpr int kDeepestArray = 2;

// A handle that is alive and has at least `size` bytes; a null one only when nothing is needed.
bool CoversBytes(int32_t value, int64_t size, bool nullAllowed) {
    if (value == 0) return nullAllowed;
    const Handle handle = LiveHandleFromValue(value);
    return handle != nullptr && toolbox::GetHandleSize(handle) >= size;
}

// An empty text may have a null handle, but a handle that is present must be alive even at length
// 0.
bool IsSoundText(const TextData& text) {
    if (text.length < 0) return false;
    return CoversBytes(text.characters.Value(), text.length, text.length == 0);
}

bool IsKnownType(ValueType type) {
    using enum ValueType;
    switch (type) {
        case Alpha:
        case Real:
        case Text:
        case Date:
        case Undefined:
        case Boolean:
        case Integer:
        case Longint:
        case Picture:
        case Time:
        case ArrayOfArrays:
        case RealArray:
        case IntegerArray:
        case LongintArray:
        case DateArray:
        case TextArray:
        case PictureArray:
        case PointerArray:
        case FixedStringArray:
        case BooleanArray:
        case Pointer:
        case FixedString:
        case EightByte:
        case EightByteArray:
        case Blob:
        case BlobArray: return true;
    }
    // The type comes from outside memory and may match no enumerator; such a number leaves the
    // switch and ends here.
    return false;
}

bool IsSoundArray(const ArrayValue& array, int depth);

// The bytes that elements 0 to count take, beside the fixed-string array's width word.
int64_t ElementBytes(const ArrayValue& array) {
    // Element 0 exists beside the counted ones, hence the extra one. Widening first keeps the
    // largest 32-bit count from overflowing.
    const int64_t count = int64_t{array.data.count} + 1;
    // Booleans are packed as bits: a count of 8 means 9 elements, and (9 + 7) / 8 gives 2 bytes.
    if (array.type == ValueType::BooleanArray) return (count + 7) / 8;
    if (array.type != ValueType::FixedStringArray) return count * ArrayElementSize(array);
    return static_cast<int64_t>(kFixedStringWidthSize) + count * ArrayElementSize(array);
}

// What each element holds of its own.
bool AreSoundElements(const ArrayValue& array, int depth) {
    // Reads elements straight from the handle, so the caller must have compared its size with the
    // count beforehand.
    for (int32_t i = 0; i <= array.data.count; ++i) {
        const uint8_t* element = ArrayElementAddress(array, i);
        switch (array.type) {
            case ValueType::TextArray: {
                TextData text;
                std::memcpy(&text, element, sizeof text);
                if (!IsSoundText(text)) return false;
                break;
            }
            case ValueType::PictureArray:
            case ValueType::BlobArray: {
                int32_t handle;
                std::memcpy(&handle, element, sizeof handle);
                if (!CoversBytes(handle, 0, true)) return false;
                break;
            }
            case ValueType::ArrayOfArrays: {
                ArrayValue row;
                std::memcpy(&row, element, sizeof row);
                // An undefined row passes as it is. The outer array is depth 1 and its rows depth
                // 2, so a row that is itself an array of arrays fails once it has a defined row,
                // which also ends the recursion if a handle leads back to itself.
                if (row.type != ValueType::Undefined && !IsSoundArray(row, depth + 1)) return false;
                break;
            }
            // The type is the same for the whole array, so one without a case here leaves the loop
            // at element 0.
            default: return true;
        }
    }
    return true;
}

bool IsSoundArray(const ArrayValue& array, int depth) {
    if (depth > kDeepestArray || !IsArrayType(array.type)) return false;
    const ArrayData& data = array.data;
    if (data.count < 0 || data.current < 0 || data.current > data.count) return false;
    if (data.elements.Value() == 0) return data.count == 0;
    const Handle elements = LiveHandleFromValue(data.elements.Value());
    if (elements == nullptr) return false;
    // The width word comes first, and must be there before it is read.
    if (array.type == ValueType::FixedStringArray &&
        (toolbox::GetHandleSize(elements) < static_cast<int32_t>(kFixedStringWidthSize) ||
         ArrayElementSize(array) == 0)) {
        // An element size of 0 would make the required bytes the same for any count, and the size
        // check below would no longer bound it.
        return false;
    }
    if (toolbox::GetHandleSize(elements) < ElementBytes(array)) return false;
    return AreSoundElements(array, depth);
}

}  // namespace

bool IsSoundOutsideCell(const ValueCell& cell) {
    if (!IsKnownType(cell.type)) return false;
    switch (cell.type) {
        case ValueType::Text: return IsSoundText(cell.text);
        case ValueType::Picture:
        case ValueType::Blob:
            return cell.block.size >= 0 &&
                   CoversBytes(cell.block.handle.Value(), cell.block.size, cell.block.size == 0);
        case ValueType::Pointer:
            return CoversBytes(cell.pointer.Value(), sizeof(PointerRecord), true);
        case ValueType::Alpha:
        case ValueType::FixedString: return cell.string.capacity >= 0;
        default: return !cell.IsArray() || IsSoundArray(AsArray(cell), 1);
    }
}

ValueCell* OutsideCellAt(int32_t slot) {
    return static_cast<ValueCell*>(Ref32<void>::FromValue(slot).Get());
}

// The cell's old contents go unchecked, since the selector overwrites them without following their
// handles.
ValueCell* TargetCell(EntryParamBlock& block, int32_t slot) {
    ValueCell* cell = OutsideCellAt(slot);
    if (cell == nullptr) block.result = kBadParameter;
    return cell;
}

const ValueCell* SourceCell(EntryParamBlock& block, int32_t slot) {
    const ValueCell* cell = OutsideCellAt(slot);
    if (cell == nullptr || !IsSoundOutsideCell(*cell)) {
        block.result = kBadParameter;
        return nullptr;
    }
    return cell;
}

std::optional<OwnedValue> CopyOfSourceCell(EntryParamBlock& block, int32_t slot) {
    const ValueCell* cell = SourceCell(block, slot);
    if (cell == nullptr) return std::nullopt;
    OwnedValue copy = OwnedValue::CopyOf(*cell);
    // A copy that lost its type is taken as a failed one, so a text that comes back undefined
    // gives kMemoryFull, while an undefined source still matches.
    if (copy->type == cell->type) return copy;
    block.result = kMemoryFull;
    return std::nullopt;
}

void HandOutCopy(const ValueCell& value, ValueCell& cell) {
    // Resetting the cell keeps a failed copy from leaving partial contents; no result code is set
    // here.
    if (!DuplicateValueCell(value, cell)) cell = ValueCell{};
}

}  // namespace kz
