// The names of the pictures in a structure's library, each of which is a 'PICT' resource.
//
// Stored in memory order: an i16 count, then for each picture its name (32 bytes) and i16 id.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

constexpr FourCharCode kPictureIndexType = "PIC#"_code;
constexpr int16_t kPictureIndexId = 128;

struct LibraryPicture {
    // Need not be unique.
    PString31 name;
    int16_t id = 0;
};

// In the order in which they were added.
using PictureIndex = std::vector<LibraryPicture>;

ByteVector EncodePictureIndex(const PictureIndex& index);
std::optional<PictureIndex> DecodePictureIndex(ByteSpan stored);

}  // namespace kz
