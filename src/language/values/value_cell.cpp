/*
 * Reads, sets, copies and converts typed cells, which own the handles they hold. Retype frees the
 * old value before a new type is set, so input that may live in the old value has to be copied
 * first. CopyValueCell shares a handle, DuplicateValueCell copies it and MoveValueCell hands it
 * over. The OwnedValue factories build their temporaries on these and on the setters.
 */
#include "language/values/value_cell.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "foundation/numbers/numerics.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// The slot that holds the one handle of a value that is no array; null for the types without.
Handle32* HandleSlot(ValueCell& cell) {
    switch (cell.type) {
        case ValueType::Text: return &cell.text.characters;
        case ValueType::Picture:
        case ValueType::Blob: return &cell.block.handle;
        case ValueType::Pointer: return &cell.pointer;
        default: return nullptr;
    }
}

// A text that replaces a text keeps its handle, unless the new characters lie in the old ones,
// which resizing could move.
bool RefillText(ValueCell& cell, std::string_view text) {
    if (cell.type != ValueType::Text || cell.text.characters.Value() == 0) return false;
    const Handle characters = cell.text.characters;
    const std::span<const uint8_t> block = HandleBytes(characters);
    const auto* first = reinterpret_cast<const uint8_t*>(text.data());
    // std::less and std::less_equal can order pointers into unrelated blocks, for which the bare
    // operators promise nothing.
    const bool overlaps = !text.empty() && std::less_equal()(block.data(), first) &&
                          std::less()(first, block.data() + block.size());
    // Either case sends SetValueCellText on to a new handle.
    if (overlaps ||
        toolbox::SetHandleSize(characters, static_cast<int32_t>(text.size())) != kNoError) {
        return false;
    }
    std::ranges::copy(text, *characters);
    cell.text.length = static_cast<int16_t>(text.size());
    return true;
}

// Sets the type alone, so the caller has to store a value of that type next.
void Retype(ValueCell& cell, ValueType type) {
    ClearValueCell(cell);
    cell.type = type;
}

// The destination's type picks the format and stays as it is. The range is not checked: 40000 put
// into an integer keeps its low 16 bits, which read -25536. CheckAssignment is the test for that.
void ConvertNumber(double number, ValueCell& destination) {
    switch (destination.type) {
        case ValueType::Real: destination.real = number; break;
        case ValueType::Integer:
            destination.integer = static_cast<int16_t>(RoundDoubleToLong(number));
            break;
        case ValueType::EightByte:
            destination.eightByte = EightByteData::Of(DoubleToComp(number));
            break;
        // Longints and times, both 32 bits wide.
        default: destination.longint = RoundDoubleToLong(number); break;
    }
}

// type_identity_t lets the setter alone fix the argument types, and the values passed convert to
// them. The setter's answer is dropped: when OfText finds no memory, the value stays undefined.
template <typename... Arguments, typename Result>
OwnedValue Made(Result (*set)(ValueCell&, Arguments...), std::type_identity_t<Arguments>... with) {
    OwnedValue value;
    set(*value, with...);
    return value;
}

}  // namespace

const ValueCell kUndefinedValue;

void ReleaseValueCellHandles(ValueCell& cell) {
    if (cell.IsArray()) {
        ClearArray(AsArray(cell));
    } else if (const Handle32* slot = HandleSlot(cell); slot != nullptr && slot->Value() != 0) {
        // The slot keeps the stale handle and the cell its type, so the caller has to overwrite
        // the cell before it is used again.
        HandleDisposer()(*slot);
    }
}

void CopyValueCell(const ValueCell& source, ValueCell& destination) {
    // These two hold their characters in the cell itself and need all of it; the others fit in the
    // first 12 bytes. A handle is shared afterwards, so only one of the two cells may free it.
    if (source.type == ValueType::FixedString || source.type == ValueType::Alpha) {
        destination = source;
    } else {
        std::memmove(static_cast<void*>(&destination), &source, sizeof(ArrayValue));
    }
}

