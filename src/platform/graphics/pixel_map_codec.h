// The stored records that icons, cursors, patterns and pictures share.
//
//   bit map        2  row bytes                pixel map   2  row bytes, with the high bit set
//                  8  bounds                               8  bounds
//                                                          2  version
//   colour table   4  seed                                 2  packing
//                  2  flags                               12  packed size, two resolutions
//                  2  entries, less one                    2  pixel type: 0 indexed, 16 direct
//                 8n  index, red, green, blue              2  depth
//                                                          2  components
//                                                          2  bits of a component
//                                                          4  bytes of a plane
//                                                          4  offset of the colour table
//                                                          4  reserved
//
// Where the format has an address before a bit map or pixel map, the caller deals with it.
#pragma once

#include "platform/byte_io.h"
#include "platform/graphics/surface.h"

namespace kz {

constexpr size_t kStoredAddressSize = 4;
constexpr size_t kStoredPixelMapSize = kStoredAddressSize + 46;

enum class RowPacking : int16_t {
    Default = 0,
    None = 1,
    DropPadding = 2,  // three bytes a pixel
    PixelRuns = 3,    // runs of 16-bit pixels
    PlaneRuns = 4,    // runs of bytes, one channel after the other
};

struct PixelLayout {
    bool isPixelMap = false;
    int32_t rowBytes = 0;
    Rect bounds;
    RowPacking packing = RowPacking::Default;
    int16_t depth = 1;
    int16_t components = 1;
    uint32_t colorTableOffset = 0;

    static PixelLayout Of(const Surface& surface);
    // An indexed surface as a pixel map, even if it is a bit map.
    static PixelLayout WithColors(const Surface& surface);
};

// Fails the reader unless a row has room for the width.
PixelLayout ReadPixelLayout(ByteReader& reader);
void WritePixelLayout(ByteWriter& writer, const PixelLayout& layout);

std::shared_ptr<const ColorTable> ReadColorTable(ByteReader& reader);
void WriteColorTable(ByteWriter& writer, const ColorTable& colors);

// Rows of indexes as they are, `layout.rowBytes` apart. An empty image if the reader fails.
Image ReadPlainRows(ByteReader& reader, const PixelLayout& layout,
                    std::shared_ptr<const ColorTable> colors = nullptr);
// As PixelLayout::Of lays them out.
void WritePlainRows(ByteWriter& writer, const Surface& surface);

RGBColor ReadColor(ByteReader& reader);
void WriteColor(ByteWriter& writer, const RGBColor& color);
Pattern ReadPattern(ByteReader& reader);

}  // namespace kz
