/*
 * Defines small methods as text, runs them and checks the value, the error or the notice that
 * comes out. DefineMethod stores the text, and RunMethod, Evaluate and ExpectRuns then run
 * commands that call it, so a definition has to precede the run that depends on it. Variables
 * without a $ outlast a run, which lets a later Evaluate see what an earlier run left behind. The
 * trigger and startup tests open an application first, because their methods come from its files
 * and not from DefineMethod.
 */
#include "language/runtime/methods.h"

#include "db/engine/records/current_record.h"
#include "language/compiled_code.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/scheduler.h"
#include "support/application_text.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

using enum SyntaxError;
using Methods = test::SampleCommandsTest;
using test::Show;

TEST_F(Methods, TakeParametersByValueAndGiveResults) {
    DefineMethod("Fib", "$0 := $1\nIf $1 > 1\n$0 := Fib($1 - 1) + Fib($1 - 2)\nEndIf");
    // The last statement overwrites the first parameter. The caller's $t must still be "a"
    // afterwards, so Join($t; "b"; Join($t)) gives "aba", $t adds "a", and Join without parameters
    // adds nothing: "abaa".
    DefineMethod(
        "Join",
        "$0 := \"\"\nFor ($i; 1; CountMethodParameters)\n$0 := $0 + ${$i}\nEndFor\n$1 := 0");
    DefineMethod("Third", "$0 := $3");
    DefineMethod("Beyond", "$0 := ${1 + 1}");
    DefineMethod("Id", "$0 := $1");
    // Takes a pointer, so unlike Join it does change the caller's local. In the run that uses it,
    // the first $x reads 1, the calls give 7 + 100, and the last $x already reads 2: 1 + 107 + 2 =
    // 110.
    DefineMethod("Bumped", "$1-> := $1-> + 1\n$0 := 100");
    ExpectRuns({
        {"$0 := Fib(12)", "144"},
        // A local is read where it stands, before the calls after it change it.
        {"$x := 1\n$0 := $x + Id(Id(7) + Id(Bumped(->$x))) + $x", "110"},
        {"$t := \"a\"\n$0 := Join($t; \"b\"; Join($t)) + $t + Join", "abaa"},
        {"$0 := Third(1; 2)", Error(UndefinedValue)},
        {"$0 := Beyond(1)", Error(IndexOutOfRange)},
    });
}

TEST_F(Methods, FormulasShareTheLocalsOfTheirMethod) {
    // With 20 as $1, the first formula creates $new as 1 + 20 = 21 and the second sets $a to 42.
    // Had either formula locals of its own, $0 would stay 1.
    DefineMethod("Outer", "$a := 1\nApply($new := $a + $1)\nApply($a := $new * 2)\n$0 := $a");
    EXPECT_EQ(Evaluate("Outer(20)"), "42");
}

TEST_F(Methods, AreTranslatedAgainWhenANameChangesItsMeaning) {
    DefineMethod("Caller", "$0 := Later()");
    EXPECT_EQ(Evaluate("Caller"), Error(UnknownMethod));
    // Caller has already failed with this name unknown. Its own text is not touched here, so the
    // failed translation must not be kept for the next run.
    DefineMethod("Later", "$0 := 1");
    EXPECT_EQ(Evaluate("Caller"), "1");
}

TEST_F(Methods, AnErrorNamesItsPlaceAndStopsTheCallers) {
    DefineMethod("Inner", "a := 1\n\nb := a+<>nothing");
    EXPECT_EQ(RunMethod("Inner\na := 2"), Error(UndefinedValue));
    EXPECT_EQ(Evaluate("a"), "1");

    // Two methods stop, but one error gives one notice.
    ASSERT_EQ(Notices().size(), 1u);
    testing::internal::CaptureStderr();
    WriteNoticeToStandardError(Notices()[0]);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Inner:3: error 40: The value is undefined. (<>nothing)\n    b := a + <>nothing\n");
}

