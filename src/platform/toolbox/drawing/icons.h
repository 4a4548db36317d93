// Icons, pixel patterns and cursors from the open resource files. One that is missing or damaged
// gives null, and null draws nothing.
#pragma once

#include "platform/graphics/image_resources.h"

namespace kz {

// The caller owns the icon.
[[nodiscard]] ColorIcon* TbGetColorIcon(int id);
void TbDisposeColorIcon(ColorIcon* icon);
// Stretched to the rectangle.
void TbPlotColorIcon(const Rect& rect, const ColorIcon* icon);

// Image `index`, from 0, of a 'SICN' list, as a bit map.
std::optional<Image> LoadSmallIcon(int id, size_t index = 0);

std::optional<Image> TbGetPixPat(int id);
// Fills with copies of the tile, anchored at the port's origin.
void TbFillCRect(const Rect& rect, const Surface& tile);

// The cursors that exist without a resource.
constexpr int kIBeamCursor = 1;
constexpr int kCrossCursor = 2;
constexpr int kPlusCursor = 3;
constexpr int kWatchCursor = 4;
const Cursor& ArrowCursor();

// The layer owns the cursor, which stays valid.
const Cursor* TbGetCursor(int id);

// The caller owns the cursor.
[[nodiscard]] ColorCursor* TbGetCCursor(int id);
void TbDisposeCCursor(ColorCursor* cursor);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ColorIcon* GetColorIcon(int id) {
    return TbGetColorIcon(id);
}
inline void DisposeColorIcon(ColorIcon* icon) {
    TbDisposeColorIcon(icon);
}
inline void PlotColorIcon(const Rect& rect, const ColorIcon* icon) {
    TbPlotColorIcon(rect, icon);
}
inline std::optional<Image> GetPixelPattern(int id) {
    return TbGetPixPat(id);
}
inline void FillColorRect(const Rect& rect, const Surface& tile) {
    TbFillCRect(rect, tile);
}
inline const Cursor* GetCursor(int id) {
    return TbGetCursor(id);
}
[[nodiscard]] inline ColorCursor* GetColorCursor(int id) {
    return TbGetCCursor(id);
}
inline void DisposeColorCursor(ColorCursor* cursor) {
    TbDisposeCCursor(cursor);
}

}  // namespace toolbox

}  // namespace kz
