// Plug-in windows: whole windows that a package routine owns. A window has no form; every event it
// receives goes to its routine as an area event whose rectangle is the window's content, so one
// routine serves areas and windows alike. The routine names its window by the reference that it
// sets at the initialisation event, and a window whose routine leaves it 0 is not kept.
//
// A window belongs to the process that opened it, and the routine is called with that process
// current. It is closed by its close box, by a method or a package (unforced: the routine may
// refuse), and by force when its process ends or the program quits.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/menus.h"

namespace kz {

struct EventRecord;
struct WindowRecord;

// Opens a window in front at `bounds` (global, the content) for the routine of that name, with a
// close box; an empty title takes the routine's name. Answers the window's reference, 0 when there
// is no such routine or it refused the window. Can yield.
[[nodiscard]] int32_t OpenExternalWindow(PStringView routineName, const Rect& bounds,
                                         PStringView title, int16_t definition);

// Whether the plug-in window was closed: false when there is none or its routine refused, which it
// may only when the closing is not forced. Can yield.
enum class ClosingForce : uint8_t { Unforced, Forced };
bool CloseExternalWindow(WindowRecord* window, ClosingForce force);

// The position from 1, in opening order, of the last plug-in window with that reference; 0 for
// none.
int ExternalWindowPosition(int32_t reference);

// Of the last plug-in window with that reference. An empty title takes the routine's name.
void SetExternalWindowTitle(int32_t reference, PStringView title);

// A menu command while a plug-in window is in front: the Edit menu's undo, cut, copy, paste,
// clear and select all, and the commands of plug-in menus (0x20000000 to 0x20FFFFFF), go to its
// routine. True when the command was the window's. Can yield.
bool ExternalWindowMenuCommand(int32_t command);
// Before the Edit menu is shown: a plug-in window of the running process in front may enable its
// items. Can yield.
void ExternalWindowAdjustEditMenu(MenuHandle editMenu);

// Brings the plug-in window at that position, from 1 in opening order, to the front.
void SelectExternalWindowAt(int position);

// Whether the window is open and marked as a plug-in window.
bool IsExternalWindow(const WindowRecord* window);

// For the event loops of processes: the idle pass for the running process's plug-in windows.
// Can yield.
void ExternalWindowIdle();

// The kind of window record that marks a plug-in window.
constexpr int16_t kExternalWindowKind = 5;

}  // namespace kz
