// The package entry and the command dispatch, through the entry as the engine calls it.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "chart/chart_results.h"
#include "chart/commands/command_table.h"
#include "chart/document/documents.h"
#include "chart/package/package_entry.h"
#include "chart_package_fixture.h"

namespace kz::chart {
namespace {

// The commands of the later families answer that they are not built; that is how a test tells
// that a number reached a handler.
constexpr int32_t kReachedPending = kNotAvailable;
constexpr int32_t kNoDocument = kNoSuchDocument;
// The commands that are built read arguments these probes do not give them.
constexpr int32_t kBuilt[] = {
    2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  15,  16,  17,  18,  19,  20,
    21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,
    38,  39,  40,  41,  42,  43,  44,  45,  46,  47,  48,  49,  50,  51,  52,  53,  54,
    55,  56,  57,  58,  59,  60,  61,  62,  63,  64,  65,  66,  67,  68,  69,  70,  71,
    72,  73,  74,  75,  76,  77,  78,  79,  80,  81,  82,  83,  84,  85,  86,  87,  88,
    89,  90,  91,  92,  93,  94,  95,  96,  97,  98,  99,  100, 101, 102, 103, 104, 105,
    106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 500};

TEST_F(ChartPackage, EveryCommandNumberReachesItsHandlerOrNothing) {
    // Both ends of a row are inclusive, so {7, 9} stands for 7, 8 and 9. A number in no row, such
    // as 13, is not looked up by the loop.
    const struct {
        int32_t first, last;
        CommandKind kind;
    } handled[] = {
        {2, 5, CommandKind::Document},     {6, 6, CommandKind::Plain},
        {7, 9, CommandKind::Document},     {10, 11, CommandKind::Plain},
        {12, 12, CommandKind::Document},   {15, 15, CommandKind::Document},
        {16, 16, CommandKind::Plain},      {17, 77, CommandKind::Document},
        {78, 85, CommandKind::Plain},      {86, 119, CommandKind::Document},
        {500, 500, CommandKind::Document},
    };
    for (const auto& [first, last, kind] : handled) {
        for (int32_t number = first; number <= last; ++number) {
            // The pointers start at null again for each number, so a handler found for the
            // previous one cannot satisfy the checks. Together the two expectations demand exactly
            // one handler: for 6 the plain pointer is set and the document pointer stays null, for
            // 7 it is the other way round.
            CommandHandler plain = nullptr;
            CommandHandler document = nullptr;
            LookUpCommand(number, plain, document);
            EXPECT_EQ(plain != nullptr, kind == CommandKind::Plain) << number;
            EXPECT_EQ(document != nullptr, kind == CommandKind::Document) << number;

            // A document command looks at its area first; a plain one never does.
            if (kind == CommandKind::Document) {
                // Reference 12345 names no document, so the command must end with kNoSuchDocument.
                // That lets the loop probe the built commands too, though it gives them no real
                // arguments.
                Arguments onNothing;
                onNothing.reference = 12345;
                Run(number, onNothing);
                EXPECT_EQ(globals->commandResult, kNoDocument) << number;
            }
            if (std::ranges::find(kBuilt, number) != std::end(kBuilt)) continue;
            Arguments onTemplate;
            Run(number, onTemplate);
            EXPECT_EQ(globals->commandResult, kReachedPending) << number;
            if (kind == CommandKind::Plain) {
                Arguments onNothing;
                onNothing.reference = 12345;
                Run(number, onNothing);
                EXPECT_EQ(globals->commandResult, kReachedPending) << number;
            }
        }
    }
    CommandHandler plain = nullptr;
    CommandHandler document = nullptr;
    LookUpCommand(1, plain, document);
    EXPECT_TRUE(plain == nullptr && document == nullptr);
    // These numbers sit at the edges and inside the gaps: 120 follows the last row before 500, 499
    // and 501 enclose 500, and 32767 is the largest 16-bit number.
    for (const int32_t dead : {120, 300, 499, 501, 9999, 32767}) {
        Arguments arguments;
        // The 77 makes a reset visible: the 0 expected below can only come from the dispatch. The
        // earlier failing runs also left an error behind, so the 0 from LastError shows that a
        // number without a handler counts as a command that went well.
        globals->commandResult = 77;
        Run(dead, arguments);
        EXPECT_EQ(globals->commandResult, 0) << dead;
        EXPECT_EQ(LastError(), 0) << dead;
    }
}

// A selector that is zero, negative or above 32767 is not dispatched as a command. Dispatch would
// reset the result to 0, as it does for the dead number 32767; here the code of the earlier
// failure has to survive.
TEST_F(ChartPackage, SelectorsOutsideTheTablesOnlyBind) {
    Arguments arguments;
    arguments.reference = 12345;
    Run(2, arguments);
    ASSERT_EQ(globals->commandResult, kNoSuchDocument);
    // The count is taken after the failing command, so whatever that command asked of the engine
    // is not held against the selectors below.
    const size_t callsBefore = engine.calls.size();
    for (const int32_t selector : {0, -3, -7, -100, 32768, 100000}) {
        Run(selector, arguments);
        EXPECT_EQ(globals->commandResult, kNoSuchDocument) << selector;
    }
    EXPECT_EQ(engine.calls.size(), callsBefore);
}

// The second argument, 0, means that there is no parameter block. Command 12 is a document
// command, so without a block to read a reference from it must fail just as it does for an unknown
// reference.
TEST_F(ChartPackage, ACallWithoutArgumentsNamesNoDocument) {
    int32_t result = 5;
    ChartPackageEntry(12, 0, &slot, &result);
    EXPECT_EQ(globals->commandResult, kNoSuchDocument);
    ChartPackageEntry(kGetLastErrorCommand, 0, &slot, &result);
    EXPECT_EQ(result, kNoSuchDocument);
    // A null result pointer has to be tolerated. There is no expectation here; the test passes if
    // the call returns.
    ChartPackageEntry(kGetLastErrorCommand, 0, &slot, nullptr);
}

TEST_F(ChartPackage, AfterTheQuitNothingRunsUntilTheNextStart) {
    int32_t result = 0;
    ChartPackageEntry(KZPackQuit, 0, &slot, &result);
    EXPECT_TRUE(globals->documentList.empty());
    Arguments arguments;
    // With this reference a running package would answer kNoSuchDocument, so the 0 shows that
    // command 2 was not run at all.
    arguments.reference = 12345;
    Run(2, arguments);
    EXPECT_EQ(globals->commandResult, 0);

    // A slot that names no globals of the package binds nothing.
    int32_t foreign = Ref32<void>(&result).Value();
    // The slot holds the reference of a local integer: not null, but not the package's globals
    // either. The entry has to tell the two apart before it uses what the slot names.
    ChartPackageEntry(2, arguments.Params(), &foreign, &arguments.result);
    EXPECT_EQ(globals->commandResult, 0);

    ChartPackageEntry(KZPackInit, 0, &slot, &result);
    // The start may have set up other globals than the fixture knew, so the pointer is fetched
    // again before anything reads through it.
    globals = CurrentGlobals();
    Run(2, arguments);
    EXPECT_EQ(globals->commandResult, kNoSuchDocument);
}

TEST_F(ChartPackage, AnInvalidReferenceLeavesNoCurrentDocument) {
    Arguments arguments;
    // Four past the template's reference is close to a valid one but names no document, so the
    // reference has to match exactly.
    arguments.reference = ReferenceOf(*globals->templateDocument) + 4;
    Run(12, arguments);
    EXPECT_EQ(globals->commandResult, kNoSuchDocument);
    EXPECT_EQ(globals->currentDocument, nullptr);
    // The command must stop before it asks the engine for the form page, since there is no
    // document to ask about.
    EXPECT_EQ(engine.Count(KZEpGetFormPage), 0);
}

TEST_F(ChartPackage, TheLastErrorBelongsToTheProcessThatMadeIt) {
    Arguments failing;
    failing.reference = 12345;
    engine.process = 5;
    Run(3, failing);
    EXPECT_EQ(LastError(), kNoSuchDocument);

    // Another process whose commands went well has no error, though the last command failed.
    engine.process = 6;
    // The command result is one value for the whole package, while LastError looks up the running
    // process. That is why the two disagree here.
    EXPECT_EQ(globals->commandResult, kNoSuchDocument);
    EXPECT_EQ(LastError(), 0);

    // The failing process's next good command clears its error.
    engine.process = 5;
    Arguments good;
    good.TextFirst("");
    Run(kSetErrorMethodCommand, good);
    EXPECT_EQ(LastError(), 0);
    // Success removes the process's entry instead of storing a 0 in it, so the list does not keep
    // processes without an error.
    EXPECT_TRUE(globals->processErrors.empty());

    // An engine that cannot say which process runs answers the latest code of any.
    Run(3, failing);
    // Process 6 has no error of its own and got 0 above. Once the engine cannot name the process,
    // the same question answers process 5's code.
    engine.process = 6;
    engine.knowsProcess = false;
    EXPECT_EQ(LastError(), kNoSuchDocument);
}

TEST_F(ChartPackage, LastErrorChangesNothing) {
    Arguments failing;
    failing.reference = 12345;
    Run(4, failing);
    Arguments ask;
    ask.TextFirst("something long that is replaced");
    // Asking hands the code back through the result but must not count as a successful command,
    // which would clear the very error being asked for.
    Run(kGetLastErrorCommand, ask);
    EXPECT_EQ(ask.result, kNoSuchDocument);
    EXPECT_EQ(globals->commandResult, kNoSuchDocument);
    EXPECT_EQ(engine.Count(KZEpCallMethod), 0);
}

// A failure inside the error method must not call the method again, or a method that itself fails
// would recurse without end.
TEST_F(ChartPackage, TheErrorMethodHearsOfAFailureOnceAndNotOfItsOwn) {
    Arguments name;
    name.TextFirst("OnChartError");
    Run(kSetErrorMethodCommand, name);
    ASSERT_EQ(globals->errorMethod, "OnChartError");
    engine.methodNumber = 40;
    int nestedRuns = 0;
    // The fake engine runs this while the package is waiting for KZEpCallMethod to return, so the
    // inner command enters the package a second time. It fails as well, since 999 names no
    // document, yet one call is expected in all.
    engine.duringMethod = [&] {
        // The method itself runs a failing command, as error methods that retry do.
        Arguments inner;
        inner.reference = 999;
        ++nestedRuns;
        Run(7, inner);
    };
    Arguments failing;
    failing.reference = 12345;
    Run(2, failing);
    EXPECT_EQ(nestedRuns, 1);
    ASSERT_EQ(engine.Count(KZEpCallMethod), 1);
    const EntryParamBlock& call = engine.Last(KZEpCallMethod)->block;
    EXPECT_EQ(call.number1, 40);
    EXPECT_EQ(call.number2, 3);

    // Once it has returned, the next failure reaches it again.
    engine.duringMethod = nullptr;
    Run(2, failing);
    EXPECT_EQ(engine.Count(KZEpCallMethod), 2);
}

// The arguments keep the reference they are built with, which selects the template document. The
// nesting depth must be back at 0 after the call, or later commands would look nested.
TEST_F(ChartPackage, ReferenceMinusOneRunsOnTheTemplateAsALanguageCommand) {
    Arguments arguments;
    Run(7, arguments);
    EXPECT_EQ(globals->currentDocument, globals->templateDocument);
    EXPECT_EQ(globals->commandOrigin, CommandOrigin::Language);
    EXPECT_EQ(globals->nestingDepth, 0);
}

}  // namespace
}  // namespace kz::chart
