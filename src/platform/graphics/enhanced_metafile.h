// An enhanced metafile as its bytes: a header record that gives the frame in hundredths of a
// millimetre, then the drawing records (metafile_records.h), then the end record. The recorder and
// the player are in metafile_recorder.h and metafile_player.h.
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

// What the picture (in its form in memory) draws, recorded as a metafile whose frame is the
// picture's size; nothing for a damaged or empty picture.
std::optional<EnhancedMetafile> MetafileOfPicture(ByteSpan picture, std::string_view description);
// What the metafile draws, recorded as a picture (in its form in memory) framed (0, 0, width,
// height) in pixels; nothing for a damaged or empty metafile.
std::optional<ByteVector> PictureOfMetafile(ByteSpan bits);

// Pixels of the screen to hundredths of a millimetre.
int32_t PixelsToMetafileUnits(int32_t pixels);

// The frame's width and height in pixels of the screen, rounded up; 0 for an empty or inverted
// frame.
int32_t MetafileWidthInPixels(const MetafileFrame& frame);
int32_t MetafileHeightInPixels(const MetafileFrame& frame);

}  // namespace kz
