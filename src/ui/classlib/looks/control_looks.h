// What the dialog toolkit asks of the class library's control looks.
#pragma once

#include <cstdint>

namespace kz {

// The colour that the control look of that index (0-3; any other is taken as 2) gives for a colour
// role, as 0x00BBGGRR. Roles: 17 button face, 22 the dark outer edge of buttons, 25 window text, 26
// button text, 27 window background, 30 the fill of scales.
uint32_t GetLookObjectColor(int lookIndex, int role);

}  // namespace kz
