/*
 * Loads icons, patterns and colour cursors from resources and draws the icons and patterns with
 * TbCopyBits. Icons and cursors are handed out as heap objects, each with its own dispose call;
 * small icons and patterns are returned as values.
 */
#include "platform/toolbox/drawing/icons.h"

#include "platform/graphics/scaling.h"
#include "platform/toolbox/drawing/bits.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/resource_bytes.h"

namespace kz {
namespace {

template <typename T>
T* MoveToHeap(std::optional<T> value) {
    return value ? new T(std::move(*value)) : nullptr;
}

// Rounds towards minus infinity: -3 with 8 gives -8, where plain division would give 0 and leave a
// gap at the left or top.
int RoundedDown(int value, int multiple) {
    return value - (value % multiple + multiple) % multiple;
}

}  // namespace

ColorIcon* TbGetColorIcon(int id) {
    return MoveToHeap(DecodeColorIcon(ResourceBytes("cicn"_code, id)));
}

void TbDisposeColorIcon(ColorIcon* icon) {
    delete icon;
}

void TbPlotColorIcon(const Rect& rect, const ColorIcon* icon) {
    if (!icon || icon->Bounds().IsEmpty()) return;
    // The mask is stretched along with the icon, so what lies outside it keeps the pixels already
    // there.
    const Region opaque = Scaling(icon->Bounds(), rect).Map(InkRegion(icon->mask));
    TbCopyBits(icon->pixels, CurrentPort().surface, icon->Bounds(), rect, TransferMode::SourceCopy,
               &opaque);
}

std::optional<Image> LoadSmallIcon(int id, size_t index) {
    return DecodeIconBits(ResourceBytes("SICN"_code, id), kSmallIconSide, index);
}

std::optional<Image> TbGetPixPat(int id) {
    return DecodePixelPattern(ResourceBytes("ppat"_code, id));
}

void TbFillCRect(const Rect& rect, const Surface& tile) {
    if (!tile.IsUsable()) return;
    // Tiles at the edges reach beyond the rectangle; this mask trims them.
    const Region area = rect;
    const int width = tile.bounds.Width();
    const int height = tile.bounds.Height();
    for (int top = RoundedDown(rect.top, height); top < rect.bottom; top += height) {
        for (int left = RoundedDown(rect.left, width); left < rect.right; left += width) {
            TbCopyBits(tile, CurrentPort().surface, tile.bounds,
                       {top, left, top + height, left + width}, TransferMode::SourceCopy, &area);
        }
    }
}

ColorCursor* TbGetCCursor(int id) {
    return MoveToHeap(DecodeColorCursor(ResourceBytes("crsr"_code, id)));
}

void TbDisposeCCursor(ColorCursor* cursor) {
    delete cursor;
}

}  // namespace kz
