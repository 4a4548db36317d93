#include "language/streams/value_stream.h"

#include <array>
#include <cstring>

#include "foundation/numbers/stored_real.h"
#include "language/values/arrays.h"
#include "language/values/pointer_record.h"
#include "platform/byte_order.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr size_t kPointerNameSize = 32;
constexpr size_t kPointerFieldNumbers = 8;
constexpr int kBitsInByte = 8;

// Appends in the buffer's order and remembers the first failure, so that a value is written
// whole or the buffer is cut back to where it was.
class StreamWriter {
public:
    explicit StreamWriter(GrowBuffer& buffer) : buffer_(buffer), start_(buffer.length) {}

    void Bytes(const void* bytes, size_t count) {
        if (error_ == kNoError) {
            error_ = AppendToGrowBuffer(buffer_, bytes, static_cast<int32_t>(count));
        }
    }
    template <typename T>
    void Number(T number) {
        const T stored = buffer_.swap ? ReverseBytes(number) : number;
        Bytes(&stored, sizeof stored);
    }
    void Byte(uint8_t byte) { Bytes(&byte, 1); }

    ResultCode Finish() {
        if (error_ != kNoError) buffer_.length = start_;
        return error_;
    }
    bool Swapped() const { return buffer_.swap; }

private:
    GrowBuffer& buffer_;
    int32_t start_;
    ResultCode error_ = kNoError;
};

class StreamReader {
public:
    explicit StreamReader(GrowBuffer& buffer) : buffer_(buffer), start_(buffer.position) {}

    std::span<const uint8_t> Bytes(size_t count) {
        if (count == 0) return {};
        if (error_ != kNoError || count > Remaining()) {
            Fail(kEndOfFile);
            return {};
        }
        const uint8_t* at = *buffer_.handle + buffer_.position;
        buffer_.position += static_cast<int32_t>(count);
        return {at, count};
    }
    template <typename T>
    T Number() {
        const std::span<const uint8_t> bytes = Bytes(sizeof(T));
        if (bytes.empty()) return T{};
        T stored;
        std::memcpy(&stored, bytes.data(), sizeof stored);
        return buffer_.swap ? ReverseBytes(stored) : stored;
    }
    uint8_t Byte() { return Number<uint8_t>(); }

    size_t Remaining() const {
        if (buffer_.handle == nullptr || *buffer_.handle == nullptr) return 0;
        return static_cast<size_t>(std::max(buffer_.length - buffer_.position, 0));
    }
    void Fail(ResultCode error) {
        if (error_ == kNoError) error_ = error;
    }
    bool Ok() const { return error_ == kNoError; }
    ResultCode Finish() {
        if (error_ != kNoError) buffer_.position = start_;
        return error_;
    }
    bool Swapped() const { return buffer_.swap; }

private:
    GrowBuffer& buffer_;
    int32_t start_;
    ResultCode error_ = kNoError;
};

// Writing.

void WriteBlock(StreamWriter& writer, ValueType type, Handle handle) {
    const std::span<const uint8_t> bytes =
        handle == nullptr ? std::span<const uint8_t>() : HandleBytes(handle);
    writer.Number(static_cast<int32_t>(bytes.size()));
    if (type == ValueType::Picture && writer.Swapped() && bytes.size() >= kPictureHeaderSize) {
        std::array<uint8_t, kPictureHeaderSize> header;
        std::memcpy(header.data(), bytes.data(), header.size());
        SwapPictureHeader(header);
        writer.Bytes(header.data(), header.size());
        writer.Bytes(bytes.data() + header.size(), bytes.size() - header.size());
        return;
    }
    writer.Bytes(bytes.data(), bytes.size());
}

void WritePointer(StreamWriter& writer, const PointerRecord& pointer) {
    writer.Byte(static_cast<uint8_t>(pointer.kind));
    writer.Byte(static_cast<uint8_t>(pointer.scope));
    if (pointer.kind == PointerKind::Field) {
        std::array<int16_t, kPointerFieldNumbers> copy{};
        static_assert(sizeof copy == sizeof(FieldToken));
        std::memcpy(copy.data(), &pointer.field, sizeof copy);
        for (const int16_t number : copy) writer.Number(number);
        const std::array<uint8_t, kPointerNameSize - sizeof copy> padding{};
        writer.Bytes(padding.data(), padding.size());
    } else {
        writer.Bytes(&pointer.name, kPointerNameSize);
    }
    writer.Number(int32_t{pointer.element});
}

