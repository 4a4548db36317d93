/*
 * Works out the pointer to show from two remembered values, the program's pointer and the area
 * under the mouse. Each setter stores its value and shows the result anew, so a pointer set while
 * the mouse is over a menu or frame is kept and appears once the area is Client again.
 */
#include "platform/desktop/pointer.h"

namespace kz {
namespace {

using host::PointerShape;

host::Pointer programPointer = PointerShape::Arrow;
HitArea areaUnderPointer = HitArea::Client;

host::Pointer WantedPointer() {
    switch (areaUnderPointer) {
        case HitArea::Client: return programPointer;
        case HitArea::Left:
        case HitArea::Right: return PointerShape::SizeHorizontal;
        case HitArea::Top:
        case HitArea::Bottom: return PointerShape::SizeVertical;
        case HitArea::TopLeft:
        case HitArea::BottomRight: return PointerShape::SizeFalling;
        case HitArea::TopRight:
        case HitArea::BottomLeft: return PointerShape::SizeRising;
        default: return PointerShape::Arrow;
    }
}

}  // namespace

void SetProgramPointer(const host::Pointer& pointer) {
    programPointer = pointer;
    host::ShowPointer(WantedPointer());
}

void SetAreaUnderPointer(HitArea area) {
    areaUnderPointer = area;
    host::ShowPointer(WantedPointer());
}

}  // namespace kz
