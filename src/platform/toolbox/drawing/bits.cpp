/*
 * Copies and scrolls pixels for the current port. A copy into the port's own surface goes through
 * its replaceable procedures; other destinations are drawn on directly.
 */
#include "platform/toolbox/drawing/bits.h"

#include "platform/toolbox/drawing/port_internals.h"

namespace kz {

void TbCopyBits(const Surface& source, const Surface& destination, const Rect& sourceRect,
                const Rect& destinationRect, TransferMode mode, const Region* mask) {
    const BitsTransfer transfer{source, sourceRect, destinationRect, mode, mask};
    const Port& port = CurrentPort();
    // Pixels and bounds must both match: the same pixels under other bounds have other
    // coordinates.
    if (destination.pixels == port.surface.pixels && destination.bounds == port.surface.bounds) {
        CurrentProcs().bits(transfer);
    } else if (destination.IsBitMap()) {
        Canvas(destination).Copy(transfer);
    } else {
        Canvas(destination).Copy(transfer, port.foreColor.Packed(), port.backColor.Packed());
    }
}

Region TbScrollRect(const Rect& rect, int dh, int dv) {
    const Port& port = CurrentPort();
    if (port.penVisibility < 0) return {};
    Canvas canvas(port.surface, port.visibleRegion & port.clip);
    Region uncovered = canvas.Scroll(rect, dh, dv);
    // Erasing uses the same canvas, so it keeps to the same clip.
    canvas.DrawFigure(port, DrawingVerb::Erase, uncovered);
    return uncovered;
}

}  // namespace kz
