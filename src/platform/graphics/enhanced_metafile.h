// An enhanced metafile as its bytes: a header record that gives the frame in hundredths of a
// millimetre, then the drawing records. The metafiles that the drawing core records hold their
// drawing as a picture in a comment record, which any reader of the format passes over.
#pragma once

#include <optional>
#include <string_view>

#include "platform/byte_io.h"

namespace kz {

struct EnhancedMetafile {
    ByteVector bits;
};

struct MetafileFrame {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// The frame of the header, little-endian as the format is; nothing unless the bytes begin with a
// whole header record.
std::optional<MetafileFrame> ReadMetafileFrame(ByteSpan bits);

// A metafile of the picture (its stored form), with that frame and description.
EnhancedMetafile MetafileOfPicture(ByteSpan storedPicture, const MetafileFrame& frame,
                                   std::string_view description);
// The picture, in its stored form, that a metafile of the drawing core holds; nothing for any
// other metafile or damaged records.
std::optional<ByteVector> PictureInMetafile(ByteSpan bits);

// Pixels of the screen to hundredths of a millimetre.
int32_t PixelsToMetafileUnits(int32_t pixels);

// The frame's width and height in pixels of the screen, rounded up; 0 for an empty or inverted
// frame.
int32_t MetafileWidthInPixels(const MetafileFrame& frame);
int32_t MetafileHeightInPixels(const MetafileFrame& frame);

}  // namespace kz
