// What the scheduler and the quit sequence ask of the plug-in host.
#pragma once

#include <cstdint>

#include "shell/processes/process_number.h"

namespace kz {

struct EventRecord;
struct WindowRecord;

// Selectors -3 and -4, with that process current.
void BroadcastProcessCreated(ProcessNumber process);
void BroadcastProcessEnded(ProcessNumber process);

// The plug-in window whose plug-in reference a method passed in place of a window; null for none.
WindowRecord* FindExternalWindow(int32_t pluginReference);

// These close by force, from the last window to the first.
void CloseExternalWindowsOf(ProcessNumber process);
// For the quit: the chart's own windows are asked to close first, and each answers for its changes
// in its own process (chart/window_closing.h), which the caller waits for. Yields.
void CloseAllExternalWindows();

// The hook through which a host or compiled code follows the processes that run methods.
enum class ProcessHookEvent : int32_t { Quit = 2, ProcessStarted = 11, ProcessEnded = 12 };
// False when the hook refuses.
bool CallProcessEventHook(ProcessHookEvent event);

// Gives the event to the plug-in windows; true when one of them took it. The menu bar's owners send
// kind 41 before they rebuild the bar and kind 40 after. Can yield.
bool HandleExternalWindowEvent(EventRecord& event);

// What a plug-in's routine is given to call the engine back with.
void* EngineCallbackBlock();

// For the main loop: calls the procedures that packages have installed for it, newest first, as
// the first process and with purging held off. They must not yield.
void RunIdleProcedures();

// Asks the packages that want to hear of it to give memory back, when the engine's own purge has
// freed nothing: the answer of the last package asked, taken as the bytes it freed; 0 when none
// was asked or one is being asked already. Does not yield, unless a package does.
int32_t AskPackagesForMemory();

// A choice of the package menu: a routine's item calls the routine, a window's item brings the
// window to the front. False when the menu is not the package menu. Can yield.
bool HandlePackageMenuChoice(int16_t menuId, int16_t item);

// Sends selector -2 to every package, unloads it, and frees the tables of packages, routines and
// hot links.
void UnloadPackages();

}  // namespace kz
