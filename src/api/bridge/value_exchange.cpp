/*
 * Converts single values and whole arrays between class-library objects and engine cells, and
 * edits array cells in place. Values going out are written by a switch on their kind; cells coming
 * in are switched on their type, with long texts, pictures, blobs and arrays passed to local
 * builders. The element operations check the array's kind and the index before they reach the
 * engine's element functions. Appending and deleting are built from those operations and
 * ArrayCellResize, which also makes the element block of an array that has none. No state is kept
 * between calls: everything lives in the cell that is passed.
 */
#include "api/bridge/value_exchange.h"

#include <utility>

#include "db/engine/numbers.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/handle_value.h"
#include "foundation/classlib/values/scalar_values.h"
#include "language/values/arrays.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {

namespace {

// Every text read from a cell here passes through this, so the engine's bytes are taken as Mac
// text in one place.
TextRun MacRun(std::string_view text) {
    return TextRun(text, TextEncoding::Mac);
}

std::unique_ptr<ValueBase> TextOf(std::string_view text) {
    auto value = std::make_unique<Text255>();
    value->SetText(MacRun(text));
    return value;
}

std::unique_ptr<ValueBase> LongTextOf(const TextData& text) {
    auto value = std::make_unique<WideHandleString>();
    // A text without characters still gives an empty string object, not null, so that an empty
    // text cell can be told from one that has no value.
    if (text.length > 0 && text.characters.Value() != 0) value->SetText(MacRun(text.View()));
    return value;
}

// The picture's own bytes, without the trailer that the engine keeps after them.
std::unique_ptr<ValueBase> PictureOf(const BlockData& block) {
    const Handle handle = block.handle;
    if (handle == nullptr || block.size <= kPictureTrailerSize) return nullptr;
    // The smaller of the recorded size and the handle's real size counts, so that nothing is read
    // past the handle's end: 500 recorded bytes in a handle of 300 give 300 less the trailer. The
    // test below catches a handle that holds no more than the trailer.
    const int32_t size = std::min(block.size, toolbox::GetHandleSize(handle)) - kPictureTrailerSize;
    if (size <= 0) return nullptr;
    return std::make_unique<PictureValue>(*handle, size);
}

std::unique_ptr<ValueBase> BlobOf(const BlockData& block) {
    const Handle handle = block.handle;
    if (handle == nullptr || block.size == 0) return nullptr;
    // The value gets a handle of its own and the cell keeps its own. The whole handle is copied;
    // the block's size only tells whether there is anything to copy.
    const Handle copy = toolbox::CopyHandle(handle);
    return copy != nullptr ? std::make_unique<HandleValue>(copy) : nullptr;
}

// Element 0 counts as in range, so an array of 3 accepts 0 to 3. An array without an element block
// has no valid index, not even 0.
bool InRange(const ValueCell& cell, int32_t index) {
    return cell.IsArray() && index >= 0 && index <= cell.array.count &&
           cell.array.elements.Value() != 0;
}

// An element of an engine array into the class library's array of the same kind.
void StoreElement(ValueBase& array, const ValueCell& element, int32_t index) {
    switch (element.type) {
        case ValueType::Real: array.SetReal(element.real, index); break;
        case ValueType::Integer: array.SetShort(element.integer, index); break;
        case ValueType::Longint: array.SetLong(element.longint, index); break;
        case ValueType::Date: array.SetDate(element.date, index); break;
        case ValueType::Boolean: array.SetBoolean(element.boolean != 0 ? 1 : 0, index); break;
        default: break;
    }
}

// Elements 1 to count of an array of numbers, dates or booleans.
template <ValueKind Kind>
std::unique_ptr<ValueBase> ValueArrayOf(const ValueCell& cell) {
    const int32_t count = cell.array.count;
    auto values = std::make_unique<ValueArray<Kind>>(count);
    // A constructor cannot answer a failure, so the count is read back to see whether the array
    // got its full length.
    if (values->GetCount() != count) return nullptr;
    for (int32_t i = 1; i <= count; ++i)
        StoreElement(*values, ViewArrayElement(AsArray(cell), i), i);
    return values;
}

std::unique_ptr<ValueBase> TextArrayOf(const ValueCell& cell) {
    auto texts = std::make_unique<ObjectArray>(cell.array.count);
    if (texts->GetCount() != cell.array.count) return nullptr;
    for (int32_t i = 1; i <= cell.array.count; ++i) {
        const ValueCell element = ViewArrayElement(AsArray(cell), i);
        // An empty text leaves its slot without a string object. Only text arrays are tested,
        // because fixed strings do not keep their characters in this member; an empty fixed string
        // therefore gets an empty object.
        if (cell.type == ValueType::TextArray && element.text.length == 0) continue;
        auto text = std::make_unique<WideHandleString>();
        text->SetText(MacRun(GetValueCellText(element)));
        texts->SetAt(std::move(text), i);
    }
    return texts;
}

std::unique_ptr<ValueBase> ArrayOf(const ValueCell& cell) {
    // A count of 0 without a block passes and gives an empty array; only a positive count needs
    // the elements to be there.
    if (cell.array.count < 0 || (cell.array.count > 0 && cell.array.elements.Value() == 0)) {
        return nullptr;
    }
    switch (cell.type) {
        case ValueType::RealArray: return ValueArrayOf<ValueKind::Real>(cell);
        case ValueType::IntegerArray: return ValueArrayOf<ValueKind::Short>(cell);
        case ValueType::LongintArray: return ValueArrayOf<ValueKind::Long>(cell);
        case ValueType::DateArray: return ValueArrayOf<ValueKind::Date>(cell);
        case ValueType::BooleanArray: return ValueArrayOf<ValueKind::Boolean>(cell);
        case ValueType::TextArray:
        case ValueType::FixedStringArray: return TextArrayOf(cell);
        default: return nullptr;
    }
}

bool SetElement(ValueCell& cell, int32_t index, OwnedValue value) {
    if (!InRange(cell, index)) return false;
    return SetArrayElement(AsArray(cell), index, *value) == ElementResult::Done;
}

bool IsNumberArray(const ValueCell& cell) {
    return cell.type == ValueType::RealArray || cell.type == ValueType::IntegerArray ||
           cell.type == ValueType::LongintArray;
}

bool IsTextArray(const ValueCell& cell) {
    return cell.type == ValueType::TextArray || cell.type == ValueType::FixedStringArray;
}

// Integers and longints are converted to real. A 0 may be the element's own value or stand for a
// wrong kind or index.
double GetNumber(const ValueCell& cell, int32_t index) {
    if (!IsNumberArray(cell) || !InRange(cell, index)) return 0;
    return GetValueCellReal(ViewArrayElement(AsArray(cell), index));
}

// Grows the array by one, sets the new last element, and takes it off again if that fails. With 3
// elements the set gets index 4, and a text offered to a longint array ends with 3 again. A cell
// that is no array counts 0 and is refused by the resize.
template <typename Set>
bool AppendWith(ValueCell& cell, Set set) {
    const int32_t count = ArrayCellGetCount(cell);
    if (!ArrayCellResize(cell, count + 1)) return false;
    if (set(count + 1)) return true;
    static_cast<void>(ArrayCellResize(cell, count));
    return false;
}

}  // namespace

