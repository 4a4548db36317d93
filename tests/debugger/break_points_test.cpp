/*
 * Checks the lists of break points and catches without a debugger window: when an item fires, how
 * break points and line markers follow each other, and what survives a trip through a stream. The
 * fixture starts with empty lists and one sample method, and the tests ask ShouldBreak directly
 * instead of running code. Both lists are shared state outside the fixture, so they are cleared
 * before and after a test. Ids are the link between a list and the markers of loaded code, while
 * line numbers count from 1.
 */
#include <gtest/gtest.h>

#include "debugger/break_points.h"
#include "debugger/call_chain.h"
#include "debugger/method_locator.h"
#include "debugger/process_hooks.h"
#include "foundation/swap_stream.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

class BreakPoints : public test::SampleCommandsTest {
protected:
    BreakPoints() {
        // The call chain is set up before the lists are touched, and the destructor undoes the two
        // in reverse order.
        CallChainOnProcessCreated();
        ClearDebugLists();
        DefineMethod("Tally", "$0 := 1\n$0 := 2\n$0 := 3");
    }
    ~BreakPoints() override {
        ClearDebugLists();
        CallChainOnProcessEnded();
    }

    // The lists written to a stream and read back, as a structure keeps them.
    static void StoreAndReload() {
        // Both lists share one stream, so they must be read in the order they were written, break
        // points first. Detaching the buffer and setting it again turns the written bytes into the
        // input, and the lists are cleared in between so that what is found afterwards can only
        // come from the stream.
        MemorySwapStream stream;
        ASSERT_EQ(stream.WriteHeader(), 0);
        ASSERT_EQ(WriteBreakpointList(stream), 0);
        ASSERT_EQ(WriteCatchList(stream), 0);
        stream.SetBuffer(stream.DetachBuffer());
        ClearDebugLists();
        ASSERT_EQ(stream.ReadHeader(), 0);
        ASSERT_EQ(ReadBreakpointList(stream), 0);
        ASSERT_EQ(ReadCatchList(stream), 0);
    }

    // Counts how many of the given number of hits would stop. Asking is not free of effect: a call
    // uses up one of the remaining skips.
    static int Hits(DebugItem& item, int times) {
        int fired = 0;
        for (int i = 0; i < times; ++i) fired += item.ShouldBreak(nullptr) ? 1 : 0;
        return fired;
    }

    // Method 1 is Tally, which the constructor defines.
    ProjectMethodLocator tally{1};
};

TEST_F(BreakPoints, SkipTheirCountOfHitsAlsoAfterTheyAreReadBack) {
    const int32_t id = AddBreakpoint(tally, 2, true);
    ASSERT_NE(id, 0);
    EXPECT_EQ(AddBreakpoint(tally, 2, true), 0);
    Breakpoint& point = *FindBreakpoint(id);
    point.SetSkipCount(3);
    // With a skip count of 3, hits 1 to 3 pass and hits 4 and 5 stop: the count is not started
    // again after the first stop.
    EXPECT_EQ(Hits(point, 3), 0);
    EXPECT_EQ(Hits(point, 2), 2);

    // The skips were used up before storing, yet three more hits pass after reading back. The
    // count itself is kept, and the remaining skips start over from it.
    StoreAndReload();
    ASSERT_EQ(Breakpoints().size(), 1u);
    Breakpoint& reloaded = *Breakpoints().front();
    EXPECT_EQ(reloaded.index, 2);
    EXPECT_EQ(reloaded.SkipCount(), 3);
    EXPECT_EQ(Hits(reloaded, 3), 0);
    EXPECT_EQ(Hits(reloaded, 1), 1);
    EXPECT_EQ(LocatorName(*reloaded.locator), "Tally");
}

TEST_F(BreakPoints, FireOnlyWhenTheirConditionHolds) {
    const int32_t id = AddBreakpoint(tally, 1, true);
    Breakpoint& point = *FindBreakpoint(id);
    // The answer is the text made again from its tokens, hence the added spaces. The last argument
    // limits its length: 3 leaves "1 >".
    EXPECT_EQ(SetBreakpointConditionText(id, "1>2", 100), "1 > 2");
    EXPECT_EQ(SetBreakpointConditionText(id, "1>2", 3), "1 >");
    EXPECT_FALSE(point.ShouldBreak(nullptr));
    // A condition that fails to evaluate counts as not met, and its error must not show in the
    // running program's ErrorVariable.
    SetBreakpointConditionText(id, "1 / 0", 100);
    EXPECT_FALSE(point.ShouldBreak(nullptr));
    EXPECT_EQ(ErrorVariable, 0);
    // A condition that is no boolean does not hold the break point back.
    SetBreakpointConditionText(id, "\"text\"", 100);
    EXPECT_TRUE(point.ShouldBreak(nullptr));
    // Empty text removes the condition altogether.
    SetBreakpointConditionText(id, "", 100);
    EXPECT_FALSE(point.condition.has_value());
    // The id belongs to a break point, so no catch is found and the answer is empty.
    EXPECT_EQ(SetCatchConditionText(id, "1", 100), "");
}

