/*
 * Checks the explorer's items, which give a row its name, value and children, together with the
 * tree that holds them. Items are made from typed text, from a token in a line of code or from a
 * stream, then read, edited, unfolded and refreshed through the tree. Many tests first run a small
 * method to create variables, since an item looks its variable up at the time it is read. The
 * memory and lock tests compare rows with figures taken straight from the heap, the cache and the
 * lock table, so the order in which records are loaded and counters are read matters there.
 */
#include <gtest/gtest.h>

#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "debugger/explorer/category_items.h"
#include "debugger/explorer/explorer_rows.h"
#include "debugger/explorer/process_items.h"
#include "debugger/explorer/value_items.h"
#include "debugger/value_text.h"
#include "foundation/swap_stream.h"
#include "language/variables/variable_access.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/memory.h"
#include "shell/memory/engine_heap.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler_timing.h"
#include "shell/shell_services.h"
#include "support/sample_commands.h"

namespace kz {
namespace {

// GoogleTest builds a new fixture for each test, so the tree starts empty every time. Item()
// reports text that makes no item but still returns the null reference, so a caller that must not
// go on has to assert on it.
class ExplorerItems : public test::SampleCommandsTest {
protected:
    static ExplorerItemRef Item(std::string_view text) {
        ExplorerItemRef item = MakeItemFromText(nullptr, text);
        EXPECT_TRUE(item) << text;
        return item;
    }

    // The tree gets its context from a function rather than a stored value. Value() asks for that
    // same context, so values are read in watch mode.
    ExplorerRowTree tree{[] { return ExplorerContext{nullptr, display_flag::kWatchMode}; }};

