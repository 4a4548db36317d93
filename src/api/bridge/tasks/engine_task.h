// Class-library windows that live in an engine process of their own, beside the engine's windows:
// palettes and floating editors. The task's process pumps the events of its windows, offers each
// to the engine's modeless dialogs first, and otherwise hands it to the task's windows.
//
//   made -> started (Start: the process exists) -> running (the event or idle loop) -> stop
//   requested (state kStopped: by Stop, by the abort event, or in the idle loop by the engine's
//   quit flag) -> ended (OnStop, process number 0, the process ends).
//
// The task object outlives its process; its owner deletes it, once GetProcessNumber is 0.
//
// Starting is a handshake through a TaskGate, so that the new process reads its task from the gate
// before the starter goes on, and only one start is under way at a time. Every wait of the
// handshake and of Stop also ends when the process waited for is gone, so that a process that
// was never started, or was killed, cannot keep another waiting for ever. Start, Stop and the
// gate's waits yield.
#pragma once

#include <cstdint>

#include "api/engine_bridge.h"
#include "foundation/classlib/containers/object_list.h"
#include "foundation/classlib/tasks/task.h"
#include "foundation/classlib/text/strings.h"

namespace kz {

class Pane;
class String;
struct WindowRecord;

class EngineTask : public Task {
public:
    static constexpr int32_t kDefaultStackSize = 16000;

    // The stack size is in the engine's unit, kDefaultStackSize when 0; a null name is empty. The
    // starter is the running process.
    EngineTask(BaseObject* owner, const String* name, int32_t stackSize, ProcessScope scope);
    // Destroys the windows list, not the windows.
    ~EngineTask() override;

    void DelayTicks(int32_t ticks) override;
    void Resume() override;
    // Answers 1 when the new process took the task and ran OnStart, 0 when none was started.
    int32_t Start() override;
    void Pause() override;
    // From another process, waits until the task's process has ended; from the task's own, only
    // asks it to stop.
    void Stop() override;
    int16_t GetProcessNumber() const override { return static_cast<int16_t>(process_); }
    // Shows or hides those of the task's windows that are displayed.
    void Show(bool visible) override;
    // Marks the task stopped without waiting, so that its loops end at their next turn.
    void RequestStop() { SetState(kStopped); }

    // The windows whose events the task's process takes. The list does not own them.
    void AddWindow(Pane* window);
    void RemoveWindow(Pane* window);
    const ObjectList& GetWindows() const { return windows_; }
    int32_t GetStarterProcess() const { return starter_; }
    bool IsEventDriven() const { return eventDriven_; }

    // One pass of the event loop, for the task's own process; public for its body.
    void RunEventPass();
    void RunIdleLoop();
    // The body's end: OnStop and the process number cleared.
    void Finish();

private:
    void HandleNullEvent();
    bool IsTaskWindow(const WindowRecord* window) const;

    Text255 name_;
    ObjectList windows_;
    int32_t starter_;
    int32_t process_ = 0;
    ProcessScope scope_;
};

// The task of a pane of the class library, such as a tool bar whose rows float: a local process
// named after the pane's title, with the default stack, that polls for events every two ticks.
class ObjectEngineTask final : public EngineTask {
public:
    explicit ObjectEngineTask(Pane& pane);
};

// The meeting point of a start: the starter registers it, the new process reads the task from it
// and acknowledges, and the starter's Wait sees that.
class TaskGate : public BaseObject {
public:
    explicit TaskGate(EngineTask* task) : task_(task) {}
    ~TaskGate() override;

    EngineTask* GetTask() const { return task_; }
    // Registers the gate as CurrentTaskGate once no other start is under way.
    void Register();
    // The starter: until the process acknowledges. False at once for process 0 (nothing was
    // started), and false when the process ends without acknowledging.
    bool Wait(int32_t process);
    // The new process: until the starter has seen the acknowledgement, or is gone.
    void Acknowledge();

private:
    EngineTask* task_;
    int32_t starter_ = 0;
    bool acknowledged_ = false;
};

// The gate of the start under way, or null; and the resource file current when it began.
inline TaskGate* CurrentTaskGate = nullptr;
inline int16_t TaskStartResourceFile = 0;

// Whether the engine still runs that process.
bool IsProcessAlive(int32_t process);

}  // namespace kz
