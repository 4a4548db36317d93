// Pixels in memory. One record serves as bit map and as pixel map, for the screen, off-screen
// worlds, icons and the images in pictures.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>

#include "platform/graphics/color.h"
#include "platform/graphics/region.h"

namespace kz {

// Collects what was drawn on a buffer, in coordinates whose origin is the buffer's first pixel.
class ChangeTracker {
public:
    void Add(const Rect& rect);
    bool IsEmpty() const { return rects_.empty(); }
    // Everything added since the last call; after very many changes somewhat more.
    Region Take();

private:
    std::vector<Rect> rects_;
};

// A view of pixels that it does not own. `bounds` gives them their coordinates, so a copy with
// moved bounds is the same pixels under another origin.
//
//   depth 1 without a colour table   a bit map: set bits are ink and take the colours of the port
//   depth 1, 2, 4, 8                 indexes, the leftmost pixel in the high bits of a byte
//   depth 16                         five bits a channel, red highest, in the machine's order
//   depth 32                         a Color
struct Surface {
    uint8_t* pixels = nullptr;
    int32_t rowBytes = 0;
    Rect bounds;
    int16_t depth = 1;
    std::shared_ptr<const ColorTable> colorTable;  // null: the standard table of the depth
    ChangeTracker* changes = nullptr;              // told of all drawing, when there is one

    bool IsBitMap() const { return depth == 1 && !colorTable; }
    bool IsIndexed() const { return depth <= 8; }
    // Whether there are pixels, the depth is one of the above and a row has room for the width.
    bool IsUsable() const;
    // The colour table in force; null for direct colour.
    std::shared_ptr<const ColorTable> Colors() const;

    uint8_t* Row(int v) const { return pixels + ptrdiff_t{v - bounds.top} * rowBytes; }
    // White outside the bounds.
    Color ColorAt(Point point) const;
};

// The pixels of a bit map that are set.
Region InkRegion(const Surface& bitMap);

// The least that holds a row, rounded up to four bytes.
constexpr int32_t RowBytesFor(int width, int depth) {
    return (width * depth + 31) / 32 * 4;
}

// A surface with pixels of its own. Moving it leaves the pixels where they are.
class Image : public Surface {
public:
    Image() = default;

    // All white (index 0 when indexed). Nothing for empty bounds, an unknown depth or a size
    // beyond reason.
    static std::optional<Image> Create(const Rect& bounds, int depth,
                                       std::shared_ptr<const ColorTable> colorTable = nullptr);
    // The same pixels, depth and colours as the part of `source` inside `area`.
    static std::optional<Image> CopyOf(const Surface& source, const Rect& area);

private:
    std::unique_ptr<uint8_t[]> storage_;
};

}  // namespace kz