void WriteData(StreamWriter& writer, const ValueCell& value);

void WriteArray(StreamWriter& writer, const ValueCell& value) {
    const ArrayValue& array = AsArray(value);
    const int32_t count = array.data.count;
    writer.Number(count);
    writer.Number(int16_t{array.data.current});
    if (array.type == ValueType::FixedStringArray) {
        writer.Number(static_cast<int16_t>(ArrayStringCapacity(array)));
    }
    if (array.type == ValueType::BooleanArray) {
        for (int32_t first = 0; first <= count; first += kBitsInByte) {
            uint8_t bits = 0;
            for (int32_t bit = 0; bit < kBitsInByte && first + bit <= count; ++bit) {
                if (ViewArrayElement(array, first + bit).boolean != 0) bits |= 1 << bit;
            }
            writer.Byte(bits);
        }
        return;
    }
    for (int32_t index = 0; index <= count; ++index) {
        if (array.type == ValueType::PointerArray) {
            PointerRecord pointer;
            std::memcpy(static_cast<void*>(&pointer), ArrayElementAddress(array, index),
                        sizeof pointer);
            WritePointer(writer, pointer);
        } else if (array.type == ValueType::ArrayOfArrays) {
            ValueCell row;
            std::memcpy(static_cast<void*>(&row), ArrayElementAddress(array, index),
                        sizeof(ArrayValue));
            writer.Byte(static_cast<uint8_t>(row.type));
            WriteData(writer, row);
        } else {
            WriteData(writer, ViewArrayElement(array, index));
        }
    }
}

void WriteData(StreamWriter& writer, const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: {
            std::array<uint8_t, kStoredRealSize> stored;
            DoubleToExtendedBE(value.real, stored.data());
            writer.Bytes(stored.data(), stored.size());
            break;
        }
        case ValueType::Text: {
            const std::string_view text = value.text.View();
            writer.Number(static_cast<int16_t>(text.size()));
            writer.Bytes(text.data(), text.size());
            break;
        }
        case ValueType::Date:
            writer.Number(int16_t{value.date.day});
            writer.Number(int16_t{value.date.month});
            writer.Number(int16_t{value.date.year});
            break;
        case ValueType::Boolean: writer.Byte(value.boolean != 0 ? 1 : 0); break;
        case ValueType::Integer: writer.Number(int16_t{value.integer}); break;
        case ValueType::Longint: writer.Number(int32_t{value.longint}); break;
        case ValueType::Time: writer.Number(int32_t{value.time}); break;
        case ValueType::EightByte:
            writer.Number(int32_t{value.eightByte.high});
            writer.Number(uint32_t{value.eightByte.low});
            break;
        case ValueType::Picture:
        case ValueType::Blob: WriteBlock(writer, value.type, value.block.handle); break;
        case ValueType::Alpha:
        case ValueType::FixedString: {
            const std::string_view text = value.string.text.View();
            writer.Number(int16_t{value.string.capacity});
            writer.Byte(static_cast<uint8_t>(text.size()));
            writer.Bytes(text.data(), text.size());
            break;
        }
        case ValueType::Pointer: WritePointer(writer, GetValueCellPointer(value)); break;
        default:
            if (value.IsArray()) WriteArray(writer, value);
            break;
    }
}

// Reading.

bool IsKnownType(ValueType type) {
    switch (type) {
        case ValueType::Alpha:
        case ValueType::Real:
        case ValueType::Text:
        case ValueType::Date:
        case ValueType::Undefined:
        case ValueType::Boolean:
        case ValueType::Integer:
        case ValueType::Longint:
        case ValueType::Picture:
        case ValueType::Time:
        case ValueType::Pointer:
        case ValueType::FixedString:
        case ValueType::EightByte:
        case ValueType::Blob: return true;
        default: return IsArrayType(type);
    }
}

PointerRecord ReadPointer(StreamReader& reader) {
    PointerRecord pointer;
    const auto kind = static_cast<PointerKind>(reader.Byte());
    const auto scope = static_cast<VariableScope>(reader.Byte());
    if (kind > PointerKind::VariableInTwoDimensions || scope > VariableScope::Interprocess) {
        reader.Fail(kBadParameter);
        return pointer;
    }
    pointer.kind = kind;
    pointer.scope = scope;
    if (kind == PointerKind::Field) {
        std::array<int16_t, kPointerFieldNumbers> numbers{};
        for (int16_t& number : numbers) number = reader.Number<int16_t>();
        reader.Bytes(kPointerNameSize - sizeof numbers);
        std::memcpy(&pointer.field, numbers.data(), sizeof numbers);
    } else {
        const std::span<const uint8_t> name = reader.Bytes(kPointerNameSize);
        if (!name.empty()) std::memcpy(&pointer.name, name.data(), kPointerNameSize);
    }
    pointer.element = reader.Number<int32_t>();
    return pointer;
}

