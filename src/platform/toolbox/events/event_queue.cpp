/*
 * Holds the pending events and answers the calls that fetch, peek and poll. Public calls go
 * through traps that start out pointing at the functions named Itself, and the fetching ones share
 * Fetch: activations and the queue first, then fresh updates, then the host's input. Pumping input
 * can add to this same queue, so code here looks again after each pump. Posting stamps a record
 * and appends it, and drops an old click or key when the queue is full.
 */
#include <algorithm>
#include <chrono>
#include <list>
#include <utility>

#include "platform/desktop/compositor.h"
#include "platform/host/wait.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/layer/internal.h"
#include "platform/win32/sound.h"
#include "platform/win32/window_tree.h"

namespace kz {
namespace {

using win32::Pumped;

constexpr uint32_t kDoubleClickTicks = 24;
constexpr uint32_t kCaretBlinkTicks = 32;
// Beyond this the oldest click or key is dropped.
constexpr size_t kLongestQueue = 1024;
// Fresh updates come before input, but a window that keeps invalidating itself must not block it.
constexpr int kMostUpdatesBeforeInput = 16;

// A list, because posting hands out the address of a queued record for patching, and adding or
// erasing other records must not move it.
struct EventQueue {
    std::list<EventRecord> events;
    int updatesSinceInput = 0;
    win32::DroppedFiles droppedFiles;
    std::function<void(std::string_view)> openDocument;
} queue;

// A kind's number is its bit, except that HighLevel (23) uses bit 10, since a 16-bit mask has no
// bit 23. The shift works on the sign-extended mask, so one with bit 15 set, such as kEveryEvent,
// also matches Idle (18).
bool Matches(EventMask mask, EventKind kind) {
    if (kind == EventKind::HighLevel) return (mask & kHighLevelMask) != 0;
    return (mask >> (static_cast<int>(kind) & 31) & 1) != 0;
}

auto FindQueued(EventMask mask) {
    return std::ranges::find_if(
        queue.events, [&](const EventRecord& event) { return Matches(mask, event.what); });
}

// Activations are not kept in the queue but asked for separately, and only when the mask wants
// them. With Removal::Leave nothing is taken out, so a later fetch finds the same event.
std::optional<EventRecord> NextQueuedEvent(EventMask mask, Removal removal) {
    if ((mask & kActivateMask) != 0) {
        if (const auto activation = NextActivateEvent(removal)) return activation;
    }
    const auto found = FindQueued(mask);
    if (found == queue.events.end()) return std::nullopt;
    const EventRecord event = *found;
    // The point alone marks such an event, and its message is then read as the window. This
    // happens for a peek too, before the early return.
    if (event.where == kResizedWindowClick) SetResizedWindow(event.Window());
    if (removal == Removal::Leave) return event;

    // Releases that nobody asked for belong to earlier presses, and would seem to end this one.
    if (event.what == EventKind::MouseDown) {
        // This matters when the mask left the releases out, since otherwise the release itself
        // would have been found. With MouseUp, KeyDown, MouseDown queued, taking the MouseDown
        // also drops the MouseUp and keeps the KeyDown. Erasing from a list leaves `found` valid.
        for (auto earlier = queue.events.begin(); earlier != found;) {
            earlier = earlier->what == EventKind::MouseUp ? queue.events.erase(earlier)
                                                          : std::next(earlier);
        }
    }
    queue.events.erase(found);
    return event;
}

struct Fetched {
    std::optional<EventRecord> event;
    bool quiet = false;  // nothing at all has happened, so there is time to sleep
};

Fetched Fetch(EventMask mask, Removal removal) {
    EnsureDesktop();
    const bool wantsUpdates = (mask & kUpdateMask) != 0;
    const bool wantsInput = (mask & (kMouseDownMask | kKeyDownMask)) != 0;

    if (const auto event = NextQueuedEvent(mask, removal)) return {event};
    // The counter grows only over fetches in a row that end in a fresh update. After 16 of those
    // the 17th skips this step, resets the counter and gets to the input below.
    if (wantsUpdates && ++queue.updatesSinceInput <= kMostUpdatesBeforeInput) {
        if (const auto event = NextUpdateEvent(Updates::Fresh, removal)) return {event};
    }
    queue.updatesSinceInput = 0;
    // A peek, or a fetch while the button is held, leaves the marks standing.
    if (wantsInput && removal == Removal::Take && !IsButtonDown()) WipeDesktopMarks();

    bool quiet = true;
    Pumped pumped;
    // Input that yields no matching event is followed by another pump. Any other result ends the
    // loop, but whatever was pumped clears `quiet`, so TbWaitNextEvent returns to its caller
    // rather than sleeping.
    do {
        pumped = win32::PumpInput(wantsInput ? InputPace::Fetch : InputPace::Poll);
        if (pumped != Pumped::Nothing) quiet = false;
        if (const auto event = NextQueuedEvent(mask, removal)) return {event};
    } while (pumped == Pumped::Input);

    // Only now, with no input to deliver, are updates that are no longer fresh considered.
    return {wantsUpdates ? NextUpdateEvent(Updates::All, removal) : std::nullopt, quiet};
}

// Even a null event carries the current time, mouse position and modifiers, so callers may read
// them when the answer is false.
bool Deliver(const Fetched& fetched, EventRecord& event) {
    event = fetched.event ? *fetched.event : MakeEvent(EventKind::Null);
    return fetched.event.has_value();
}

bool WaitNextEventItself(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const uint32_t start = TbTickCount();
    Fetched fetched = Fetch(mask, Removal::Take);
    while (!fetched.event && fetched.quiet) {
        // Signed 64-bit arithmetic lets the remainder go below zero when a fetch outlasts the
        // sleep, where unsigned would wrap to a huge wait. With sleepTicks 0 there is one fetch
        // and no sleep.
        const int64_t ticksLeft = int64_t{sleepTicks} - TicksSince(start);
        if (ticksLeft <= 0) break;
        RefreshScreen();
        // Rounded up so that the wait does not end before the tick does: at 60 ticks a second, one
        // tick would be 17 ms, not 16.
        const host::WakeReason reason = host::WaitForActivity(
            std::chrono::milliseconds((ticksLeft * 1000 + kTicksPerSecond - 1) / kTicksPerSecond));
        if (reason == host::WakeReason::Timeout) break;
        fetched = Fetch(mask, Removal::Take);
        // A ready socket gets one more fetch, then control goes back even without an event, so
        // that the caller can serve the socket.
        if (reason == host::WakeReason::Descriptor) break;
    }
    return Deliver(fetched, event);
}

bool GetNextEventItself(EventMask mask, EventRecord& event) {
    return Deliver(Fetch(mask, Removal::Take), event);
}

bool EventAvailItself(EventMask mask, EventRecord& event) {
    return Deliver(Fetch(mask, Removal::Leave), event);
}

bool StillDownItself() {
    // The order matters: TbButton pumps input, so a release that has just arrived is already
    // queued when the search runs. A queued release also counts when the button has been pressed
    // again since.
    return TbButton() && FindQueued(kMouseUpMask) == queue.events.end();
}

// Calls StillDownItself directly, so replacing StillDownTrap does not change this routine. There
// may be no release to take, and the answer is false all the same.
bool WaitMouseUpItself() {
    if (StillDownItself()) return true;
    TakeQueuedRelease();
    return false;
}

KeyMap GetKeysItself() {
    win32::PumpInput(InputPace::Poll);
    return CurrentKeyMap();
}

void SystemTaskItself() {
    win32::PumpInput(InputPace::Poll);
}

}  // namespace

// Constant initialization makes the traps usable before any dynamic initializer runs.
constinit Trap<decltype(TbWaitNextEvent)> WaitNextEventTrap(WaitNextEventItself);
constinit Trap<decltype(TbGetNextEvent)> GetNextEventTrap(GetNextEventItself);
constinit Trap<decltype(TbEventAvail)> EventAvailTrap(EventAvailItself);
constinit Trap<decltype(TbStillDown)> StillDownTrap(StillDownItself);
constinit Trap<decltype(TbWaitMouseUp)> WaitMouseUpTrap(WaitMouseUpItself);
constinit Trap<decltype(TbGetKeys)> GetKeysTrap(GetKeysItself);
constinit Trap<decltype(TbSystemTask)> SystemTaskTrap(SystemTaskItself);

bool TbWaitNextEvent(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    return WaitNextEventTrap(mask, event, sleepTicks);
}

bool TbGetNextEvent(EventMask mask, EventRecord& event) {
    return GetNextEventTrap(mask, event);
}

bool TbEventAvail(EventMask mask, EventRecord& event) {
    return EventAvailTrap(mask, event);
}

bool TbStillDown() {
    return StillDownTrap();
}

bool TbWaitMouseUp() {
    return WaitMouseUpTrap();
}

KeyMap TbGetKeys() {
    return GetKeysTrap();
}

void TbSystemTask() {
    SystemTaskTrap();
}

EventRecord MakeEvent(EventKind what, int32_t message) {
    // The bit is inverted: it is set while the button is up.
    const EventModifiers button = IsButtonDown() ? 0 : kButtonUp;
    return {what, message, TbTickCount(), MousePosition(),
            static_cast<EventModifiers>(CurrentKeyMap().Modifiers() | button)};
}

EventRecord* TbPPostEvent(EventKind what, int32_t message) {
    if (queue.events.size() >= kLongestQueue) {
        const auto oldest = FindQueued(kMouseAndKeyMask);
        // Only mouse and key events are given up. If none is queued, the queue grows past its
        // limit rather than lose a request to quit or open files.
        if (oldest != queue.events.end()) queue.events.erase(oldest);
    }
    return &queue.events.emplace_back(MakeEvent(what, message));
}

EventRecord* PostEventAt(EventKind what, Point where, int32_t message) {
    EventRecord* event = TbPPostEvent(what, message);
    event->where = where;
    return event;
}

void PostHighLevelEvent(FourCharCode id) {
    // The id travels as the event's point, in the layout that HighLevelId reads: for 'quit', v
    // holds 'qu' and h holds 'it'.
    PostEventAt(EventKind::HighLevel, win32::UnpackPoint(id), kCoreEventClass);
}

void RemoveQueuedEvents(const std::function<bool(const EventRecord&)>& which) {
    queue.events.remove_if(which);
}

void TbFlushEvents(EventMask mask, EventMask stopMask) {
    bool stopped = false;
    // Relies on the events being visited in queue order. `stopped` is captured by reference, so it
    // survives copies of the predicate. With KeyDown, MouseDown, KeyDown queued, a key-down mask
    // and a mouse-down stop mask, only the first KeyDown goes; the stopping event stays. A stop
    // mask of 0 matches nothing.
    RemoveQueuedEvents([&](const EventRecord& event) {
        stopped = stopped || Matches(stopMask, event.what);
        // A request to quit or to open files is not stale input.
        return !stopped && event.what != EventKind::HighLevel && Matches(mask, event.what);
    });
}

// Empty when no release is queued. It does not pump input, so it sees only what has already
// arrived.
std::optional<Point> TakeQueuedRelease() {
    const auto release = NextQueuedEvent(kMouseUpMask, Removal::Take);
    return release ? std::optional(release->where) : std::nullopt;
}

Point TbGetGlobalMouse() {
    return win32::GetCursorPos();
}

Point TbGetMouse() {
    return TbGlobalToLocal(TbGetGlobalMouse());
}

bool TbButton() {
    EnsureDesktop();
    win32::PumpInput(InputPace::Track);
    return IsButtonDown();
}

bool TbUserCanAnswer() {
    // A click or key already queued can still be an answer even if no more input can arrive.
    return InputCanArrive() || FindQueued(kMouseDownMask | kKeyDownMask) != queue.events.end();
}

uint32_t TbGetDblTime() {
    return kDoubleClickTicks;
}

uint32_t TbGetCaretTime() {
    return kCaretBlinkTicks;
}

void TbSysBeep(int /*durationTicks*/) {
    win32::MessageBeep();
}

void TbBeginFileDrop(const win32::DroppedFiles& files) {
    if (files.empty()) return;
    queue.droppedFiles = files;
    PostHighLevelEvent(kOpenDocumentsEventId);
}

void TbSetOpenDocumentHandler(std::function<void(std::string_view path)> handler) {
    queue.openDocument = std::move(handler);
}

ResultCode TbAEProcessAppleEvent(const EventRecord& event) {
    const bool opensDocuments =
        event.what == EventKind::HighLevel && event.HighLevelId() == kOpenDocumentsEventId;
    if (!opensDocuments || !queue.openDocument) return kEventNotHandled;
    // The list is emptied before the handler first runs, so a drop that arrives during these calls
    // fills a new list and does not disturb the loop. An empty list still counts as handled.
    for (const std::string& path : std::exchange(queue.droppedFiles, {})) queue.openDocument(path);
    return kNoError;
}

}  // namespace kz
