// What the scheduler asks of the rest of the shell.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "shell/preferences.h"

namespace kz {

struct EventRecord;
struct WindowRecord;

// --- Start-up and shut-down

int32_t ReadKzIniInt(PStringView key, int32_t fallback);
void SaveFrameRect();
void ShutdownShell();
void QuitForEndSession();
// The heap that the data file's cache and the engine's handles live in, made when a database
// opens, for the data file at that host path, and freed when it closes.
void AllocateEngineHeap(const std::string& dataPath = {});
void ReleaseEngineHeap();
void FlushAllVolumes();

// The resource file that is current between turns, and that a process starts with unless it
// keeps its creator's: the program's own, or the second one that start-up opened in front of it.
// The structure keeps its resources in the engine's own files, so it has none of the layer's to
// take its place. -1 before start-up.
int16_t MainResourceFile();

// --- The user process

// Set once it has opened the database and run its start-up methods.
extern bool DatabaseStarted;
extern bool UserProcessFinished;

// Runs on a slot without a record, and begins with AdoptRunningProcess.
void HighLevelEventProcess();

// The name of the current user: the password module's while it answers for users, else that of
// the user's record; empty for nobody.
PString80 GetCurrentUserName();

// --- Windows

// Fills the frame behind all document windows.
extern WindowRecord* BackgroundWindow;
// Shows the program's picture; null while there is no such window.
extern WindowRecord* BackgroundPictureWindow;
extern Rect DragBounds;
extern bool NativeWindowsEnabled;

void DrawBackgroundPicture(WindowRecord* window);

// --- Menus

// Shows one of the environment's bars: for bar 1 the application menu alone. Plug-in windows are
// told, so it can yield.
void InstallMenuBar(int number);

}  // namespace kz
