/*
 * Turns values into text for display and typed text back into values. ValueToText sends arrays to
 * ArrayText and everything else to SingleValueText; ArrayText in turn uses SingleValueText for
 * ordinary elements and itself for the rows of a two-dimensional array. The way back starts at
 * TextToValue, which parts into array elements, single values and the bytes of a picture or BLOB.
 * The element number means an element of an array but a byte, from 0, of a block. Wording, quotes
 * and brackets come from resources and syntax texts, not from literals.
 */
#include "debugger/value_text.h"

#include <cctype>
#include <limits>
#include <string_view>

#include "foundation/resources.h"
#include "foundation/text/number_text.h"
#include "language/code/code_text.h"
#include "language/code/command_syntax.h"
#include "language/code/vocabulary.h"
#include "language/formats/date_formats.h"
#include "language/formats/number_formats.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "language/variables/slot_access.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// This and the next four are items of kProgramTextsList; the words for true, false and undefined
// are in the list kWordsListId instead.
constexpr int16_t kElementsItem = 4;
constexpr int16_t kTypeNameSeparatorItem = 10;
constexpr int16_t kPointerTypeItem = 11;
constexpr int16_t kBytesFormatItem = 12;
constexpr int16_t kKilobytesFormatItem = 13;
constexpr int16_t kWordsListId = 50;
constexpr int16_t kTrueItem = 7;
constexpr int16_t kFalseItem = 8;
// A number typed as "0x" and hexadecimal digits.
constexpr std::string_view kHexPrefix = "0x";
constexpr int16_t kUndefinedItem = 9;
constexpr int16_t kTypeNamesListId = 22;
// The first size shown in kilobytes: 10239 is still given in bytes, 10240 as 10 kilobytes.
constexpr int32_t kLargestBytesShown = 10240;
constexpr int16_t kDateFormat = 4;
constexpr int16_t kTimeFormat = 1;

std::string Text(int16_t list, int16_t item) {
    return GetIndStringCached(list, item).ToString();
}

// The item of the type names, or the number of the command that declares an array of the type.
struct TypeName {
    ValueType type;
    int16_t item;
};

// Alpha and FixedString share item 19; ValueTypeName adds the length to both. A type found in
// neither this table nor the next has an empty name, apart from pointers, which are handled
// separately.
constexpr TypeName kSingleNames[] = {
    {ValueType::Alpha, 19},     {ValueType::Real, 20},    {ValueType::Text, 22},
    {ValueType::Picture, 23},   {ValueType::Date, 21},    {ValueType::Boolean, 38},
    {ValueType::Integer, 33},   {ValueType::Longint, 34}, {ValueType::Time, 37},
    {ValueType::EightByte, 40}, {ValueType::Blob, 41},    {ValueType::FixedString, 19},
};

// These numbers are commands, so they go to GetCommandName and not to the list of type names.
constexpr TypeName kArrayCommands[] = {
    {ValueType::RealArray, 219},    {ValueType::IntegerArray, 220},
    {ValueType::LongintArray, 221}, {ValueType::DateArray, 224},
    {ValueType::TextArray, 222},    {ValueType::PictureArray, 279},
    {ValueType::PointerArray, 280}, {ValueType::FixedStringArray, 218},
    {ValueType::BooleanArray, 223},
};

std::string Quoted(std::string_view text, uint16_t flags) {
    if ((flags & kQuoteTexts) == 0) return std::string(text);
    const std::string quote(GetSyntaxText(SyntaxText::TextDelimiter));
    return quote + std::string(text) + quote;
}

std::string LongText(int32_t number, uint16_t flags) {
    if (flags & kHexadecimal) {
        // The cast keeps the bit pattern, so -1 is written as the hexadecimal of 0xFFFFFFFF and
        // not with a sign.
        return LongToHexPString(static_cast<uint32_t>(number), HexStyle::Prefixed).ToString();
    }
    return LongToPString(number).ToString();
}

// The element matters only for pictures and BLOBs. Quoting touches the text types alone, and
// hexadecimal only the whole numbers and the bytes of a block; reals, dates and times ignore the
// flags.
std::string SingleValueText(const ValueCell& value, int32_t element, uint16_t flags) {
    switch (value.type) {
        case ValueType::Real: return RealToText(value.real);
        case ValueType::Text:
        case ValueType::FixedString:
        case ValueType::Alpha: return Quoted(GetValueCellText(value), flags);
        case ValueType::Date: return DateToText(value.date, kDateFormat);
        case ValueType::Time: return TimeToText(value.time, kTimeFormat);
        case ValueType::Longint: return LongText(value.longint, flags);
        case ValueType::Integer: return LongText(value.integer, flags);
        case ValueType::Boolean: return Text(kWordsListId, value.boolean ? kTrueItem : kFalseItem);
        case ValueType::Undefined: return Text(kWordsListId, kUndefinedItem);
        case ValueType::Pointer: return PointerText(value);
        case ValueType::Picture:
        case ValueType::Blob: {
            // A block without a handle counts as one of no bytes, so its size is 0 and any byte
            // asked of it is empty text.
            const std::span<const uint8_t> bytes = value.block.handle == nullptr
                                                       ? std::span<const uint8_t>()
                                                       : HandleBytes(value.block.handle);
            // A negative element asks for the whole block and gets its size. In a block of 3
            // bytes, 0 to 2 give a byte's number and 3 gives an empty text.
            if (element < 0) return FormatByteSize(static_cast<int32_t>(bytes.size()));
            if (static_cast<size_t>(element) >= bytes.size()) return {};
            return LongText(bytes[static_cast<size_t>(element)], flags);
        }
        default: return {};
    }
}

