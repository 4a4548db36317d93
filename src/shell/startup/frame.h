// The program's side of the host up to the moment the main routine runs, and again after it
// returns: the window classes, the frame window with its client, the hand-over to the layer, the
// debugging and display switches, and the shut-down that keeps the frame's place for the next run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "platform/result_code.h"

namespace kz {

namespace win32 {
struct Window;
}

// Null before the frame is made and after it is destroyed.
inline win32::Window* FrameWindow = nullptr;
inline win32::Window* MdiClientWindow = nullptr;

// Given to the layer. Bit 0 is the MDI mode, 0x20000 is set while debug strings are off, 0x100000
// is set before the frame is made; the others are the layer's.
inline uint32_t ShellFlags = 0x00010829;
// The program's folder, which is also the default folder. A host path.
inline std::string ApplicationFolder;
// Set once the main routine runs; the clipboard conversion reads it.
inline bool MainRoutineRunning = false;
// The last value given to SetDrawingFlags.
inline uint32_t DrawingFlags = 0;

// The registered class of document windows without MDI, of those with MDI, and of dialogs.
constexpr std::string_view kDocumentWindowClass = "TesselSubWndClass";
constexpr std::string_view kMdiDocumentWindowClass = "TesselSubMDIWndClass";
constexpr std::string_view kDialogWindowClass = "TesselDialogWndClass";
constexpr std::string_view kFrameWindowClass = "KZ frame";

// Reads the switches of KZDEBUG.INI. False when a debugging switch asks to stop at once.
bool ReadDebugSwitches();
// Registers the frame's class and the document classes; those of MDI only in MDI mode.
bool RegisterWindowClasses();
// Makes the frame and its client where the last run left them, and starts the layer. The layer's
// failure to open the program's resources is its result.
[[nodiscard]] ResultCode CreateFrameWindow(std::string_view title);

// The frame's place of the last run, kept in WIN.INI; empty when there is none or it does not
// fit on the desktop. Exposed for its rules of reading.
Rect ParseFrameRect(std::string_view text);

// In section KZ and section All of KZ.INI.
int32_t ReadKzIniAllInt(std::string_view key, int32_t fallback);

void SetDrawingFlags(uint32_t mask, uint32_t value);

}  // namespace kz
