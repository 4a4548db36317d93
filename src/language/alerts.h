// The built-in message forms, for code that may not include a dialog header. The forms implement
// these. All wait for the user, and yield meanwhile.
#pragma once

#include "platform/pstring.h"

namespace kz {

struct ErrorNotice;

void ShowAttentionAlert(PStringView message);
// True when the user accepts.
bool ShowConfirmAlert(PStringView message);
bool ConfirmAreYouSure();
// The runtime error window with the notice, until the user dismisses it. False, with nothing
// shown, when no user can answer.
bool ShowErrorWindow(const ErrorNotice& notice);

}  // namespace kz
