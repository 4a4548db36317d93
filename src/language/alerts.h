// The built-in message forms, for code that may not include a dialog header. The forms implement
// these. All wait for the user, and yield meanwhile.
#pragma once

#include "platform/pstring.h"

namespace kz {

void ShowAttentionAlert(PStringView message);
// True when the user accepts.
bool ShowConfirmAlert(PStringView message);
bool ConfirmAreYouSure();

}  // namespace kz
