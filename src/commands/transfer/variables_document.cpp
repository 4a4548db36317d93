/*
 * Encodes and decodes single entries of the variables document, in a byte layout that both
 * directions have to keep in step. The writer puts down a type byte, a zero byte and then data
 * chosen by the type. The reader takes the same two bytes, switches on the type and builds an
 * owned value, reporting truncated or impossible data as a result code. Neither side counts
 * entries, so a caller writes them in order, adds the end entry, and reads until it meets End or
 * an error.
 */
#include "commands/transfer/variables_document.h"

#include <array>
#include <vector>

#include "foundation/numbers/stored_real.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr size_t kExtendedRealSize = 10;

// A null handle gives an empty span, so an empty picture or BLOB is saved with length 0.
ByteSpan BlockBytes(const ValueCell& value) {
    const Handle handle = value.block.handle.Get();
    return handle == nullptr ? ByteSpan() : ByteSpan(HandleBytes(handle));
}

void WriteBlock(ByteWriter& writer, const ValueCell& value) {
    const ByteSpan bytes = BlockBytes(value);
    writer.U32(static_cast<uint32_t>(bytes.size()));
    // A picture shorter than its header is written as it stands, because the copy below needs the
    // full header.
    if (value.type == ValueType::Picture && bytes.size() >= kPictureHeaderSize) {
        // The swap works on a copy, so saving does not disturb the variable's own picture.
        std::array<uint8_t, kPictureHeaderSize> header;
        std::copy_n(bytes.begin(), kPictureHeaderSize, header.begin());
        SwapPictureHeader(header);
        writer.Bytes(header);
        writer.Bytes(bytes.subspan(kPictureHeaderSize));
    } else {
        writer.Bytes(bytes);
    }
}

void WriteFixedString(ByteWriter& writer, const ValueCell& value) {
    // This is the range the reader accepts; a capacity of 0 is saved as 1, not refused on loading.
    const size_t capacity = std::clamp<size_t>(value.string.capacity, 1, kMaxPStringLength);
    const std::string_view text = value.string.text.View().substr(0, capacity);
    // With capacity 20 and the text "Paris", this writes 20 in two bytes, 5 in one, the five
    // characters and 15 zeros: 23 bytes.
    writer.U16(static_cast<uint16_t>(capacity));
    writer.U8(static_cast<uint8_t>(text.size()));
    writer.Bytes(AsBytes(text));
    writer.Zeros(capacity - text.size());
}

// Sets code only on failure, so the caller must start it at kNoError.
OwnedValue ReadBlock(ByteReader& reader, ValueType type, ResultCode& code) {
    const uint32_t length = reader.U32();
    if (!reader.Ok()) return code = kEndOfFile, OwnedValue();
    // Tested before the handle is made, so a false length cannot ask for more memory than the
    // document has bytes.
    if (length > reader.Remaining()) return code = kEndOfFile, OwnedValue();
    if (length == 0)
        return type == ValueType::Picture ? OwnedValue::OfPicture(nullptr)
                                          : OwnedValue::OfBlob(nullptr);
    const ByteSpan bytes = reader.Bytes(length);
    const Handle handle = NewHandleFrom(bytes);
    if (handle == nullptr) return code = kMemoryFull, OwnedValue();
    if (type == ValueType::Picture) {
        // Undoes the header swap of WriteBlock, this time in the new handle itself.
        SwapPictureHeader(HandleBytes(handle));
        return OwnedValue::OfPicture(handle);
    }
    return OwnedValue::OfBlob(handle);
}

}  // namespace

