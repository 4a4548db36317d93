// Sending variables and records over the channel and receiving them. A record goes as a 32-bit
// length and its stored form, both in the channel's encoding.
//
// Variables: each variable goes as one entry, in
// big-endian order whatever the machine:
//
//   code  type           length    data
//      2  real           16 bits   10-byte extended
//      3  date           16 bits   day, month, year, 16 bits each
//      4  text           16 bits   the characters
//      5  boolean        16 bits   one byte
//      6  picture        32 bits   the bytes, the first ten as five 16-bit words
//      7  longint        16 bits   32 bits
//      8  time           16 bits   32-bit seconds
//      9  fixed string   16 bits   16-bit capacity, length byte, the characters
//     16  BLOB           32 bits   the bytes
//
// The code is one raw byte; on a serial port the length and the data are nibble-encoded and the
// length counts the encoded bytes. Any other value goes as the single byte 0. What arrives is
// checked before it is believed: a length that its type cannot have stops the transfer.
#include <algorithm>
#include <array>

#include "commands/channel/channel_transport.h"
#include "commands/command_handlers.h"
#include "commands/transfer/received_values.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "foundation/numbers/stored_real.h"
#include "language/errors.h"
#include "language/variables/variable_access.h"
#include "platform/byte_order.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

// Larger values are refused rather than allocated on a peer's word.
constexpr uint32_t kLargestReceivedBlock = 64u << 20;

enum EntryCode : uint8_t {
    kNoValue = 0,
    kReal = 2,
    kDate = 3,
    kText = 4,
    kBoolean = 5,
    kPicture = 6,
    kLongint = 7,
    kTime = 8,
    kFixedString = 9,
    kBlob = 16,
};

bool HasLongLength(uint8_t code) {
    return code == kPicture || code == kBlob;
}

struct Entry {
    uint8_t code = kNoValue;
    ByteVector data;
};

ByteSpan BlockBytes(const ValueCell& value) {
    const Handle handle = value.block.handle.Get();
    return handle == nullptr ? ByteSpan() : ByteSpan(HandleBytes(handle));
}

void WriteDate(ByteWriter& writer, const Date& date) {
    writer.I16(date.day);
    writer.I16(date.month);
    writer.I16(date.year);
}

void WriteFixedString(ByteWriter& writer, const FixedStringData& string) {
    const std::string_view text = string.text.View();
    writer.U16(static_cast<uint16_t>(std::max<int16_t>(string.capacity, 1)));
    writer.U8(static_cast<uint8_t>(text.size()));
    writer.Bytes(AsBytes(text));
}

// The picture's header travels in big-endian order, whatever the machine's.
void WritePicture(ByteWriter& writer, ByteSpan picture) {
    ByteVector bytes(picture.begin(), picture.end());
    SwapPictureHeader(bytes);
    writer.Bytes(bytes);
}

// Writes the value's data and answers its code; kNoValue, with nothing written, for a value that
// does not travel.
EntryCode WriteEntryData(ByteWriter& writer, const ValueCell& value) {
    switch (value.type) {
        case ValueType::Real: WriteStoredReal(writer, value.real); return kReal;
        case ValueType::Text: writer.Bytes(AsBytes(GetValueCellText(value))); return kText;
        case ValueType::Date: WriteDate(writer, value.date); return kDate;
        case ValueType::Boolean: writer.U8(value.boolean != 0 ? 1 : 0); return kBoolean;
        case ValueType::Integer:
        case ValueType::Longint: writer.I32(GetValueCellLong(value)); return kLongint;
        case ValueType::Time: writer.I32(value.time); return kTime;
        case ValueType::Alpha:
        case ValueType::FixedString: WriteFixedString(writer, value.string); return kFixedString;
        case ValueType::Picture: WritePicture(writer, BlockBytes(value)); return kPicture;
        case ValueType::Blob: writer.Bytes(BlockBytes(value)); return kBlob;
        default: return kNoValue;
    }
}

Entry EncodeEntry(const ValueCell& value) {
    ByteWriter writer(ByteOrder::Big);
    Entry entry;
    entry.code = WriteEntryData(writer, value);
    entry.data = writer.Take();
    return entry;
}

