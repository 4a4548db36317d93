/*
 * Follows the chain of call frames that the debugger keeps for a process, both as running methods
 * build it and as the tests push and pop it by hand. A frame is pushed with a locator that names
 * its method, started with a context that holds its locals, ended, and popped, and the chain
 * counts these changes. The remaining tests cover evaluating in a frame, stop requests, names of
 * forms known by record address, and the least free stack. The chain belongs to the process, so
 * the fixture creates it and takes it down around a test.
 */
#include <gtest/gtest.h>

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "debugger/break_points.h"
#include "debugger/call_chain.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "language/code/command_syntax.h"
#include "language/compiled_code.h"
#include "language/runtime/command_call.h"
#include "language/runtime/method_context.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

class CallChains : public test::SampleCommandsTest {
protected:
    CallChains() { CallChainOnProcessCreated(); }
    ~CallChains() override { CallChainOnProcessEnded(); }

    // The names of the frames, from the bottom, as a method sees them while it runs.
    static std::vector<std::string> FrameNames() {
        std::vector<std::string> names;
        // GetCallFrame answers null past the top frame, which ends the loop. A frame without a
        // locator is listed as "-".
        for (size_t i = 0; const CallFrame* frame = GetCallFrame(i); ++i) {
            names.push_back(frame->locator ? LocatorName(*frame->locator).ToString() : "-");
        }
        return names;
    }
};

TEST_F(CallChains, FollowTheMethodsThatRun) {
    DefineMethod("Inner", "$secret := 6 * 7\n$0 := $secret");
    DefineMethod("Outer", "$0 := Inner");
    // The frames are gone once the method returns, but the change count is not reset with them.
    EXPECT_EQ(RunMethod("$0 := Outer"), "42");
    EXPECT_TRUE(CurrentCallChain().frames.empty());
    EXPECT_GT(CurrentCallChain().changeCount, 0u);

    // Methods count in the order they were defined, so 2 is Outer. These frames are pushed without
    // being started, which is enough to name them.
    PushProjectMethodFrame(2);
    PushDatabaseMethodFrame(1);
    PushFormulaFrame(nullptr);
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"Outer", "On Startup", "Formula"}));
    EXPECT_EQ(GetCallFrame(3), nullptr);
    // Four pops for three frames: one pop too many leaves the chain empty and does no more.
    for (int i = 0; i < 4; ++i) PopCallFrame();
    EXPECT_TRUE(CurrentCallChain().frames.empty());

    // A frame may take over what a popped one had; it names only its own method.
    for (const auto& [index, name] : {std::pair{1, "Inner"}, {9, ""}, {2, "Outer"}, {1, "Inner"}}) {
        PushProjectMethodFrame(index);
        EXPECT_EQ(FrameNames(), std::vector<std::string>{name}) << index;
        PopCallFrame();
    }
}

TEST_F(CallChains, ShowEachRunningCallInItsPlaceAndCountEveryChange) {
    // What the chain holds while CountMethodParameters runs.
    static std::vector<std::string> names;
    static std::vector<uint32_t> startedAt;
    static uint32_t changes;
    // The runner in place before the probe, which the probe must call to get the command's real
    // result. These locals are static because a lambda turned into a plain function pointer cannot
    // capture.
    static void (*const runCommand)(const CommandFrame&) = CommandRunner;
    const ScopedValue probe(
        CommandRunner, +[](const CommandFrame& frame) {
            if (GetCommandName(frame.commandNumber) == "CountMethodParameters") {
                names = FrameNames();
                startedAt.clear();
                for (size_t i = 0; const CallFrame* shown = GetCallFrame(i); ++i) {
                    startedAt.push_back(shown->startedAt);
                }
                // Read inside the command, while Outer and Inner are both still on the chain.
                changes = CurrentCallChain().changeCount;
            }
            runCommand(frame);
        });
    DefineMethod("Inner", "$0 := CountMethodParameters");
    DefineMethod("Leaf", "$0 := 1");
    DefineMethod("Outer", "$0 := Leaf + Leaf\n$0 := $0 + Inner(1; 2)");
    const uint32_t before = CurrentCallChain().changeCount;
    // The two leaves give 1 each and Inner counts its two parameters: 1 + 1 + 2.
    EXPECT_EQ(RunMethod("$0 := Outer"), "4");
    EXPECT_EQ(names, (std::vector<std::string>{"Outer", "Inner"}));
    // Outer's start, the starts and ends of the two leaves, Inner's start.
    ASSERT_EQ(startedAt.size(), 2u);
    // A push, a start, an end and a pop add 1 each. Outer's push brings the count to before + 1,
    // which is its startedAt. Its start adds 1, the two leaves 4 each, and Inner's push 1, so
    // Inner's startedAt is before + 11, a difference of 10.
    EXPECT_EQ(startedAt[1] - startedAt[0], 2u + 4u + 4u);
    // The one change since is Inner's own start.
    EXPECT_EQ(changes - startedAt[1], 1u);
    EXPECT_EQ(startedAt[0], before + 1);
    // Then the ends and pops of Inner and Outer.
    EXPECT_EQ(CurrentCallChain().changeCount, changes + 4);
    EXPECT_TRUE(CurrentCallChain().frames.empty());
}