void WriteVariablesEntry(ByteWriter& writer, const ValueCell& value) {
    ValueType type = value.type;
    if (type == ValueType::Integer) type = ValueType::Longint;
    if (type == ValueType::Alpha) type = ValueType::FixedString;
    switch (type) {
        case ValueType::Real:
        case ValueType::Text:
        case ValueType::Date:
        case ValueType::Boolean:
        case ValueType::Longint:
        case ValueType::Picture:
        case ValueType::Time:
        case ValueType::FixedString:
        case ValueType::Blob: break;
        // Without this, an undefined variable would write its own type, which the reader takes for
        // the end of the document.
        default: type = static_cast<ValueType>(kVariablesSkippedEntry); break;
    }
    writer.U8(static_cast<uint8_t>(type));
    writer.U8(0);
    switch (type) {
        case ValueType::Real: WriteStoredReal(writer, value.real); break;
        case ValueType::Text: {
            const std::string_view text = GetValueCellText(value);
            writer.U16(static_cast<uint16_t>(text.size()));
            writer.Bytes(AsBytes(text));
            break;
        }
        case ValueType::Date:
            writer.I16(value.date.day);
            writer.I16(value.date.month);
            writer.I16(value.date.year);
            break;
        case ValueType::Boolean:
            writer.U8(value.boolean != 0 ? 1 : 0);
            writer.U8(0);
            break;
        // The cell may still be an Integer, since only the local type was changed above; hence the
        // conversion.
        case ValueType::Longint: writer.I32(GetValueCellLong(value)); break;
        case ValueType::Time: writer.I32(value.time); break;
        case ValueType::Picture:
        case ValueType::Blob: WriteBlock(writer, value); break;
        case ValueType::FixedString: WriteFixedString(writer, value); break;
        default: break;
    }
}

void WriteVariablesEnd(ByteWriter& writer) {
    writer.U8(kVariablesEndEntry);
    writer.U8(0);
}

// The kind stays Skipped until the whole entry has been read, so it says Value only on success.
ResultCode ReadVariablesEntry(ByteReader& reader, EntryRead& kind, OwnedValue& value) {
    value = OwnedValue();
    kind = EntryRead::Skipped;
    const auto type = static_cast<ValueType>(reader.U8());
    reader.U8();
    if (!reader.Ok()) return kEndOfFile;
    ResultCode code = kNoError;
    switch (type) {
        case ValueType::Undefined: kind = EntryRead::End; return kNoError;
        case ValueType::Real: value = OwnedValue::OfReal(ReadStoredReal(reader)); break;
        case ValueType::Text: {
            const uint16_t length = reader.U16();
            if (length > kMaxTextLength) return kBadParameter;
            value = OwnedValue::OfText(AsText(reader.Bytes(length)));
            break;
        }
        case ValueType::Date: {
            Date date;
            date.day = reader.I16();
            date.month = reader.I16();
            date.year = reader.I16();
            value = OwnedValue::OfDate(date);
            break;
        }
        case ValueType::Boolean:
            value = OwnedValue::OfBoolean(reader.U8() != 0);
            reader.U8();
            break;
        case ValueType::Longint: value = OwnedValue::OfLongint(reader.I32()); break;
        case ValueType::Time: value = OwnedValue::OfTime(reader.I32()); break;
        case ValueType::Picture:
        case ValueType::Blob: value = ReadBlock(reader, type, code); break;
        case ValueType::FixedString: {
            const uint16_t capacity = reader.U16();
            if (capacity < 1 || capacity > kMaxPStringLength) return kBadParameter;
            const uint8_t length = reader.U8();
            // Takes the whole capacity, not just the text, so that the next entry starts in the
            // right place.
            const ByteSpan characters = reader.Bytes(capacity);
            if (length > capacity) return kBadParameter;
            // After a short read the span cannot be relied on to hold length characters, so it is
            // not cut.
            if (reader.Ok())
                value = OwnedValue::OfFixedString(AsText(characters.first(length)), capacity);
            break;
        }
        // An unknown type has no data, so the reader already stands at the next entry.
        default: return kNoError;
    }
    // Comes before the reader's own state, so that kMemoryFull is reported as such.
    if (code != kNoError) return code;
    // One test covers the field reads above; a value built from a failed read is dropped.
    if (!reader.Ok()) {
        value = OwnedValue();
        return kEndOfFile;
    }
    kind = EntryRead::Value;
    return kNoError;
}

}  // namespace kz