// The destination is overwritten without being cleared, so it must not own a handle.
bool DuplicateValueCell(const ValueCell& source, ValueCell& destination) {
    if (source.IsArray()) return DuplicateArray(AsArray(source), AsArray(destination));
    CopyValueCell(source, destination);
    Handle32* slot = HandleSlot(destination);
    if (slot == nullptr || slot->Value() == 0) return true;

    const Handle copy = toolbox::CopyHandle(*slot);
    *slot = copy;
    // Undefined, so that the null handle is not taken for a value.
    if (copy == nullptr) destination.type = ValueType::Undefined;
    return copy != nullptr;
}

void MoveValueCell(ValueCell& source, ValueCell& destination) {
    // Clearing the destination would otherwise destroy the value that is to be moved.
    if (&source == &destination) return;
    ClearValueCell(destination);
    CopyValueCell(source, destination);
    // The handle has a new owner by now, and clearing the source would free it.
    source.type = ValueType::Undefined;
}

int32_t GetValueCellLong(const ValueCell& cell) {
    if (cell.type == ValueType::Longint) return cell.longint;
    return RoundDoubleToLong(GetValueCellReal(cell));
}

double GetValueCellReal(const ValueCell& cell) {
    switch (cell.type) {
        case ValueType::Real: return cell.real;
        case ValueType::Longint: return cell.longint;
        case ValueType::Integer: return cell.integer;
        case ValueType::EightByte: return static_cast<double>(cell.eightByte.Number());
        // Times land here too; GetValueCellQuantity is the one that reads them.
        default: return 0;
    }
}

double GetValueCellQuantity(const ValueCell& cell) {
    return cell.type == ValueType::Time ? cell.time : GetValueCellReal(cell);
}

PString80 ValueCellToPString(const ValueCell& cell) {
    return GetValueCellText(cell);
}

PString255 ValueCellToPString255(const ValueCell& cell) {
    return GetValueCellText(cell);
}

Handle ValueCellToTextHandle(const ValueCell& cell) {
    // The caller owns the new handle. Null stands for a value that is no text as well as for lack
    // of memory.
    return cell.IsText() ? NewHandleFrom(AsBytes(GetValueCellText(cell))) : nullptr;
}

void SetValueCellLong(ValueCell& cell, int32_t number) {
    // Only these two types survive; an integer or an undefined cell becomes a real.
    if (cell.type != ValueType::Longint && cell.type != ValueType::EightByte) {
        Retype(cell, ValueType::Real);
    }
    ConvertNumber(number, cell);
}

void SetValueCellReal(ValueCell& cell, double number) {
    Retype(cell, ValueType::Real);
    cell.real = number;
}

void SetValueCellBoolean(ValueCell& cell, bool flag) {
    Retype(cell, ValueType::Boolean);
    cell.integer = flag;  // Plug-ins may read it as 16 bits.
}

void SetValueCellDate(ValueCell& cell, Date date) {
    Retype(cell, ValueType::Date);
    cell.date = date;
}

void SetValueCellTime(ValueCell& cell, int32_t seconds) {
    Retype(cell, ValueType::Time);
    cell.time = seconds;
}

bool SetValueCellText(ValueCell& cell, std::string_view text) {
    if (cell.type == ValueType::FixedString) {
        cell.string.text.Assign(text.substr(0, std::max<int>(cell.string.capacity, 0)));
        return true;
    }
    // The cell stores the length in 16 bits, so a longer text is cut without an error.
    text = text.substr(0, kMaxTextLength);
    if (RefillText(cell, text)) return true;
    // Copied before Retype frees the old value, which the text may be part of. Without memory the
    // cell stays as it was.
    const Handle characters = NewHandleFrom(AsBytes(text));
    if (characters == nullptr) return false;
    Retype(cell, ValueType::Text);
    cell.text = {static_cast<int16_t>(text.size()), characters};
    return true;
}

void SetValueCellFixedString(ValueCell& cell, std::string_view text, size_t capacity) {
    // The characters may belong to the value that is being replaced.
    const OwnedValue previous = OwnsHandles(cell.type) ? OwnedValue::TakenFrom(cell) : OwnedValue();
    // `previous` keeps the old handle alive until the function returns, when the characters have
    // been copied.
    cell.type = ValueType::FixedString;
    // Has to be set before SetValueCellText, which cuts the text to it.
    cell.string.capacity = static_cast<int16_t>(std::min(capacity, kMaxPStringLength));
    SetValueCellText(cell, text);
}

