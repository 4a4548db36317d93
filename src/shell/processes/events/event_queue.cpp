/*
 * Holds the events that wait for each process and hands them out by mask. Ordinary events go into
 * the queue on the slot's desktop, while activations are kept apart as one pending deactivation
 * and one pending activation shared by the whole program. TakeProcessEvent reports an abort first,
 * then an update, then the oldest other match, and a pending activation only when the queue has
 * nothing suitable. Window pointers are remembered here between calls, so ForgetWindowEvents has
 * to be called for a window that goes away.
 */
#include "shell/processes/events/event_queue.h"

#include <algorithm>
#include <utility>

#include "platform/toolbox/date_time.h"
#include "shell/processes/process_record.h"
#include "shell/processes/slot_desktop.h"
#include "shell/processes/windows/window_activation.h"
#include "shell/processes/windows/window_updates.h"

namespace kz {
namespace {

using Queue = std::vector<EventRecord>;

constexpr size_t kLongestQueue = 50;

// The Last pair remembers what was reported, to recognise repeats; the Pending pair is what still
// has to be taken. Taking clears only the Pending one, so a repeat is still dropped after
// delivery.
WindowPtr LastActivatedWindow = nullptr;
WindowPtr LastDeactivatedWindow = nullptr;
WindowPtr PendingActivateWindow = nullptr;
WindowPtr PendingDeactivateWindow = nullptr;

// The range test depends on the order of the EventKind values from MouseDown to AutoKey.
// WindowActivation counts as input too, so it can be dropped from a full queue and is flushed with
// the rest.
bool IsInput(const EventRecord& event) {
    return (event.what >= EventKind::MouseDown && event.what <= EventKind::AutoKey) ||
           event.what == EventKind::WindowActivation;
}

auto IsUpdateOf(WindowPtr window) {
    return [window](const EventRecord& event) {
        return event.what == EventKind::Update && event.Window() == window;
    };
}

// The desktop and the registry may both report one change of the front; it is passed on once.
void RecordActivation(const EventRecord& event) {
    const WindowPtr window = event.Window();
    if (!toolbox::IsWindow(window) || !WindowTakesActivation(window)) return;
    const bool isFront = window == GetFrontNonFloatingWindow();
    if ((event.modifiers & kActivating) == 0) {
        // The front window loses its activation only when the whole application is suspended. When
        // the front passes from A to B, A is no longer in front, so its deactivation is recorded;
        // a second report of it stops here.
        if (window == LastDeactivatedWindow || (isFront && !ApplicationSuspended)) return;
        LastDeactivatedWindow = PendingDeactivateWindow = window;
        // An activation that nobody has taken yet is cancelled, so the window is not told that it
        // is active after it has lost the front.
        if (window == PendingActivateWindow) PendingActivateWindow = nullptr;
        if (window == LastActivatedWindow) LastActivatedWindow = nullptr;
    } else if (isFront && window != LastActivatedWindow) {
        LastActivatedWindow = PendingActivateWindow = window;
        if (window == LastDeactivatedWindow) LastDeactivatedWindow = nullptr;
    }
}

// The 51st event pushes out the oldest input event, which may be the new one itself. Updates and
// other kinds are never dropped, so without any input the queue grows past the limit.
void Append(Queue& queue, const EventRecord& event) {
    queue.push_back(event);
    if (queue.size() <= kLongestQueue) return;
    const auto oldestInput = std::ranges::find_if(queue, IsInput);
    if (oldestInput != queue.end()) queue.erase(oldestInput);
}

Queue::iterator FindOtherThanUpdate(Queue& queue, EventMask mask) {
    return std::ranges::find_if(queue, [mask](const EventRecord& event) {
        return event.what != EventKind::Update && EventMatchesMask(event.what, mask);
    });
}

// An update overtakes older events if the mask asks for updates. If it does not, updates are
// passed over and stay queued.
Queue::iterator FindNext(Queue& queue, EventMask mask) {
    if ((mask & kUpdateMask) != 0) {
        const auto update = std::ranges::find(queue, EventKind::Update, &EventRecord::what);
        if (update != queue.end()) return update;
    }
    return FindOtherThanUpdate(queue, mask);
}

bool IsPendingFor(WindowPtr window, ProcessNumber process, EventMask mask) {
    return window != nullptr && (mask & kActivateMask) != 0 && GetWindowProcess(window) == process;
}

EventRecord TakeActivation(ProcessNumber process, EventMask mask) {
    // The deactivation comes first, so a process that owns both windows sees the old one go
    // inactive before the new one becomes active.
    if (IsPendingFor(PendingDeactivateWindow, process, mask)) {
        return MakeWindowEvent(EventKind::Activate, std::exchange(PendingDeactivateWindow, nullptr),
                               kButtonUp);
    }
    if (IsPendingFor(PendingActivateWindow, process, mask)) {
        return MakeWindowEvent(EventKind::Activate, std::exchange(PendingActivateWindow, nullptr),
                               kButtonUp | kActivating);
    }
    return {};
}

bool IsAborted(const ProcessSlot& slot) {
    return FindProcessRecord(slot.number)->abortRequested;
}

}  // namespace

// The kind's number is the bit to test: kind 3 matches a mask of 8. The & 31 keeps the shift below
// the width of the integer.
bool EventMatchesMask(EventKind kind, EventMask mask) {
    return (int32_t{mask} >> (static_cast<int>(kind) & 31) & 1) != 0;
}

EventRecord MakeWindowEvent(EventKind kind, WindowRecord* window, EventModifiers modifiers) {
    EventRecord event{.what = kind, .when = toolbox::TickCount(), .modifiers = modifiers};
    event.SetWindow(window);
    return event;
}

void PostProcessEvent(const EventRecord& event, int process) {
    ProcessSlot* const slot = FindSlot(process);
    if (slot == nullptr) return;
    Queue& queue = slot->desktop->queue;
    switch (event.what) {
        case EventKind::Null: return;
        case EventKind::Activate: return RecordActivation(event);
        case EventKind::AutoKey:
            // At most one repeat waits at a time, so a held key does not pile up in a slow
            // process.
            if (std::ranges::count(queue, EventKind::AutoKey, &EventRecord::what) > 0) return;
            break;
        case EventKind::Update:
            if (!toolbox::IsWindow(event.Window())) return;
            // The older update is removed and the new one goes to the end, so each window has one
            // at most. PostUpdateOnce instead keeps the one that is already queued, in its place.
            std::erase_if(queue, IsUpdateOf(event.Window()));
            TrackUpdateRegion(event.Window());
            break;
        default: break;
    }
    Append(queue, event);
}

void PostUpdateOnce(WindowRecord* window, int process) {
    ProcessSlot* const slot = FindSlot(process);
    if (slot == nullptr || std::ranges::any_of(slot->desktop->queue, IsUpdateOf(window))) return;
    Append(slot->desktop->queue, MakeWindowEvent(EventKind::Update, window));
}

EventRecord TakeProcessEvent(ProcessSlot& slot, EventMask mask) {
    // Nothing is removed from the queue, and the abort is reported again on each call while the
    // request stands.
    if (IsAborted(slot)) return {.what = EventKind::Abort};
    Queue& queue = slot.desktop->queue;
    const auto next = FindNext(queue, mask);
    if (next == queue.end()) return TakeActivation(slot.number, mask);
    // Copied before the erase, which invalidates the iterator.
    const EventRecord event = *next;
    queue.erase(next);
    return event;
}

// Looks only at the queue, and reports neither updates nor pending activations, even if the mask
// includes them.
EventRecord PeekProcessEvent(ProcessSlot& slot, EventMask mask) {
    if (IsAborted(slot)) return {.what = EventKind::Abort};
    Queue& queue = slot.desktop->queue;
    const auto next = FindOtherThanUpdate(queue, mask);
    return next != queue.end() ? *next : EventRecord{};
}

// Has to test the same sources as TakeProcessEvent, or a process could be woken for nothing or
// left asleep with an event waiting. The abort request is not covered.
bool HasEventsToTake(ProcessSlot& slot) {
    SlotDesktop& desktop = *slot.desktop;
    const EventMask mask = desktop.awaitedMask;
    return FindNext(desktop.queue, mask) != desktop.queue.end() ||
           IsPendingFor(PendingDeactivateWindow, slot.number, mask) ||
           IsPendingFor(PendingActivateWindow, slot.number, mask);
}

// The slot must be waiting with awaitedEvent set, since the event is written through that pointer.
// The pointer is cleared along with the wait, so one wait takes one answer.
void AnswerEventWait(ProcessSlot& slot, const EventRecord& event) {
    *std::exchange(slot.desktop->awaitedEvent, nullptr) = event;
    slot.wait.forEvent = false;
    slot.wait.delay = 0;
}

// Empties both places where input can wait: the current process's queue and, while the desktop is
// attached, the Toolbox's own queue.
void FlushProcessInputEvents() {
    if (CurrentSlot != nullptr) std::erase_if(CurrentSlot->desktop->queue, IsInput);
    if (DesktopIsAttached) toolbox::FlushEvents(kMouseAndKeyMask);
}

void RemoveUpdateEvents(WindowRecord* window, int process) {
    if (ProcessSlot* slot = FindSlot(process))
        std::erase_if(slot->desktop->queue, IsUpdateOf(window));
}

// Only compares pointers, never follows them. A later window at the same address would otherwise
// be taken for this one and have its activation dropped as a repeat.
void ForgetWindowEvents(WindowRecord* window) {
    for (WindowPtr* remembered : {&LastActivatedWindow, &LastDeactivatedWindow,
                                  &PendingActivateWindow, &PendingDeactivateWindow}) {
        if (*remembered == window) *remembered = nullptr;
    }
    const auto concernsWindow = [window](const EventRecord& event) {
        return (event.what == EventKind::Update || event.what == EventKind::WindowActivation) &&
               event.Window() == window;
    };
    for (ProcessSlot* slot : ProcessTable) {
        if (SlotDesktop* desktop = slot->desktop.IfMade())
            std::erase_if(desktop->queue, concernsWindow);
    }
}

// After this, activating the same window again counts as new. DispatchSuspendOrResume needs that,
// since the front window is often the same before and after a suspend.
void ForgetLastActivatedWindow() {
    LastActivatedWindow = nullptr;
}

}  // namespace kz
