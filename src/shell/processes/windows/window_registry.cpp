/*
 * Keeps one entry per window with its owner, layer and user data, and works out where a layer lets
 * a window stand. A window enters through RegisterWindow, which takes its owner from the current
 * process and its layer from GetWindowLayerForType; UnregisterWindow takes it out again. Lookups
 * go by window address, and the getters and setters put up with an unregistered window. The forced
 * layer is shared state that RegisterWindow clears, so a caller that needs the new window's layer
 * asks for it before registering.
 */
#include "shell/processes/windows/window_registry.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "editors/process_hooks.h"
#include "shell/processes/events/event_dispatch.h"
#include "shell/processes/events/event_queue.h"
#include "shell/processes/events/floating_filter.h"
#include "shell/processes/process_table.h"
#include "shell/shell_services.h"

namespace kz {

// Allocated and not destroyed at exit, so code that runs during static destruction can still walk
// the list.
std::list<SchedulerWindowEntry>& WindowRegistry = *new std::list<SchedulerWindowEntry>;
bool CreatingToolWindows = false;

namespace {

constexpr int16_t kOverlayWindowDefinition = 255;

WindowLayer ForcedLayer = WindowLayer::None;

bool IsActivatableLayer(WindowLayer layer) {
    return layer == WindowLayer::Ordinary || layer == WindowLayer::Tool ||
           layer == WindowLayer::Modal || layer == WindowLayer::Topmost;
}

// For an unregistered window the value is dropped and a default one comes back, which looks the
// same as an empty earlier value.
template <typename T>
T ExchangeField(WindowPtr window, T SchedulerWindowEntry::*field, T value) {
    SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    return entry != nullptr ? std::exchange(entry->*field, value) : T{};
}

}  // namespace

SchedulerWindowEntry* FindSchedulerWindow(const WindowRecord* window) {
    const auto found = std::ranges::find(WindowRegistry, window, &SchedulerWindowEntry::window);
    return found != WindowRegistry.end() ? &*found : nullptr;
}

SchedulerWindowEntry& RegisterWindow(WindowPtr window, int16_t definition) {
    // An earlier window at this address may have been closed while the patches were out.
    UnregisterWindow(window);
    // Read before the forced layer is cleared, or the forced layer would be lost. It serves one
    // registration; the next window is judged by the other rules again.
    const WindowLayer layer = GetWindowLayerForType(definition);
    ForcedLayer = WindowLayer::None;
    WindowRegistry.push_back({
        .window = window,
        .owner = CurrentProcessNumber,
        .layer = layer,
        .activatable = IsActivatableLayer(layer),
    });
    return WindowRegistry.back();
}

void UnregisterWindow(WindowPtr window) {
    WindowRegistry.remove_if([window](const auto& entry) { return entry.window == window; });
    ForgetWindowEvents(window);
}

void PruneWindowRegistry() {
    for (auto entry = WindowRegistry.begin(); entry != WindowRegistry.end();) {
        // The iterator moves on before the entry is erased; erasing a list node leaves iterators
        // to other nodes valid.
        const WindowPtr window = entry++->window;
        if (!toolbox::IsWindow(window)) UnregisterWindow(window);
    }
}

void RemoveProcessWindows(ProcessNumber process) {
    const BusyScope busy;
    CloseToolTip();
    PruneWindowRegistry();
    // Closing one window may close others, so each is looked up afresh.
    for (;;) {
        const auto entry = std::ranges::find(WindowRegistry, process, &SchedulerWindowEntry::owner);
        if (entry == WindowRegistry.end()) return;
        const WindowPtr window = entry->window;
        if (window != BackgroundWindow && !IsFloatingFilterWindow(window))
            toolbox::DisposeWindow(window);
        // Needed for the windows left open above as well: while an entry still names this process,
        // the loop would find it again and not end.
        UnregisterWindow(window);
    }
}

ProcessNumber GetWindowProcess(const WindowRecord* window) {
    if (window == nullptr) return 0;
    if (window == ToolBarWindow) return CurrentProcessNumber;
    if (window == BackgroundPictureWindow) return kFirstProcess;
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    return entry != nullptr && FindSlot(entry->owner) != nullptr ? entry->owner : ProcessNumber{0};
}

void SetWindowProcess(WindowPtr window, ProcessNumber process) {
    SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    if (entry == nullptr) return;
    // The entry already names the new owner when the old owner's update events are removed. The
    // pending region stays, so the new owner is told of what is still to be redrawn.
    RemoveUpdateEvents(window, std::exchange(entry->owner, process));
    if (!entry->pendingUpdate.IsEmpty()) PostUpdateOnce(window, process);
}

WindowUpdateProc SetWindowUpdateProc(WindowPtr window, WindowUpdateProc update) {
    return ExchangeField(window, &SchedulerWindowEntry::update, update);
}

WindowClickProc SetWindowClickProc(WindowPtr window, WindowClickProc click) {
    return ExchangeField(window, &SchedulerWindowEntry::click, click);
}

int32_t SetWindowUserValue(WindowPtr window, int32_t value) {
    return ExchangeField(window, &SchedulerWindowEntry::userValue, value);
}

int32_t GetWindowUserValue(const WindowRecord* window) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    return entry != nullptr ? entry->userValue : 0;
}

