// What plug-in areas in forms and plug-in windows share: one router to the routine of a package.
#pragma once

#include <cstdint>
#include <string_view>

#include "api/plugin_areas.h"
#include "platform/geometry.h"

namespace kz {

// A dialog's own procedure for an area, in either form.
struct BoundAreaProcedure {
    int32_t address = 0;  // 0 for none
    AreaProcedureForm form = AreaProcedureForm::Package;
    void* data = nullptr;  // what a procedure in the engine's form is handed
};

struct AreaTarget {
    int routine = 0;               // in the routine table; 0 for none
    BoundAreaProcedure procedure;  // served instead of the routine when it has an address
    Rect rect;                     // in the coordinates of the port
    Rect visible;                  // what of the port may be drawn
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

// Sends CurrentAreaEvent, as the kind makes it, to the target's procedure when it has one and the
// event may go to it, else to its routine, and publishes the answer in CurrentAreaEvent. With
// neither the answer's message is KZAreaNoRoutine. A released area that does not refuse is taken
// off the hot links and loses its reference. Can yield.
void RouteToAreaRoutine(const AreaTarget& target, AreaEventKind kind, AreaState& state);

// Takes the area's reference off every hot link it subscribes to.
void ForgetAreaSubscriber(int32_t reference);

}  // namespace kz
