// The windows that belong to plug-ins.
#pragma once

namespace kz {

struct WindowRecord;

// The target stored in the window's listed object; null for any other window, and for the kinds of
// object that have none.
void* ListedWindowTarget(const WindowRecord* window);

// How many windows the plug-ins have open.
int CountListedWindows();

}  // namespace kz
