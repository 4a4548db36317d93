// The links file beside the structure: the table of hot links as it stood after the last
// publication or deletion, read back when the structure opens. Little-endian:
//
//   u32 count, then per link in table order:
//   offset  size  field
//        0    32  name (length byte, at most 30 characters)
//       32     4  kind
//       36     4  cached data (a handle in memory; written 0)
//       40     4  reserved
//       44     2  owner: the publisher's package key
//       46     4  chained links (a handle in memory; written 1 when there are some, else 0)
//       50     2  number of chained links
//       52     4  field masks (likewise 1 or 0)
//       56     2  number of field masks, one a table from table 1
//       58     2  the all-fields flag, twice
//       60     4  subscribers (written 0: areas subscribe again each run)
//       64     2  number of subscribers (written 0)
//       66     4  version of the cached data
//       70     4  current version
//       74     2  reserved
//       76     1  1 when the source is a field, 0 for a file
//       77     1  reserved
//       78     2  source table
//       80     2  source field
//       82     4  source record
//       86     4  record buffer (an address in memory; written 0)
//       90    32  source file name
//      122     2  source file's folder
//   then, when there are chained links, (count + 1) words whose first is unused, and, when there
//   are masks, count x 64 bytes.
//
// Reading trusts nothing: counts must fit the file, chained links must name links of the file,
// and masks and sources must name tables and fields of the open structure. A file that breaks any
// of that gives no links at all, rather than links that point at the wrong things.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "api/packages/hot_links.h"
#include "db/files/fields.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "platform/byte_io.h"
#include "platform/host/file_system.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

constexpr size_t kEntrySize = 124;
constexpr size_t kMaskSize = sizeof(TableFieldMap);
constexpr size_t kNameField = 32;
constexpr size_t kFileNameField = 32;
constexpr uint32_t kHandleStoodHere = 1;
constexpr std::string_view kStructureExtension = ".KZB";
constexpr std::string_view kLinksExtension = ".lks";

// The structure's name without its extension, with the links file's.
std::string LinksFilePath() {
    if (StructureResourceFile == kNoResFile) return {};
    std::string name(StructureFileName.View());
    if (name.size() >= kStructureExtension.size() &&
        std::equal(
            kStructureExtension.rbegin(), kStructureExtension.rend(), name.rbegin(),
            [](char a, char b) { return a == std::toupper(static_cast<unsigned char>(b)); })) {
        name.resize(name.size() - kStructureExtension.size());
    }
    const auto [code, path] = HostPathFromStructure(name + std::string(kLinksExtension));
    return code == kNoError ? path : std::string();
}

void WriteEntry(ByteWriter& out, const HotLinkEntry& link) {
    out.WritePStringField(link.name.View(), kNameField);
    out.U32(link.kind);
    out.U32(0);
    out.U32(0);
    out.I16(link.owner);
    out.U32(link.dependsOn.empty() ? 0 : kHandleStoodHere);
    out.I16(static_cast<int16_t>(link.dependsOn.size()));
    out.U32(link.fields.empty() ? 0 : kHandleStoodHere);
    out.I16(static_cast<int16_t>(link.fields.size()));
    out.U8(link.allFields ? 1 : 0);
    out.U8(link.allFields ? 1 : 0);
    out.U32(0);
    out.I16(0);
    out.I32(link.cachedVersion);
    out.I32(link.version);
    out.I16(0);
    out.U8(link.source.fromField ? 1 : 0);
    out.U8(0);
    out.I16(link.source.table);
    out.I16(link.source.field);
    out.I32(link.source.record);
    out.U32(0);
    out.WritePStringField(link.source.fileName.View(), kFileNameField);
    out.I16(link.source.folder);
    if (!link.dependsOn.empty()) {
        out.I16(0);
        for (const int16_t chained : link.dependsOn) out.I16(chained);
    }
    for (const TableFieldMap& mask : link.fields) out.Bytes(mask);
}

// What the reader needs to check once all entries are in.
struct ReadCounts {
    uint16_t chained = 0;
    uint16_t masks = 0;
};