    std::string Value(ExplorerRow row) { return tree.RowItem(row)->GetValueText(tree.Context()); }
};

TEST_F(ExplorerItems, AreMadeFromWhatTheUserTypes) {
    const struct {
        const char* text;
        ExplorerKind kind;
        int32_t element;
    } cases[] = {
        {"vTotal", ExplorerKind::ProcessVariable, kWholeValue},
        {"vTotal{3}", ExplorerKind::ProcessVariable, 3},
        {"<>vShared", ExplorerKind::InterprocessVariable, kWholeValue},
        {"$count", ExplorerKind::LocalVariable, kWholeValue},
        {"$2", ExplorerKind::Parameter, kWholeValue},
        {"vTotal+1", ExplorerKind::Expression, 0},
        {"vTotal{3}+1", ExplorerKind::Expression, 0},
    };
    for (const auto& [text, kind, element] : cases) {
        ExplorerItemRef item = Item(text);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->Kind(), kind) << text;
        // Only named items carry an element index, so the cast skips this check for an item of
        // another type.
        if (auto* named = dynamic_cast<ExplorerNamedItem*>(item.get())) {
            EXPECT_EQ(named->ElementIndex(), element) << text;
        }
    }
    EXPECT_FALSE(MakeItemFromText(nullptr, ""));
}

TEST_F(ExplorerItems, AreMadeAtATokenWithWhatItsBracketHolds) {
    const struct {
        const char* line;
        size_t position;
        const char* name;  // empty: no item
        bool unclosed;
    } cases[] = {
        {"vTotal := vOther + 1", 2, "vOther", false},
        {"vTotal := aValues{2} + 1", 2, "aValues{2}", false},
        {"vTotal := aValues{aValues{1}}", 2, "aValues{aValues{1}}", false},
        {"vTotal := aValues{2", 2, "aValues", true},
        {"vTotal := 1", 1, "", false},
        {"vTotal := 1", 9, "", false},
    };
    // Positions count tokens from 0: in "vTotal := vOther + 1" the name is 0, the assignment 1 and
    // vOther 2. An operator or a position past the end gives no item. A bracket that never closes
    // gives the bare name and sets the flag.
    for (const auto& [line, position, name, unclosed] : cases) {
        bool open = false;
        const CodeList code = Tokenize(line);
        ASSERT_EQ(code.size(), 1u) << line;
        const ExplorerItemRef item = MakeItemAtToken(nullptr, code.front(), position, open);
        EXPECT_EQ(item ? item->GetNameText({}) : std::string(), name) << line;
        EXPECT_EQ(open, unclosed) << line;
    }
}

TEST_F(ExplorerItems, FindTheirVariableByNameEachTimeTheyAreRead) {
    RunMethod("vTotal := 5");
    ExplorerItemRef item = Item("vTotal");
    EXPECT_EQ(Value(tree.AppendItemRow(kTopLevel, item)), "5");

    // The variable goes and comes back elsewhere in memory: the row follows it by its name.
    ProcessVariables().Clear();
    EXPECT_EQ(item->GetValueText({}), "Undefined");
    // vOther is created first, so vTotal is no longer the first variable made.
    RunMethod("vOther := 1\nvTotal := 7");
    EXPECT_EQ(item->GetValueText({}), "7");
    EXPECT_TRUE(item->SetValueFromText("12", {}));
    EXPECT_EQ(Evaluate("vTotal"), "12");
    ProcessVariables().Clear();
    // Setting a value needs an existing variable: once they are cleared, the item reports failure.
    EXPECT_FALSE(item->SetValueFromText("13", {}));
}

TEST_F(ExplorerItems, UnfoldAnArrayIntoItsFirstElementsAndEditThem) {
    RunMethod("DeclareLongintArray(aValues; 250)\naValues{5} := 55\naValues{0} := 9");
    ExplorerItemRef array = Item("aValues");
    const ExplorerRow row = tree.AppendItemRow(kTopLevel, array);
    EXPECT_NE(tree.RowFlags(row) & row_flag::kHasChildren, 0u);
    EXPECT_EQ(Value(row), "250 elements");
    tree.ExpandRow(row);
    const std::vector<std::string> names = tree.ChildNames(row);
    // Of 250 elements only 0 to 100 are listed, which is 101 rows. One more row, bearing the
    // array's own name, comes before them and makes 102.
    ASSERT_EQ(names.size(), 102u);
    EXPECT_EQ(names[0], "aValues");
    EXPECT_EQ(names[1], "aValues{0}");
    EXPECT_EQ(names.back(), "aValues{100}");

    ExplorerRow fifth = tree.FirstChildRow(row);
    // The first child is the row with the array's own name, so one step reaches element 0 and six
    // steps reach element 5.
    for (int i = 0; i < 6; ++i) fifth = tree.NextSiblingRow(fifth);
    EXPECT_EQ(Value(fifth), "55");
    ASSERT_TRUE(tree.RowItem(fifth)->CanEditValue({}));
    EXPECT_TRUE(tree.RowItem(fifth)->SetValueFromText("77", {}));
    EXPECT_EQ(Evaluate("aValues{5}"), "77");

    // A refresh of the open row asks for the elements again, and they show the new value.
    ASSERT_FALSE(array->Refresh(tree, row, false));
    EXPECT_EQ(tree.ChildNames(row).size(), 102u);
}

TEST_F(ExplorerItems, AllowTypingOnlyIntoPartsThatTakeIt) {
    RunMethod(
        "DeclareLongintArray(aNumbers; 4)\nDeclarePointerArray(aPointers; 4)\n"
        "vText := \"a\"\nvWhen := '12:00:00'");
    const struct {
        const char* text;
        bool editable;
    } cases[] = {
        {"vText", true},       {"vPicture", false},  {"vWhen", true},         {"aNumbers", false},
        {"aNumbers{3}", true}, {"aPointers", false}, {"aPointers{3}", false},
    };
    // A whole array cannot be typed into, though an element of a number array can. Elements of a
    // pointer array cannot, and neither can a picture.
    for (const auto& [text, editable] : cases)
        EXPECT_EQ(Item(text)->CanEditValue({}), editable) << text;

    ExplorerItemRef current = Item("aPointers");
    // With this index the item stands for the array's current element number instead of its
    // contents, so typing is allowed even for an array of pointers.
    current->SetElementIndex(kCurrentElementNumber);
    EXPECT_TRUE(current->CanEditValue({}));
}

TEST_F(ExplorerItems, GoThroughARowStreamAndStopAtWhatOnlyParentsMake) {
    RunMethod("vTotal := 1");
    std::vector<ExplorerItemRef> items = {
        Item("vTotal{2}"),
        Item("<>vShared"),
        Item("$2"),
        Item("$count"),
        Item("vTotal * 2"),
        NewCategoryItem(ExplorerCategory::Processes),
        MakeExplorerItem<ProcessItem>(int16_t{3}),
        MakeExplorerItem<TimingItem>(ExplorerKind::SchedulerTiming, int16_t{4}),
    };
    MemorySwapStream stream;
    ASSERT_EQ(stream.WriteHeader(), 0);
    for (ExplorerItemRef& item : items) ASSERT_EQ(WriteExplorerItem(*item, stream), 0);
    HandleHeapItem counter;
    ASSERT_EQ(WriteExplorerItem(counter, stream), 0);
    // A valid item follows the heap counter on purpose: the null read below then comes from the
    // counter being refused, not from the stream running out.
    ASSERT_EQ(WriteExplorerItem(*items[0], stream), 0);

    // Handing the written bytes back as a new buffer lets the same stream be read from its start.
    // The header has to be read before the items, just as it was written before them.
    stream.SetBuffer(stream.DetachBuffer());
    ASSERT_EQ(stream.ReadHeader(), 0);
    for (const ExplorerItemRef& written : items) {
        ExplorerItemRef read = ReadExplorerItem(stream);
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->IsSameAs(*written)) << written->GetNameText({});
        EXPECT_EQ(read->GetNameText({}), written->GetNameText({}));
    }
    EXPECT_FALSE(ReadExplorerItem(stream));
    EXPECT_FALSE(NewExplorerItem(ExplorerKind::Category, 14));
}

