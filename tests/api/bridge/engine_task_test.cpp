// Engine tasks: the start's handshake, the stop, and the waits that must end when the process they
// wait for is not there; first against a stand-in for the engine, then in the engine's own
// processes.
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "api/bridge/tasks/engine_task.h"
#include "api/engine_bridge.h"
#include "api/entry_block.h"
#include "api/entry_point.h"
#include "api/entry_test_block.h"
#include "forms/runtime/form_application.h"
#include "platform/scope_guard.h"
#include "shell/processes/scheduler.h"
#include "support/program_resources.h"
#include "ui/classlib/panes/pane.h"

namespace kz {
namespace {

constexpr int32_t kStarter = 3;
constexpr int32_t kStarted = 9;

struct StandIn {
    std::vector<EntryParamBlock> starts;
    bool starts_ = true;
    int32_t startedState = -1;  // the started process has ended at once
    int32_t starterState = 0;   // ready
    bool acknowledgesAtOnce = false;
    int yields = 0;
};

StandIn* Engine = nullptr;

// The started process runs first and takes its task; it leaves the acknowledgement for the
// starter, which it does not wait for here because the stand-in has no second process.
void AcknowledgeBeforeTheStarterWaits() {
    Engine->startedState = 0;
    const int32_t starter = std::exchange(Engine->starterState, -100);
    CurrentTaskGate->Acknowledge();
    Engine->starterState = starter;
}

// Never runs the started process: it is as if it ended before it took its task.
void StandInEngine(int32_t selector, EntryParamBlock* block) {
    switch (-selector) {
        case KZEpGetCurrentProcess: block->number1 = kStarter; break;
        case KZEpStartProcess:
            Engine->starts.push_back(*block);
            if (Engine->starts_) {
                block->number1 = kStarted;
                if (Engine->acknowledgesAtOnce) AcknowledgeBeforeTheStarterWaits();
            } else {
                block->result = KZResultNotAvailable;
            }
            break;
        case KZEpGetProcessInfo:
            if (block->number1 == kStarted) block->number2 = Engine->startedState;
            if (block->number1 == kStarter) block->number2 = Engine->starterState;
            break;
        case KZEpYieldTime:
            // A wait that never ends would spin here.
            if (++Engine->yields > 1000) std::abort();
            break;
        default: break;
    }
}

class EngineTaskWithStandIn : public ::testing::Test {
protected:
    StandIn engine;

private:
    ScopedValue<StandIn*> engine_{Engine, &engine};
    ScopedValue<EngineEntryPoint> callback_{EngineCallback, &StandInEngine};
    EngineBridge bridge_{&StandInEngine};
    ScopedValue<EngineBridge*> theBridge_{TheBridge, &bridge_};
};

TEST_F(EngineTaskWithStandIn, AStartThatMadeNoProcessAnswersAtOnce) {
    engine.starts_ = false;
    EngineTask task(nullptr, nullptr, 0, ProcessScope::Local);
    EXPECT_EQ(task.Start(), 0);
    EXPECT_EQ(task.GetProcessNumber(), 0);
    EXPECT_EQ(CurrentTaskGate, nullptr) << "the next start is not held up";
    ASSERT_EQ(engine.starts.size(), 1u);
    EXPECT_EQ(engine.starts[0].number3, -EngineTask::kDefaultStackSize) << "stack size 0";
    EXPECT_EQ(engine.starts[0].alpha[0], 1) << "a local task's name is its \"$\"";
    EXPECT_EQ(engine.yields, 0);
}

TEST_F(EngineTaskWithStandIn, AProcessThatEndsWithoutTakingItsTaskIsNotWaitedFor) {
    EngineTask task(nullptr, nullptr, 20000, ProcessScope::Listed);
    EXPECT_EQ(task.Start(), 0);
    EXPECT_EQ(engine.starts[0].number3, -20000);
    EXPECT_EQ(CurrentTaskGate, nullptr);
    // Stopping a process that is gone does not wait either.
    task.Stop();
    EXPECT_EQ(task.GetState(), Task::kStopped);
}

TEST_F(EngineTaskWithStandIn, AnAcknowledgementGivenBeforeTheStarterWaitsCounts) {
    engine.acknowledgesAtOnce = true;
    EngineTask task(nullptr, nullptr, 0, ProcessScope::Local);
    EXPECT_EQ(task.Start(), 1);
    EXPECT_EQ(task.GetProcessNumber(), kStarted);
    EXPECT_EQ(CurrentTaskGate, nullptr) << "the next start is not held up";
    EXPECT_EQ(engine.yields, 0);
}

TEST_F(EngineTaskWithStandIn, AGateOfAStarterThatIsGoneDoesNotHoldUpTheNextStart) {
    EngineTask task(nullptr, nullptr, 0, ProcessScope::Local);
    TaskGate abandoned(&task);
    abandoned.Register();
    ASSERT_EQ(CurrentTaskGate, &abandoned);
    engine.starterState = -100;
    TaskGate next(&task);
    next.Register();
    EXPECT_EQ(CurrentTaskGate, &next);
    EXPECT_EQ(engine.yields, 0);
}

// A pane's task is a local process named after the pane's title, with the default stack.
TEST_F(EngineTaskWithStandIn, APanesTaskIsNamedAfterItsTitle) {
    engine.starts_ = false;
    Pane palette(nullptr, nullptr);
    palette.SetTitle(Text255("Palette"));
    ObjectEngineTask task(palette);
    EXPECT_EQ(task.GetOwner(), &palette);
    EXPECT_EQ(task.Start(), 0);
    ASSERT_EQ(engine.starts.size(), 1u);
    const uint8_t* name = engine.starts[0].alpha;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "$Palette");
    EXPECT_EQ(engine.starts[0].number3, -EngineTask::kDefaultStackSize);
}

// In the engine: the task's own process runs OnStart before Start returns, takes events, and ends
// when it is stopped.
class CountingTask : public EngineTask {
public:
    CountingTask() : EngineTask(nullptr, nullptr, 0, ProcessScope::Local) {}
    void OnStart() override { startedIn = TheBridge->GetCurrentProcess(); }
    void OnIdle() override { ++idles; }
    void OnStop() override { stoppedIn = TheBridge->GetCurrentProcess(); }

