// Help balloons, which are off until someone turns them on.
#pragma once

#include <string_view>

#include "platform/geometry.h"

namespace kz {

bool TbBalloonHelpOn();
void TbSetBalloonHelp(bool on);

// Shows the text beside the tip until the mouse leaves `hotArea`, or the user clicks or types.
// Coordinates are global.
void TbShowBalloon(std::string_view text, Point tip, const Rect& hotArea);
void TbRemoveBalloon();

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline bool IsBalloonHelpOn() {
    return TbBalloonHelpOn();
}
inline void ShowBalloon(std::string_view text, Point tip, const Rect& hotArea) {
    TbShowBalloon(text, tip, hotArea);
}

}  // namespace toolbox

}  // namespace kz
