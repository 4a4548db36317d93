/*
 * Compares selections and record bitmaps with plain lists and sets of numbers, then follows sets,
 * named selections and the current selection through processes and transactions. The bitmap tests
 * need no data file. The rest share a fixture whose table starts with records 0 to 4. Its helpers
 * pass their values through the current selection of the process, so a test that needs a
 * particular selection has to set it after calling them.
 */
#include <numeric>
#include <random>
#include <set>

#include "db/engine/errors.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "shell/processes/scheduler.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

using Numbers = std::vector<RecordNumber>;

TEST(SelectionForms, AllGiveTheSameRecordsAndCopiesAreIndependent) {
    std::mt19937 random(1);
    Numbers numbers;
    RecordBitmap bitmap;
    // A step of 1 to 90 keeps the numbers ascending and free of duplicates, so a position in the
    // list is also the position in the bitmap.
    for (RecordNumber record = 0; numbers.size() < 3000; record += 1 + int(random() % 90)) {
        bitmap.Add(numbers.emplace_back(record));
    }
    bitmap.Add(numbers.emplace_back(kFirstTransactionRecord + 2));

    for (const Selection& original : {Selection(bitmap), Selection(numbers)}) {
        Selection copy = original;
        // Set overwrites position 2000, Resize then drops positions 2001 to 3000, and so Append
        // lands on 2001 while 2002 lies past the end.
        copy.Set(2000, 7);
        copy.Resize(2001);
        copy.Append(8);
        EXPECT_EQ(copy.CurrentForm(), Selection::Form::Paged);
        EXPECT_EQ(Numbers({copy.At(1999), copy.At(2000), copy.At(2001), copy.At(2002)}),
                  Numbers({numbers[1999], 7, 8, kNoRecord}));

        ASSERT_EQ(original.Count(), 3001);
        // The first 3001 rounds read the positions in order and the other 2999 jump about. They
        // run after the changes to the copy, so a change that leaked into the original would show
        // here.
        for (int i = 0; i < 6000; ++i) {
            const size_t position = i <= 3000 ? size_t(i) : random() % numbers.size();
            ASSERT_EQ(original.At(int32_t(position)), numbers[position]) << position;
        }
        EXPECT_EQ(original.At(kBeforeFirstRecord), kNoRecord);
    }
}

TEST(SelectionForms, ARangeOfABitmapEndsWhereItShould) {
    // The end is exclusive: {0, 65} holds 0 to 64, so a search from 65 must find nothing. The
    // pairs include an empty range, ends on a multiple of 64 and just past one, and a start far
    // from zero.
    for (const auto& [first, end] :
         {std::pair(0, 0), {0, 64}, {0, 65}, {3, 200}, {64, 128}, {1000000, 1000130}}) {
        RecordBitmap bitmap;
        bitmap.AddRange(first, end);
        EXPECT_EQ(bitmap.Count(), end - first);
        EXPECT_EQ(bitmap.NextFrom(0), first == end ? kNoRecord : first);
        EXPECT_EQ(bitmap.NextFrom(end), kNoRecord);
    }
}

// Lists the members in the order of the bitmap's iterator. Comparisons with a sorted list rely on
// that order being ascending.
std::vector<RecordNumber> Members(const RecordBitmap& bitmap) {
    std::vector<RecordNumber> members;
    for (const RecordNumber record : bitmap) members.push_back(record);
    return members;
}