void ReadData(StreamReader& reader, ValueType type, ValueCell& value, bool inRow);

// Eight elements to a byte, the first in the lowest bit; element 0 is stored too.
void ReadBooleanElements(StreamReader& reader, ArrayValue& array, int32_t count) {
    for (int32_t first = 0; first <= count && reader.Ok(); first += kBitsInByte) {
        const uint8_t bits = reader.Byte();
        for (int32_t bit = 0; bit < kBitsInByte && first + bit <= count; ++bit) {
            (void)SetArrayElement(array, first + bit,
                                  *OwnedValue::OfBoolean((bits & (1 << bit)) != 0));
        }
    }
}

// A row of a two-dimensional array: its type, then the array unless the type is undefined.
bool ReadArrayRow(StreamReader& reader, ArrayValue& array, int32_t index) {
    const auto rowType = static_cast<ValueType>(reader.Byte());
    if (rowType != ValueType::Undefined && (!IsArrayType(rowType) || !reader.Ok())) {
        reader.Fail(reader.Ok() ? kBadParameter : kEndOfFile);
        return false;
    }
    ValueCell row;
    row.array = {};
    if (rowType != ValueType::Undefined) ReadData(reader, rowType, row, true);
    std::memcpy(ArrayElementAddress(array, index), &row, sizeof(ArrayValue));
    return true;
}

// False when the reading stops at this element.
bool ReadElement(StreamReader& reader, ValueType type, ArrayValue& array, int32_t index) {
    if (type == ValueType::PointerArray) {
        const PointerRecord pointer = ReadPointer(reader);
        std::memcpy(ArrayElementAddress(array, index), &pointer, sizeof pointer);
        return true;
    }
    if (type == ValueType::ArrayOfArrays) return ReadArrayRow(reader, array, index);
    OwnedValue element;
    ReadData(reader, ElementTypeOf(type), *element, true);
    if (!reader.Ok()) return false;
    const ElementResult stored = SetArrayElement(array, index, *element);
    if (stored == ElementResult::NoMemory) reader.Fail(kMemoryFull);
    if (stored == ElementResult::WrongType) reader.Fail(kBadParameter);
    return true;
}

void ReadArray(StreamReader& reader, ValueType type, ValueCell& value, bool inRow) {
    const int32_t count = reader.Number<int32_t>();
    const int16_t current = reader.Number<int16_t>();
    const int16_t capacity =
        type == ValueType::FixedStringArray ? reader.Number<int16_t>() : int16_t{0};
    // Every element takes at least a byte, or a bit, so a count that the data cannot hold is
    // refused before anything is allocated.
    const size_t least = type == ValueType::BooleanArray
                             ? (static_cast<size_t>(count) + kBitsInByte) / kBitsInByte
                             : static_cast<size_t>(count) + 1;
    const bool badCapacity = type == ValueType::FixedStringArray &&
                             (capacity < 1 || capacity > static_cast<int16_t>(kMaxPStringLength));
    if (!reader.Ok() || count < 0 || least > reader.Remaining() || badCapacity ||
        (inRow && type == ValueType::ArrayOfArrays)) {
        reader.Fail(reader.Ok() ? kBadParameter : kEndOfFile);
        return;
    }
    if (CreateArrayValue(value, type, count, ErrorReport::Quiet, capacity) != kNoError) {
        reader.Fail(kMemoryFull);
        return;
    }
    ArrayValue& array = AsArray(value);
    array.data.current = current;
    if (type == ValueType::BooleanArray) return ReadBooleanElements(reader, array, count);
    for (int32_t index = 0; index <= count && reader.Ok(); ++index) {
        if (!ReadElement(reader, type, array, index)) break;
    }
}

