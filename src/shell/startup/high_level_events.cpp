// The process that takes the high-level events other than quit, such as documents to open, which
// the main loop starts when one comes.
#include "foundation/resources.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"
#include "shell/processes/events/event_dispatch.h"
#include "shell/processes/events/process_events.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_end.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

constexpr int16_t kProcessNames = 178;
constexpr EventMask kAllButMouseDown = static_cast<EventMask>(0xFFFD);
constexpr int32_t kOneHour = 216000;

EventRecord NextEvent() {
    EventRecord event;
    while (!WaitNextProcessEvent(kAllButMouseDown, event)) {
        if (CurrentProcess->abortRequested) return {.what = EventKind::Abort};
    }
    return event;
}

void HandleHighLevelEvent(const EventRecord& event) {
    DiscardResult(toolbox::ProcessHighLevelEvent(event), "an event nobody handles needs no answer");
    HighLevelEventPending = false;
}

// Unseen, so that what the event's handler draws has a port of its own.
WindowPtr MakeHiddenWindow() {
    return toolbox::NewWindow(nullptr, Rect(50, 50, 200, 350).Moved(-10000, -10000), "",
                              WindowShown::No, kZoomDocumentWindow, kInFrontOfAll,
                              CloseBox::Without, 0);
}

}  // namespace

void HighLevelEventProcess() {
    if (AdoptRunningProcess(GetIndStringCached(kProcessNames, 1)) == 0) KillCurrentProcess();
    CurrentProcess->startupPending = false;
    CurrentProcess->ownWindow = MakeHiddenWindow();
    for (EventRecord event = NextEvent(); event.what != EventKind::Abort;) {
        if (event.what == EventKind::HighLevel) HandleHighLevelEvent(event);
        if (event.what == EventKind::Update) {
            toolbox::BeginUpdate(event.Window());
            toolbox::EndUpdate(event.Window());
        }
        if (CurrentProcess->abortRequested) break;
        SetProcessDelay(CurrentProcessNumber, kOneHour);
        event = NextEvent();
    }
    EndProcess(CurrentProcessNumber);
    KillCurrentProcess();
}

}  // namespace kz
