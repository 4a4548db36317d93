#include "db/files/log/log_format.h"

#include "db/engine/storage/page.h"
#include "platform/four_char_code.h"

namespace kz::log_format {
namespace {

constexpr FourCharCode kMagic = "KZLG"_code;
constexpr size_t kChecksummedHeader = 28;
constexpr uint32_t kMaxStoredLength = 1u << 30;

}  // namespace

ByteVector EncodeHeader(const Header& header) {
    ByteWriter writer(ByteOrder::Little);
    writer.U32(kMagic);
    writer.I32(kVersion);
    writer.U64(header.identity);
    writer.I32(header.counter);
    writer.U64(header.firstChange);
    writer.U32(storage::Checksum(writer.View()));
    writer.U32(0);
    return writer.Take();
}

std::optional<Header> DecodeHeader(ByteSpan bytes) {
    if (bytes.size() < kHeaderSize) return std::nullopt;
    ByteReader reader(bytes, ByteOrder::Little);
    if (reader.U32() != kMagic || reader.I32() != kVersion) return std::nullopt;
    Header header;
    header.identity = reader.U64();
    header.counter = reader.I32();
    header.firstChange = reader.U64();
    if (reader.U32() != storage::Checksum(bytes.first(kChecksummedHeader))) return std::nullopt;
    return header;
}

ByteVector EncodeEntry(const LoggedChange& change, uint32_t number) {
    ByteWriter writer(ByteOrder::Little);
    writer.U32(0);
    writer.U32(static_cast<uint32_t>(change.stored.size()));
    writer.U8(static_cast<uint8_t>(change.operation));
    writer.Zeros(5);
    writer.I32(change.record);
    writer.I16(change.table);
    writer.U32(number);
    writer.Bytes(change.stored);
    ByteVector bytes = writer.Take();
    const uint32_t checksum = storage::Checksum(ByteSpan(bytes).subspan(4));
    StoreInteger(bytes.data(), checksum, ByteOrder::Little);
    return bytes;
}

std::vector<Entry> DecodeEntries(ByteSpan bytes, size_t& end) {
    std::vector<Entry> entries;
    size_t position = kHeaderSize;
    while (bytes.size() - position >= kEntryHeaderSize) {
        ByteReader reader(bytes.subspan(position), ByteOrder::Little);
        const uint32_t checksum = reader.U32();
        const uint32_t length = reader.U32();
        if (length > kMaxStoredLength || reader.Remaining() < kEntryHeaderSize - 8 + length) break;
        const ByteSpan whole = bytes.subspan(position, kEntryHeaderSize + length);
        if (storage::Checksum(whole.subspan(4)) != checksum) break;
        Entry entry;
        entry.operation = static_cast<LoggedOperation>(reader.U8());
        reader.Skip(5);
        entry.record = reader.I32();
        entry.table = reader.I16();
        if (reader.U32() != entries.size() + 1) break;
        const ByteSpan stored = reader.Bytes(length);
        entry.stored.assign(stored.begin(), stored.end());
        entries.push_back(std::move(entry));
        position += whole.size();
    }
    end = position;
    return entries;
}

}  // namespace kz::log_format
