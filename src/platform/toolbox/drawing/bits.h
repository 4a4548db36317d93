// Copying and scrolling pixels.
#pragma once

#include "platform/graphics/drawing_state.h"

namespace kz {

// Stretches when the rectangles differ in size; they may overlap. A bit map takes the colours of
// the current port. When the destination is that port's surface, the copy goes through its
// procedures, its clip and its open picture.
void TbCopyBits(const Surface& source, const Surface& destination, const Rect& sourceRect,
                const Rect& destinationRect, TransferMode mode = TransferMode::SourceCopy,
                const Region* mask = nullptr);

// Moves the visible, unclipped pixels inside `rect`. Erases the part that nothing moved into and
// returns it.
Region TbScrollRect(const Rect& rect, int dh, int dv);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void CopyBits(const Surface& source, const Surface& destination, const Rect& sourceRect,
                     const Rect& destinationRect, TransferMode mode = TransferMode::SourceCopy,
                     const Region* mask = nullptr) {
    TbCopyBits(source, destination, sourceRect, destinationRect, mode, mask);
}
inline Region ScrollRect(const Rect& rect, int dh, int dv) {
    return TbScrollRect(rect, dh, dv);
}

}  // namespace toolbox

}  // namespace kz
