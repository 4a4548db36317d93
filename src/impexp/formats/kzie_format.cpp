/*
 * Stores rows of typed values in binary form and reads them back. A header holds the tag,
 * versions, byte order, record count and columns; each record follows as a length and a block of
 * values in the engine's stream form. Values are written in the byte order of the machine at hand,
 * and the header says which, so the reader swaps only when its own machine differs. AppendValues
 * and ReadValues handle one block each and must agree on the order and number of values. A failed
 * decode reports the record it stopped at, or 0 for the header.
 */
#include "impexp/formats/kzie_format.h"

#include <bit>

#include "language/streams/value_stream.h"
#include "platform/toolbox/memory.h"
#include "shell/application.h"

namespace kz {
namespace {

constexpr uint32_t kTag = "KZIE"_code;
constexpr uint32_t kLayoutVersion = 65537;
constexpr uint8_t kLittleEndianValues = 1;
constexpr size_t kLongestTitle = 255;
// Column types in a file that the engine knows; a larger number is damage.
constexpr uint16_t kHighestType = 31;

bool MachineIsLittleEndian() {
    return std::endian::native == std::endian::little;
}

// The block is built in a buffer of its own because its length goes before it, and that is known
// only once all values are written. If a value fails, nothing of this record reaches `out`.
ResultCode AppendValues(const ValueRow& row, size_t columns, std::string& out) {
    GrowBuffer buffer;
    if (const ResultCode code = InitGrowBuffer(buffer, false)) return code;
    ResultCode code = kNoError;
    for (size_t index = 0; index < columns && code == kNoError; ++index) {
        // Stands in for the values a short row lacks, so that a block always has one value for
        // each column.
        static const OwnedValue kUndefined;
        code = WriteValueToGrowBuffer(buffer, index < row.size() ? *row[index] : *kUndefined);
    }
    if (code == kNoError) {
        const std::span<const uint8_t> bytes = GrowBufferBytes(buffer);
        ByteWriter length;
        length.U32(static_cast<uint32_t>(bytes.size()));
        out.append(reinterpret_cast<const char*>(length.View().data()), length.Size());
        out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    // Reached after a failed value too, so the buffer is released on both paths.
    FreeGrowBuffer(buffer);
    return code;
}

// The values of one block; a value past the block's end is undefined.
bool ReadValues(ByteSpan block, size_t columns, bool swap, ValueRow& row) {
    // A null handle means failure only if there were bytes to hold; for an empty block the row is
    // filled with undefined values instead.
    Handle handle = NewHandleFrom(block);
    if (handle == nullptr && !block.empty()) return false;
    GrowBuffer buffer;
    if (handle != nullptr) AttachGrowBufferForReading(buffer, swap, handle);
    for (size_t index = 0; index < columns; ++index) {
        OwnedValue value;
        if (handle != nullptr)
            DiscardResult(ReadValueFromGrowBuffer(buffer, *value),
                          "a value the block lacks is undefined");
        // Added whether or not the read succeeded, so a row has exactly `columns` values.
        row.push_back(std::move(value));
    }
    // The handle was made in this function, which gives it back itself once the values are read.
    if (handle != nullptr) toolbox::DisposeHandle(handle);
    return true;
}

// Hands back what was decoded so far along with the error, so the rows before the damage are kept.
DecodedKzieFile Failed(DecodedKzieFile decoded, ResultCode code, int32_t record) {
    decoded.code = code;
    decoded.damagedRecord = record;
    return decoded;
}

}  // namespace

ResultCode EncodeKzieFile(const std::vector<KzieColumn>& columns, const std::vector<ValueRow>& rows,
                          std::string& out) {
    // The fixed part takes 20 bytes, and a column adds its title and three more: "Name" takes 7,
    // for the length byte, four characters and two bytes of type.
    ByteWriter header;
    header.U32(kTag);
    header.U32(kEngineVersionCode);
    header.U32(kLayoutVersion);
    header.U8(MachineIsLittleEndian() ? kLittleEndianValues : 0);
    header.U8(0);
    header.U32(static_cast<uint32_t>(rows.size()));
    header.U16(static_cast<uint16_t>(columns.size()));
    for (const KzieColumn& column : columns) {
        // The title's length is stored in one byte, so the title is cut to what that can hold.
        const std::string_view title = std::string_view(column.title).substr(0, kLongestTitle);
        header.U8(static_cast<uint8_t>(title.size()));
        header.Bytes({reinterpret_cast<const uint8_t*>(title.data()), title.size()});
        header.U16(static_cast<uint16_t>(column.type));
    }
    out.append(reinterpret_cast<const char*>(header.View().data()), header.Size());
    for (const ValueRow& row : rows) {
        // Stops at the first record that fails; the header and the records before it are already
        // in `out`.
        if (const ResultCode code = AppendValues(row, columns.size(), out)) return code;
    }
    return kNoError;
}

DecodedKzieFile DecodeKzieFile(ByteSpan bytes) {
    DecodedKzieFile decoded;
    ByteReader reader(bytes);
    const uint32_t tag = reader.U32();
    // Passes over the engine version, which plays no part in whether the file can be read; the
    // layout version does.
    reader.Skip(4);
    if (!reader.Ok() || tag != kTag || reader.U32() != kLayoutVersion)
        return Failed(std::move(decoded), kNotThisFormat, 0);
    // Any value but 1 is taken as big-endian.
    const bool littleEndian = reader.U8() == kLittleEndianValues;
    const bool swap = littleEndian != MachineIsLittleEndian();
    reader.Skip(1);
    const uint32_t records = reader.U32();
    const uint16_t columns = reader.U16();
    for (uint16_t index = 0; index < columns && reader.Ok(); ++index) {
        const ByteSpan title = reader.Bytes(reader.U8());
        const uint16_t type = reader.U16();
        // Failing the reader ends the loop and sends an unknown type down the same path as a
        // header cut short. The column added below is cleared there with the others.
        if (type > kHighestType) reader.Fail();
        decoded.columns.push_back({std::string(AsText(title)), static_cast<FieldType>(type)});
    }
    if (!reader.Ok()) {
        decoded.columns.clear();
        return Failed(std::move(decoded), kEndOfFile, 0);
    }
    // Ends at the stored count or at the end of the bytes, whichever comes first.
    for (uint32_t record = 1; record <= records && !reader.AtEnd(); ++record) {
        const uint32_t length = reader.U32();
        // The length is checked against what is left before the block is taken, so a damaged
        // length ends the decoding at this record.
        if (!reader.Ok() || length > reader.Remaining())
            return Failed(std::move(decoded), kEndOfFile, static_cast<int32_t>(record));
        ValueRow row;
        if (!ReadValues(reader.Bytes(length), columns, swap, row))
            return Failed(std::move(decoded), kMemoryFull, static_cast<int32_t>(record));
        decoded.rows.push_back(std::move(row));
    }
    return decoded;
}

}  // namespace kz
