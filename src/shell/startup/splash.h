// The picture that the background window shows while the user environment runs.
#pragma once

namespace kz {

// Erases the background window and draws, centred and at its own size, the structure's picture of
// the running process's menu bar ('MEPI' 500 plus the bar's number), or the program's own picture
// when there is no such bar or picture. Leaves the port as it was. Does not yield.
void DrawSplash();

}  // namespace kz
