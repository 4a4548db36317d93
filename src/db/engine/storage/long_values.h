// Values of any length in a tree. One is cut into pieces: the first lies under the key itself, and
// piece n under the key followed by n as a big-endian u32. Only the last piece is not full, and it
// may be empty. No key may be the start of another.
#pragma once

#include <optional>
#include <string>

#include "db/engine/storage/tree_cursor.h"

namespace kz::storage {

void AppendBigEndian(std::string& key, uint32_t number);
// The number in the key's last four bytes, which it must have.
uint32_t TrailingNumber(std::string_view key);

size_t CountPieces(size_t valueSize);

// `piecesBefore` is the number that the key's present value has; 0 for none.
[[nodiscard]] ResultCode PutLongValue(const Tree& tree, std::string_view key, ByteSpan value,
                                      size_t piecesBefore);
[[nodiscard]] ResultCode RemoveLongValue(const Tree& tree, std::string_view key, size_t pieces);

std::optional<ByteSpan> ReadPiecedValue(TreeCursor& cursor, ByteVector& buffer);

// The value at whose first piece the cursor has just arrived, leaving the cursor at the last. It
// lies in the page or, if there are several pieces, in `buffer`. Nothing when the cursor fails.
inline std::optional<ByteSpan> ReadLongValue(TreeCursor& cursor, ByteVector& buffer) {
    // Most values are a single piece, and a walk over a table reads one for each record.
    if (cursor.Value().size() < kMaxValueSize) return cursor.Value();
    return ReadPiecedValue(cursor, buffer);
}

}  // namespace kz::storage