void ReadBlock(StreamReader& reader, ValueType type, ValueCell& value) {
    const int32_t size = reader.Number<int32_t>();
    if (!reader.Ok() || size < 0 || static_cast<size_t>(size) > reader.Remaining()) {
        reader.Fail(reader.Ok() ? kBadParameter : kEndOfFile);
        return;
    }
    const std::span<const uint8_t> bytes = reader.Bytes(static_cast<size_t>(size));
    Handle handle = nullptr;
    if (size > 0) {
        handle = NewHandleFrom(bytes);
        if (handle == nullptr) {
            reader.Fail(kMemoryFull);
            return;
        }
        if (type == ValueType::Picture && reader.Swapped()) SwapPictureHeader(HandleBytes(handle));
    }
    SetValueCellBlock(value, type, handle);
}

void ReadText(StreamReader& reader, ValueCell& value) {
    const int16_t length = reader.Number<int16_t>();
    if (length < 0) reader.Fail(kBadParameter);
    const std::span<const uint8_t> text =
        reader.Bytes(static_cast<size_t>(std::max<int16_t>(length, 0)));
    if (reader.Ok() && !SetValueCellText(value, AsText(text))) reader.Fail(kMemoryFull);
}

void ReadDate(StreamReader& reader, ValueCell& value) {
    Date date;
    date.day = reader.Number<int16_t>();
    date.month = reader.Number<int16_t>();
    date.year = reader.Number<int16_t>();
    SetValueCellDate(value, date);
}

// The capacity, then the string with its length byte.
void ReadFixedString(StreamReader& reader, ValueType type, ValueCell& value) {
    const int16_t capacity = reader.Number<int16_t>();
    const uint8_t length = reader.Byte();
    const std::span<const uint8_t> text = reader.Bytes(length);
    if (capacity < 0 || capacity > static_cast<int16_t>(kMaxPStringLength)) {
        reader.Fail(kBadParameter);
    }
    if (!reader.Ok()) return;
    SetValueCellFixedString(value, AsText(text), static_cast<size_t>(capacity));
    value.type = type;
}

void ReadPointerValue(StreamReader& reader, ValueCell& value) {
    const PointerRecord pointer = ReadPointer(reader);
    if (!reader.Ok()) return;
    SetValueCellPointer(value, pointer);
    if (value.pointer.Value() == 0) reader.Fail(kMemoryFull);
}

void ReadData(StreamReader& reader, ValueType type, ValueCell& value, bool inRow) {
    switch (type) {
        case ValueType::Real: {
            const std::span<const uint8_t> stored = reader.Bytes(kStoredRealSize);
            if (!stored.empty()) SetValueCellReal(value, ExtendedBEToDouble(stored.data()));
            break;
        }
        case ValueType::Text: ReadText(reader, value); break;
        case ValueType::Date: ReadDate(reader, value); break;
        case ValueType::Boolean: SetValueCellBoolean(value, reader.Byte() != 0); break;
        case ValueType::Integer:
            SetValueCellEmpty(value, ValueType::Integer);
            value.integer = reader.Number<int16_t>();
            break;
        case ValueType::Longint:
            SetValueCellEmpty(value, ValueType::Longint);
            value.longint = reader.Number<int32_t>();
            break;
        case ValueType::Time: SetValueCellTime(value, reader.Number<int32_t>()); break;
        case ValueType::EightByte: {
            SetValueCellEmpty(value, ValueType::EightByte);
            value.eightByte.high = reader.Number<int32_t>();
            value.eightByte.low = reader.Number<uint32_t>();
            break;
        }
        case ValueType::Picture:
        case ValueType::Blob: ReadBlock(reader, type, value); break;
        case ValueType::Alpha:
        case ValueType::FixedString: ReadFixedString(reader, type, value); break;
        case ValueType::Pointer: ReadPointerValue(reader, value); break;
        case ValueType::Undefined: break;
        default: ReadArray(reader, type, value, inRow); break;
    }
}

}  // namespace

ResultCode WriteValueToGrowBuffer(GrowBuffer& buffer, const ValueCell& value) {
    StreamWriter writer(buffer);
    writer.Byte(static_cast<uint8_t>(value.type));
    WriteData(writer, value);
    return writer.Finish();
}

ResultCode ReadValueFromGrowBuffer(GrowBuffer& buffer, ValueCell& value) {
    ClearValueCell(value);
    StreamReader reader(buffer);
    const auto type = static_cast<ValueType>(reader.Byte());
    if (reader.Ok() && !IsKnownType(type)) reader.Fail(kBadParameter);
    if (reader.Ok()) ReadData(reader, type, value, false);
    const ResultCode error = reader.Finish();
    if (error != kNoError) ClearValueCell(value);
    return error;
}

}  // namespace kz
