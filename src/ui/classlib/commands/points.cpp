/*
 * Decides whether a timed point continues the last click by asking TheSystem.
 */
#include "ui/classlib/commands/points.h"

#include "foundation/classlib/system/system_services.h"

namespace kz {

namespace {

Point Where(const TimedPoint& point) {
    return Point(point.GetV(), point.GetH());
}

}  // namespace

bool TimedPoint::IsDoubleClick() const {
    return TheSystem != nullptr &&
           TheSystem->IsSameClick(Where(*this), static_cast<uint32_t>(tick_));
}

int16_t TimedPoint::GetClickCount() const {
    // Leaving here also covers a null TheSystem, which the count below dereferences without a
    // test.
    if (!IsDoubleClick()) return 0;
    return static_cast<int16_t>(
        TheSystem->GetClickCount(Where(*this), static_cast<uint32_t>(tick_)));
}

}  // namespace kz
