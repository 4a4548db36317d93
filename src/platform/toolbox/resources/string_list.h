// String lists: the layout of 'STR#' resources and of the lists that borrow it ('THM#', 'KZK#'),
// and, behind a tag, of the list of values that a form variable keeps.
//
//   offset  size  field
//   0       2     count of strings, signed, in the order of the list (memory order in a handle)
//   2       ...   the strings, each a length byte and that many Mac Roman characters
//
// A value list puts the tag 'STR#' before the count, as a 32-bit word in the same order:
//
//   0       4     'STR#'
//   4       ...   a string list
//
// A list that claims more strings than its bytes hold ends where they do; a negative count is
// none. Nothing here yields or allocates handles.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/byte_io.h"

namespace kz {

constexpr size_t kStringListCountSize = 2;
constexpr size_t kValueListTagSize = 4;

// A place in a list, so that reading items in order does not walk it from the start each time.
struct StringListCursor {
    int index = 1;
    size_t offset = kStringListCountSize;
};

// The count that the list claims; 0 for fewer than two bytes or a negative count.
int StringListCount(ByteSpan list, ByteOrder order = kNativeOrder);

// Item `index`, counted from 1; nothing when it is out of the count or cut off. The view points
// into `list`. With a cursor, a read at or after the cursor's item starts from there.
std::optional<PStringView> StringListItem(ByteSpan list, int index, ByteOrder order = kNativeOrder);
std::optional<PStringView> StringListItem(ByteSpan list, int index, StringListCursor& cursor,
                                          ByteOrder order = kNativeOrder);

// Every item that the bytes hold, at most the count.
std::vector<std::string> DecodeStringList(ByteSpan list, ByteOrder order = kNativeOrder);
// Items longer than 255 characters are cut; more than 32,767 items are not written.
ByteVector EncodeStringList(std::span<const std::string> items, ByteOrder order = kNativeOrder);

// The same behind the tag. A value list shorter than its tag holds nothing.
std::vector<std::string> DecodeValueList(ByteSpan list, ByteOrder order = kNativeOrder);
ByteVector EncodeValueList(std::span<const std::string> items, ByteOrder order = kNativeOrder);

}  // namespace kz
