// Every window belongs to a process and lies in a layer. The registry learns of a window when it is
// created, and forgets it when it is closed or its process ends. Nothing here yields.
#pragma once

#include <cstdint>
#include <list>

#include "platform/four_char_code.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/process_number.h"
#include "shell/processes/switched_globals.h"

namespace kz {

// A higher layer lies in front of a lower one.
enum class WindowLayer : int32_t {
    None = 0,
    Ordinary = 1,
    Tool = 2,
    ToolBar = 3,
    Modal = 4,
    Capture = 5,  // The windows of the capture process.
    Overlay = 7,
    Topmost = 8,
};

// Values of WindowRecord::kind.
constexpr int16_t kUnshownProcessWindowKind = 3;  // Becomes kUserWindowKind when first shown.
constexpr int16_t kToolWindowKind = 14;
constexpr int16_t kModelessDialogWindowKind = 19;
constexpr int16_t kNativeWindowKind = 26;  // Outside the registry and its layers.

// Run in the window's process while that is busy outside its event loop.
struct WindowUpdateProc {
    void (*procedure)(void* data, WindowPtr window) = nullptr;
    void* data = nullptr;
};
struct WindowClickProc {
    void (*procedure)(const EventRecord& event, void* data) = nullptr;
    void* data = nullptr;
};

struct SchedulerWindowEntry {
    WindowPtr window = nullptr;
    ProcessNumber owner = 0;
    WindowLayer layer = WindowLayer::Ordinary;
    bool active = false;
    bool activatable = true;
    WindowUpdateProc update;
    WindowClickProc click;
    int updateNesting = 0;
    // What its process has yet to redraw, from the top left corner of the content.
    Region pendingUpdate;

    // For the window's users.
    int32_t userValue = 0;
    FourCharCode handlerKind = 0;
    int16_t handlerIndex = 0;
    // The owner of a window of the engine's own kinds: a process number, -1, 0 or a kind code;
    // and the owner it was lent by (0 while it is not lent).
    int32_t kindOwner = 0;
    int32_t lentByOwner = 0;
    bool internalHandler = true;
    void* handler = nullptr;
    void* savedHandler = nullptr;
};

// In the order of registration. An entry stays where it is until its window is unregistered.
extern std::list<SchedulerWindowEntry>& WindowRegistry;

// Null when the window is not registered.
SchedulerWindowEntry* FindSchedulerWindow(const WindowRecord* window);

// For the running process. Uses up the layer that was forced.
SchedulerWindowEntry& RegisterWindow(WindowPtr window, int16_t definition);
void UnregisterWindow(WindowPtr window);
// Unregisters the windows that were closed behind the registry's back.
void PruneWindowRegistry();
// Disposes of them, but for the background window and the plug-ins' floating windows.
void RemoveProcessWindows(ProcessNumber process);

// 0 when the window is unknown or its process has ended. The tool bar belongs to whoever asks.
ProcessNumber GetWindowProcess(const WindowRecord* window);
void SetWindowProcess(WindowPtr window, ProcessNumber process);

// Makes the window's process current for as long as the result lives.
inline ProcessSwitcher EnterWindowProcess(const WindowRecord* window) {
    return ProcessSwitcher(GetWindowProcess(window));
}

// These three answer what they replace.
WindowUpdateProc SetWindowUpdateProc(WindowPtr window, WindowUpdateProc update);
WindowClickProc SetWindowClickProc(WindowPtr window, WindowClickProc click);
int32_t SetWindowUserValue(WindowPtr window, int32_t value);
int32_t GetWindowUserValue(const WindowRecord* window);

// --- Layers

// While set, new windows are floating tool windows.
extern bool CreatingToolWindows;

// None when the window is not registered.
WindowLayer GetWindowLayer(const WindowRecord* window);
// The layer that a window with this definition would get now.
WindowLayer GetWindowLayerForType(int16_t definition);
void SetNextWindowLayer(WindowLayer layer);
WindowLayer GetNextWindowLayer();

// The place nearest to `behind` that the layer allows, as a `behind` argument. `window` is the one
// that is to move there, or null for a new one.
WindowPtr FindLayerInsertPoint(const WindowRecord* window, WindowPtr behind, WindowLayer layer);
// Moves the window there without highlighting or activating anything.
void PlaceWindowBehind(WindowPtr window, WindowPtr behind);

}  // namespace kz