TEST_F(BreakPoints, MarkTheLinesOfLoadedCode) {
    CodeList code = Tokenize("$a := 1\n$a := 2\n$a := 3");
    const int32_t first = AddBreakpoint(tally, 3, true);
    RegisterCodeList(1, code);
    EXPECT_EQ(code[2].marker, first);
    const int32_t second = AddBreakpoint(tally, 1, true);
    EXPECT_EQ(code[0].marker, second);
    EXPECT_EQ(BreakpointIcon(code[0].marker), kBreakPointIcon);
    // A disabled break point keeps its marker; the icon is looked up through the id and changes.
    ToggleBreakpoint(second);
    EXPECT_EQ(BreakpointIcon(code[0].marker), kDisabledBreakIcon);
    DeleteBreakpoint(second);
    EXPECT_EQ(code[0].marker, 0);

    // The editor placed one on line 2 and took the one on line 3 away.
    code[1].marker = kUnregisteredBreak;
    code[2].marker = 0;
    SyncLineBreakpoints(1, nullptr, code);
    ASSERT_EQ(Breakpoints().size(), 1u);
    EXPECT_EQ(Breakpoints().front()->index, 2);
    EXPECT_EQ(code[1].marker, Breakpoints().front()->id);

    // A temporary one lives as long as its code stays loaded, and is never stored.
    const int32_t temporary = AddBreakpoint(tally, 1, false);
    EXPECT_EQ(BreakpointIcon(static_cast<int16_t>(temporary)), kTemporaryBreakIcon);
    UnregisterCodeList(code);
    EXPECT_EQ(FindBreakpoint(temporary), nullptr);
    AddBreakpoint(tally, 3, false);
    StoreAndReload();
    EXPECT_EQ(Breakpoints().size(), 1u);

    DeleteAllBreakpoints();
    EXPECT_TRUE(Breakpoints().empty());
    EXPECT_EQ(AddBreakpoint(ProjectMethodLocator(99), 1, true), 0);
}

TEST_F(BreakPoints, CatchesAreMadeFromTextAndStored) {
    DefineMethod("Twice", "$0 := $1 * 2");
    const struct {
        const char* text;
        FourCharCode kind;
        const char* shown;
    } cases[] = {
        {"Twice", "Meth"_code, "Twice"},         {"total", "Vari"_code, "total"},
        {"<>total", "Vari"_code, "<>total"},     {"Abort", "Comm"_code, "Abort"},
        {"total > 3", "Expr"_code, "total > 3"},
    };
    // The kind follows from what the text turns into: a method, a variable, a command, or an
    // expression for "total > 3". The order of adding matters, as the checks below use the case's
    // index as the catch's position.
    for (const auto& [text, kind, shown] : cases) {
        std::unique_ptr<CatchItem> item = CatchFromText(text);
        ASSERT_NE(item, nullptr) << text;
        EXPECT_EQ(item->GetKindCode(), kind) << text;
        EXPECT_EQ(item->GetText(), shown) << text;
        AddCatch(std::move(item));
    }
    EXPECT_EQ(CatchFromText(""), nullptr);
    Catches()[1]->disabled = true;
    Catches()[4]->SetSkipCount(2);
    EXPECT_EQ(Catches()[0]->GetStopTitle(), "A catch was caught: Twice");

    StoreAndReload();
    ASSERT_EQ(Catches().size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(Catches()[i]->GetKindCode(), cases[i].kind) << i;
        EXPECT_EQ(Catches()[i]->GetText(), cases[i].shown) << i;
    }
    EXPECT_TRUE(Catches()[1]->disabled);
    EXPECT_EQ(Catches()[4]->SkipsRemaining(), 2);

    const int32_t id = Catches()[0]->id;
    // The replacement takes over the old id, so whoever holds the id finds the new catch.
    ReplaceCatch(id, CatchFromText("Abort"));
    EXPECT_EQ(FindCatch(id)->GetKindCode(), "Comm"_code);
    DeleteCatch(id);
    EXPECT_EQ(FindCatch(id), nullptr);
}

TEST_F(BreakPoints, DamagedListsAreRefusedAndLeftEmpty) {
    // This catch is there so that the empty list below shows that a refused read also clears what
    // was held before.
    AddCommandCatch(5);
    MemorySwapStream stream;
    ASSERT_EQ(stream.WriteHeader(), 0);
    ASSERT_EQ(stream.PutLong(-1), 0);  // A version of the catches that is too old.
    ASSERT_EQ(stream.PutLong(0), 0);
    stream.SetBuffer(stream.DetachBuffer());
    ASSERT_EQ(stream.ReadHeader(), 0);
    EXPECT_EQ(ReadCatchList(stream), -1);
    EXPECT_TRUE(Catches().empty());

    MemorySwapStream unknown;
    ASSERT_EQ(unknown.WriteHeader(), 0);
    // The version is accepted this time and one item is announced, but its kind is unknown, which
    // gives a different error.
    ASSERT_EQ(unknown.PutLong(-2), 0);
    ASSERT_EQ(unknown.PutLong(1), 0);
    ASSERT_EQ(unknown.PutLong(static_cast<int32_t>("Junk"_code)), 0);
    unknown.SetBuffer(unknown.DetachBuffer());
    ASSERT_EQ(unknown.ReadHeader(), 0);
    EXPECT_EQ(ReadCatchList(unknown), -108);
}

class Counter : public DebugListener {
public:
    int told = 0;
    // Adds 1 for the one message it listens for and 0 for others.
    void DebugListsChanged(int32_t message) override { told += message == kDebugListsChanged; }
};

TEST_F(BreakPoints, ListenersHearOfChangesToBreakPoints) {
    Counter counter;
    AddDebugListener(counter);
    // Told twice: once for this permanent break point and once for its toggle.
    const int32_t id = AddBreakpoint(tally, 1, true);
    AddBreakpoint(tally, 2, false);  // Temporary ones are not announced.
    ToggleBreakpoint(id);
    AddCommandCatch(7);  // Nor are catches.
    EXPECT_EQ(counter.told, 2);
    // The lists refer to this local counter, so it has to be taken out before it goes out of
    // scope.
    RemoveDebugListener(counter);
    DeleteBreakpoint(id);
    EXPECT_EQ(counter.told, 2);
}

}  // namespace
}  // namespace kz
