// What the shell and the class library ask of the host: the owner of a class-library window, the
// hook of compiled code, and the block by which plug-in code finds the engine.
#include <gtest/gtest.h>

#include <vector>

#include "api/engine_bridge.h"
#include "api/entry_block.h"
#include "api/entry_point.h"
#include "api/process_hooks.h"
#include "forms/runtime/form_application.h"
#include "foundation/classlib/class_library_bridge.h"
#include "language/compiled_code.h"
#include "platform/scope_guard.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/windows/window_registry.h"
#include "ui/classlib/panes/pane.h"

namespace kz {
namespace {

// Calls the engine's hook, callback block and window report directly and checks what comes back.
// The two hook functions share Requests, which the first test clears at its start and compares as
// one sequence at its end. The last test runs inside a process, because it starts a second one and
// hands it a window.
std::vector<CompiledRequest> Requests;
void NoteRequest(CompiledRequest request, CompiledCodeBlock&) {
    Requests.push_back(request);
}
// The hook returns void, so the refusal travels through the global CompiledCodeAnswer, and
// CallProcessEventHook then gives false.
void RefuseRequest(CompiledRequest request, CompiledCodeBlock& block) {
    NoteRequest(request, block);
    CompiledCodeAnswer = kCompiledCodeMustStop;
}

TEST(HostHooks, CompiledCodeHearsOfProcessesAndMayRefuse) {
    Requests.clear();
    EXPECT_TRUE(CallProcessEventHook(ProcessHookEvent::ProcessStarted))
        << "no hook refuses nothing";
    {
        const ScopedValue<CompiledCodeEntry> hook(CompiledCodeHook, &NoteRequest);
        EXPECT_TRUE(CallProcessEventHook(ProcessHookEvent::ProcessStarted));
        EXPECT_TRUE(CallProcessEventHook(ProcessHookEvent::ProcessEnded));
    }
    {
        const ScopedValue<CompiledCodeEntry> hook(CompiledCodeHook, &RefuseRequest);
        EXPECT_FALSE(CallProcessEventHook(ProcessHookEvent::Quit));
    }
    // The call without a hook leaves no entry, while the refused Quit does, because RefuseRequest
    // notes the request before it answers. ProcessEnded arrives as 12 and Quit as 2.
    EXPECT_EQ(Requests, (std::vector<CompiledRequest>{CompiledRequest::ProcessStarted,
                                                      static_cast<CompiledRequest>(12),
                                                      static_cast<CompiledRequest>(2)}));
}

TEST(HostHooks, PluginCodeFindsTheEngineThroughTheCallbackBlock) {
    const auto* block = static_cast<const KZPackInitRecord*>(EngineCallbackBlock());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->engineVersion, KZEngineVersion);
    EXPECT_EQ(block->entryPoint.Get(), reinterpret_cast<void*>(&EntryPointDispatcher));
}

// A pane whose window the test made.
class WindowPane final : public Pane {
public:
    explicit WindowPane(WindowRecord* window) : Pane(nullptr, nullptr), window_(window) {}
    WindowRecord* GetNativeWindow() override { return window_; }

private:
    // Borrowed: the pane does not dispose of it, the test does.
    WindowRecord* window_;
};

class AttachedWindows : public test::FormApplicationTest {
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override { ASSERT_EQ(OpenForTasks(), ""); }
    void TearDown() override { StopClassLibrary(); }
};

TEST_F(AttachedWindows, TheEngineLearnsWhichProcessOwnsAnAttachedWindow) {
    ProcessNumber owner = 0;
    ProcessNumber reported = 0;
    RunInProcess([&] {
        WindowRecord* window =
            toolbox::NewWindow(nullptr, {100, 100, 200, 200}, "Palette", WindowShown::Yes,
                               kDocumentWindow, kInFrontOfAll, CloseBox::With, 0);
        // The owner is not the process that makes the window, so a lookup that merely gave the
        // creator would fail the last comparison.
        owner = StartProcess([] { YieldToScheduler(); });
        WindowPane pane(window);
        ReportAttachedWindow(&pane, static_cast<int16_t>(owner));
        // Read before DisposeWindow, after which the pointer may no longer be used.
        reported = GetWindowProcess(window);
        toolbox::DisposeWindow(window);
    });
    // Both numbers start at 0, so without this check a run that set neither would pass as 0 == 0.
    EXPECT_NE(owner, 0);
    EXPECT_EQ(reported, owner);
}

}  // namespace
}  // namespace kz