void ValueToValueCell(const ValueBase& value, ValueCell& cell) {
    // Reset first, so that a kind without a case below leaves an undefined cell.
    cell = ValueCell{};
    switch (value.GetKind()) {
        case ValueKind::Boolean: SetValueCellBoolean(cell, value.GetBoolean()); break;
        // Both widths go out as a longint, so a short 7 sent to a cell and read back comes home as
        // a long 7.
        case ValueKind::Short:
        case ValueKind::Long:
            cell.type = ValueType::Longint;
            cell.longint = value.GetLong();
            break;
        case ValueKind::Real:
            cell.type = ValueType::Real;
            cell.real = value.GetReal();
            break;
        case ValueKind::Time: SetValueCellTime(cell, value.GetTime()); break;
        case ValueKind::Date: SetValueCellDate(cell, value.GetDate()); break;
        case ValueKind::String: {
            const auto& text = static_cast<const String&>(value);
            // The text goes through a Pascal string, so at most 255 characters of a longer one
            // reach the cell.
            SetValueCellFixedString(cell, text.ToPascal().View(), kMaxPStringLength);
            break;
        }
        default: break;
    }
}

std::unique_ptr<ValueBase> ValueCellToValue(const ValueCell& cell) {
    switch (cell.type) {
        case ValueType::Alpha:
        case ValueType::FixedString: return TextOf(cell.string.text.View());
        case ValueType::Real: return std::make_unique<RealValueBox>(cell.real);
        case ValueType::Text: return LongTextOf(cell.text);
        case ValueType::Date: return std::make_unique<DateValueBox>(cell.date);
        case ValueType::Boolean:
            return std::make_unique<BooleanValueBox>(cell.boolean != 0 ? 1 : 0);
        case ValueType::Integer: return std::make_unique<ShortValueBox>(cell.integer);
        case ValueType::Longint: return std::make_unique<LongValueBox>(cell.longint);
        case ValueType::Time: return std::make_unique<TimeValueBox>(cell.time);
        case ValueType::Picture: return PictureOf(cell.block);
        case ValueType::Blob: return BlobOf(cell.block);
        default: return cell.IsArray() ? ArrayOf(cell) : nullptr;
    }
}

