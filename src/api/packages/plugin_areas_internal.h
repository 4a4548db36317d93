// What plug-in areas in forms and plug-in windows share: one router to the routine of a package.
#pragma once

#include <cstdint>
#include <string_view>

#include "api/plugin_areas.h"
#include "platform/geometry.h"

namespace kz {

struct AreaTarget {
    int routine = 0;  // in the routine table; 0 for none
    Rect rect;        // in the coordinates of the port
    Rect visible;     // what of the port may be drawn
    std::string_view name;
    // Areas in forms are clipped to their rectangle; a window's routine owns the whole port.
    bool clipToArea = false;
};

// What the area keeps between events.
struct AreaState {
    int32_t reference = 0;
    uint8_t selected = 0;
    uint8_t activated = 0;
};

// Sends CurrentAreaEvent, as the kind makes it, to the target's routine and publishes the answer
// in CurrentAreaEvent. With no routine the answer's message is KZAreaNoRoutine. A released area
// that does not refuse is taken off the hot links and loses its reference. Can yield.
void RouteToAreaRoutine(const AreaTarget& target, AreaEventKind kind, AreaState& state);

// Takes the area's reference off every hot link it subscribes to.
void ForgetAreaSubscriber(int32_t reference);

}  // namespace kz