// Against a plain set, with members far apart and close together, created in a transaction too;
// in a bitmap that has room for most of them from the start, and in one that grows both ways.
void ExpectBitmapToAgreeWithASetOfNumbers(bool reserved) {
    std::mt19937 random(7);
    // About half the numbers fall below 200, where they collide often, and the others spread up to
    // 299,999. One in eight is moved into the range of records created in a transaction.
    const auto anyNumber = [&] {
        const auto number = RecordNumber(random() % (random() % 2 ? 200 : 300'000));
        return random() % 8 ? number : kFirstTransactionRecord + number % 500;
    };
    RecordBitmap bitmap;
    std::set<RecordNumber> model;
    if (reserved) bitmap.Reserve(100'000);
    for (int step = 0; step < 20'000; ++step) {
        const RecordNumber record = anyNumber();
        switch (random() % 6) {
            case 0:
                bitmap.Remove(record);
                model.erase(record);
                break;
            case 1: {
                // The length is 0 to 149, so an empty range occurs too and must add nothing.
                const RecordNumber end = record + RecordNumber(random() % 150);
                bitmap.AddRange(record, end);
                for (RecordNumber each = record; each < end; ++each) model.insert(each);
                break;
            }
            default: bitmap.Add(record); model.insert(record);
        }
        const RecordNumber from = anyNumber();
        // lower_bound counts the number itself: with members 5 and 9, a search from 5 gives 5,
        // from 6 gives 9 and from 10 gives kNoRecord.
        const auto next = model.lower_bound(from);
        ASSERT_EQ(bitmap.NextFrom(from), next == model.end() ? kNoRecord : *next) << step;
        ASSERT_EQ(bitmap.Contains(from), model.contains(from)) << step;
    }
    ASSERT_EQ(bitmap.Count(), int32_t(model.size()));
    const std::vector<RecordNumber> all(model.begin(), model.end());
    EXPECT_EQ(Members(bitmap), all);

    // Holds the odd members, so intersecting with it and subtracting it must split the bitmap into
    // two parts without overlap. Their counts add up to the whole, and uniting them restores it.
    RecordBitmap half;
    for (const RecordNumber record : model) {
        if (record % 2) half.Add(record);
    }
    RecordBitmap odd = bitmap;
    odd.IntersectWith(half);
    RecordBitmap even = bitmap;
    even.Subtract(half);
    EXPECT_EQ(odd.Count() + even.Count(), bitmap.Count());
    EXPECT_TRUE(std::ranges::all_of(Members(odd), [](RecordNumber record) { return record % 2; }));
    EXPECT_TRUE(
        std::ranges::none_of(Members(even), [](RecordNumber record) { return record % 2; }));
    even.UniteWith(odd);
    EXPECT_EQ(Members(even), all);
}

TEST(SelectionForms, ABitmapAgreesWithASetOfNumbers) {
    for (const bool reserved : {true, false}) {
        SCOPED_TRACE(reserved ? "reserved" : "growing");
        ExpectBitmapToAgreeWithASetOfNumbers(reserved);
    }
}

class Selections : public DatabaseTest {
protected:
    Selections() {
        // The tables are already defined here, because member initializers run before the
        // constructor's body. The new file is empty, so the ids 0 to 4 equal the record numbers
        // that the tests use.
        OpenData();
        for (int32_t id = 0; id < 5; ++id) AddRecord(table, {id});
    }

    void MakeSet(PStringView name, const Numbers& records) const {
        ReplaceSelection(table, Selection(records));
        CreateSetFromSelection(name, table);
    }
    Numbers Members(PStringView name) const {
        // The impossible record number -9 tells a missing set from an empty one.
        return UseNamedSet(name) ? Selected(table) : Numbers{-9};
    }

    const TableNumber table = DefineTable("Things", {{"Id", FieldType::Longint}});
    const TableNumber other = DefineTable("Others", {{"Id", FieldType::Longint}});
};

TEST_F(Selections, SetsCombineEvenIntoOneOfTheOperands) {
    const struct {
        SetOperation operation;
        Numbers expected;
    } cases[] = {{SetOperation::Union, {0, 1, 2, 4}},
                 {SetOperation::Intersection, {1}},
                 {SetOperation::Difference, {0, 4}}};
    for (const auto& [operation, expected] : cases) {
        // Both sets are made anew in each round because the result overwrites "b", the second
        // operand. Difference is the first set less the second: {0, 1, 4} without {1, 2} leaves
        // {0, 4}. The order 4, 0, 1 is lost in a set, and "A" below finds "a".
        MakeSet("a", {4, 0, 1});
        MakeSet("b", {1, 2});
        EXPECT_EQ(CombineNamedSets("A", "b", "b", operation), kNoError);
        EXPECT_EQ(Members("b"), expected);
    }
    CreateEmptyNamedSet("c", other);
    // An empty set still belongs to its table, so this is refused rather than answered with an
    // empty result. The refused calls name "a" as their target, and the last check shows that they
    // left it alone.
    EXPECT_EQ(CombineNamedSets("a", "c", "a", SetOperation::Intersection), kSetsOfDifferentTables);
    EXPECT_EQ(CombineNamedSets("a", "d", "a", SetOperation::Intersection), kNoSuchSet);
    EXPECT_EQ(CopyNamedSet("a", "a"), kNoError);
    EXPECT_EQ(Members("a"), (Numbers{0, 1, 4}));
}

TEST_F(Selections, OnlyInterprocessNamesAreShared) {
    RunInProcess([&] {
        MakeSet("own", {1});
        MakeSet("<>shared", {2});
        ReplaceSelection(table, Selection(Numbers{3, 0}));
        // The position travels with the named selection: the second process finds it at 1 again
        // after using the selection. Cutting also empties the current selection here.
        TableStateOf(table).position = 1;
        CutToNamedSelection("<>order", table);
        EXPECT_EQ(Selected(table), Numbers{});
    });
    RunInProcess([&] {
        EXPECT_EQ(FindNamedSet("own"), nullptr);
        EXPECT_EQ(FindNamedSet("shared"), nullptr);
        EXPECT_EQ(Members("\xD7"
                          "Shared"),
                  Numbers{2});
        // A named selection keeps its order, 3 before 0, where a set would give 0 before 3. Using
        // it leaves it in place, so the later clearing still finds it.
        EXPECT_EQ(NamedSelectionRecordNumbers(table, "<>order").value, (Numbers{3, 0}));
        EXPECT_EQ(NamedSelectionRecordNumbers(other, "<>order").code, kNoSuchNamedSelection);
        EXPECT_EQ(UseNamedSelectionByName("<>order"), kNoError);
        EXPECT_EQ(Selected(table), (Numbers{3, 0}));
        EXPECT_EQ(TableStateOf(table).position, 1);
        EXPECT_EQ(ClearNamedSelectionByName("<>order"), kNoError);
        EXPECT_EQ(UseNamedSelectionByName("<>order"), kNoSuchNamedSelection);
    });
}

TEST_F(Selections, RecordsOfATransactionGetTheirLastingNumbersOrDropOut) {
    // Cancelling has to come first: it restores records 0 to 4 for the second round, while
    // validation deletes record 0 for good and adds record 5.
    for (const bool validated : {false, true}) {
        // Made before the transaction and replaced in it: cancelling puts it back as it was.
        MakeSet("set", {2});
        StartTransaction();
        EXPECT_EQ(DeleteRecord(table, AddRecord(table, {9})), kNoError);
        const RecordNumber created = AddRecord(table, {5});
        EXPECT_EQ(DeleteRecord(table, 0), kNoError);
        SelectAllRecords(table);
        EXPECT_EQ(Selected(table), (Numbers{1, 2, 3, 4, created}));
        MakeSet("set", {created, 2});
        // Position 1 is record 2 in {created, 2}. When cancelling drops the created record, the
        // position has to move to 0 to stay on record 2; after validation the selection is {5, 2}
        // and it stays at 1.
        TableStateOf(table).position = 1;
        MarkRecordHighlighted(created, table);
        validated ? void(ValidateTransaction()) : CancelTransaction();

        EXPECT_EQ(Selected(table), validated ? Numbers({5, 2}) : Numbers{2});
        EXPECT_EQ(GetSelectedRecordNumber(TableStateOf(table).position, table), 2);
        EXPECT_EQ(IsRecordHighlighted(5, table), validated);
        EXPECT_EQ(Members("set"), validated ? Numbers({2, 5}) : Numbers{2});
    }
}

TEST_F(Selections, OnlyTheTransactionsLiveRecordsAreAddedFromABitmap) {
    RecordBitmap records;
    records.AddRange(0, 5);
    // Of these three numbers, the transaction below uses one for a live record and one for a
    // deleted record, and hands out no third. Just the live one may be added, and the lasting
    // numbers 0 to 4 are passed over.
    records.AddRange(kFirstTransactionRecord, kFirstTransactionRecord + 3);
    AddTransactionRecordsToSelection(records, table);
    EXPECT_EQ(Selected(table), Numbers{});

    StartTransaction();
    const RecordNumber first = AddRecord(table, {7});
    EXPECT_EQ(DeleteRecord(table, AddRecord(table, {8})), kNoError);
    SelectOneRecord(table, 2);
    AddTransactionRecordsToSelection(records, table);
    EXPECT_EQ(Selected(table), (Numbers{2, first}));
    CancelTransaction();
}

TEST_F(Selections, DeletingOneLeavesTheRecordsInUseInLockedSet) {
    StartProcess([&] {
        LoadRecord(3, table);
        // The process must not end, or record 3 would no longer be loaded and in use when the
        // other process deletes.
        for (;;) YieldToScheduler();
    });
    RunInProcess([&] {
        ReplaceSelection(table, Selection(Numbers{0, 3, 4}));
        DeleteSelection(table);
        // The selection ends up empty although record 3 survived; LockedSet is where the caller
        // learns of it.
        EXPECT_EQ(Selected(table), Numbers{});
        EXPECT_EQ(Members("LockedSet"), Numbers{3});
        SelectAllRecords(table);
        EXPECT_EQ(Selected(table), (Numbers{1, 2, 3}));
        EXPECT_EQ(TakeError(), 0);
    });
}

}  // namespace
}  // namespace kz::test
