/*
 * Checks the command table against what is derived from it: the generated reference and headers
 * stored in the source folder, the lookup of commands by name and number, and the parsed
 * signatures. The later tests run commands, by name through methods or by number through
 * CommandDispatcher, to see what happens when a command is unknown, is held back or fails. Those
 * that call the dispatcher directly do so inside RunInProcess and judge the outcome by
 * ErrorVariable, the result cell or the requests sent to the compiled-code hook.
 */
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "commands/table/command_table.h"
#include "language/code/command_syntax.h"
#include "language/command_dispatcher.h"
#include "language/compiled_code.h"
#include "language/errors.h"
#include "language/process_state.h"
#include "language/text/collation.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_record.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

using CommandTable = test::LanguageTest;

TEST(CommandReference, IsTheGeneratedOne) {
    // Read as binary, so that line ends are compared as stored. A file that cannot be opened
    // leaves the text empty, and the comparison then fails with the hint below.
    std::ifstream file(test::SourceFolder() / "docs/commands.md", std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    EXPECT_TRUE(stored.str() == CommandReference())
        << "regenerate it with: kzbuild command-reference docs/commands.md";
}

TEST(CommandNumbers, AreTheGeneratedOnes) {
    std::ifstream file(test::SourceFolder() / "src/commands/table/command_numbers.h",
                       std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    // Comparing inside EXPECT_TRUE prints just the hint on a mismatch; EXPECT_EQ would print both
    // texts in full.
    EXPECT_TRUE(stored.str() == CommandNumbersHeader())
        << "regenerate it with: kzbuild command-numbers src/commands/table/command_numbers.h";
}

TEST(CommandParameters, AreTheGeneratedOnes) {
    std::ifstream file(test::SourceFolder() / "src/commands/table/command_parameters.h",
                       std::ios::binary);
    std::stringstream stored;
    stored << file.rdbuf();
    // This header and the one with the numbers come from the same table, so a changed row can call
    // for regenerating both.
    EXPECT_TRUE(stored.str() == CommandParametersHeader())
        << "regenerate it with: kzbuild command-parameters "
           "src/commands/table/command_parameters.h";
}

TEST(CommandRows, HaveOneNameEachAndSignaturesThatParse) {
    // The set compares by collation, so two names that the collation holds equal count as one even
    // if their bytes differ.
    std::set<std::string, CollatedLess> names;
    // The qualification is needed: in this namespace the fixture alias has the same name as the
    // function that returns the rows.
    for (const CommandRow& row : kz::CommandTable()) {
        EXPECT_TRUE(names.insert(std::string(row.name)).second) << row.name;
        EXPECT_TRUE(ParseCommandSignature(row.parameters, row.result).has_value()) << row.name;
        EXPECT_FALSE(row.description.empty()) << row.name;
    }
    // These numbers must stay without a row, so a new command cannot take one of them without
    // failing here.
    for (const int dead : {69,  92,  115, 173, 183, 196, 211, 217, 272, 337, 374, 406, 410,
                           414, 421, 427, 429, 451, 455, 495, 518, 568, 599, 636, 637, 2063}) {
        EXPECT_EQ(FindCommandRow(dead), nullptr) << dead;
    }
}

// The program's resources are made from the table, so every command is known by its name there.
TEST_F(CommandTable, EveryCommandIsKnownByItsName) {
    for (const CommandRow& row : kz::CommandTable()) {
        EXPECT_EQ(FindCommandByName(row.name), row.number) << row.name;
        // Asserted not null before it is dereferenced; a missing signature ends the test at the
        // first such command.
        const CommandSignature* signature = FindCommandSignature(row.number);
        ASSERT_NE(signature, nullptr) << row.name;
        EXPECT_EQ(*signature, *ParseCommandSignature(row.parameters, row.result)) << row.name;
    }
}

TEST_F(CommandTable, LanguageCommandsRunByName) {
    ExpectRuns({
        {"$0 := True & Not(False)", "True"},
        {"$0 := 1\nAbort\n$0 := 2", Error(kMethodAborted)},
        {"KeepCursor\nReleaseCursor\nClearEngineWord\nTrace\nNoTrace\n$0 := 3", "3"},
        {"ValidateTransaction\n$0 := OK", "1"},
    });
}

TEST_F(CommandTable, ACommandNotInThisEngineSaysSo) {
    EXPECT_EQ(RunMethod("UnsupportedCommand"), Error(kNotAvailable));
}

// The dispatcher is reached by number; what a dead or unknown number does is seen only there.
TEST_F(CommandTable, DeadAndUnknownNumbersRunNothing) {
    // The cell is filled with a known value first, so that a dispatcher that clears or sets the
    // result for such a number is noticed.
    RunInProcess([] {
        ValueCell result;
        result.type = ValueType::Longint;
        result.longint = 7;
        for (const int16_t number : {69, 2063, 0, 677, 2048, 2066}) {
            CommandDispatcher({.commandNumber = number, .result = &result});
            EXPECT_EQ(ErrorVariable, 0) << number;
            EXPECT_EQ(result.type, ValueType::Longint) << number;
            EXPECT_EQ(result.longint, 7) << number;
        }
        // Forbidding the yield must not keep a real command from running: 214 sets the same cell
        // to a Boolean. The old setting returns at the end of the scope.
        const ScopedValue partOfAnother(CurrentCommandYield, CommandYield::Forbidden);
        CommandDispatcher({.commandNumber = 214, .result = &result});
        EXPECT_EQ(result.type, ValueType::Boolean);
    });
}

// A process that is being stopped does not open the windows of the commands that show or print
// records through forms: the command is not run, so it raises nothing.
TEST_F(CommandTable, FormCommandsOnlyYieldInAProcessBeingStopped) {
    RunInProcess([] {
        for (const int16_t number : {40, 56, 57, 59, 204}) {
            // The request is raised for the one call and withdrawn at once, so that nothing else
            // in this process sees it.
            CurrentProcess->abortRequested = true;
            CommandDispatcher({.commandNumber = number});
            CurrentProcess->abortRequested = false;
            EXPECT_EQ(ErrorVariable, 0) << number;
        }
        // The same number without the stop request does raise an error, which shows that the
        // silence in the loop came from the request.
        CommandDispatcher({.commandNumber = 56});
        EXPECT_NE(ErrorVariable, 0) << "without a table the command itself refuses";
        // Cleared so that the expected error does not stay behind in the process.
        ErrorVariable = 0;
    });
}

// Compiled code hears of a failed command through its hook, unless the process's error-handling
// method runs and does not ask the code to stop.
TEST_F(CommandTable, CompiledCodeIsToldOfAFailedCommand) {
    // An empty method is enough, as the hook just records that it was asked to run it.
    DefineMethod("Handler", "");
    // The hook's lambda captures nothing, so what it shares with the test has to be static. Static
    // values also outlast a case, which is why the loop resets both.
    static std::vector<CompiledRequest> requests;
    static bool mustStop = false;
    const ScopedValue hook(CompiledCodeHook, [](CompiledRequest request, CompiledCodeBlock&) {
        requests.push_back(request);
        // This is how the error-handling method asks the compiled code to stop: the answer is set
        // while the request to run the method is being served.
        if (request == CompiledRequest::RunMethod && mustStop) {
            CompiledCodeAnswer = kCompiledCodeMustStop;
        }
    });
    using enum CompiledRequest;
    // Without an error method the code is told at once. With one, the method is requested first,
    // and CommandFailed follows just when the answer was to stop.
    const struct {
        const char* errorMethod;
        bool stop;
        std::vector<CompiledRequest> expected;
    } cases[] = {
        {"", false, {CommandFailed}},
        {"Handler", false, {RunMethod}},
        {"Handler", true, {RunMethod, CommandFailed}},
    };
    for (const auto& [errorMethod, stop, expected] : cases) {
        requests.clear();
        mustStop = stop;
        RunInProcess([&] {
            // The error method belongs to the process's language state, so it is set inside the
            // process and before the command runs.
            CurrentLanguageState().errorMethod = PString31(errorMethod);
            // Called without a table or parameters, command 355 fails, which is what each case
            // needs.
            CommandDispatcher({.commandNumber = 355});
            // The error and the method's name are cleared before the process ends, so that its
            // ending does not bring further requests.
            ErrorVariable = 0;
            CurrentLanguageState().errorMethod = PString31();
        });
        EXPECT_EQ(requests, expected) << errorMethod << stop;
    }
}

}  // namespace
}  // namespace kz
