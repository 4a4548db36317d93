#include "foundation/arrays/typed_arrays.h"

#include <algorithm>

#include "foundation/last_error.h"
#include "foundation/text/pstrings.h"
#include "language/compiled_code.h"
#include "language/values/arrays.h"
#include "language/values/boolean_elements.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {

namespace {

// Plug-ins may make arrays of this type, which the language itself does not have.
constexpr auto kForeignArrayType = static_cast<ValueType>(29);
constexpr int kTextElementCut = 80;

bool InitEmpty(ValueCell& cell, ValueType type) {
    LastError = CreateArrayValue(cell, type, 0, ErrorReport::Quiet);
    return LastError == kNoError;
}

void Prepare(ValueCell& cell, bool (*isOfFamily)(ValueType), ValueType usualType) {
    if (isOfFamily(cell.type)) {
        LastError = CreateArrayValue(cell, ValueType::Undefined, 0);
    } else if (!CompiledMode) {
        InitEmpty(cell, usualType);
    } else if (isOfFamily(cell.declaredArrayType)) {
        MaterializeDeclaredArray(cell);
    }
}

// Adds an empty element and has `store(index)` fill it; takes it away again if that fails.
template <typename Store>
bool Append(ValueCell& cell, Store store) {
    const int32_t index = cell.array.count + 1;
    LastError = ResizeArray(AsArray(cell), index);
    if (LastError != kNoError) return false;
    if (store(index)) return true;
    DiscardResult(ResizeArray(AsArray(cell), index - 1), "shrinking an array cannot fail");
    return false;
}

// Null for no bytes. False, with LastError set, when memory runs out.
bool CopyToNewHandle(ByteSpan bytes, Handle& copy) {
    copy = bytes.empty() ? nullptr : NewHandleFrom(bytes);
    LastError = copy != nullptr || bytes.empty() ? kNoError : kMemoryFull;
    return LastError == kNoError;
}

void ReplaceHandle(Handle32& slot, Handle handle) {
    const OwnedHandle old(slot.Get());
    slot = handle;
}

PStringRef FixedStringAt(const ValueCell& cell, int32_t index) {
    return {ArrayElementAddress(AsArray(cell), index), ArrayStringCapacity(AsArray(cell))};
}

template <typename T>
int32_t FindElement(const ValueCell& cell, T value, int32_t start) {
    for (int32_t index = std::max(start, 1); index <= cell.array.count; ++index) {
        if (ArrayElement<T>(cell, index) == value) return index;
    }
    return -1;
}

}  // namespace

bool InitRealArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::RealArray);
}
bool InitIntegerArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::IntegerArray);
}
bool InitLongArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::LongintArray);
}
bool InitDateArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::DateArray);
}
bool InitTextArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::TextArray);
}
bool InitPictureArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::PictureArray);
}
bool InitBooleanArray(ValueCell& cell) {
    return InitEmpty(cell, ValueType::BooleanArray);
}

// CreateArrayValue would round the size up to an even number.
bool InitFixedStringArray(ValueCell& cell, int elementSize) {
    ClearValueCell(cell);
    const auto size = static_cast<int16_t>(std::clamp<int>(elementSize, 1, sizeof(PString255)));
    const Handle elements = toolbox::NewHandleClear(sizeof size + size);
    LastError = toolbox::MemoryError();
    if (elements == nullptr) return false;
    StoreInteger(*elements, size);
    AsArray(cell) = {.type = ValueType::FixedStringArray, .data = {.elements = elements}};
    return true;
}

void PrepareTextArray(ValueCell& cell) {
    Prepare(cell, IsTextArrayType, ValueType::TextArray);
}

void PrepareLongArray(ValueCell& cell) {
    Prepare(cell, IsNumberArrayType, ValueType::LongintArray);
}

int32_t GetArrayValueCount(const ValueCell& cell) {
    return cell.IsArray() || cell.type == kForeignArrayType ? cell.array.count : -1;
}

// The doomed elements are moved to the end, where shrinking the array frees what they own.
void ArrayDeleteElements(ValueCell& cell, int32_t first, int32_t count) {
    if (!cell.IsArray()) return;
    ArrayValue& array = AsArray(cell);
    const int32_t last = array.data.count;
    first = std::max(first, 1);
    if (first > last || count <= 0) return;
    count = std::min(count, last - first + 1);

    if (array.type == ValueType::BooleanArray) {
        for (int32_t index = first; index <= last - count; ++index) {
            SetBooleanElement(array.data, index, GetBooleanElement(array.data, index + count));
        }
    } else {
        uint8_t* const start = ArrayElementAddress(array, first);
        uint8_t* const kept = ArrayElementAddress(array, first + count);
        const ByteVector doomed(start, kept);
        std::ranges::copy(doomed, std::copy(kept, ArrayElementAddress(array, last + 1), start));
    }
    LastError = ResizeArray(array, last - count);
}

// Numbers ----------------------------------------------------------------------------------------

bool ArrayAppendLong(ValueCell& cell, int32_t value) {
    if (cell.type == ValueType::BooleanArray) {
        return Append(cell, [&](int32_t index) {
            SetBooleanElement(cell.array, index, value != 0);
            return true;
        });
    }
    return IsNumberArrayType(cell.type) &&
           Append(cell, [&](int32_t index) { return ArraySetLong(cell, index, value); });
}

bool ArrayAppendShort(ValueCell& cell, int16_t value) {
    return ArrayAppendLong(cell, value);
}

bool ArrayAppendBoolean(ValueCell& cell, bool flag) {
    return ArrayAppendLong(cell, flag ? 1 : 0);
}

