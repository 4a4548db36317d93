/*
 * Tests field indexes from the making of keys to the upkeep of whole trees. Keys are compared as
 * plain strings, so the first test checks that their order is that of the values; the others add,
 * change and delete records and read the index back through Walk, lookups and checks. Expected
 * results are record numbers, which count from 0 in the order of adding. Building an index is the
 * work of a separate process, so that test runs inside a process and yields to let it go on.
 */
#include <cmath>

#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/engine/indexes/index_cursor.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/records/current_record.h"
#include "db/engine/store/store.h"
#include "db/engine/table_state.h"
#include "shell/processes/scheduler.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

using Numbers = std::vector<RecordNumber>;

Numbers Walk(const FieldDescriptor& field, const KeyRange& range = {},
             SortDirection direction = SortDirection::Ascending) {
    IndexCursor cursor(field.indexNumber, range, direction);
    Numbers records;
    // kNoRecord ends the walk at the last entry and on a failure alike, so the cursor's error is
    // checked afterwards.
    for (RecordNumber record; (record = cursor.Next()) != kNoRecord;) records.push_back(record);
    EXPECT_EQ(cursor.Error(), kNoError);
    return records;
}

TEST(IndexKeys, SortLikeTheirValues) {
    using namespace std::string_view_literals;
    // Each row rises from left to right. Dates are given as day, month, year, so 2 January 2000
    // comes before 1 February, and strings with a zero character are views, which keep it.
    const std::vector<std::vector<FieldValue>> ascending = {
        {INT32_MIN, -1, 0, 1, 256, INT32_MAX},
        {-HUGE_VAL, -2.5, -1e-300, 0.0, 1e-300, 2.5, HUGE_VAL, std::nan("")},
        {Date{}, Date{31, 12, 1999}, Date{2, 1, 2000}, Date{1, 2, 2000}},
        {Alpha(""), Alpha("\0"sv), Alpha("\1"), Alpha("\2"), Alpha("a"), Alpha("a\0"sv),
         Alpha("Ab"), Alpha("\x8E"), Alpha("f")},
    };
    for (const auto& values : ascending) {
        for (size_t i = 1; i < values.size(); ++i) {
            // Whatever follows a key must not change the order.
            EXPECT_LT(MakeIndexKey(values[i - 1]) + "\xFF", MakeIndexKey(values[i]))
                << Show(values[i]);
        }
    }
    EXPECT_EQ(MakeIndexKey(-0.0), MakeIndexKey(0.0));
    EXPECT_EQ(MakeIndexKey(Alpha("caf\x8E")), MakeIndexKey(Alpha("CAFE")));
}

class Indexes : public DatabaseTest {
protected:
    // The table member is initialized before this body runs, so the structure is defined by the
    // time the file opens.
    Indexes() { OpenData(); }
    const FieldDescriptor& Field(FieldNumber field) const {
        return TableFields(table).Field(field);
    }

    const TableNumber table = DefineTable(
        "Things", {{"Number", FieldType::Longint, kFieldIndexed},
                   {"Name", FieldType::Alpha, kFieldIndexed},
                   {"Weight", FieldType::Real},
                   {"Tags", FieldType::Subtable, 0, {{"Tag", FieldType::Longint, kFieldIndexed}}}});
};

TEST_F(Indexes, RangesIncludeAndExcludeTheirBounds) {
    // By value the records run 2 (-3), 0 and 3 (both 5), 4 (255), 1 (INT32_MAX). Equal values
    // follow in record order, and a descending walk reverses that too.
    for (const int32_t number : {5, INT32_MAX, -3, 5, 255}) AddRecord(table, {number});
    const struct {
        KeyRange range;
        Numbers expected;
    } cases[] = {
        {{}, {2, 0, 3, 4, 1}},
        {KeyRange::Equal(5), {0, 3}},
        {KeyRange::Equal(INT32_MAX), {1}},
        {KeyRange::Between(5, 255), {0, 3, 4}},
        {KeyRange::Between(6, 4), {}},
        {KeyRange::AtLeast(255), {4, 1}},
        {KeyRange::Above(5), {4, 1}},
        {KeyRange::Above(INT32_MAX), {}},
        {KeyRange::AtMost(5), {2, 0, 3}},
        {KeyRange::Below(5), {2}},
    };
    for (const auto& [range, expected] : cases) {
        EXPECT_EQ(Walk(Field(1), range), expected);
        EXPECT_EQ(Walk(Field(1), range, SortDirection::Descending),
                  Numbers(expected.rbegin(), expected.rend()));
    }
}

TEST_F(Indexes, LookupIgnoresCaseAndTakesWildcards) {
    for (const char* name : {"Smythe", "Smith", "Sm", "Taylor"}) AddRecord(table, {2, Alpha(name)});
    const struct {
        const char* sought;
        RecordNumber expected;
    } cases[] = {{"SMITH", 1}, {"Smi", kNoRecord}, {"sm@", 2},
                 {"s@e", 0},   {"@lor", 3},        {"@x", kNoRecord}};
    for (const auto& [sought, expected] : cases) {
        // The first match is first by key, not by age: sm@ gives Sm, record 2, though Smythe and
        // Smith were added before it.
        EXPECT_EQ(FindFirstRecordByKey(Alpha(sought), 2, table), expected) << sought;
    }
    EXPECT_EQ(FindFirstRecordByKey(2.0, 1, table), 0);
    // A fraction must not be rounded to a key that exists: 2.4 does not find the 2 that every
    // record holds.
    EXPECT_EQ(FindFirstRecordByKey(2.4, 1, table), kNoRecord);
    EXPECT_EQ(FindFirstRecordByKey(0.0, 3, table), kNoRecord);
}

