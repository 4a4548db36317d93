// The package menu: one item for each routine declared with a leading "_" (shown without it) of
// the packages that the user may use, then, below a separator, one item for each open plug-in
// window, in opening order. The menu exists only when some routine asks for it; it is put at the
// end of the environment's standard bar, and made again at each opening of a structure.
#pragma once

#include <cstdint>

#include "platform/pstring.h"

namespace kz {

constexpr int16_t kPackageMenuId = 444;

// After every package has been loaded.
void BuildPackageMenu();
// When the packages are unloaded.
void RemovePackageMenu();

// The plug-in windows' items; a position counts the windows from 1. Nothing without the menu.
void AddPackageMenuWindow(PStringView title);
void RemovePackageMenuWindow(int position);
void SetPackageMenuWindowTitle(int position, PStringView title);

}  // namespace kz
