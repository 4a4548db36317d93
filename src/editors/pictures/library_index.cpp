/*
 * Converts the picture index to its stored bytes and back; both directions must keep the same
 * field order and name size.
 */
#include "editors/pictures/library_index.h"

namespace kz {
namespace {

constexpr size_t kNameFieldSize = 32;

}  // namespace

ByteVector EncodePictureIndex(const PictureIndex& index) {
    ByteWriter out(kNativeOrder);
    out.I16(static_cast<int16_t>(index.size()));
    for (const LibraryPicture& picture : index) {
        out.WritePStringField(picture.name, kNameFieldSize);
        out.I16(picture.id);
    }
    return out.Take();
}

std::optional<PictureIndex> DecodePictureIndex(ByteSpan stored) {
    ByteReader in(stored, kNativeOrder);
    const int16_t count = in.I16();
    // Checked before the vector is allocated: an entry takes 34 bytes, so a count of 3 needs 102
    // more bytes. Extra bytes after the entries are ignored.
    if (count < 0 || static_cast<size_t>(count) * (kNameFieldSize + 2) > in.Remaining()) {
        return std::nullopt;
    }
    PictureIndex index(static_cast<size_t>(count));
    for (LibraryPicture& picture : index) {
        picture.name = in.ReadPStringField(kNameFieldSize);
        picture.id = in.I16();
    }
    if (!in.Ok()) return std::nullopt;
    return index;
}

}  // namespace kz