WindowLayer GetWindowLayer(const WindowRecord* window) {
    const SchedulerWindowEntry* const entry = FindSchedulerWindow(window);
    return entry != nullptr ? entry->layer : WindowLayer::None;
}

// The first rule that fits wins: a dialog definition created while CreatingToolWindows is set
// gives Tool, not Modal. The forced layer is only read here, so asking twice before registration
// gives the same answer.
WindowLayer GetWindowLayerForType(int16_t definition) {
    if (ForcedLayer != WindowLayer::None) return ForcedLayer;
    if (CurrentProcessNumber != kMainLoop && CurrentProcessNumber == GetCapturingProcess()) {
        return WindowLayer::Capture;
    }
    if (CreatingToolWindows) return WindowLayer::Tool;
    if (definition == kDialogBoxWindow || definition == kMovableDialogWindow) {
        return WindowLayer::Modal;
    }
    return definition == kOverlayWindowDefinition ? WindowLayer::Overlay : WindowLayer::Ordinary;
}

void SetNextWindowLayer(WindowLayer layer) {
    ForcedLayer = layer;
}

WindowLayer GetNextWindowLayer() {
    return ForcedLayer;
}

// Walks from front to back and stops at the first window that must stay behind. With layers 8, 4,
// 1, 1 from the front, a new Modal window (4) asked for in front of all goes behind the 8; asked
// for behind the last window, it goes behind the 4, since the first 1 ends the walk. A null
// `behind` is passed back without regard to layers.
WindowPtr FindLayerInsertPoint(const WindowRecord* window, WindowPtr behind, WindowLayer layer) {
    if (behind == nullptr) return nullptr;
    WindowPtr lastPassed = kInFrontOfAll;
    bool reachedPlace = behind == kInFrontOfAll;
    for (WindowPtr other = toolbox::GetWindowList(); other != nullptr; other = other->next) {
        if (other == window) continue;
        const WindowLayer otherLayer = GetWindowLayer(other);
        if (otherLayer != WindowLayer::None) {
            if (otherLayer < layer || (otherLayer == layer && reachedPlace)) break;
        }
        lastPassed = other;
        reachedPlace = reachedPlace || other == behind;
    }
    return lastPassed;
}

void PlaceWindowBehind(WindowPtr window, WindowPtr behind) {
    if (behind == kInFrontOfAll) {
        toolbox::BringToFront(window);
    } else {
        toolbox::SendBehind(window, behind);
    }
}

}  // namespace kz
