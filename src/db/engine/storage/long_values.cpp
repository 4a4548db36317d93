/*
 * Splits a value that may be too long for one tree entry into pieces under related keys, and joins
 * them again. No length is stored: a piece shorter than kPieceSize ends the value, and writing,
 * counting and reading all depend on that.
 */
#include "db/engine/storage/long_values.h"

#include <algorithm>

#include "db/engine/errors.h"

namespace kz::storage {
namespace {

constexpr size_t kPieceSize = kMaxValueSize;

std::string KeyOfPiece(std::string_view key, size_t piece) {
    std::string result(key);
    // Piece 0 has the plain key; piece 2 of "ab" has "ab" followed by the bytes 0, 0, 0, 2.
    // Big-endian numbers make the byte order of the keys the order of the pieces.
    if (piece != 0) AppendBigEndian(result, static_cast<uint32_t>(piece));
    return result;
}

ResultCode RemovePieces(const Tree& tree, std::string_view key, size_t first, size_t end) {
    for (size_t piece = first; piece < end; ++piece) {
        if (const ResultCode error = tree.Remove(KeyOfPiece(key, piece))) return error;
    }
    return kNoError;
}

}  // namespace

void AppendBigEndian(std::string& key, uint32_t number) {
    char bytes[sizeof number];
    StoreInteger(bytes, number, ByteOrder::Big);
    key.append(bytes, sizeof bytes);
}

// The key must have at least four bytes.
uint32_t TrailingNumber(std::string_view key) {
    return LoadInteger<uint32_t>(key.data() + key.size() - sizeof(uint32_t), ByteOrder::Big);
}

// A value of exactly kPieceSize takes two pieces, the second one empty to mark the end. An empty
// value takes one.
size_t CountPieces(size_t valueSize) {
    return valueSize / kPieceSize + 1;
}

ResultCode PutLongValue(const Tree& tree, std::string_view key, ByteSpan value,
                        size_t piecesBefore) {
    const size_t pieces = CountPieces(value.size());
    for (size_t piece = 0; piece < pieces; ++piece) {
        const ByteSpan rest = value.subspan(piece * kPieceSize);
        const ByteSpan bytes = rest.first(std::min(rest.size(), kPieceSize));
        if (const ResultCode error = tree.Put(KeyOfPiece(key, piece), bytes)) return error;
    }
    // When a value shrinks from five pieces to three, this removes pieces 3 and 4, which the loop
    // did not overwrite.
    return RemovePieces(tree, key, pieces, piecesBefore);
}

ResultCode RemoveLongValue(const Tree& tree, std::string_view key, size_t pieces) {
    return RemovePieces(tree, key, 0, pieces);
}

// The cursor must be at piece 0, and on success it is left at the last piece. The result points
// into `buffer`, so it lasts only until that changes.
std::optional<ByteSpan> ReadPiecedValue(TreeCursor& cursor, ByteVector& buffer) {
    const std::string key(cursor.Key());
    buffer.clear();
    for (size_t piece = 1;; ++piece) {
        buffer.insert(buffer.end(), cursor.Value().begin(), cursor.Value().end());
        if (cursor.Value().size() < kPieceSize) return buffer;
        if (!cursor.Next() || cursor.Key() != KeyOfPiece(key, piece)) {
            cursor.Fail(kDataDamaged);
            return std::nullopt;
        }
    }
}

}  // namespace kz::storage
