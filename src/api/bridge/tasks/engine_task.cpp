#include "api/bridge/tasks/engine_task.h"

#include <algorithm>

#include "api/bridge/bridge_call.h"
#include "api/engine_bridge.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "ui/classlib/events/event_loop.h"
#include "ui/classlib/events/interface_services.h"
#include "ui/classlib/events/tip_controller.h"
#include "ui/classlib/panes/pane.h"

namespace kz {

namespace {

// The engine's answer for a process number it does not know.
constexpr int32_t kNoSuchProcess = -100;
constexpr int32_t kEndedProcess = -1;

// A task's process sleeps at most this long between polls when it has no delay of its own.
constexpr int32_t kIdlePollTicks = 1;

void YieldTurn() {
    if (TheBridge != nullptr) TheBridge->Yield(-1);
}

void TaskProcessBody(int32_t) {
    YieldTurn();
    TaskGate* gate = CurrentTaskGate;
    if (gate == nullptr) {
        if (TheBridge != nullptr) TheBridge->EndCurrentProcess();
        return;
    }
    EngineTask* task = gate->GetTask();
    toolbox::UseResourceFile(TaskStartResourceFile);
    {
        const ScopedPort kept;
        task->OnStart();
    }
    gate->Acknowledge();
    if (task->GetState() < Task::kStopped) {
        if (task->IsEventDriven()) {
            while (task->GetState() < Task::kStopped) task->RunEventPass();
        } else {
            task->RunIdleLoop();
        }
    }
    task->Finish();
    if (TheBridge != nullptr) TheBridge->EndCurrentProcess();
}

}  // namespace

bool IsProcessAlive(int32_t process) {
    if (process == 0) return false;
    BridgeCall call;
    call->number1 = process;
    call->number2 = kNoSuchProcess;
    call.Send(KZEpGetProcessInfo);
    return call.Succeeded() && call->number2 != kNoSuchProcess && call->number2 != kEndedProcess;
}

// The gate ----------------------------------------------------------------------------------------

TaskGate::~TaskGate() {
    if (CurrentTaskGate == this) CurrentTaskGate = nullptr;
}

// A gate whose starter is gone will never be taken down by it; the next start replaces it.
void TaskGate::Register() {
    starter_ = TheBridge != nullptr ? TheBridge->GetCurrentProcess() : 0;
    while (TheBridge != nullptr && CurrentTaskGate != nullptr && CurrentTaskGate != this &&
           IsProcessAlive(CurrentTaskGate->starter_)) {
        YieldTurn();
    }
    CurrentTaskGate = this;
}

// The new process may have acknowledged before the starter gets here: the gate is made for one
// start, so what it holds then is that process's acknowledgement, and it counts.
bool TaskGate::Wait(int32_t process) {
    while (TheBridge != nullptr && process != 0 && !acknowledged_ && IsProcessAlive(process)) {
        YieldTurn();
    }
    const bool answer = acknowledged_;
    acknowledged_ = false;
    return answer;
}

void TaskGate::Acknowledge() {
    acknowledged_ = true;
    while (TheBridge != nullptr && CurrentTaskGate == this && acknowledged_ &&
           IsProcessAlive(starter_)) {
        YieldTurn();
    }
}

// The task ----------------------------------------------------------------------------------------

EngineTask::EngineTask(BaseObject* owner, const String* name, int32_t stackSize, ProcessScope scope)
    : Task(owner, stackSize != 0 ? stackSize : kDefaultStackSize),
      starter_(TheBridge != nullptr ? TheBridge->GetCurrentProcess() : 0),
      scope_(scope) {
    if (name != nullptr) name_.Assign(*name);
    eventDriven_ = true;
    delay_ = 0;
}

EngineTask::~EngineTask() {
    windows_.RemoveAll(RemovedObjects::Keep);
}

namespace {
constexpr int32_t kObjectTaskDelay = 2;
}  // namespace

ObjectEngineTask::ObjectEngineTask(Pane& pane)
    : EngineTask(&pane, pane.GetTitle(), kDefaultStackSize, ProcessScope::Local) {
    delay_ = kObjectTaskDelay;
}

void EngineTask::DelayTicks(int32_t ticks) {
    if (TheBridge != nullptr) TheBridge->DelayProcess(ticks, process_);
}

void EngineTask::Resume() {
    if (TheBridge != nullptr) TheBridge->ResumeProcess(process_);
}

void EngineTask::Pause() {
    if (TheBridge != nullptr) TheBridge->PauseProcess(process_);
}

int32_t EngineTask::Start() {
    if (TheBridge == nullptr) return 0;
    TaskStartResourceFile = toolbox::CurrentResourceFile();
    TaskGate gate(this);
    gate.Register();
    process_ = TheBridge->StartProcess(&TaskProcessBody, name_, GetStackSize(), scope_);
    return gate.Wait(process_) ? 1 : 0;
}

void EngineTask::Stop() {
    SetState(kStopped);
    if (TheBridge == nullptr || process_ == 0 || process_ == TheBridge->GetCurrentProcess()) return;
    TheBridge->ResumeProcess(process_);
    while (TheBridge != nullptr && process_ != 0 && IsProcessAlive(process_)) YieldTurn();
}

void EngineTask::Show(bool visible) {
    for (BaseObject* object : windows_) {
        auto* window = static_cast<Pane*>(object);
        if (!window->IsDisplayed() || window->GetNativeWindow() == nullptr) continue;
        if (visible) {
            toolbox::ShowWindow(window->GetNativeWindow());
        } else {
            toolbox::HideWindow(window->GetNativeWindow());
        }
    }
}

void EngineTask::AddWindow(Pane* window) {
    if (windows_.IndexOf(window) == 0) windows_.AddLast(window);
}

void EngineTask::RemoveWindow(Pane* window) {
    windows_.RemoveObject(window, RemovedObjects::Keep);
}

bool EngineTask::IsTaskWindow(const WindowRecord* window) const {
    return std::ranges::any_of(windows_, [&](BaseObject* object) {
        return static_cast<Pane*>(object)->GetNativeWindow() == window;
    });
}

void EngineTask::HandleNullEvent() {
    Refresh();
    OnIdle();
    EventRecord idle{
        .what = EventKind::Null, .when = toolbox::TickCount(), .where = toolbox::GetMouse()};
    static_cast<void>(ClassLibraryEventLoop(idle));
}

// The engine hands this process the events of its own windows. Input shows a tip again.
void EngineTask::RunEventPass() {
    EventRecord event;
    const ScopedPort kept;
    const int32_t sleep = delay_ != 0 ? delay_ : kIdlePollTicks;
    const bool got = toolbox::WaitNextEvent(kEveryEvent, event, static_cast<uint32_t>(sleep));
    // A pass without an event is an idle one for the open dialogs too, so that they go on
    // refreshing while nobody touches them.
    if (!got)
        event = {
            .what = EventKind::Null, .when = toolbox::TickCount(), .where = toolbox::GetMouse()};
    const bool idle = event.what == EventKind::Null;
    {
        KZEventRecord record = ToEntryEvent(event);
        BridgeCall offered;
        offered->reference = Ref32<void>(static_cast<void*>(&record));
        offered.Send(KZEpDialogDispatchEvent);
        event = FromEntryEvent(record);
        if (offered.Succeeded() && offered->number2 != 0) return;
    }
    // What a dialog made of an idle pass leaves it the task's idle pass all the same.
    if (idle) {
        HandleNullEvent();
        return;
    }
    const bool input = event.what == EventKind::MouseDown || event.what == EventKind::MouseUp ||
                       event.what == EventKind::KeyDown || event.what == EventKind::AutoKey ||
                       event.what == EventKind::Abort;
    if (input && TheTipController != nullptr) TheTipController->SetTipFlag(1);
    switch (event.what) {
        case EventKind::Abort: SetState(kStopped); break;
        case EventKind::Update:
            if (IsTaskWindow(event.Window())) static_cast<void>(ClassLibraryEventLoop(event));
            break;
        default: static_cast<void>(ClassLibraryEventLoop(event)); break;
    }
}

// The engine's quit flag stops an idle task as the abort event stops one driven by events.
void EngineTask::RunIdleLoop() {
    while (GetState() < kStopped) {
        if (TheBridge != nullptr) TheBridge->Yield(1);
        OnIdle();
        if (GetState() >= kStopped) break;
        BridgeCall quit;
        quit.Send(KZEpGetProcessQuitFlag);
        if (quit->flag1 != 0) SetState(kStopped);
    }
}

void EngineTask::Finish() {
    OnStop();
    process_ = 0;
}

}  // namespace kz