    int32_t startedIn = 0;
    int32_t stoppedIn = 0;
    int idles = 0;
};

class EngineTaskInEngine : public test::FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication({{"application.yaml",
                           "tables:\n  - name: T\n    fields:\n      - "
                           "{name: A, type: alpha, length: 5}\n"}});
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        StartClassLibrary(EntryPointDispatcher);
    }
    void TearDown() override { StopClassLibrary(); }

    void InProcess(const std::function<void()>& body) {
        bool done = false;
        StartWindowedProcess([&] {
            body();
            done = true;
        });
        RunUntil([&] { return done; });
    }
};

TEST_F(EngineTaskInEngine, TheTaskRunsInItsOwnProcessUntilItIsStopped) {
    CountingTask task;
    int32_t starter = 0;
    int32_t answer = -1;
    int32_t running = 0;
    InProcess([&] {
        starter = TheBridge->GetCurrentProcess();
        answer = task.Start();
        running = task.GetProcessNumber();
        for (int turn = 0; turn < 1000 && task.idles == 0; ++turn) TheBridge->Yield(-1);
        task.Stop();
    });
    EXPECT_EQ(answer, 1);
    EXPECT_NE(running, 0);
    EXPECT_NE(running, starter);
    EXPECT_EQ(task.startedIn, running);
    EXPECT_EQ(task.stoppedIn, running);
    EXPECT_GT(task.idles, 0) << "its event loop ran";
    EXPECT_EQ(task.GetProcessNumber(), 0);
    EXPECT_FALSE(IsProcessAlive(running));
    EXPECT_EQ(CurrentTaskGate, nullptr);
}

TEST_F(EngineTaskInEngine, StoppingFromTheTasksOwnProcessOnlyAsks) {
    struct SelfStopping : CountingTask {
        void OnIdle() override {
            Stop();
            stateAfterStop = GetState();
        }
        int16_t stateAfterStop = 0;
    } task;
    int32_t answer = 0;
    InProcess([&] {
        answer = task.Start();
        while (task.GetProcessNumber() != 0) TheBridge->Yield(-1);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(task.stateAfterStop, Task::kStopped);
    EXPECT_NE(task.stoppedIn, 0);
}

// A package's modeless dialog in the task's process is given the idle passes in which no event
// came, so that what it shows goes on refreshing while nobody touches it.
int NullsOffered = 0;
int32_t KZ_CALL CountNulls(int32_t, KZEventRecord* event) {
    if (event->what == static_cast<int16_t>(EventKind::Null)) ++NullsOffered;
    return 0;
}

TEST_F(EngineTaskInEngine, AQuietPassIsAnIdleOneForTheTasksModelessDialogs) {
    test::UseProgramResources();
    struct WithDialog : CountingTask {
        void OnStart() override {
            test::Block open;
            open.SetName("attention");
            ASSERT_EQ(open.Call(KZEpDialogOpen), 0);
            dialog = open->number1;
            test::Block modeless;
            modeless->number1 = dialog;
            modeless->number2 = Ref32<void>(reinterpret_cast<void*>(&CountNulls)).Value();
            ASSERT_EQ(modeless.Call(KZEpDialogRunModeless), 0);
        }
        void OnStop() override {
            test::Block close;
            close->number1 = dialog;
            static_cast<void>(close.Call(KZEpDialogCloseModeless));
        }
        int32_t dialog = 0;
    } task;
    NullsOffered = 0;
    InProcess([&] {
        ASSERT_EQ(task.Start(), 1);
        // Waiting, as a user does, lets the engine's time pass.
        for (int tick = 0; tick < 600 && (task.idles < 5 || NullsOffered < 5); ++tick)
            DelayCurrentProcess(1);
        task.Stop();
    });
    EXPECT_GE(task.idles, 5) << "the task's own idle pass still runs";
    EXPECT_GE(NullsOffered, 5) << "the dialog was given the quiet passes";
}

}  // namespace
}  // namespace kz