TEST_F(Methods, ANoticeOnStandardErrorCarriesNoControlCharacters) {
    // The name of a variable that a browser posted, with a line end and a terminal command in it.
    const ErrorNotice notice{.code = 50,
                             .message = "Not running.",
                             .detail = "$a\nKZ: forged\x1b[2J\x7f",
                             .method = "On Web Connection",
                             .line = 1,
                             .lineText = "x := \"\t\""};
    testing::internal::CaptureStderr();
    WriteNoticeToStandardError(notice);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "On Web Connection:1: error 50: Not running. ($a_KZ: forged_[2J_)\n    x := \"_\"\n");
}

// Note appends each error number as two digits: 43 for the division, then 43 * 100 + 37 for the
// condition that is no Boolean, then 4337 * 100 + 40 for the undefined y. The failed While skips
// its whole block, or log would be 0 again. With Stop the run ends inside Fails, so neither -1 nor
// -2 reaches log.
TEST_F(Methods, TheErrorMethodResumesAfterTheStatementOrTheBlock) {
    DefineMethod("Note", "log := log * 100 + Error");
    DefineMethod("Stop", "Abort");
    DefineMethod("Broken", "log := log + 1\nx := 1 / 0");
    DefineMethod("Fails", "x := 1 / 0\nlog := -1");
    ExpectRuns({
        {"InstallErrorMethod(\"Note\")\nlog := 0\nx := 1 / 0\nWhile 1\nlog := 0\nEndWhile\n"
         "Apply(x := y)\n$0 := log",
         "433740"},
        {"InstallErrorMethod(\"Stop\")\nFails\nlog := -2", Error(kMethodAborted)},
        {"$0 := log", "433740"},
    });
    EXPECT_TRUE(Notices().empty());

    // The error method fails itself. It is not called again for its own error: log is raised once,
    // the run is aborted and the error becomes a notice.
    EXPECT_EQ(RunMethod("InstallErrorMethod(\"Broken\")\nlog := 0\nFails"), Error(kMethodAborted));
    EXPECT_EQ(Evaluate("log"), "1");
    EXPECT_EQ(Notices().size(), 1u);
}

TEST_F(Methods, EndlessRecursionFillsTheStackSafely) {
    DefineMethod("Down", "$t := \"owned\"\nDown");
    // Recurses through a formula instead of a plain call, so that path has to notice the full
    // stack as well.
    DefineMethod("Sideways", "Apply(Sideways)");
    RunInProcess([] {
        ExpectRuns({{"Down", Error(kStackFull)}, {"Sideways", Error(kStackFull)}});
    });
}

TEST_F(Methods, LoopsLetOtherProcessesRunEachWithItsOwnVariables) {
    // Neither process can leave the loop until both have raised the shared counter, so the test
    // would hang if a loop never gave way. A shared mine would hold the number written last, and
    // one of the two results would be wrong.
    DefineMethod("Wait",
                 "mine := $1\n<>started := <>started + 1\nRepeat\nUntil <>started = 2\n$0 := mine");
    SetVariableValue("started", OwnedValue::OfReal(0));
    const ProcessNumber first = StartProcess([] { EXPECT_EQ(Evaluate("Wait(1)"), "1"); });
    RunInProcess([] { EXPECT_EQ(Evaluate("Wait(2)"), "2"); });
    RunUntilEnded(first);
}

TEST_F(Methods, ANewProcessReadsOKAsZeroUntilACommandSetsIt) {
    RunInProcess([] {
        EXPECT_EQ(Evaluate("OK"), "0");
        SetOKVariable(true);
        EXPECT_EQ(Evaluate("OK"), "1");
    });
    // The process before set its own OK to 1, yet this one starts from 0. The sum also shows that
    // OK is a defined number here, as adding to an undefined value is an error.
    RunInProcess([] { EXPECT_EQ(RunMethod("$0 := OK + 1"), "1"); });
}

