#include <gtest/gtest.h>

#include "language/variables/variable_access.h"
#include "shell/processes/process_record.h"
#include "support/application_text.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class ProcessCommands : public test::LanguageTest {
protected:
    // Runs the method in a process of its own, as commands that wait must.
    static std::string RunInItsProcess(std::string_view source) {
        std::string result;
        RunInProcess([&] { result = RunMethod(source); });
        return result;
    }
};

TEST_F(ProcessCommands, AStartedProcessRunsItsMethodWithItsParameters) {
    DefineMethod("Worker", "<>seen := $1 + $2\nRepeat\nUntil (<>stop = 1)");
    EXPECT_EQ(RunInItsProcess("<>seen := 0\n<>stop := 0\n"
                              "$p := StartProcess(\"Worker\"; 1000; \"busy\"; 20; 22)\n"
                              "Repeat\nUntil (<>seen = 42)\n"
                              "$q := StartProcess(\"Worker\"; 1000; \"busy\"; *)\n"
                              "$0 := ($p = $q) & ($p > 0) & (FindProcessByName(\"BUSY\") = $p) & "
                              "(StartProcess(\"NoSuchMethod\"; 0) = 0)\n<>stop := 1"),
              "True");
    EXPECT_EQ(test::Show(GetVariableValue("seen")), "42");
}

// The user process counts with those that methods start; the engine's cache writer does not.
TEST_F(ProcessCommands, UserProcessesAreAllButTheEnginesOwn) {
    DefineMethod("Sleeper", "<>ready := <>ready + 1\nRepeat\nUntil (<>stop = 1)");
    std::string counted;
    RunInProcess([&] {
        SetProcessKind(CurrentProcessNumber, ProcessKind::Main);
        EXPECT_EQ(RunMethod("<>ready := 0\n<>stop := 0\n$0 := CountUserProcesses\n"
                            "<>a := StartProcess(\"Sleeper\"; 20000; \"a\")\n"
                            "<>b := StartProcess(\"Sleeper\"; 20000; \"b\")\n"
                            "Repeat\nUntil (<>ready = 2)"),
                  "1");
        SetProcessKind(std::stoi(test::Show(GetVariableValue("b"))), ProcessKind::CacheFlush);
        counted = RunMethod("$0 := CountUserProcesses\n<>stop := 1");
    });
    EXPECT_EQ(counted, "2");
}

TEST_F(ProcessCommands, ProcessesAreDescribed) {
    DefineMethod("Sleeper", "<>ready := 1\nRepeat\nUntil (<>stop = 1)");
    EXPECT_EQ(RunInItsProcess(
                  "<>ready := 0\n<>stop := 0\n"
                  "$p := StartProcess(\"Sleeper\"; 20000; \"sleeper\")\n"
                  "Repeat\nUntil (<>ready = 1)\n"
                  "GetProcessProperties($p; $name; $state; $time; $visible; $id; $kind)\n"
                  "$0 := $name + \" \" + ConvertToText($state) + \" \" + "
                  "ConvertToText($kind) + \" \" + ConvertToText(GetProcessState($p))\n<>stop := 1"),
              "sleeper 0 4 0");
    EXPECT_EQ(
        RunInItsProcess("$name := \"x\"\n$visible := True\n$id := 9\n"
                        "GetProcessProperties(0; $name; $state; $time; $visible; $id; $kind)\n"
                        "$0 := ($name = \"\") & ($state = -100) & Not($visible) & ($id = 0)"),
        "True");
    EXPECT_EQ(RunMethod("$0 := GetProcessState(999)"), "-100");
    EXPECT_EQ(RunMethod("UnsupportedCommand"), Error(kNotAvailable));
}

// Installing again never starts a second handler process: the event call's takes the new name,
// the serial port's keeps its own; an empty name stops the calls.
TEST_F(ProcessCommands, EachHandlerMethodHasOneProcess) {
    DefineMethod("OnEvent", "<>events := <>events + 1");
    DefineMethod("OnData", "<>data := <>data + 1");
    EXPECT_EQ(RunInItsProcess("<>events := 0\n<>data := 0\n$before := CountProcesses\n"
                              "InstallEventMethod(\"OnEvent\"; \"first\")\n"
                              "InstallEventMethod(\"OnEvent\"; \"second\")\n"
                              "InstallSerialMethod(\"OnData\"; \"port\")\n"
                              "InstallSerialMethod(\"OnData\"; \"renamed\")\n"
                              "$found := (FindProcessByName(\"second\") > 0) & "
                              "(FindProcessByName(\"port\") > 0)\n"
                              "$0 := ConvertToText(CountProcesses - $before) + \" \" + "
                              "ConvertToText(FindProcessByName(\"first\")) + \" \" + "
                              "ConvertToText(FindProcessByName(\"renamed\"))\n"
                              "If ($found)\n$0 := $0 + \" found\"\nEndIf\n"
                              "InstallEventMethod(\"\")\nInstallSerialMethod(\"\")"),
              "2 0 0 found");
}