bool ArrayCellResize(ValueCell& cell, int32_t count) {
    if (!cell.IsArray() || count < 0) return false;
    ArrayValue& array = AsArray(cell);
    // Without a block, the array is made aside and put into the cell only when that has worked, so
    // a failure leaves the cell as it was. The current element is carried over, cut to the new
    // count: current 5 with a count of 3 becomes 3.
    if (array.data.elements.Value() == 0) {
        const int16_t current = array.data.current;
        // Only fixed strings need a width for their elements; the other kinds pass 0.
        const size_t width = cell.type == ValueType::FixedStringArray ? kMaxAlphaLength : 0;
        ArrayValue fresh;
        if (InitArray(fresh, cell.type, count, static_cast<int>(width)) != kNoError) return false;
        array = fresh;
        array.data.current = std::min<int16_t>(current, static_cast<int16_t>(count));
        return true;
    }
    if (ResizeArray(array, count) != kNoError) return false;
    // Shrinking must not leave the current element past the end: 7 becomes 4 when 4 elements
    // remain. Growing leaves it alone.
    if (array.data.current > count) array.data.current = static_cast<int16_t>(count);
    return true;
}

bool ArrayCellSetReal(ValueCell& cell, int32_t index, double number) {
    return IsNumberArray(cell) && SetElement(cell, index, OwnedValue::OfReal(number));
}

bool ArrayCellSetLong(ValueCell& cell, int32_t index, int32_t number) {
    return IsNumberArray(cell) && SetElement(cell, index, OwnedValue::OfLongint(number));
}

bool ArrayCellSetShort(ValueCell& cell, int32_t index, int16_t number) {
    return ArrayCellSetLong(cell, index, number);
}

bool ArrayCellSetText(ValueCell& cell, int32_t index, const String& text) {
    return IsTextArray(cell) && SetElement(cell, index, OwnedValue::OfText(text.ToBytes()));
}

double ArrayCellGetReal(const ValueCell& cell, int32_t index) {
    return GetNumber(cell, index);
}

int32_t ArrayCellGetLong(const ValueCell& cell, int32_t index) {
    if (!IsNumberArray(cell) || !InRange(cell, index)) return 0;
    return GetValueCellLong(ViewArrayElement(AsArray(cell), index));
}

int16_t ArrayCellGetShort(const ValueCell& cell, int32_t index) {
    // Only the low 16 bits are kept: an element of 70000 reads as 4464.
    return static_cast<int16_t>(ArrayCellGetLong(cell, index));
}

void ArrayCellGetText(const ValueCell& cell, int32_t index, String& text) {
    // Cleared before the checks, so that a wrong kind or index answers the empty text.
    text.ClearText();
    if (!IsTextArray(cell) || !InRange(cell, index)) return;
    text.SetText(MacRun(GetValueCellText(ViewArrayElement(AsArray(cell), index))));
}

bool ArrayCellAppendReal(ValueCell& cell, double number) {
    return AppendWith(cell, [&](int32_t i) { return ArrayCellSetReal(cell, i, number); });
}

bool ArrayCellAppendLong(ValueCell& cell, int32_t number) {
    return AppendWith(cell, [&](int32_t i) { return ArrayCellSetLong(cell, i, number); });
}

bool ArrayCellAppendShort(ValueCell& cell, int16_t number) {
    return ArrayCellAppendLong(cell, number);
}

bool ArrayCellAppendText(ValueCell& cell, const String& text) {
    return AppendWith(cell, [&](int32_t i) { return ArrayCellSetText(cell, i, text); });
}

void ArrayCellDelete(ValueCell& cell, int32_t start, int32_t count) {
    // InRange lets element 0 through, but the scratch element cannot be deleted, hence the
    // separate test for 1.
    if (!InRange(cell, start) || start < 1 || count < 1) return;
    ArrayValue& array = AsArray(cell);
    const int32_t last = array.data.count;
    // Cut to what exists from the start on: with 10 elements, start 8 and count 5, three are
    // removed.
    count = std::min(count, last - start + 1);
    // Each later element moves down as a copy, so that every kind keeps what it owns; the tail
    // that the resize drops frees the rest.
    for (int32_t to = start; to + count <= last; ++to) {
        // With 5 elements, start 2 and count 2, element 4 goes to 2 and 5 to 3, and the resize
        // then leaves 3. Going upwards matters: each element is read before a later step
        // overwrites it.
        ValueCell moved;
        if (GetArrayElement(array, to + count, moved) != ElementResult::Done) return;
        // The copy's contents pass to an owner that lasts for this turn of the loop, so they do
        // not pile up as the elements move.
        OwnedValue element = OwnedValue::TakenFrom(moved);
        if (SetArrayElement(array, to, *element) != ElementResult::Done) return;
    }
    // Resizing through ArrayCellResize also pulls back a current element that now lies past the
    // end.
    static_cast<void>(ArrayCellResize(cell, last - count));
}

int32_t ArrayCellGetCount(const ValueCell& cell) {
    return cell.IsArray() ? cell.array.count : 0;
}

int16_t ArrayCellGetCurrent(const ValueCell& cell) {
    return cell.IsArray() ? cell.array.current : 0;
}

void ArrayCellSetCurrent(ValueCell& cell, int32_t index) {
    // No element block is needed here, unlike for reading and writing: the current element of an
    // array without one is kept, and ArrayCellResize carries it into the block it makes.
    if (cell.IsArray() && index >= 0 && index <= cell.array.count) {
        cell.array.current = static_cast<int16_t>(index);
    }
}

}  // namespace kz
