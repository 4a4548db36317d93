/*
 * Turns cursors into the program's pointer, using one of the host's own shapes where the cursor
 * matches a standard one and an image built from its bits otherwise. Plain cursors pass through
 * SetCursorTrap, while colour cursors go straight to the pointer. Both paths record the cursor in
 * `current`, which CurrentCursor reports.
 */
#include "platform/toolbox/cursors.h"

#include <optional>

#include "platform/desktop/pointer.h"

namespace kz {
namespace {

using host::PointerImage;
using host::PointerShape;

constexpr uint32_t kOpaque = 0xFF000000;

// Empty until a cursor is first set; CurrentCursor answers with the arrow until then.
std::optional<Cursor> current;

// Compares contents, not addresses, so a caller's copy of a standard cursor gets the host's shape
// too.
std::optional<PointerShape> HostShapeOf(const Cursor& cursor) {
    constexpr std::pair<int, PointerShape> kShapes[] = {{kIBeamCursor, PointerShape::IBeam},
                                                        {kCrossCursor, PointerShape::Cross},
                                                        {kWatchCursor, PointerShape::Wait}};
    if (cursor == ArrowCursor()) return PointerShape::Arrow;
    for (const auto& [id, shape] : kShapes) {
        const Cursor* standard = TbGetCursor(id);
        if (standard != nullptr && *standard == cursor) return shape;
    }
    return std::nullopt;
}

// The host cannot invert what lies under its pointer, so those pixels are black.
PointerImage ImageOf(const Cursor& cursor, const Surface* colors) {
    PointerImage image{.hotSpot = cursor.hotSpot};
    for (int i = 0; i < std::ssize(image.pixels); ++i) {
        // The leftmost pixel is the highest bit of its byte: pixel 10 is bit 0x20 of byte 1.
        const int bit = 0x80 >> i % 8;
        const bool black = (cursor.image[i / 8] & bit) != 0;
        const bool masked = (cursor.mask[i / 8] & bit) != 0;
        Color color = black ? kBlackPixel : kWhitePixel;
        // Colours apply inside the mask only; a black pixel outside it stays black.
        if (masked && colors != nullptr) {
            color = colors->ColorAt(colors->bounds.TopLeft() +
                                    Point(i / PointerImage::kSide, i % PointerImage::kSide));
        }
        // A pixel in neither the image nor the mask keeps the value it was initialised with.
        if (black || masked) image.pixels[i] = kOpaque | color;
    }
    return image;
}

void SetCursorItself(const Cursor& cursor) {
    if (current == cursor) return;
    current = cursor;
    const std::optional<PointerShape> shape = HostShapeOf(cursor);
    SetProgramPointer(shape ? host::Pointer(*shape) : ImageOf(cursor, nullptr));
}

}  // namespace

constinit Trap<decltype(TbSetCursor)> SetCursorTrap(SetCursorItself);

void TbSetCursor(const Cursor& cursor) {
    SetCursorTrap(cursor);
}

void TbSetCCursor(const ColorCursor* cursor) {
    if (cursor == nullptr) return;
    // Set without comparing, since two colour cursors may share a plain form and differ in their
    // pixels.
    current = cursor->plain;
    SetProgramPointer(ImageOf(cursor->plain, &cursor->pixels));
}

void TbInitCursor() {
    TbSetCursor(ArrowCursor());
}

const Cursor& CurrentCursor() {
    return current ? *current : ArrowCursor();
}

}  // namespace kz