void SetValueCellBlock(ValueCell& cell, ValueType type, Handle owned) {
    if (cell.type != type || cell.block.handle != owned) Retype(cell, type);
    cell.block = {static_cast<int32_t>(HandleBytes(owned).size()), owned};
}

void SetValueCellPointer(ValueCell& cell, const PointerRecord& pointer) {
    const Handle record = toolbox::CopyPointerToHandle(&pointer, sizeof pointer);
    Retype(cell, ValueType::Pointer);
    cell.pointer = record;
}

void SetValueCellEmpty(ValueCell& cell, ValueType type, size_t capacity) {
    Retype(cell, type);
    // Zeroes the value, so that an empty text has length 0 and no handle.
    cell.array = {};
    if (type == ValueType::FixedString) SetValueCellFixedString(cell, {}, capacity);
}

bool ConvertValueCellToType(const ValueCell& source, ValueCell& destination) {
    // Alpha needs a case of its own, since SetValueCellText would turn the cell into a Text.
    if (source.IsText() && destination.type == ValueType::Alpha) {
        destination.string.text.Assign(GetValueCellText(source));
        return true;
    }
    if (source.IsText() && destination.IsText()) {
        return SetValueCellText(destination, GetValueCellText(source));
    }
    if (source.type == destination.type) {
        // The copy goes into a temporary first, which leaves the destination alone when memory
        // runs out and lets both arguments be the same cell.
        ValueCell copy;
        if (!DuplicateValueCell(source, copy)) return false;
        MoveValueCell(copy, destination);
        return true;
    }
    if (!IsQuantityType(source.type) || !IsQuantityType(destination.type)) return false;
    // A real of 3.6 becomes the integer 4.
    ConvertNumber(GetValueCellQuantity(source), destination);
    return true;
}

OwnedValue OwnedValue::OfReal(double number) {
    return Made(SetValueCellReal, number);
}

OwnedValue OwnedValue::OfLongint(int32_t number) {
    // Set by hand because SetValueCellLong would make a real of a fresh cell.
    OwnedValue value;
    value->type = ValueType::Longint;
    value->longint = number;
    return value;
}

OwnedValue OwnedValue::OfBoolean(bool flag) {
    return Made(SetValueCellBoolean, flag);
}

OwnedValue OwnedValue::OfDate(Date date) {
    return Made(SetValueCellDate, date);
}

OwnedValue OwnedValue::OfTime(int32_t seconds) {
    return Made(SetValueCellTime, seconds);
}

OwnedValue OwnedValue::OfText(std::string_view text) {
    return Made(SetValueCellText, text);
}

OwnedValue OwnedValue::OfFixedString(std::string_view text, size_t capacity) {
    return Made(SetValueCellFixedString, text, capacity);
}

OwnedValue OwnedValue::OfPicture(Handle owned) {
    // The value takes over the handle, so the caller must not dispose of it.
    return Made(SetValueCellBlock, ValueType::Picture, owned);
}

OwnedValue OwnedValue::OfBlob(Handle owned) {
    return Made(SetValueCellBlock, ValueType::Blob, owned);
}

OwnedValue OwnedValue::OfPointer(const PointerRecord& pointer) {
    return Made(SetValueCellPointer, pointer);
}

OwnedValue OwnedValue::CopyOf(const ValueCell& cell) {
    OwnedValue value;
    // Without memory the copy is undefined, and nothing else tells the caller.
    DuplicateValueCell(cell, *value);
    return value;
}

OwnedValue OwnedValue::TakenFrom(ValueCell& cell) {
    OwnedValue value;
    MoveValueCell(cell, *value);
    return value;
}

ValueCell OwnedValue::Release() {
    ValueCell released;
    // The caller now has to clear the cell; cell_ is left undefined and owns nothing.
    MoveValueCell(cell_, released);
    return released;
}

}  // namespace kz
