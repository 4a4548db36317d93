// An enhanced metafile as its bytes: a header record that gives the frame in hundredths of a
// millimetre, then the drawing records.
#pragma once

#include <optional>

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

// The frame's width and height in pixels of the screen, rounded up; 0 for an empty or inverted
// frame.
int32_t MetafileWidthInPixels(const MetafileFrame& frame);
int32_t MetafileHeightInPixels(const MetafileFrame& frame);

}  // namespace kz