TEST_F(ProcessCommands, AHandlerProcessWithoutANameTakesTheEnginesOwn) {
    DefineMethod("OnEvent", "<>events := <>events + 1");
    DefineMethod("OnData", "<>data := <>data + 1");
    EXPECT_EQ(RunInItsProcess("InstallEventMethod(\"OnEvent\")\n"
                              "InstallSerialMethod(\"OnData\")\n"
                              "$0 := (FindProcessByName(\"Event Calls\") > 0) & "
                              "(FindProcessByName(\"Serial Port\") > 0)\n"
                              "InstallEventMethod(\"\")\nInstallSerialMethod(\"\")"),
              "True");
}

TEST_F(ProcessCommands, VariablesMoveBetweenProcesses) {
    DefineMethod("Holder",
                 "held := 1\n<>ready := 1\nWhile (held < 100)\n"
                 "EndWhile\n<>done := held");
    EXPECT_EQ(RunInItsProcess("<>ready := 0\n<>done := 0\n$p := StartProcess(\"Holder\"; 20000)\n"
                              "Repeat\nUntil (<>ready = 1)\n"
                              "GetProcessVariables($p; held; $before)\n"
                              "$mine := 50\nCopyVariablesToProcess($p; held; $mine)\n"
                              "GetProcessVariables(-$p; held; $middle)\n"
                              "SetProcessVariables(-$p; held; 100 + $before)\n"
                              "Repeat\nUntil (<>done = 101)\n"
                              "$0 := ConvertToText($before) + \" \" + ConvertToText($middle)"),
              "1 50");
    EXPECT_EQ(test::Show(GetVariableValue("done")), "101");
}

TEST_F(ProcessCommands, SemaphoresBelongToOneProcessAtATime) {
    DefineMethod("Contender",
                 "<>busy := AcquireSemaphore(\"lock\")\nClearSemaphore(\"lock\")\n"
                 "<>stillHeld := TestSemaphore(\"lock\")\n<>ready := 1");
    EXPECT_EQ(RunInItsProcess("$first := AcquireSemaphore(\"lock\")\n"
                              "$again := AcquireSemaphore(\"lock\")\n"
                              "<>ready := 0\n$p := StartProcess(\"Contender\"; 20000)\n"
                              "Repeat\nUntil (<>ready = 1)\nClearSemaphore(\"lock\")\n"
                              "$0 := Not($first) & Not($again) & Not(TestSemaphore(\"lock\"))"),
              "True");
    EXPECT_EQ(test::Show(GetVariableValue("busy")), "True");
    EXPECT_EQ(test::Show(GetVariableValue("stillHeld")), "True");
}

TEST_F(ProcessCommands, ATextRunsAsAStatement) {
    ExpectRuns({
        {"ExecuteTextStatement(\"v := 3 * 4\")\n$0 := v", "12"},
        {"ExecuteTextStatement(\"v := (\")", Error(SyntaxError::ExpressionExpected)},
    });
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

TEST_F(ProcessCommands, MinusOneAsksEveryProcessToStop) {
    DefineMethod("Spinner", "<>spinning := <>spinning + 1\nRepeat\nUntil False");
    EXPECT_EQ(RunInItsProcess("<>spinning := 0\n<>a := StartProcess(\"Spinner\"; 20000)\n"
                              "<>b := StartProcess(\"Spinner\"; 20000)\n"
                              "Repeat\nUntil (<>spinning = 2)\n$0 := (<>a > 0) & (<>b > 0)"),
              "True");
    RunInProcess([] { (void)RunMethod("AbortProcess(-1)"); });
    RunUntil([] {
        return RunMethod("$0 := (GetProcessState(<>a) = -1) & (GetProcessState(<>b) = -1)") ==
               "True";
    });
}

TEST_F(ProcessCommands, AStatementRunByTextSeesTheRecordsItMoves) {
    ASSERT_EQ(test::OpenTables("  - {name: People, fields: [{name: Name, type: alpha}]}\n"), "");
    constexpr TableNumber people = 1;
    AddRecord(people, {test::Alpha("Ada")});
    AddRecord(people, {test::Alpha("Bob")});
    EXPECT_EQ(RunMethod("AllRecords([People])\nOrderBy([People]; [People]Name; >)\n"
                        "ExecuteTextStatement(\"NextRecord([People])\")\n$0 := [People]Name"),
              "Bob");
    EXPECT_EQ(RunMethod("ExecuteTextStatement(\"$x := \")"),
              Error(SyntaxError::ExpressionExpected));
}

}  // namespace
}  // namespace kz
