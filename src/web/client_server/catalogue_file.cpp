#include "web/client_server/catalogue_file.h"

#include "platform/byte_order.h"
#include "platform/host/file_system.h"

namespace kz {
namespace {

constexpr size_t kHeaderSize = 32;
constexpr size_t kEntrySize = 272;
constexpr int32_t kMarker = -1;
constexpr size_t kHeaderTail = 16;

CatalogueEntry ReadEntry(ByteReader& reader) {
    CatalogueEntry entry;
    entry.folderIndex = reader.I32();
    entry.useCount = reader.I32();
    entry.type = reader.U32();
    entry.creator = reader.U32();
    bool ended = false;
    for (size_t index = 0; index < kCataloguePathCharacters; ++index) {
        const uint16_t character = reader.U16();
        ended = ended || character == 0;
        if (!ended) entry.path += static_cast<char>(character & 0xFF);
    }
    return entry;
}

}  // namespace

std::string CatalogueEntry::Key() const {
    return path + "." + std::string(FourCharCodeText(type));
}

ByteVector EncodeCatalogue(const std::vector<CatalogueEntry>& entries) {
    ByteWriter writer(kNativeOrder);
    writer.I32(0);
    writer.I32(kMarker);
    writer.I32(0);
    writer.I32(static_cast<int32_t>(entries.size()));
    writer.Zeros(kHeaderTail);
    for (const CatalogueEntry& entry : entries) {
        writer.I32(entry.folderIndex);
        writer.I32(entry.useCount);
        writer.U32(entry.type);
        writer.U32(entry.creator);
        const size_t length = std::min(entry.path.size(), kCataloguePathCharacters - 1);
        for (size_t index = 0; index < kCataloguePathCharacters; ++index) {
            writer.U16(index < length ? static_cast<uint8_t>(entry.path[index]) : 0);
        }
    }
    return writer.Take();
}

// The marker -1 reads alike in both orders, so a catalogue of the other order is also known by
// its count, which fits the file only when read in the writer's order.
ResultOr<std::vector<CatalogueEntry>> DecodeCatalogue(ByteSpan bytes) {
    if (bytes.size() < kHeaderSize) return Failure{kBadCatalogue};
    const size_t room = (bytes.size() - kHeaderSize) / kEntrySize;
    ByteReader reader(bytes, kNativeOrder);
    reader.Seek(4);
    const bool marked = reader.I32() == kMarker;
    reader.Seek(12);
    const uint32_t count = reader.U32();
    const uint32_t swappedCount = __builtin_bswap32(count);
    const bool swapped = !marked || (count > room && swappedCount <= room);
    const uint32_t entries = swapped ? swappedCount : count;
    if (entries > room) return Failure{kBadCatalogue};
    reader.SetOrder(swapped ? ByteOrder::Big : kNativeOrder);
    reader.Seek(kHeaderSize);
    std::vector<CatalogueEntry> decoded;
    for (uint32_t index = 0; index < entries; ++index) decoded.push_back(ReadEntry(reader));
    return decoded;
}

ResultOr<std::vector<CatalogueEntry>> ReadCatalogueFile(const std::string& hostPath) {
    if (!host::Exists(hostPath)) {
        if (const ResultCode code = WriteCatalogueFile(hostPath, {})) return Failure{code};
        return std::vector<CatalogueEntry>{};
    }
    const ResultOr<ByteVector> bytes = host::ReadWholeFile(hostPath);
    if (!bytes.Ok()) return Failure{bytes.code};
    return DecodeCatalogue(bytes.value);
}

ResultCode WriteCatalogueFile(const std::string& hostPath,
                              const std::vector<CatalogueEntry>& entries) {
    return host::ReplaceWholeFile(hostPath, EncodeCatalogue(entries));
}

}  // namespace kz
