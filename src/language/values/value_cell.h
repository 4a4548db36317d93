// The language's typed value, in the 260-byte layout that plug-ins see.
//
// Who frees a value's handles is said by the type that carries it:
//   const ValueCell&   borrowed: read it, keep nothing of it
//   OwnedValue         owned: freed with the object, handed on with std::move
//   ValueCell&         a place that owns what it holds; the Set functions free what was there
// Assigning one ValueCell to another shares the handles, which is rarely what is wanted.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "foundation/date.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/toolbox/memory.h"

namespace kz {

struct PointerRecord;

enum class ValueType : uint8_t {
    Alpha = 0,  // Laid out like FixedString; made only by plug-ins.
    Real = 1,
    Text = 2,
    Date = 4,
    Undefined = 5,
    Boolean = 6,
    Integer = 8,  // Made only by plug-ins and by the database.
    Longint = 9,
    Picture = 10,
    Time = 11,
    ArrayOfArrays = 13,
    RealArray = 14,
    IntegerArray = 15,
    LongintArray = 16,
    DateArray = 17,
    TextArray = 18,
    PictureArray = 19,
    PointerArray = 20,
    FixedStringArray = 21,
    BooleanArray = 22,
    Pointer = 23,
    FixedString = 24,
    EightByte = 25,
    EightByteArray = 26,
    Blob = 30,
    BlobArray = 31,
};

constexpr bool IsArrayType(ValueType type) {
    return (type >= ValueType::ArrayOfArrays && type <= ValueType::BooleanArray) ||
           type == ValueType::EightByteArray || type == ValueType::BlobArray;
}

constexpr bool IsTextType(ValueType type) {
    return type == ValueType::Text || type == ValueType::FixedString || type == ValueType::Alpha;
}

constexpr bool IsNumberType(ValueType type) {
    return type == ValueType::Real || type == ValueType::Longint || type == ValueType::Integer ||
           type == ValueType::EightByte;
}

// Numbers and times, which stand in for each other: a time counts as its seconds.
constexpr bool IsQuantityType(ValueType type) {
    return IsNumberType(type) || type == ValueType::Time;
}

// For each type, whether a value of it may own a handle.
inline constexpr std::array<bool, 256> kTypesOwningHandles = [] {
    std::array<bool, 256> owners{};
    for (size_t value = 0; value < owners.size(); ++value) {
        const auto candidate = static_cast<ValueType>(value);
        owners[value] = candidate == ValueType::Text || candidate == ValueType::Picture ||
                        candidate == ValueType::Pointer || candidate == ValueType::Blob ||
                        IsArrayType(candidate);
    }
    return owners;
}();

// Every slot is tested for it when a call ends, so it is one look into a table.
constexpr bool OwnsHandles(ValueType type) {
    return kTypesOwningHandles[static_cast<uint8_t>(type)];
}

constexpr size_t kMaxTextLength = 32767;

// Also an element of a text array. An empty text need not have a handle.
struct TextData {
    int16_t length [[gnu::packed]];
    Handle32 characters;

    // Never longer than the block. Good until the handle is resized or disposed of. Every text
    // that is read comes here, so it is inline.
    std::string_view View() const {
        if (length <= 0 || characters.Value() == 0) return {};
        const std::span<const uint8_t> bytes = HandleBytes(characters);
        return {reinterpret_cast<const char*>(bytes.data()),
                std::min(bytes.size(), static_cast<size_t>(length))};
    }
};

struct FixedStringData {
    int16_t capacity [[gnu::packed]];
    PString255 text;
};

// A picture or a BLOB. An empty one need not have a handle.
struct BlockData {
    int32_t size [[gnu::packed]];
    Handle32 handle;
};

// A picture value holds the picture's own bytes and then a trailer of this many.
constexpr int32_t kPictureTrailerSize = 6;

struct EightByteData {
    int32_t high [[gnu::packed]];
    uint32_t low [[gnu::packed]];

    int64_t Number() const { return int64_t{high} * (int64_t{1} << 32) + low; }
    static EightByteData Of(int64_t number) {
        return {static_cast<int32_t>(number >> 32), static_cast<uint32_t>(number)};
    }
};

// The block holds elements 0 to count: see arrays.h.
struct ArrayData {
    int32_t count [[gnu::packed]];
    Handle32 elements;
    int16_t current [[gnu::packed]];
};

// A new cell is undefined. Only the member that `type` names means anything.
struct ValueCell {
    ValueCell() {}

    ValueType type = ValueType::Undefined;
    // In compiled code an undefined cell may carry the array type it was declared with; the length
    // of a string array is then in `string.capacity`.
    ValueType declaredArrayType = {};
    union {
        double real [[gnu::packed]];
        int16_t integer [[gnu::packed]];
        int32_t longint [[gnu::packed]];
        int32_t time [[gnu::packed]];  // Seconds.
        uint8_t boolean;               // True when not 0.
        Date date;
        TextData text;
        FixedStringData string;  // FixedString and Alpha.
        BlockData block;         // Picture and Blob.
        EightByteData eightByte;
        Handle32 pointer;  // To a PointerRecord; null for a nil pointer.
        ArrayData array;
    };

