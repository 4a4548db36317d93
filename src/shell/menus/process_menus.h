// The menus of the running process: its main bar (ProcessRecord::menuBarNumber), and after that
// its current bar, which a form brings.
#pragma once

#include <cstdint>

#include "platform/toolbox/menu_format.h"

namespace kz {

struct ProcessRecord;

// Set once the user process has left the user environment. It has then given up its main bar, so
// that its current bar stands alone.
inline bool MenuReplaceMode = false;

// Whether the structure has menu bars and a new process is to start with the first.
bool NewProcessesGetMenus();

// Shows the main bar alone, with the Edit menu. Plug-in windows are told, so it can yield.
void InstallProcessMenus();
// Clears the menu bar and gives up both bars.
void RemoveProcessMenus();
// Gives up both bars and leaves the menu bar as it is: for a process that shows none of its own.
void ReleaseProcessMenuBars();

// 0 when there is none.
int16_t CurrentMenuBarNumber();
// A number that has no bar leaves the process without a current one.
void SetProcessMenuBar(int number);
// Does nothing unless that is the current bar.
void RemoveProcessMenuBar(int number);

// Positions count from 1 through both bars. A reference is a position up to 100, this base plus a
// position in the current bar, or a menu's id.
constexpr int kCurrentBarReferenceBase = 2048;
// 0 when the process has no such menu.
int FindProcessMenu(int reference);
// Null when there is no such position.
MenuHandle ProcessMenuAt(int position);

struct MenuPlace {
    int16_t bar = 0;
    int position = 0;  // within that bar
};
MenuPlace MenuBarOfPosition(int position);

// While it lives, the running process's bar is not rebuilt when the process comes to the front,
// so that a window which put menus of its own into the bar (an editor's) keeps them in front of
// the process's other windows too. Deferrals nest.
class MenuBarDeferral {
public:
    MenuBarDeferral();
    ~MenuBarDeferral();
    MenuBarDeferral(const MenuBarDeferral&) = delete;
    MenuBarDeferral& operator=(const MenuBarDeferral&) = delete;

private:
    ProcessRecord* process_;
    bool wasDeferred_;
};

}  // namespace kz
