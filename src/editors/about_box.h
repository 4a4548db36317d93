// The About box and the first item of the application menu, which opens it.
#pragma once

#include "platform/pstring.h"
#include "shell/startup/menu_bars.h"

namespace kz {

// The project method that the first item of the application menu runs in place of the built-in
// About box; empty for the built-in one. Set by the language.
inline PString31 AboutMethodName;

}  // namespace kz
