// The screen: one 32-bit surface in global coordinates, which is the inside of the host window or,
// without a display, just memory. The desktop port draws straight onto it.
#pragma once

#include "platform/graphics/surface.h"

namespace kz {

// 1024 x 768 until it is resized. Its top left corner is (0, 0).
const Surface& ScreenSurface();

// Keeps the pixels that still fit, points every port on the screen at the new ones, and gives the
// desktop port the new size. The whole screen counts as changed. False leaves all as it was.
bool ResizeScreen(int width, int height);

// What has been drawn on the screen since it was last taken: all that has to be presented.
bool ScreenHasChanged();
Region TakeScreenChanges();

// There is one device, and it is always active.
struct ScreenDevice {
    Rect bounds;
    int16_t depth = 0;
};

const ScreenDevice* TbGetDeviceList();
const ScreenDevice* TbGetNextDevice(const ScreenDevice* device);
// The deepest device under a global rectangle, or else the main one.
const ScreenDevice* TbGetMaxDevice(const Rect& globalRect);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline const ScreenDevice* GetDeviceList() {
    return TbGetDeviceList();
}
inline const ScreenDevice* GetNextDevice(const ScreenDevice* device) {
    return TbGetNextDevice(device);
}
inline const ScreenDevice* GetDeepestDevice(const Rect& globalRect) {
    return TbGetMaxDevice(globalRect);
}

}  // namespace toolbox

}  // namespace kz