bool ArrayAppendReal(ValueCell& cell, double value) {
    if (cell.type != ValueType::RealArray) return ArrayAppendLong(cell, RoundDoubleToLong(value));
    return Append(cell, [&](int32_t index) { return ArraySetReal(cell, index, value); });
}

int32_t ArrayFindLong(const ValueCell& cell, int32_t value, int32_t start) {
    switch (cell.type) {
        case ValueType::RealArray: return FindElement<double>(cell, value, start);
        case ValueType::LongintArray: return FindElement(cell, value, start);
        case ValueType::IntegerArray: return FindElement(cell, static_cast<int16_t>(value), start);
        default: return -1;
    }
}

int32_t ArrayFindShort(const ValueCell& cell, int16_t value, int32_t start) {
    return ArrayFindLong(cell, value, start);
}

int32_t ArrayFindReal(const ValueCell& cell, double value, int32_t start) {
    if (cell.type == ValueType::RealArray) return FindElement(cell, value, start);
    return ArrayFindLong(cell, RoundDoubleToLong(value), start);
}

// Texts ------------------------------------------------------------------------------------------

std::string_view ArrayGetText(const ValueCell& cell, int32_t index) {
    if (!IsTextArrayType(cell.type) || !ArrayHasElement(cell, index)) return {};
    if (cell.type == ValueType::FixedStringArray) return FixedStringAt(cell, index).View();
    return ArrayElement<TextData>(cell, index).View();
}

PString255 ArrayGetPString(const ValueCell& cell, int32_t index) {
    PString255 text = ArrayGetText(cell, index);
    if (cell.type == ValueType::TextArray) PStrTruncate(text, kTextElementCut);
    return text;
}

PString255 ArrayGetFixedString(const ValueCell& cell, int32_t index) {
    return cell.type == ValueType::FixedStringArray ? ArrayGetPString(cell, index) : PString255();
}

void ArrayGetTextHandle(const ValueCell& cell, int32_t index, Handle text) {
    const std::string_view characters = ArrayGetText(cell, index);
    LastError = toolbox::SetHandleSize(text, 0);
    if (characters.empty()) return;
    LastError = toolbox::AppendPointerToHandle(characters.data(), text,
                                               static_cast<int32_t>(characters.size()));
}

bool ArraySetPString(ValueCell& cell, int32_t index, std::string_view text) {
    if (!IsTextArrayType(cell.type) || !ArrayHasElement(cell, index)) return false;
    if (cell.type == ValueType::FixedStringArray) {
        FixedStringAt(cell, index).Assign(text);
        return true;
    }
    text = text.substr(0, kMaxTextLength);
    Handle characters = nullptr;
    if (!CopyToNewHandle(AsBytes(text), characters)) return false;
    TextData& element = ArrayElement<TextData>(cell, index);
    ReplaceHandle(element.characters, characters);
    element.length = static_cast<int16_t>(text.size());
    return true;
}

bool ArraySetTextHandle(ValueCell& cell, int32_t index, Handle text) {
    const ScopedHandleLock lock(text);
    return ArraySetPString(cell, index, AsText(HandleBytes(text)));
}

bool ArrayAppendPString(ValueCell& cell, std::string_view text) {
    if (cell.type == ValueType::FixedStringArray) return ArrayAppendFixedString(cell, text);
    return cell.type == ValueType::TextArray &&
           Append(cell, [&](int32_t index) { return ArraySetPString(cell, index, text); });
}

bool ArrayAppendTextHandle(ValueCell& cell, Handle text) {
    const ScopedHandleLock lock(text);
    return ArrayAppendPString(cell, AsText(HandleBytes(text)));
}

bool ArrayAppendFixedString(ValueCell& cell, PStringView text) {
    // The text may be an element of this array, which is about to move.
    const PString255 copy = text;
    return cell.type == ValueType::FixedStringArray &&
           Append(cell, [&](int32_t index) { return ArraySetPString(cell, index, copy); });
}

// Other kinds ------------------------------------------------------------------------------------

Date ArrayGetDate(const ValueCell& cell, int32_t index) {
    if (cell.type != ValueType::DateArray || !ArrayHasElement(cell, index)) return {};
    return ArrayElement<Date>(cell, index);
}

bool ArrayAppendDate(ValueCell& cell, Date date) {
    return cell.type == ValueType::DateArray && Append(cell, [&](int32_t index) {
               ArrayElement<Date>(cell, index) = date;
               return true;
           });
}

bool ArraySetPicture(ValueCell& cell, int32_t index, Handle picture) {
    if (cell.type != ValueType::PictureArray || !ArrayHasElement(cell, index)) return false;
    Handle copy = nullptr;
    if (const ScopedHandleLock lock(picture); !CopyToNewHandle(HandleBytes(picture), copy)) {
        return false;
    }
    ReplaceHandle(ArrayElement<Handle32>(cell, index), copy);
    return true;
}

bool ArrayAppendPicture(ValueCell& cell, Handle picture) {
    const ScopedHandleLock lock(picture);
    return cell.type == ValueType::PictureArray &&
           Append(cell, [&](int32_t index) { return ArraySetPicture(cell, index, picture); });
}

bool ArrayAppendValueCell(ValueCell& cell, const ValueCell& value) {
    if (value.IsText()) return ArrayAppendPString(cell, GetValueCellText(value));
    switch (value.type) {
        case ValueType::Real: return ArrayAppendReal(cell, value.real);
        case ValueType::Date: return ArrayAppendDate(cell, value.date);
        case ValueType::Boolean: return ArrayAppendBoolean(cell, value.boolean != 0);
        case ValueType::Integer: return ArrayAppendShort(cell, value.integer);
        case ValueType::Longint: return ArrayAppendLong(cell, value.longint);
        case ValueType::Time: return ArrayAppendLong(cell, value.time);
        default: return false;
    }
}

}  // namespace kz
