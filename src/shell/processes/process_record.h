// What the engine keeps for each process. The record itself holds only what several subsystems
// read; everything else is in the share of the subsystem that owns it.
//
// A killed process is not unwound, so whatever must be released even then belongs in a share.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/geometry.h"
#include "platform/pstring.h"
#include "shell/processes/per_process.h"
#include "shell/processes/process_number.h"

namespace kz {

struct CommandProcessState;   // commands/
struct DatabaseProcessState;  // db/engine/
struct DebuggerProcessState;  // debugger/
struct FormProcessState;      // forms/
struct LanguageProcessState;  // language/
struct MenuProcessState;      // shell/: the user menu bars
struct PluginProcessState;    // api/
struct PrintProcessState;     // print/
struct ProgressProcessState;  // shell/: the thermometer
struct WebConnection;         // web/
struct WindowRecord;

// Where a process came from. Methods and plug-ins see these numbers: the engine's own processes
// are negative.
enum class ProcessKind : int32_t {
    WebContext = -11,
    Unspecified = -10,
    Package = -9,
    EventCall = -8,
    SerialPort = -7,
    Indexing = -5,
    CacheFlush = -4,
    Web = -3,
    Main = -1,
    None = 0,
    UserMode = 1,
    MenuItem = 2,
    Method = 4,
};

using CharacterMap = std::array<uint8_t, 256>;

constexpr CharacterMap IdentityCharacterMap() {
    CharacterMap map{};
    for (size_t i = 0; i < map.size(); ++i) map[i] = static_cast<uint8_t>(i);
    return map;
}

// The remnant: all that still means something once the process has ended.
struct ProcessRemnant {
    bool ended = true;
    bool inUse = false;            // Its number is taken.
    ProcessNumber slotNumber = 0;  // Equal to `number`, or 0 when the process failed to start.
    ProcessNumber number = 0;
    PString31 name;
    bool startupPending = false;  // Its creator waits until the body clears this.
    bool startupFailed = false;   // Set by the body; its creator then reports failure.
    bool inModalForm = false;
    bool abortRequested = false;  // Asked to stop: its waits end and it receives abort events.
};

struct ProcessRecord : ProcessRemnant {
    // Scheduler
    int32_t uniqueId = 0;
    ProcessKind kind = ProcessKind::Unspecified;
    bool shownInLists = true;
    bool creatingProcess = false;  // Inside NewProcess.
    bool interrupted = false;      // The running operation must stop, the process need not.

    // Windows and menus
    WindowRecord* ownWindow = nullptr;    // Made by its body, disposed of at its end.
    bool ownWindowPlaced = false;         // A method gave it its place and size.
    PString255 ownWindowTitle;            // The title a method gave it; empty for none.
    WindowRecord* frontWindow = nullptr;  // The window it works in.
    Rect contentRect;                     // Where its forms are drawn, in that window.
    bool hasWindow = true;                // May be chosen from the process menu.
    bool hiddenFromMenu = false;
    int16_t menuBarNumber = 0;
    int32_t menuChoice = 0;  // While a menu method runs: menu in the high half, item in the low.
    bool menuBarHidden = false;
    bool menuBarDeferred = false;  // The bar is not rebuilt when the process comes to the front.
    bool resettingMenus = false;   // Items take their defined state as the bar is installed.
    bool progressAllowed = true;
    bool keepCursor = false;
    uint32_t busyStartTick = 0;  // When its commands began to run without a wait; 0 while waiting.
    bool showsWaitCursor = false;  // Its commands have turned the wait cursor since it last waited.

    // Language and commands
    int16_t okFlag = 0;     // Mirrored in the variable OK.
    bool inDialog = false;  // A built-in dialog has put its own variables in place.
    bool runningAboutMethod = false;
    int16_t serialInput = 0;  // The driver references of its serial port.
    int16_t serialOutput = 0;
    CharacterMap inputMap = IdentityCharacterMap();
    CharacterMap outputMap = IdentityCharacterMap();

    // Printing
    bool printing = false;

    // Web server
    bool isWebProcess = false;    // Serves a browser and has no windows.
    bool startedFromWeb = false;  // Created by a web context, and starts as one itself.
    bool connectionLost = false;

    // The shares are destroyed from last to first, while the record is still current.
    PerProcess<DatabaseProcessState> database;
    PerProcess<LanguageProcessState> language;
    PerProcess<CommandProcessState> commands;
    PerProcess<PluginProcessState> plugins;
    PerProcess<DebuggerProcessState> debugger;
    PerProcess<MenuProcessState> menus;
    PerProcess<ProgressProcessState> progress;
    PerProcess<FormProcessState> forms;
    PerProcess<PrintProcessState> print;
    PerProcess<WebConnection> web;
};

// The record of the running process; never null. The main loop borrows the first process's, and
// has a spare one while there is no such process.
extern ProcessRecord* CurrentProcess;
ProcessRecord& SpareProcessRecord();

// Every record, live or ended, by number from 1. A record never moves and is never freed: when its
// number is reused it starts afresh with another unique id. The list may grow during a yield.
extern std::vector<ProcessRecord*>& ProcessList;
extern int16_t ProcessCount;
extern int16_t LiveProcessCount;

// Null for a number outside 1..ProcessCount.
ProcessRecord* FindProcessRecord(int number);
// Null also when the process has ended.
ProcessRecord* FindLiveProcess(int number);
// The highest live process whose name matches, as the language compares; 0 when there is none.
ProcessNumber FindProcessByName(PStringView name);

// Does nothing when the process has ended.
void SetProcessKind(int number, ProcessKind kind);
// None when there is no such process.
ProcessKind GetProcessKind(int number);

}  // namespace kz