TEST_F(ExplorerItems, ShowTimingsThatOverflowThirtyTwoBits) {
    const struct {
        int64_t nanoseconds;
        int64_t calls;
        const char* expected;
    } cases[] = {
        {0, 0, "-"},
        {1'500'000, 10, "0 ms/s (3 calls)"},
        {15'000'000, 0, "5 ms/s (0 calls)"},
        // Three seconds of work in a window of three seconds.
        {3'000'000'000, 300, "1 000 ms/s (100 calls)"},
    };
    // The window is 3 seconds and both figures are divided by it, rounding down: 1,500,000 ns is
    // 1.5 ms, or 0.5 ms a second, shown as 0, and 10 calls become 3. The last case exceeds
    // 2,147,483,647, the largest signed 32-bit value. Only when time and calls are both 0 does a
    // dash appear.
    for (const auto& [nanoseconds, calls, expected] : cases)
        EXPECT_EQ(FormatTimingValue(nanoseconds, calls, 3), expected) << nanoseconds;
}

// The heap's figure follows its blocks as they are made, grown and disposed of now: each block
// counts its size and a header of 16 bytes, whatever size an address has.
TEST_F(ExplorerItems, MeasureTheHeapAsItsBlocksChange) {
    constexpr int kBlocks = 40;
    constexpr int64_t kHeader = 16;
    // Other blocks are already alive, so the checks compare differences from this figure and not
    // totals.
    const HeapFigures before = MeasureHandleHeap();
    std::vector<OwnedHandle> blocks;
    for (int n = 0; n < kBlocks; ++n) blocks.emplace_back(toolbox::NewHandle(1000));
    HeapFigures now = MeasureHandleHeap();
    EXPECT_EQ(now.handles - before.handles, kBlocks);
    EXPECT_EQ(now.bytes - before.bytes, kBlocks * (1000 + kHeader));

    ASSERT_EQ(toolbox::SetHandleSize(blocks.front().get(), 5000), 0);
    // Growing from 1000 to 5000 bytes adds 4000 exactly, because the header was counted when the
    // block was made.
    EXPECT_EQ(MeasureHandleHeap().bytes - now.bytes, 4000);

    blocks.clear();
    now = MeasureHandleHeap();
    EXPECT_EQ(now.handles, before.handles);
    EXPECT_EQ(now.bytes, before.bytes);
    EXPECT_NE(HandleHeapItem().GetValueText({}), "");
}

// The cache lives in the engine's heap, and the memory rows are shares of that heap as it was
// made, whether timings are collected or not.
TEST_F(ExplorerItems, ShowTheCacheAsSharesOfTheEngineHeap) {
    AllocateEngineHeap("");
    // The cache goes before the heap it lives in.
    const ScopeExit releaseHeap([] {
        AbandonDataFile();
        ReleaseEngineHeap();
    });
    ASSERT_GT(EngineHeapSize(), 0);
    const TableNumber table = DefineTable("Parcels", {{"Code", FieldType::Alpha}});
    OpenData();
    for (int n = 0; n < 200; ++n)
        ASSERT_NE(AddRecord(table, {test::Alpha(std::to_string(n))}), kNoRecord);
    // Read again from the file: the first lookups miss.
    ReopenData();
    // Records 5 and 6 are neighbours, while 150 lies far from both, so the lookups can include
    // hits as well as misses.
    for (const RecordNumber record : {5, 150, 6}) {
        ASSERT_TRUE(LoadRecord(record, table));
        UnloadCurrentRecord(table);
    }

    const int64_t heap = EngineHeapSize();
    const CacheCounters all = CacheStatistics(CacheGroup::All);
    const CacheCounters records = CacheStatistics(CacheGroup::Records);
    ASSERT_GT(records.pages, 0);
    // More lookups than hits, and at least one hit, means the percentage below has a divisor above
    // 0 and covers both outcomes.
    ASSERT_GT(all.lookups, all.hits);
    ASSERT_GT(all.hits, 0u);
    // Integer division rounds down, so 2 of 3 gives "66%".
    const auto percent = [&](int64_t part, int64_t whole) {
        return std::to_string(part * 100 / whole) + "%";
    };

    const ScopedValue timingsOff(CollectTimings, false);
    const ExplorerRow memory =
        tree.AppendItemRow(kTopLevel, NewCategoryItem(ExplorerCategory::Memory));
    tree.ExpandRow(memory);
    EXPECT_EQ(tree.ChildNames(memory), (std::vector<std::string>{"Cache hits", "Record pages",
                                                                 "Index pages", "Transactions"}));
    const std::string summary = Value(memory);
    // Only the text from the separator on is compared. If the separator were absent, find() would
    // return npos and substr() would throw.
    EXPECT_EQ(summary.substr(summary.find(" / ")),
              " / " + FormatByteSize(static_cast<int32_t>(heap)) + " (" + percent(all.bytes, heap) +
                  "), " + std::to_string(all.pages) + " handles")
        << summary;
    const ExplorerRow hits = tree.FirstChildRow(memory);
    EXPECT_EQ(Value(hits),
              percent(static_cast<int64_t>(all.hits), static_cast<int64_t>(all.lookups)));
    const ExplorerRow recordPages = tree.NextSiblingRow(hits);
    EXPECT_EQ(Value(recordPages), percent(records.bytes, heap));
    tree.ExpandRow(recordPages);
    EXPECT_EQ(tree.ChildNames(recordPages), std::vector<std::string>{"Record page hits"});
    // Two siblings on from the record pages is the transactions row: the child unfolded just above
    // is not a sibling, so it does not shift the count.
    EXPECT_EQ(Value(tree.NextSiblingRow(tree.NextSiblingRow(recordPages))), "0%")
        << "no transaction";

    // With details while timings are collected: the heap's own row, and the counts themselves.
    const ScopedValue timingsOn(CollectTimings, true);
    // The display flags come from the tree's context, so the detailed view needs a tree of its
    // own.
    ExplorerRowTree detailed{[] { return ExplorerContext{nullptr, display_flag::kDetails}; }};
    const ExplorerRow shown =
        detailed.AppendItemRow(kTopLevel, NewCategoryItem(ExplorerCategory::Memory));
    detailed.ExpandRow(shown);
    EXPECT_EQ(detailed.ChildNames(shown).at(1), "Handle heap");
    const ExplorerRow detailedHits = detailed.FirstChildRow(shown);
    EXPECT_EQ(detailed.RowItem(detailedHits)->GetValueText(detailed.Context()),
              std::to_string(all.hits) + " / " + std::to_string(all.lookups) + " (" +
                  percent(static_cast<int64_t>(all.hits), static_cast<int64_t>(all.lookups)) + ")");
    const HeapFigures inUse = MeasureHandleHeap();
    EXPECT_GE(inUse.bytes, records.bytes) << "the cache's frames are blocks of the heap";
    EXPECT_LT(inUse.bytes, heap);
}

// The row tells the watched process's own locks: a record that another process holds is not
// locked by this one, which has no current record.
TEST_F(ExplorerItems, CountTheLocksOfTheProcessWatched) {
    const TableNumber table = DefineTable("Parcels", {{"Code", FieldType::Alpha}});
    OpenData();
    for (int n = 0; n < 3; ++n)
        ASSERT_NE(AddRecord(table, {test::Alpha(std::to_string(n))}), kNoRecord);
    LockedRecordsItem locks(table);
    EXPECT_EQ(locks.GetValueText({}), "0");
    // Changing the current process's number for the length of the call makes the lock code see
    // another owner. ScopedValue puts the number back afterwards.
    const auto asAnotherProcess = [&](const auto& work) {
        const ScopedValue other(CurrentProcess->number, decltype(CurrentProcess->number){7});
        work();
    };
    // An ASSERT inside a lambda leaves only the lambda, so the test itself would go on after a
    // failure here.
    asAnotherProcess([&] { ASSERT_TRUE(LockRecord(2, table)); });
    EXPECT_EQ(locks.GetValueText({}), "0") << "held by another process";
    ASSERT_TRUE(LoadRecord(1, table));
    EXPECT_EQ(locks.GetValueText({}), "1") << "its current record";
    UnloadCurrentRecord(table);
    EXPECT_EQ(locks.GetValueText({}), "0");
    // The table as a whole still has one locked record, the one held under number 7, although the
    // row shows 0. The lock must be released under that same number.
    EXPECT_EQ(CountLockedRecords(table), 1);
    asAnotherProcess([&] { ReleaseRecordLock(2, table); });
}

TEST_F(ExplorerItems, CountNoHitsWithoutLookups) {
    // No lookup has been made, so the share has no divisor and the row must show 0% instead of
    // dividing.
    EXPECT_EQ(CacheHitsItem(CacheGroup::Indexes).GetValueText({}), "0%");
}

TEST_F(ExplorerItems, ListTheApplicationUnderTheirCategories) {
    RunMethod("vAlpha := 1\nvBeta := 2");
    FillExplorerTree(tree);
    ASSERT_EQ(tree.ChildNames().size(), 10u);
    // Rows are reached by position: the variables are the second row at the top level, and the
    // process variables are the second row beneath them.
    ExplorerRow variables = tree.NextSiblingRow(tree.FirstChildRow(kTopLevel));
    ASSERT_EQ(tree.ChildNames(variables).size(), 4u);
    const ExplorerRow process = tree.NextSiblingRow(tree.FirstChildRow(variables));
    tree.ExpandRow(process);
    EXPECT_EQ(tree.ChildNames(process), (std::vector<std::string>{"OK", "vAlpha", "vBeta"}));

    RunMethod("vGamma := 3");
    ExplorerItemRef category = ExplorerItemRef(tree.RowItem(process));
    // Refresh returns false when it has brought in the new variable, which raises the count from 3
    // to 4. Asked again with nothing changed, it returns true.
    EXPECT_FALSE(category->Refresh(tree, process, false));
    EXPECT_EQ(tree.ChildNames(process).size(), 4u);
    EXPECT_TRUE(category->Refresh(tree, process, false));

    // A second reset adds nothing that is there already.
    const size_t rows = tree.CountRows();
    ResetWatchList(tree);
    ResetWatchList(tree);
    EXPECT_EQ(tree.CountRows(), rows);
}

}  // namespace
}  // namespace kz