TEST_F(Indexes, ASubfieldsIndexGivesTheRecordOnceForEachValue) {
    const FieldDescriptor& tag = Field(4).subtable->Field(1);
    LoadRecord(kNewRecord, table);
    RecordBuffer& record = *TableStateOf(table).record;
    for (const int32_t value : {7, 7, 9})
        EXPECT_EQ(SetRecordFieldValue(*AddSubrecord(record, 4), 1, value), kNoError);
    ASSERT_TRUE(SaveRecord(table));
    // The values 7, 7 and 9 make two entries, as the repeated 7 is indexed once.
    EXPECT_EQ(Walk(tag), (Numbers{0, 0}));

    // The later subrecord goes first, so that the position of the other does not shift. One 7
    // remains and must keep its entry.
    RemoveSubrecord(record, 4, *GetSubrecords(record, 4)[2]);
    RemoveSubrecord(record, 4, *GetSubrecords(record, 4)[0]);
    ASSERT_TRUE(SaveRecord(table));
    EXPECT_EQ(Walk(tag, KeyRange::Equal(7)), Numbers{0});
    EXPECT_EQ(Walk(tag, KeyRange::Equal(9)), Numbers{});
}

TEST_F(Indexes, ABuildKeepsUpWithChangesAndIsTakenUpAfterReopening) {
    constexpr int32_t kCount = 9000;
    ReopenData(4 << 20);
    for (int32_t i = 0; i < kCount; ++i) AddRecord(table, {i, {}, double(-i)});
    RunInProcess([&] {
        ASSERT_EQ(CreateFieldIndex(TableFields(table), 3), kNoError);
        // Waits until the build has covered some records, so that stopping it leaves an index
        // partly built.
        while (storage::OpenStore->indexes.Find(Field(3).indexNumber)->builtUpTo == 0) {
            YieldToScheduler();
        }
        StopIndexProcess();
        ASSERT_FALSE(Field(3).HasUsableIndex());
        // One that the build has passed, and one that it has not reached.
        ChangeRecord(table, 5, {{}, {}, 1.0});
        ChangeRecord(table, kCount - 1, {{}, {}, 2.0});
        EXPECT_EQ(DeleteRecord(table, 0), kNoError);
    });
    ReopenData(4 << 20);
    ASSERT_FALSE(Field(3).HasUsableIndex());
    RunInProcess([&] {
        StartIndexProcess();
        RunUntil([&] { return Field(3).HasUsableIndex(); });
    });
    // Record 1 still holds -1.0, while 5 and 8999 were changed to 1.0 and 2.0. Record 0 held 0.0
    // and would be here too had it not been deleted.
    EXPECT_EQ(Walk(Field(3), KeyRange::AtLeast(-1.0)), (Numbers{1, 5, kCount - 1}));
    EXPECT_EQ(Walk(Field(3)).size(), size_t{kCount - 1});
}

TEST_F(Indexes, DroppingAnIndexFreesItsPagesAndStopsItsCursors) {
    for (int32_t i = 0; i < 1500; ++i) AddRecord(table, {i});
    IndexCursor cursor(Field(1).indexNumber);
    EXPECT_EQ(cursor.Next(), 0);
    ASSERT_EQ(DeleteFieldIndex(TableFields(table), 1), kNoError);
    // The cursor was already under way when its index went, so it must end with an error and not
    // read freed pages.
    EXPECT_EQ(cursor.Next(), kNoRecord);
    EXPECT_EQ(cursor.Error(), kFieldNotIndexed);
    EXPECT_EQ(VerifyFieldIndex(table, 1), kFieldNotIndexed);
    ExpectSoundDataFile();
}

TEST_F(Indexes, VerifyingRebuildsAnIndexWithAKeyTooFewOrTooMany) {
    for (const int32_t number : {1, 2}) AddRecord(table, {number});
    // The two calls answer differently: for a sound index CheckFieldIndex gives 1 and
    // VerifyFieldIndex gives kNoError. After a repair both give 0.
    EXPECT_EQ(CheckFieldIndex(table, 1), 1);
    EXPECT_EQ(VerifyFieldIndex(table, 1), kNoError);
    for (const bool tooMany : {false, true}) {
        for (const bool asPlugInsAsk : {false, true}) {
            const storage::Tree tree = storage::OpenStore->indexes.Find(Field(1).indexNumber)->tree;
            // Record 1 holds 2, so removing its entry leaves a key too few; record 0 holds 1, so
            // an entry of 2 for it is one too many.
            const std::string entry = storage::IndexEntryKey({}, MakeIndexKey(2), tooMany ? 0 : 1);
            ASSERT_EQ(
                tree.pager->Change([&] { return tooMany ? tree.Put(entry) : tree.Remove(entry); }),
                0);
            EXPECT_EQ(CheckDataFile().size(), 1U);
            EXPECT_EQ(
                asPlugInsAsk ? ResultCode(CheckFieldIndex(table, 1)) : VerifyFieldIndex(table, 1),
                0);
            EXPECT_EQ(Walk(Field(1)), (Numbers{0, 1}));
            ExpectSoundDataFile();
        }
    }
    EXPECT_EQ(CheckFieldIndex(table, 3), kFieldNotIndexed);
}

}  // namespace
}  // namespace kz::test
