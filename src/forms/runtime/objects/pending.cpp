// Stand-ins for what is declared but not written yet.
#include "forms/runtime/objects/object_setup.h"

namespace kz {

// The form runtime's side of starting a plug-in area. No form loads an area with mode -1, so the
// included lists have no mode to take; and a chart area keeps no state in the window beside the
// document that the chart makes at the area's load event, so there is nothing to bring up to date.
void PassAreaModeToSubforms(FormWindow&, int16_t) {}
void RefreshExternalAreaState(Handle) {}

}  // namespace kz
