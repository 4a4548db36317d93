/*
 * Keeps one queue of host and scripted events and hands them out one at a time, updating the mouse
 * and key state as each is taken. TakeInput refreshes the screen, collects host events, lets a
 * scripted step wait its turn and passes the front of the queue to TakeFirst. AwaitUserInput ends
 * there too, but ignores script pacing. They share one state object, so IsKeyDown lags behind
 * events that are still queued.
 */
#include "platform/desktop/input.h"

#include <algorithm>
#include <bitset>
#include <chrono>
#include <deque>

#include "platform/desktop/compositor.h"
#include "platform/host/display.h"
#include "platform/host/wait.h"

namespace kz {
namespace {

using namespace std::chrono_literals;
// The eye's time, which goes on when a test stops the engine's clock.
using EyeClock = std::chrono::steady_clock;

constexpr auto kPollRefreshInterval = 16ms;
constexpr auto kDragNap = 8ms;
constexpr auto kIdleNap = 1ms;
constexpr auto kTickInterval = 40ms;

constexpr int kLooksPerDragStep = 8;
constexpr int kLooksBeforeMovingOn = 500;

// Beside an action the event stays a default Tick, which the caller gets once the action has run.
struct QueuedInput {
    InputEvent event;
    bool scripted = false;
    std::function<void()> action;
};

struct InputState {
    std::deque<QueuedInput> queue;
    Point mouse;
    std::bitset<256> keysDown;
    // Serves both script pacing and the release of an abandoned button; TakeFirst sets it back to
    // zero.
    int looksAtThisStep = 0;
    EyeClock::time_point lastRefresh;
} state;

void CollectHostInput() {
    for (InputEvent& event : host::ReadDisplayInput()) {
        const bool onlyLastCounts =
            event.kind == InputKind::MouseMove || event.kind == InputKind::Resize;
        // Only neighbours merge: move, move, press, move becomes move, press, move.
        if (onlyLastCounts && !state.queue.empty() && state.queue.back().event.kind == event.kind) {
            state.queue.pop_back();
        }
        state.queue.push_back({std::move(event)});
    }
    if (host::TakeQuitSignal()) state.queue.push_back({{InputKind::QuitSignal}});
    if (host::TakeFrontRequest()) host::RaiseDisplay();
}

void ExchangeWithHost() {
    RefreshScreen();
    CollectHostInput();
    state.lastRefresh = EyeClock::now();
}

void Apply(const InputEvent& event) {
    using enum InputKind;
    if (event.kind == MouseMove || event.kind == ButtonDown || event.kind == ButtonUp) {
        state.mouse = event.where;
    }
    if (event.key != VirtualKey::None) {
        // The key's value is its bit number and must be below 256, since this access is not
        // checked.
        state.keysDown[static_cast<size_t>(event.key)] =
            event.kind == ButtonDown || event.kind == KeyDown;
    }
}

InputEvent TakeFirst() {
    // The entry leaves the queue before its action runs, so the action may script more input or
    // reset the queue.
    QueuedInput first = std::move(state.queue.front());
    state.queue.pop_front();
    state.looksAtThisStep = 0;
    if (first.action) {
        RefreshScreen();
        first.action();
    }
    Apply(first.event);
    return std::move(first.event);
}

bool IsScriptedStepDue(InputPace pace) {
    // A held button paces even a fetch: the step is due on the eighth look. With no button down a
    // fetch gets it at once, other paces on the 500th look.
    if (IsButtonDown()) return ++state.looksAtThisStep >= kLooksPerDragStep;
    return pace == InputPace::Fetch || ++state.looksAtThisStep >= kLooksBeforeMovingOn;
}

void ReleaseAbandonedButton() {
    if (!IsButtonDown() || ++state.looksAtThisStep < kLooksBeforeMovingOn) return;
    const VirtualKey button =
        IsKeyDown(VirtualKey::LeftButton) ? VirtualKey::LeftButton : VirtualKey::RightButton;
    // With both buttons down the left goes first, and the right needs another 500 looks because
    // taking this event restarts the count.
    state.queue.push_back({{.kind = InputKind::ButtonUp, .where = state.mouse, .key = button}});
}

}  // namespace

std::optional<InputEvent> TakeInput(InputPace pace) {
    if (pace != InputPace::Poll || EyeClock::now() - state.lastRefresh >= kPollRefreshInterval) {
        ExchangeWithHost();
    }
    if (pace == InputPace::Track && state.queue.empty() && host::HasDisplay()) {
        host::WaitForActivity(IsButtonDown() ? kDragNap : kIdleNap, host::WaitScope::DisplayOnly);
        CollectHostInput();
    }
    // This comes before the check for an empty queue, so the release it queues goes out in the
    // same call.
    if (pace != InputPace::Fetch && !InputCanArrive()) ReleaseAbandonedButton();

    if (state.queue.empty()) return std::nullopt;
    if (state.queue.front().scripted && !IsScriptedStepDue(pace)) return std::nullopt;
    return TakeFirst();
}

std::optional<InputEvent> AwaitUserInput() {
    // The focus may come with the very click that is being tracked, so that news can wait.
    const auto findNext = [] {
        return std::ranges::find_if(state.queue, [](const QueuedInput& input) {
            return input.event.kind != InputKind::FocusGained;
        });
    };
    ExchangeWithHost();
    if (findNext() == state.queue.end() && host::HasDisplay()) {
        host::WaitForActivity(kTickInterval, host::WaitScope::DisplayOnly);
        CollectHostInput();
        if (findNext() == state.queue.end()) return InputEvent{InputKind::Tick};
    }
    const auto next = findNext();
    if (next == state.queue.end() || next->event.ConcernsFrame()) return std::nullopt;
    // Brings the event to the front while the skipped focus events keep their order behind it.
    std::rotate(state.queue.begin(), next, next + 1);
    return TakeFirst();
}

bool IsInputPending() {
    return !state.queue.empty();
}

bool InputCanArrive() {
    return host::HasDisplay() || IsInputPending();
}

Point MousePosition() {
    return state.mouse;
}

bool IsKeyDown(VirtualKey key) {
    return state.keysDown[static_cast<size_t>(key)];
}

bool IsButtonDown() {
    return IsKeyDown(VirtualKey::LeftButton) || IsKeyDown(VirtualKey::RightButton);
}

void ScriptInput(InputEvent event) {
    state.queue.push_back({.event = std::move(event), .scripted = true});
}

void ScriptAction(std::function<void()> action) {
    state.queue.push_back({.scripted = true, .action = std::move(action)});
}

void ResetInput() {
    state = {};
}

}  // namespace kz
