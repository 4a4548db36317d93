/*
 * Keeps a single plug-in handler and offers it the events of windows whose kind lies from 5000 to
 * 5009. The handler, its data and the memory flag sit in one record. An event is first tested for
 * whom it concerns, and an answer of true tells the caller that the handler has had it. Questions
 * and memory requests are made-up events that go through the same test and call.
 */
#include "shell/processes/events/floating_filter.h"

#include "api/process_hooks.h"
#include "platform/toolbox/windows.h"

namespace kz {
namespace {

constexpr int16_t kFirstFilterWindowKind = 5000;
constexpr int16_t kLastFilterWindowKind = 5009;

constexpr auto kMemoryShortKind = static_cast<EventKind>(20);
// Like the Toolbox's own kinds, this one is the filter's only when it concerns one of its windows.
constexpr auto kPlainWaitKind = static_cast<EventKind>(444);

struct FilterState {
    FloatingFilterHandler handler = nullptr;
    void* data = nullptr;
    bool memoryRequestSent = false;
};

FilterState Filter;

bool BelongsToFilter(const EventRecord& event) {
    switch (event.what) {
        case EventKind::MouseDown: {
            const WindowHit hit = toolbox::FindWindow(event.where);
            // Clicks on the desktop or in the menu bar have a part below Content.
            return hit.part >= WindowPart::Content && IsFloatingFilterWindow(hit.window);
        }
        case EventKind::KeyDown:
        case EventKind::AutoKey:
        case EventKind::Idle: return IsFloatingFilterWindow(toolbox::FrontWindow());
        case EventKind::Update:
        case EventKind::Activate: return IsFloatingFilterWindow(event.Window());
        // These are addressed to the process, which must not lose them to a plug-in.
        case EventKind::Abort: return false;
        case EventKind::WindowActivation: return IsFloatingFilterWindow(event.Window());
        // No window is looked at here, so the handler gets these kinds whichever window is in
        // front.
        default: return event.what > EventKind::OperatingSystem && event.what != kPlainWaitKind;
    }
}

}  // namespace

bool InstallFloatingFilter(FloatingFilterHandler handler) {
    // A null handler turns the filter off but leaves the data pointer as it was.
    Filter.handler = handler;
    return IsFloatingFilterActive();
}

FloatingFilterHandler GetFloatingFilter() {
    return Filter.handler;
}

bool IsFloatingFilterActive() {
    return Filter.handler != nullptr;
}

void SetFloatingFilterData(void* data) {
    Filter.data = data;
}

void* GetFloatingFilterData() {
    return Filter.data;
}

void RemoveFloatingFilter() {
    Filter = {};
}

bool FilterFloatingWindowEvent(EventRecord& event, void* value) {
    if (!IsFloatingFilterActive() || !BelongsToFilter(event)) return false;
    // Any other event the handler is given clears the flag, so a second memory request goes out
    // only after it has heard something else.
    Filter.memoryRequestSent = event.what == kMemoryShortKind;
    Filter.handler(&event, value, EngineCallbackBlock());
    return true;
}

bool AskFloatingFilter(void* value) {
    EventRecord question{.what = EventKind::FloatingCommandKey};
    // The handler says yes by writing 1 into the message; taking the event alone is not enough.
    return FilterFloatingWindowEvent(question, value) && question.message == 1;
}

void SendFilterMemoryRequest() {
    EventRecord request{.what = kMemoryShortKind};
    if (!Filter.memoryRequestSent) FilterFloatingWindowEvent(request, nullptr);
}

bool IsFloatingFilterWindow(const WindowRecord* window) {
    // The kind is read only after IsWindow has accepted the pointer.
    return toolbox::IsWindow(window) && window->kind >= kFirstFilterWindowKind &&
           window->kind <= kLastFilterWindowKind;
}

}  // namespace kz
