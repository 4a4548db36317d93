/*
 * Converts choice lists and their directory between memory and resource bytes. Items pass through
 * a recursive pair: WriteChoiceItems puts a sublist's level directly after its item, and ReadLevel
 * walks the same order back. EncodeChoiceList and ReadChoiceList add the fixed header in front of
 * the first level. The list readers report damage only through the ByteReader, so a caller has to
 * test Ok() afterwards, while the directory decoder returns no value instead.
 */
#include "db/files/stored_choice_list.h"

namespace kz {
namespace {

constexpr size_t kDirectoryHeaderSize = 6;
constexpr size_t kDirectoryEntrySize = 34;
constexpr size_t kDirectoryTrailerSize = 4;
constexpr size_t kNameField = 32;
constexpr size_t kItemTextField = 36;
// A text this long or longer follows its item's record.
constexpr size_t kLongText = 32;
constexpr int16_t kItemMarker = 1;
constexpr int16_t kEndMarker = 0;
constexpr uint8_t kListMark = 255;

}  // namespace

void WriteChoiceItems(ByteWriter& writer, const std::vector<StoredChoiceItem>& items) {
    for (const StoredChoiceItem& item : items) {
        writer.I16(kItemMarker);
        const bool textFollows = item.text.size() >= kLongText;
        writer.I32(item.value);
        writer.I32(item.reference);
        writer.U8(item.style);
        writer.U8(item.flags);
        // The field is written even when the text follows, which keeps the record at a fixed 50
        // bytes after the marker: 4 + 4 + 1 + 1 + 36 + 1 + 1 + 2.
        writer.WritePStringField(textFollows ? std::string_view() : item.text, kItemTextField);
        writer.U8(item.hasSublist ? 1 : 0);
        writer.U8(textFollows ? 1 : 0);
        writer.I16(0);
        if (textFollows) writer.WritePString(item.text);
        if (item.hasSublist) WriteChoiceItems(writer, item.sublist);
    }
    // An empty level still gets its marker, so an item whose sublist is empty reads back with
    // hasSublist set and no items.
    writer.I16(kEndMarker);
}

namespace {

void ReadLevel(ByteReader& reader, std::vector<StoredChoiceItem>& items, int depth) {
    // Levels 0 to 64 are read and level 65 fails the reader, which bounds the recursion on damaged
    // bytes. The enclosing levels then stop as well, since their loops test Ok().
    if (depth > kMaxChoiceListDepth) {
        reader.Fail();
        return;
    }
    while (reader.Ok()) {
        const int16_t marker = reader.I16();
        if (marker == kEndMarker || !reader.Ok()) return;
        if (marker != kItemMarker) {
            reader.Fail();
            return;
        }
        StoredChoiceItem item;
        item.value = reader.I32();
        item.reference = reader.I32();
        item.style = reader.U8();
        item.flags = reader.U8();
        item.text = std::string(reader.ReadPStringField(kItemTextField));
        item.hasSublist = reader.U8() != 0;
        const bool textFollows = reader.U8() != 0;
        reader.I16();
        if (textFollows) item.text = std::string(reader.ReadPString());
        // An item cut off within its own record or text is dropped, unlike one whose sublist is
        // damaged.
        if (!reader.Ok()) return;
        // An item whose sublist is damaged keeps the part read before the damage.
        if (item.hasSublist) ReadLevel(reader, item.sublist, depth + 1);
        items.push_back(std::move(item));
    }
}

}  // namespace

void ReadChoiceItems(ByteReader& reader, std::vector<StoredChoiceItem>& items) {
    ReadLevel(reader, items, 0);
}

ByteVector EncodeChoiceListDirectory(const ChoiceListDirectoryRecord& directory) {
    ByteWriter writer(kNativeOrder);
    writer.I16(static_cast<int16_t>(directory.lists.size()));
    writer.I32(directory.changeCount);
    for (const ChoiceListDirectoryRecord::Entry& entry : directory.lists) {
        writer.WritePStringField(entry.name, kNameField);
        writer.I16(entry.id);
    }
    writer.Zeros(kDirectoryTrailerSize);
    return writer.Take();
}

std::optional<ChoiceListDirectoryRecord> DecodeChoiceListDirectory(ByteSpan stored) {
    ChoiceListDirectoryRecord directory;
    if (stored.size() < kDirectoryHeaderSize + kDirectoryTrailerSize) return directory;
    ByteReader reader(stored, kNativeOrder);
    const int16_t count = reader.I16();
    directory.changeCount = reader.I32();
    // Tested before any entry is added. Two lists need 2 * 34 = 68 bytes after the header; the
    // trailer is not counted.
    if (count < 0 || reader.Remaining() < count * kDirectoryEntrySize) return std::nullopt;
    for (int16_t i = 0; i < count; ++i) {
        ChoiceListDirectoryRecord::Entry& entry = directory.lists.emplace_back();
        entry.name = reader.ReadPStringField(kNameField);
        entry.id = reader.I16();
    }
    return directory;
}

ByteVector EncodeChoiceList(const StoredChoiceList& list) {
    ByteWriter writer(ByteOrder::Big);
    // From here to the level come 32 + 4 + 1 + 1 + 2 + 4 = 44 bytes, which must stay equal to
    // kChoiceListHeaderSize.
    writer.Zeros(32);
    writer.I32(list.iconId);
    writer.U8(kListMark);
    writer.U8(list.modifiable ? 1 : 0);
    writer.I16(list.rowHeight);
    writer.I32(0);
    WriteChoiceItems(writer, list.items);
    return writer.Take();
}

StoredChoiceList ReadChoiceList(ByteReader& reader) {
    StoredChoiceList list;
    // The header is measured from here, so the list may begin anywhere in the reader's bytes.
    const size_t start = reader.Position();
    reader.Skip(32);
    list.iconId = reader.I32();
    if (reader.U8() != kListMark) reader.Fail();
    list.modifiable = reader.U8() != 0;
    list.rowHeight = reader.I16();
    reader.I32();
    if (reader.Ok() && reader.Position() - start == kChoiceListHeaderSize) {
        ReadChoiceItems(reader, list.items);
    }
    return list;
}

}  // namespace kz