bool NamesAField(int table, int field) {
    return table == 0 || (IsTableNumber(table) && (field == HotLinkSource::kPublisherField ||
                                                   TableFields(table).HasField(field)));
}

// The fixed part; the lists follow it.
bool ReadEntry(ByteReader& in, HotLinkEntry& link, ReadCounts& counts) {
    link.name = in.ReadPStringField(kNameField).substr(0, kHotLinkNameLength);
    link.kind = in.U32();
    in.Skip(8);  // cached data, reserved
    link.owner = in.I16();
    in.Skip(4);
    counts.chained = in.U16();
    in.Skip(4);
    counts.masks = in.U16();
    link.allFields = in.U8() != 0;
    in.Skip(1 + 4 + 2 + 4 + 4 + 2);  // the second flag, subscribers, versions, reserved
    link.source.fromField = in.U8() != 0;
    in.Skip(1);
    link.source.table = in.I16();
    link.source.field = in.I16();
    link.source.record = in.I32();
    in.Skip(4);
    link.source.fileName = in.ReadPStringField(kFileNameField);
    link.source.folder = in.I16();
    // The cache and the subscribers belong to the run that wrote the file.
    link.version = 1;
    return in.Ok() && counts.masks <= TableCount() &&
           (!link.source.fromField || NamesAField(link.source.table, link.source.field));
}

bool ReadLists(ByteReader& in, HotLinkEntry& link, const ReadCounts& counts) {
    if (counts.chained > 0) {
        in.Skip(2);
        for (uint16_t index = 0; index < counts.chained; ++index)
            link.dependsOn.push_back(in.I16());
    }
    for (uint16_t table = 1; table <= counts.masks; ++table) {
        TableFieldMap mask{};
        const ByteSpan bytes = in.Bytes(kMaskSize);
        if (!bytes.empty()) std::ranges::copy(bytes, mask.begin());
        // No bit may stand for a field that the table does not have.
        const int fields = IsTableNumber(table) ? TableFields(table).FieldCount() : 0;
        for (size_t field = static_cast<size_t>(fields) + 1; field < kFieldsInMap; ++field) {
            if (HasFieldBit(mask, field)) return false;
        }
        link.fields.push_back(mask);
    }
    return in.Ok();
}

std::optional<std::vector<HotLinkEntry>> DecodeLinks(ByteSpan bytes) {
    ByteReader in(bytes, ByteOrder::Little);
    const uint32_t count = in.U32();
    if (!in.Ok() || count > in.Remaining() / kEntrySize) return std::nullopt;
    std::vector<HotLinkEntry> links(count);
    for (HotLinkEntry& link : links) {
        ReadCounts counts;
        if (!ReadEntry(in, link, counts) || !ReadLists(in, link, counts)) return std::nullopt;
    }
    if (!in.AtEnd()) return std::nullopt;
    for (const HotLinkEntry& link : links) {
        for (const int16_t chained : link.dependsOn) {
            if (chained < 1 || static_cast<uint32_t>(chained) > count) return std::nullopt;
        }
    }
    return links;
}

}  // namespace

void ForgetHotLinks() {
    for (HotLinkEntry& link : HotLinkList()) {
        if (link.cachedData != nullptr) toolbox::DisposeHandle(link.cachedData);
    }
    HotLinkList().clear();
    FieldWatchList().clear();
}

void WriteHotLinksFile() {
    const std::string path = LinksFilePath();
    if (path.empty()) return;
    ByteWriter out(ByteOrder::Little);
    out.U32(static_cast<uint32_t>(HotLinkList().size()));
    for (const HotLinkEntry& link : HotLinkList()) WriteEntry(out, link);
    DiscardResult(host::ReplaceWholeFile(path, out.View()),
                  "a links file that cannot be written leaves the one before for the next run");
}

void ReadHotLinksFile() {
    ForgetHotLinks();
    const std::string path = LinksFilePath();
    if (path.empty()) return;
    const auto [code, bytes] = host::ReadWholeFile(path);
    if (code != kNoError) return;
    if (std::optional<std::vector<HotLinkEntry>> links = DecodeLinks(bytes)) {
        HotLinkList() = std::move(*links);
    }
}

}  // namespace kz
