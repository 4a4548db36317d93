// The built-in message forms, for code that may not include a dialog header. The forms implement
// these. All wait for the user, and yield meanwhile.
#pragma once

#include "platform/pstring.h"

namespace kz {

struct ErrorNotice;

void ShowAttentionAlert(PStringView message);
// The same from a process of its own, which gets the name (at most 30 characters), for code that
// runs where nobody may wait for an answer: the main loop and the frame's window procedure. Nothing
// while a process of that name is alive, so that a key held down brings one alert. Can yield.
void ShowAttentionAlertApart(PStringView processName, PStringView message);
// True when the user accepts.
bool ShowConfirmAlert(PStringView message);
bool ConfirmAreYouSure();
// The runtime error window with the notice, until the user dismisses it. False, with nothing
// shown, when no user can answer.
bool ShowErrorWindow(const ErrorNotice& notice);

}  // namespace kz