    bool IsUndefined() const { return type == ValueType::Undefined; }
    bool IsArray() const { return IsArrayType(type); }
    bool IsText() const { return IsTextType(type); }
    bool IsNumber() const { return IsNumberType(type); }
};

static_assert(sizeof(ValueCell) == 260 && alignof(ValueCell) == 2);
static_assert(offsetof(ValueCell, real) == 2 && offsetof(ValueCell, text.characters) == 4);
static_assert(offsetof(ValueCell, block.handle) == 6 && offsetof(ValueCell, array.current) == 10);

// For functions that answer with a borrowed value and have none.
extern const ValueCell kUndefinedValue;

// Frees the handles of a value whose type owns some; leaves the type as it is.
void ReleaseValueCellHandles(ValueCell& cell);

// Frees what the value owns and makes it undefined.
inline void ClearValueCell(ValueCell& cell) {
    if (OwnsHandles(cell.type)) ReleaseValueCellHandles(cell);
    cell.type = ValueType::Undefined;
    cell.declaredArrayType = {};
}

// These two overwrite the destination without freeing what it held.
// A shallow copy: the handles are shared.
void CopyValueCell(const ValueCell& source, ValueCell& destination);
// A deep copy. False, and an undefined destination, when memory runs out.
bool DuplicateValueCell(const ValueCell& source, ValueCell& destination);

// Frees what the destination held, hands it the source's value and leaves the source undefined.
void MoveValueCell(ValueCell& source, ValueCell& destination);

// Reading. A value of another type gives 0 or the empty text.

// A real is rounded.
int32_t GetValueCellLong(const ValueCell& cell);
double GetValueCellReal(const ValueCell& cell);
// The same, but a time gives its seconds.
double GetValueCellQuantity(const ValueCell& cell);
// Good until the cell changes.
inline std::string_view GetValueCellText(const ValueCell& cell) {
    if (cell.type == ValueType::Text) return cell.text.View();
    return cell.IsText() ? cell.string.text.View() : std::string_view();
}
PString80 ValueCellToPString(const ValueCell& cell);
PString255 ValueCellToPString255(const ValueCell& cell);
// A new handle with the characters; null for a value that is no text.
Handle ValueCellToTextHandle(const ValueCell& cell);

// Writing.

// A longint or an eight-byte value keeps its type; any other cell becomes a real.
void SetValueCellLong(ValueCell& cell, int32_t number);
void SetValueCellReal(ValueCell& cell, double number);
void SetValueCellBoolean(ValueCell& cell, bool flag);
void SetValueCellDate(ValueCell& cell, Date date);
void SetValueCellTime(ValueCell& cell, int32_t seconds);
// A fixed string takes the text cut to its capacity; any other cell becomes a text, cut to
// kMaxTextLength. The characters may be the cell's own. False, and no change, without memory.
bool SetValueCellText(ValueCell& cell, std::string_view text);
// Makes the cell a fixed string of that capacity, which takes no memory.
void SetValueCellFixedString(ValueCell& cell, std::string_view text, size_t capacity);
// Makes the cell a picture or a BLOB that owns the handle, which may be null.
void SetValueCellBlock(ValueCell& cell, ValueType type, Handle owned);
// Without memory the pointer is nil.
void SetValueCellPointer(ValueCell& cell, const PointerRecord& pointer);
// Makes the cell the zero or empty value of a type that is no array.
void SetValueCellEmpty(ValueCell& cell, ValueType type, size_t capacity = kMaxPStringLength);

// Gives the destination the source's value in the type, and for a fixed string the capacity, that
// it has. Numbers and times convert into each other, texts into each other, and every type into
// itself. False, and no change, for any other pair or without memory.
[[nodiscard]] bool ConvertValueCellToType(const ValueCell& source, ValueCell& destination);

// A value together with the duty to free it. One that could not be allocated is undefined.
class OwnedValue {
public:
    OwnedValue() = default;
    OwnedValue(OwnedValue&& other) noexcept { MoveValueCell(other.cell_, cell_); }
    OwnedValue& operator=(OwnedValue&& other) noexcept {
        MoveValueCell(other.cell_, cell_);
        return *this;
    }
    ~OwnedValue() { ClearValueCell(cell_); }

    static OwnedValue OfReal(double number);
    static OwnedValue OfLongint(int32_t number);
    static OwnedValue OfBoolean(bool flag);
    static OwnedValue OfDate(Date date);
    static OwnedValue OfTime(int32_t seconds);
    static OwnedValue OfText(std::string_view text);
    static OwnedValue OfFixedString(std::string_view text, size_t capacity = kMaxPStringLength);
    static OwnedValue OfPicture(Handle owned);
    static OwnedValue OfBlob(Handle owned);
    static OwnedValue OfPointer(const PointerRecord& pointer);
    static OwnedValue CopyOf(const ValueCell& cell);
    // Leaves the cell undefined.
    static OwnedValue TakenFrom(ValueCell& cell);

    ValueCell& operator*() { return cell_; }
    const ValueCell& operator*() const { return cell_; }
    ValueCell* operator->() { return &cell_; }
    const ValueCell* operator->() const { return &cell_; }

    // Passes the duty to the caller.
    [[nodiscard]] ValueCell Release();

private:
    ValueCell cell_;
};

}  // namespace kz
