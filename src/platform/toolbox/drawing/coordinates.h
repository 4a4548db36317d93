// The calls that change a rectangle or region in place, or ask about a point. Regions are values:
// declare one where it is needed, and combine them with their operators.
#pragma once

#include "platform/graphics/region.h"

namespace kz {

inline void TbSetRect(Rect& rect, int left, int top, int right, int bottom) {
    rect = {top, left, bottom, right};
}
inline void TbOffsetRect(Rect& rect, int dh, int dv) {
    rect = rect.Moved(dh, dv);
}
inline void TbInsetRect(Rect& rect, int dh, int dv) {
    rect = rect.Inset(dh, dv);
}
inline bool TbPtInRect(Point point, const Rect& rect) {
    return rect.Contains(point);
}

// Whether the two overlap. `result` may be one of them.
inline bool TbSectRect(const Rect& a, const Rect& b, Rect& result) {
    result = a.Intersection(b);
    return !result.IsEmpty();
}

// The angle, from 0 to 359, at which an arc in `rect` would meet the direction of the point.
int TbPtToAngle(const Rect& rect, Point point);

inline void TbOffsetRgn(Region& region, int dh, int dv) {
    region = region.Moved(dh, dv);
}
inline bool TbPtInRgn(Point point, const Region& region) {
    return region.Contains(point);
}

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void OffsetRect(Rect& rect, int dh, int dv) {
    TbOffsetRect(rect, dh, dv);
}
inline void InsetRect(Rect& rect, int dh, int dv) {
    TbInsetRect(rect, dh, dv);
}
inline bool PointInRect(Point point, const Rect& rect) {
    return TbPtInRect(point, rect);
}
inline bool IntersectRect(const Rect& a, const Rect& b, Rect& result) {
    return TbSectRect(a, b, result);
}
inline int PointToAngle(const Rect& rect, Point point) {
    return TbPtToAngle(rect, point);
}
inline bool PointInRegion(Point point, const Region& region) {
    return TbPtInRgn(point, region);
}

}  // namespace toolbox

}  // namespace kz