std::string ArrayText(const ValueCell& value, int32_t element, uint16_t flags) {
    const ArrayValue& array = AsArray(value);
    // Tested before anything else, so that this special number is taken neither for an element nor
    // for the whole array.
    if (element == kCurrentElementNumber) return LongToPString(array.data.current).ToString();
    if (element < 0) {
        std::string text =
            LongToPString(array.data.count).ToString() + Text(kProgramTextsList, kElementsItem);
        // An array of 5 elements at element 2 shows its count with the word for elements, then a
        // space and the 2 in element brackets.
        if (flags & kWithCurrentElement) {
            text += " " + std::string(GetSyntaxText(SyntaxText::OpenElement)) +
                    LongToPString(array.data.current).ToString() +
                    std::string(GetSyntaxText(SyntaxText::CloseElement));
        }
        return text;
    }
    // The count is itself the number of the last element, and 0 passes as well.
    if (element > array.data.count) return {};
    if (array.type == ValueType::PointerArray) {
        // A pointer is fetched as a value of its own, which the owner gives back on every way out.
        OwnedValue pointer;
        if (GetArrayElement(array, element, *pointer) != ElementResult::Done) return {};
        return PointerText(*pointer);
    }
    if (const ArrayValue* row = FindArrayRow(array, element)) {
        ValueCell rowCell;
        // The row is itself an array, but ArrayText takes a cell, so its bytes are laid over the
        // start of one. The cell is only a view: it is not an OwnedValue, and the row still
        // belongs to the outer array.
        std::memcpy(static_cast<void*>(&rowCell), row, sizeof *row);
        // A row is shown by its element count alone, hence the flag for the current element is
        // taken out.
        return ArrayText(rowCell, kWholeValue, flags & ~kWithCurrentElement);
    }
    // Asks for the element as a whole, so a picture in an array shows its size and not one of its
    // bytes.
    return SingleValueText(ViewArrayElement(array, element), kWholeValue, flags);
}

}  // namespace

std::string FormatByteSize(int32_t bytes) {
    if (bytes < kLargestBytesShown)
        return FormatNumber(bytes, Text(kProgramTextsList, kBytesFormatItem));
    // The division drops the remainder: 11263 bytes still count as 10 kilobytes.
    return FormatNumber(bytes / 1024, Text(kProgramTextsList, kKilobytesFormatItem));
}

// Gives the name of what the pointer leads to, a variable or a field, not the value found there. A
// nil pointer gives an empty text.
std::string PointerText(const ValueCell& pointer) {
    const PointerRecord record = GetValueCellPointer(pointer);
    if (record.IsNil()) return {};
    return record.IsVariable() ? VariableText(record.Variable()) : FieldTokenText(record.Field());
}

std::string ValueToText(const ValueCell& value, int32_t element, size_t maximum, uint16_t flags) {
    std::string text =
        value.IsArray() ? ArrayText(value, element, flags) : SingleValueText(value, element, flags);
    // The type goes in front before the text is cut, so a long type name leaves less room for the
    // value.
    if (flags & kWithTypeName) {
        int32_t length = 0;
        const ValueType type = ValueLength(value, length);
        text = ValueTypeName(type, length) + Text(kProgramTextsList, kTypeNameSeparatorItem) + text;
    }
    // The maximum is one more than the characters answered: 32 allows 31, and 1 allows none. Zero
    // is handled apart because subtracting from it would wrap to the largest size and cut nothing.
    return text.substr(0, maximum == 0 ? 0 : maximum - 1);
}

int32_t ParseNumberText(std::string_view text) {
    // At least one character must follow the prefix, so "0x" alone is read as a decimal text. The
    // x may be a capital: "0X1F" gives 31. The cast to unsigned char is needed because tolower is
    // undefined for negative values other than EOF.
    if (text.size() > kHexPrefix.size() && text[0] == kHexPrefix[0] &&
        std::tolower(static_cast<unsigned char>(text[1])) == kHexPrefix[1]) {
        return static_cast<int32_t>(HexPStringToLong(text.substr(kHexPrefix.size())));
    }
    return PStringToLong(text);
}