void SendEntry(const Entry& entry) {
    ChannelWrite(ByteSpan(&entry.code, 1));
    if (entry.code == kNoValue || ChannelStopped) return;
    const bool serial = !ChannelIsDocument();
    const uint32_t length = static_cast<uint32_t>(entry.data.size()) * (serial ? 2 : 1);
    ByteWriter header(ByteOrder::Big);
    if (HasLongLength(entry.code)) {
        header.U32(length);
    } else {
        header.U16(static_cast<uint16_t>(length));
    }
    ChannelWriteCoded(header.View());
    if (!ChannelStopped) ChannelWriteCoded(entry.data);
}

// The length that the data of a code may have; none when any length will do up to the limit.
bool PlausibleLength(uint8_t code, uint32_t length) {
    switch (code) {
        case kReal: return length == 10;
        case kDate: return length == 6;
        case kBoolean: return length == 1;
        case kLongint:
        case kTime: return length == 4;
        case kText: return length <= kMaxTextLength;
        case kFixedString: return length >= 3 && length <= 3 + kMaxPStringLength;
        default: return length <= kLargestReceivedBlock;
    }
}

// Stops the channel on an entry that makes no sense, and answers none.
std::nullopt_t RefuseEntry() {
    ChannelStopped = true;
    return std::nullopt;
}

// The entry's data after its code: the length field, then as many bytes as it gives. None when
// the channel stopped or the length makes no sense, which stops it.
std::optional<ByteVector> ReceiveEntryData(uint8_t code) {
    std::array<uint8_t, 4> field{};
    const size_t fieldSize = HasLongLength(code) ? 4 : 2;
    if (!ChannelReadCoded(MutableByteSpan(field.data(), fieldSize))) return std::nullopt;
    uint32_t length = fieldSize == 4 ? LoadInteger<uint32_t>(field.data(), ByteOrder::Big)
                                     : LoadInteger<uint16_t>(field.data(), ByteOrder::Big);
    if (!ChannelIsDocument()) {
        if (length % kCharactersPerCodedByte != 0) return RefuseEntry();
        length /= kCharactersPerCodedByte;
    }
    if (!PlausibleLength(code, length)) return RefuseEntry();
    ByteVector data(length);
    if (!ChannelReadCoded(data)) return std::nullopt;
    return data;
}

OwnedValue ReadDate(ByteReader& reader) {
    Date date;
    date.day = reader.I16();
    date.month = reader.I16();
    date.year = reader.I16();
    return OwnedValue::OfDate(date);
}

std::optional<OwnedValue> ReadFixedString(ByteReader& reader) {
    const uint16_t capacity = reader.U16();
    const uint8_t size = reader.U8();
    if (capacity < 1 || capacity > kMaxPStringLength || size > capacity ||
        size != reader.Remaining()) {
        return RefuseEntry();
    }
    return OwnedValue::OfFixedString(AsText(reader.Rest()), capacity);
}

// A picture or BLOB in a handle of its own; none, with the error raised, when memory runs out.
std::optional<OwnedValue> ReadBlock(uint8_t code, const ByteVector& data) {
    if (data.empty()) {
        return code == kPicture ? OwnedValue::OfPicture(nullptr) : OwnedValue::OfBlob(nullptr);
    }
    const Handle handle = NewHandleFrom(data);
    if (handle == nullptr) {
        RaiseRuntimeError(kChannelReadErrorItem, kMemoryFull);
        return std::nullopt;
    }
    if (code == kBlob) return OwnedValue::OfBlob(handle);
    SwapPictureHeader(HandleBytes(handle));
    return OwnedValue::OfPicture(handle);
}

// None when the channel stopped or the entry makes no sense, which stops it.
std::optional<OwnedValue> ReceiveEntry(uint8_t code) {
    const std::optional<ByteVector> data = ReceiveEntryData(code);
    if (!data) return std::nullopt;
    ByteReader reader(*data, ByteOrder::Big);
    switch (code) {
        case kReal: return OwnedValue::OfReal(ReadStoredReal(reader));
        case kDate: return ReadDate(reader);
        case kText: return OwnedValue::OfText(AsText(*data));
        case kBoolean: return OwnedValue::OfBoolean((*data)[0] != 0);
        case kLongint: return OwnedValue::OfLongint(reader.I32());
        case kTime: return OwnedValue::OfTime(reader.I32());
        case kFixedString: return ReadFixedString(reader);
        case kPicture:
        case kBlob: return ReadBlock(code, *data);
        default: return std::nullopt;
    }
}

