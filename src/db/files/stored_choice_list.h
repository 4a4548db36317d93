// Choice lists as a structure stores them.
//
// The directory, 'LEKZ' 0, in memory order:
//   i16 count, i32 change counter, for each list its name (32) and i16 id, 4 zero bytes
//
// A list, 'List' of that id, big-endian:
//   32 zero bytes, i32 icon, u8 255, u8 modifiable, i16 row height, i32 0, then a level
//   a level  for each item i16 1 and the item; i16 0
//   an item  i32 value, i32 reference, u8 style, u8 flags, text (36), u8 has a sublist,
//            u8 the text follows, i16 0; then a text of 32 characters or more; then the sublist
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

constexpr FourCharCode kChoiceListDirectoryType = "LEKZ"_code;
constexpr FourCharCode kChoiceListType = "List"_code;

struct ChoiceListDirectoryRecord {
    struct Entry {
        PString31 name;
        int16_t id = 0;
    };
    std::vector<Entry> lists;
    int32_t changeCount = 0;
};

// The open structure's.
inline ChoiceListDirectoryRecord ChoiceListDirectory;

ByteVector EncodeChoiceListDirectory(const ChoiceListDirectoryRecord& directory);
// Bytes too few to be a directory give an empty one; none when entries are cut off.
std::optional<ChoiceListDirectoryRecord> DecodeChoiceListDirectory(ByteSpan stored);

// The bytes before a list's first level.
constexpr size_t kChoiceListHeaderSize = 44;
// Deeper lists are damage: a list is built by hand and never nests this far.
constexpr int kMaxChoiceListDepth = 64;

struct StoredChoiceItem {
    // Up to 255 characters.
    std::string text;
    int32_t reference = 0;
    int32_t value = 0;
    uint8_t style = 0;
    uint8_t flags = 0;
    // A sublist may be empty.
    bool hasSublist = false;
    std::vector<StoredChoiceItem> sublist = {};
};

struct StoredChoiceList {
    // Of the expand and collapse marks; 0 for the usual ones.
    int32_t iconId = 0;
    // The user may edit the list while choosing from it.
    bool modifiable = false;
    // 0 leaves it to the font.
    int16_t rowHeight = 0;
    std::vector<StoredChoiceItem> items;
};

ByteVector EncodeChoiceList(const StoredChoiceList& list);
// A level and its sublists, through the level's end marker. An inline text is cut to its field.
// Damage, lists nested too deep among it, fails the reader and keeps the items read before it.
void ReadChoiceItems(ByteReader& reader, std::vector<StoredChoiceItem>& items);
void WriteChoiceItems(ByteWriter& writer, const std::vector<StoredChoiceItem>& items);
// Damage fails the reader, and gives the items read until then.
StoredChoiceList ReadChoiceList(ByteReader& reader);

}  // namespace kz