namespace {

// The element as a cell of its own type, converted from the text; false when it does not suit.
bool ElementFromText(std::string_view text, ValueType type, ValueCell& element) {
    switch (type) {
        case ValueType::Real:
        case ValueType::Integer:
        // The whole-number types share the path of the reals: the number is put into the cell as a
        // real, and nothing is rounded or narrowed here.
        case ValueType::Longint: {
            double number = 0;
            if (!TextToReal(text, number)) return false;
            SetValueCellReal(element, number);
            return true;
        }
        case ValueType::Date: {
            Date date;
            if (!TextToDate(text, date)) return false;
            SetValueCellDate(element, date);
            return true;
        }
        case ValueType::Time: {
            int32_t seconds = 0;
            if (!TextToTime(text, seconds)) return false;
            SetValueCellTime(element, seconds);
            return true;
        }
        case ValueType::Text:
        case ValueType::FixedString: return SetValueCellText(element, text);
        // Any text yields a truth value, so a Boolean element is never refused.
        case ValueType::Boolean: SetValueCellBoolean(element, TextToBoolean(text)); return true;
        // Elements of other types, such as pictures and pointers, cannot be set from text.
        default: return false;
    }
}

// The element, or the current element's number, takes the text's value.
void TextToArrayElement(std::string_view text, ArrayValue& array, int32_t element) {
    if (element == kCurrentElementNumber) {
        array.data.current = static_cast<int16_t>(PStringToLong(text));
        return;
    }
    // Element 0 is accepted, as it is when the array is shown.
    if (element < 0 || element > array.data.count) return;
    OwnedValue converted;
    // Text that does not suit the type leaves the element as it was; single values in TextToValue
    // are set regardless. The converted cell is released at the end in either case.
    if (ElementFromText(text, ElementTypeOf(array.type), *converted)) {
        (void)SetArrayElement(array, element, *converted);
    }
}

// A picture's or a BLOB's byte takes the number the text gives, when it is one.
void TextToBlockByte(std::string_view text, ValueCell& value, int32_t element) {
    // Hexadecimal is understood here too: "0xFF" stores 255, while 256 and negative numbers are
    // refused.
    const int32_t byte = ParseNumberText(text);
    if (value.block.handle == nullptr || element < 0 || byte < 0 ||
        byte > std::numeric_limits<uint8_t>::max()) {
        return;
    }
    const std::span<uint8_t> bytes = HandleBytes(value.block.handle);
    // The block is never resized; only a byte that it already has can change. The negative numbers
    // were turned away above, so the cast keeps the element's value.
    if (static_cast<size_t>(element) < bytes.size()) {
        bytes[static_cast<size_t>(element)] = static_cast<uint8_t>(byte);
    }
}

}  // namespace

// For values other than arrays the element counts only for pictures and BLOBs.
void TextToValue(std::string_view text, ValueCell& value, int32_t element) {
    if (value.IsArray()) {
        TextToArrayElement(text, AsArray(value), element);
        return;
    }
    switch (value.type) {
        case ValueType::Real: {
            // The outcome of the conversion is not asked, so the cell is set in any case; the 0 is
            // what it gets when the conversion leaves the number alone.
            double number = 0;
            (void)TextToReal(text, number);
            SetValueCellReal(value, number);
            break;
        }
        case ValueType::Text:
        case ValueType::FixedString: (void)SetValueCellText(value, text); break;
        case ValueType::Date: {
            Date date;
            (void)TextToDate(text, date);
            SetValueCellDate(value, date);
            break;
        }
        case ValueType::Time: {
            int32_t seconds = 0;
            (void)TextToTime(text, seconds);
            SetValueCellTime(value, seconds);
            break;
        }
        case ValueType::Boolean: SetValueCellBoolean(value, TextToBoolean(text)); break;
        // Read through ParseNumberText so that a number shown in hexadecimal can be typed back in
        // the same form.
        case ValueType::Longint: SetValueCellLong(value, ParseNumberText(text)); break;
        case ValueType::Picture:
        case ValueType::Blob: TextToBlockByte(text, value, element); break;
        default: break;
    }
}

std::string ValueTypeName(ValueType type, int32_t length) {
    std::string name;
    // The name of a pointer is in another list than those of the other single types, so it is
    // answered before the tables are searched.
    if (type == ValueType::Pointer) return Text(kProgramTextsList, kPointerTypeItem);
    for (const TypeName& single : kSingleNames) {
        if (single.type == type) name = Text(kTypeNamesListId, single.item);
    }
    for (const TypeName& array : kArrayCommands) {
        if (array.type == type) name = std::string(GetCommandName(array.item));
    }
    // Only the string types carry a length: an Alpha of 20 gives its name followed by 20 in
    // parentheses. For an array of fixed strings it is the room of each element, not the number of
    // elements.
    if (type == ValueType::Alpha || type == ValueType::FixedString ||
        type == ValueType::FixedStringArray) {
        name += std::string(GetSyntaxText(SyntaxText::OpenParenthesis)) +
                LongToPString(length).ToString() +
                std::string(GetSyntaxText(SyntaxText::CloseParenthesis));
    }
    return name;
}

ValueType ValueLength(const ValueCell& value, int32_t& length) {
    // Types without a length answer 0, whatever the caller's variable held. Type and length come
    // back together, ready for ValueTypeName.
    length = 0;
    if (value.type == ValueType::Alpha || value.type == ValueType::FixedString) {
        length = value.string.capacity;
    } else if (value.type == ValueType::FixedStringArray) {
        length = static_cast<int32_t>(ArrayStringCapacity(AsArray(value)));
    }
    return value.type;
}

}  // namespace kz