bool IsEntryCode(uint8_t code) {
    switch (code) {
        case kReal:
        case kDate:
        case kText:
        case kBoolean:
        case kPicture:
        case kLongint:
        case kTime:
        case kFixedString:
        case kBlob: return true;
        default: return false;
    }
}

void SendVariables(Frame frame) {
    SetOKVariable(false);
    ChannelStopped = false;
    for (int index = 1; index <= frame.ParameterCount() && ErrorVariable == 0; ++index) {
        const std::optional<VariableRef> variable = GetParamVariable(frame, index);
        const OwnedValue value = variable ? GetVariableByRef(*variable) : OwnedValue();
        SendEntry(EncodeEntry(*value));
        if (ChannelStopped) break;
    }
    if (!ChannelStopped && ErrorVariable == 0) SetOKVariable(true);
}

void ReceiveVariables(Frame frame) {
    SetOKVariable(false);
    ChannelStopped = false;
    for (int index = 1; index <= frame.ParameterCount() && ErrorVariable == 0 && !ChannelStopped;
         ++index) {
        uint8_t code = 0;
        if (ChannelRead(MutableByteSpan(&code, 1)) < 1) {
            ChannelStopped = true;
            break;
        }
        if (!IsEntryCode(code)) continue;
        std::optional<OwnedValue> value = ReceiveEntry(code);
        if (!value) break;
        if (!StoreReceivedValue(frame, index, std::move(*value))) break;
    }
    if (!ChannelStopped && ErrorVariable == 0) SetOKVariable(true);
}

void SendRecord(Frame frame) {
    SetOKVariable(false);
    ChannelStopped = false;
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    const TableState& state = TableStateOf(table.table);
    if (state.IsLoaded()) {
        const ByteVector stored = WriteStoredRecord(*state.record);
        if (stored.empty()) {
            ChannelStopped = true;
        } else {
            ByteWriter length(ByteOrder::Big);
            length.U32(static_cast<uint32_t>(stored.size()) *
                       (ChannelIsDocument() ? 1 : kCharactersPerCodedByte));
            ChannelWriteCoded(length.View());
            if (!ChannelStopped) ChannelWriteCoded(stored);
        }
    }
    if (!ChannelStopped && ErrorVariable == 0) SetOKVariable(true);
}

// The record read replaces the table's current one, all its fields marked changed so that saving
// writes it whole; the command itself does not save it.
void ReceiveRecord(Frame frame) {
    SetOKVariable(false);
    ChannelStopped = false;
    const TableParam table = GetParamTable(frame);
    if (table.table == 0) return;
    UnloadCurrentRecord(table.table);
    TableState& state = TableStateOf(table.table);
    if (!state.IsLoaded()) {
        (void)LoadRecord(kNewRecord, table.table);
        if (state.IsLoaded()) MarkRecordFieldsChanged(*state.record);
    }
    std::array<uint8_t, 4> field{};
    if (!ChannelReadCoded(field)) return;
    uint32_t length = LoadInteger<uint32_t>(field.data(), ByteOrder::Big);
    if (!ChannelIsDocument()) length /= 2;
    if (length < 1 || length > kLargestReceivedBlock) {
        ChannelStopped = true;
        return;
    }
    ByteVector stored(length);
    if (!ChannelReadCoded(stored)) return;
    RecordPtr parsed = ParseStoredRecord(TableFields(table.table), stored);
    if (parsed == nullptr) {
        ChannelStopped = true;
        return;
    }
    state.record = std::move(parsed);
    MarkRecordFieldsChanged(*state.record);
    state.modified = true;
    NoteCurrentRecordChanged(table.table);
    if (ErrorVariable == 0) SetOKVariable(true);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::SendRecord, SendRecord},
    {Command::ReceiveRecord, ReceiveRecord},
    {Command::SendVariables, SendVariables},
    {Command::ReceiveVariables, ReceiveVariables},
};

}  // namespace

std::span<const CommandHandlerEntry> TransferCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