TEST_F(Methods, AKilledProcessFreesItsLocals) {
    const int method = DefineMethod(
        "Hang", "DeclareTextArray($a; 1)\n$a{1} := \"x\"\nWhile True\nPause\nEndWhile");
    const size_t handles = LiveHandleCount();
    const ProcessNumber process = StartProcess([&] { RunTopLevelMethod(method); });
    // Waits until the method really holds memory. A kill before that would leave the count
    // unchanged without proving anything.
    RunUntil([&] { return LiveHandleCount() >= handles + 2; });
    // The request returns without waiting, so the count is compared after RunUntilEnded.
    RequestProcessKill(process, KillWait::None);
    RunUntilEnded(process);
    EXPECT_EQ(LiveHandleCount(), handles);
}

TEST_F(Methods, AssignmentsMarkTheVariableForTheForms) {
    RunMethod("n := 1\nDeclareRealArray(a; 1)");
    // Clears the marks that the first run may have left, so that what is found later comes from
    // the second run. Assigning one element has to mark the whole array variable.
    for (const char* name : {"n", "a"}) ProcessVariables().Find(name)->levelMarks = 0;
    RunMethod("n := n + 1\na{1} := 1");
    for (const char* name : {"n", "a"}) {
        EXPECT_EQ(ProcessVariables().Find(name)->levelMarks, kAllLevelMarks) << name;
    }
}

// T, whose trigger runs when a new record is saved.
constexpr std::string_view kTriggered = R"(tables:
  - name: T
    trigger on: [save new]
    fields: [{name: N, type: longint}]
)";

TEST_F(Methods, AStoredTriggerCanChangeOrRefuseARecord) {
    ASSERT_EQ(
        test::OpenApplication(
            {{"application.yaml", std::string(kTriggered)},
             {"triggers/T.txt", "[T]N := [T]N * 2\nIf [T]N > 10\n    $0 := -15000\nEndIf\n"}}),
        "");
    EXPECT_EQ(StoredValue(1, AddRecord(1, {4}), 1), "8");
    // The trigger doubles before it compares: 6 becomes 12, which is above 10, so its $0 refuses
    // the record. The 4 before it became 8 and was saved.
    EXPECT_EQ(AddRecord(1, {6}), kNoRecord);
    EXPECT_EQ(TakeError(), -15000);
}

TEST_F(Methods, AnErrorInAStoredMethodNamesItAsTheDebuggerDoes) {
    ASSERT_EQ(test::OpenApplication({{"application.yaml", std::string(kTriggered)},
                                     {"database/startup.txt", "$x := 1\n$y := $x / 0\n"},
                                     {"triggers/T.txt", "$x := 1\n$y := $x / 0\n"}}),
              "");
    RunInProcess([] { RunDatabaseMethod(DatabaseMethod::Startup); });
    EXPECT_EQ(AddRecord(1, {4}), kNoRecord);
    // A division by zero in the trigger refuses the record too, and its number reaches the code
    // that saves.
    EXPECT_EQ(TakeError(), 43);
    ASSERT_EQ(Notices().size(), 2u);
    EXPECT_EQ(Notices()[0].method, "On Startup");
    EXPECT_EQ(Notices()[1].method, "Trigger of [T]");
    EXPECT_EQ(Notices()[1].line, 2);
}

TEST_F(Methods, CompiledCodeRunsThroughItsHook) {
    const int method = DefineMethod("Twice", "");
    // The method's text is empty, so the 42 can come only from the hook. Parameter 0 is the cell
    // of the result and the arguments follow from 1. The scoped value puts the old hook back when
    // the test ends.
    const ScopedValue hook(CompiledCodeHook, [](CompiledRequest, CompiledCodeBlock& block) {
        SetValueCellReal(block.context->Parameter(0)->value,
                         2 * block.context->Parameter(1)->value.real);
    });
    const OwnedValue argument = OwnedValue::OfReal(21);
    EXPECT_EQ(Show(*RunTopLevelMethod(method, {&*argument, 1})), "42");
}

}  // namespace
}  // namespace kz
