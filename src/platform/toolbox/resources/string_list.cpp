/*
 * Reads and writes counted lists of length-prefixed strings through ByteReader and ByteWriter in a
 * chosen byte order. Single items are found by walking the strings before them, with a cursor that
 * remembers where the last walk ended. The value-list routines only handle the tag and leave the
 * rest to the plain ones.
 */
#include "platform/toolbox/resources/string_list.h"

#include <algorithm>
#include <limits>

#include "platform/four_char_code.h"

namespace kz {
namespace {

constexpr FourCharCode kValueListTag = MakeFourCharCode("STR#");

}  // namespace

int StringListCount(ByteSpan list, ByteOrder order) {
    ByteReader reader(list, order);
    return std::max<int>(reader.I16(), 0);
}

std::optional<PStringView> StringListItem(ByteSpan list, int index, ByteOrder order) {
    StringListCursor cursor;
    return StringListItem(list, index, cursor, order);
}

std::optional<PStringView> StringListItem(ByteSpan list, int index, StringListCursor& cursor,
                                          ByteOrder order) {
    if (index < 1 || index > StringListCount(list, order)) return std::nullopt;
    // Strings can only be walked forwards, so an earlier item starts over. So does a cursor whose
    // offset lies beyond this list.
    if (index < cursor.index || cursor.offset > list.size()) cursor = {};
    ByteReader reader(list, order);
    reader.Seek(cursor.offset);
    for (; cursor.index < index && reader.Ok(); ++cursor.index) reader.ReadPString();
    // Saved before the item is read, so the cursor rests on the item itself. In a list of "ab" and
    // "c", asking for item 2 skips three bytes and leaves index 2, offset 5.
    cursor.offset = reader.Position();
    const PStringView item = reader.ReadPString();
    if (!reader.Ok()) {
        // After a failed read the index and offset may no longer belong together.
        cursor = {};
        return std::nullopt;
    }
    return item;
}

std::vector<std::string> DecodeStringList(ByteSpan list, ByteOrder order) {
    std::vector<std::string> items;
    ByteReader reader(list, order);
    const int count = StringListCount(list, order);
    reader.Skip(kStringListCountSize);
    for (int item = 0; item < count; ++item) {
        const PStringView text = reader.ReadPString();
        if (!reader.Ok()) break;
        items.emplace_back(text);
    }
    return items;
}

ByteVector EncodeStringList(std::span<const std::string> items, ByteOrder order) {
    ByteWriter writer(order);
    // The count field is a signed 16-bit number, so 32,767 is the most it can state.
    const size_t count = std::min<size_t>(items.size(), std::numeric_limits<int16_t>::max());
    writer.I16(static_cast<int16_t>(count));
    for (size_t item = 0; item < count; ++item) writer.WritePString(items[item]);
    return writer.Take();
}

std::vector<std::string> DecodeValueList(ByteSpan list, ByteOrder order) {
    if (list.size() < kValueListTagSize) return {};
    return DecodeStringList(list.subspan(kValueListTagSize), order);
}

ByteVector EncodeValueList(std::span<const std::string> items, ByteOrder order) {
    ByteWriter writer(order);
    writer.U32(kValueListTag);
    writer.Bytes(EncodeStringList(items, order));
    return writer.Take();
}

}  // namespace kz