TEST_F(CallChains, EvaluateInAFrameWithItsLocals) {
    const MethodContext* elsewhere = nullptr;
    PushProjectMethodFrame(1);
    struct Context : MethodContext {};
    Context context;
    // Ties the context to the top frame; from here on the frame can be found by the context's
    // address.
    StartCallFrame(context);
    EXPECT_EQ(FindCallFrame(&context), GetCallFrame(0));
    EXPECT_EQ(GetFrameLocals(&context), &context);
    EXPECT_EQ(GetFrameLocals(elsewhere), nullptr);

    OwnedValue value;
    // Without a context the expression is evaluated outside any frame, which is enough for
    // constants.
    EXPECT_EQ(EvaluateInFrame(nullptr, Tokenize("1 + 2").front(), *value), 0);
    EXPECT_EQ(test::Show(*value), "3");
    EXPECT_EQ(EvaluateInFrame(nullptr, Tokenize("1 / 0").front(), *value),
              static_cast<int16_t>(SyntaxError::DivisionByZero));
    // A failed evaluation reports through its return value, leaves the result undefined, and keeps
    // ErrorVariable as the program had it.
    EXPECT_TRUE(value->IsUndefined());
    EXPECT_EQ(ErrorVariable, 0);
    // The context is let go when the frame ends, though the frame itself stays until the pop.
    EndCallFrame();
    EXPECT_EQ(FindCallFrame(&context), nullptr);
    PopCallFrame();
}

TEST_F(CallChains, StopRequestsAndTheirMessages) {
    DebuggerProcessState& state = *CurrentProcess->debugger;
    RequestDebuggerStop(StopReason::BreakPoint);
    EXPECT_TRUE(state.stopRequested);
    EXPECT_EQ(GetStopMessage(100), "A break point was reached");
    // The limit of 3 yields two characters, one less than the limit.
    EXPECT_EQ(GetStopMessage(3), "A ");
    // A text given with the request takes the place of the reason's standard message.
    RequestDebuggerStop(StopReason::Catch, "Caught: Tally");
    EXPECT_EQ(GetStopMessage(100), "Caught: Tally");
    ClearDebuggerStop();
    EXPECT_FALSE(state.stopRequested);
    DisposeStopMessage();
    EXPECT_EQ(GetStopMessage(100), "");

    // Nothing stops a process while it evaluates for the debugger.
    const ScopedValue evaluating(state.evaluating, true);
    RequestDebuggerStop(StopReason::BreakPoint);
    EXPECT_FALSE(state.stopRequested);
}

TEST_F(CallChains, NameFormsKnownByTheirRecords) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: Orders
    fields: [{name: Total, type: real}]
    forms: [{name: Entry, method: entry.txt, objects: [{field: Total}]}]
)"},
                                     {"entry.txt", "$shown := 1\n"}}),
              "");
    const FormListEntry& entry = TableFields(1).formList->forms.at(0);
    ASSERT_NE(entry.codeId, 0);
    int built = 0;
    // The record serves only as an address to look the form up by. It points at an int and must
    // never be read through.
    const auto* form = reinterpret_cast<const FormRecord*>(&built);
    RegisterFormRecord(form, entry.formId);
    PushFormMethodFrameByForm(&TableFields(1), form);
    PushObjectMethodFrameByForm(&TableFields(1), form, "bOK", 9);
    EXPECT_EQ(FrameNames(),
              (std::vector<std::string>{"[Orders] : Entry", "[Orders] : Entry : bOK"}));
    // The frame is tied to the form's method code, not to the form's own id.
    EXPECT_EQ(GetCallFrame(0)->locator->MethodId(), entry.codeId);
    PopCallFrame();
    PopCallFrame();
    UnregisterFormRecord(form);
    EXPECT_EQ(FormIdOfRecord(form), 0);
}

TEST_F(CallChains, KeepNoFramesForCompiledCode) {
    // With a hook set the program counts as compiled. Pushes then add nothing, the pop finds
    // nothing to take, and the change count stays at 0.
    const ScopedValue hook(
        CompiledCodeHook, +[](CompiledRequest, CompiledCodeBlock&) {});
    PushProjectMethodFrame(1);
    PushTriggerFrame(1);
    EXPECT_TRUE(CurrentCallChain().frames.empty());
    PopCallFrame();
    EXPECT_EQ(CurrentCallChain().changeCount, 0u);
}

TEST_F(CallChains, RememberTheLeastFreeStack) {
    // A negative amount is not taken. The -1 means nothing noted so far, so 9000 replaces it
    // although it is larger; after that only a smaller amount would, and 12000 is not.
    NoteFreeStack(-5);
    EXPECT_EQ(CurrentCallChain().lowestFreeStack, -1);
    NoteFreeStack(9000);
    NoteFreeStack(12000);
    EXPECT_EQ(CurrentCallChain().lowestFreeStack, 9000);
}

}  // namespace
}  // namespace kz
