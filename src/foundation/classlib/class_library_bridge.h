// What the class library tells the engine through its bridge. The plug-in host implements it.
#pragma once

#include <cstdint>

namespace kz {

class BaseObject;

// The object is a window of the user-interface classes; the engine learns which process owns it.
void ReportAttachedWindow(BaseObject* window, int16_t processNumber);

}  // namespace kz
