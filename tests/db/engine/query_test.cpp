/*
 * Checks searching, sorting, statistics, distinct values, array transfer and relations on a small
 * people table and a towns table related to it, which the fixture fills anew for each test.
 * Searches leave their answer in the table's current selection, and the tests compare that with
 * lists of record numbers, which count from 0. Some tests also set state outside the tables, such
 * as the process's query settings or an interrupt flag. Where an operation needs an index, the run
 * without one expects a refusal. The last test drives the sorter on its own.
 */
#include "db/engine/queries/query.h"

#include <cmath>

#include "db/engine/errors.h"
#include "db/engine/indexes/indexes.h"
#include "db/engine/process_state.h"
#include "db/engine/queries/array_transfer.h"
#include "db/engine/queries/distinct_values.h"
#include "db/engine/queries/record_sorter.h"
#include "db/engine/queries/related_lookup.h"
#include "db/engine/queries/relations.h"
#include "db/engine/queries/statistics.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/selections/current_selection.h"
#include "foundation/arrays/typed_arrays.h"
#include "language/errors.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/progress.h"
#include "support/database_fixture.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using Numbers = std::vector<RecordNumber>;
using enum QueryOperator;

QueryLine Line(FieldNumber field, QueryOperator comparison, const FieldValue& value,
               QueryConjunction conjunction = QueryConjunction::And) {
    return {.conjunction = conjunction, .field = field, .comparison = comparison, .value = value};
}

// Elements count from 1, and each is followed by a comma so that an empty last one still shows:
// "Oslo,Bern,," has three.
std::string Elements(const OwnedValue& array) {
    std::string text;
    for (int32_t i = 1; i <= GetArrayValueCount(*array); ++i) {
        text += IsTextArrayType(array->type) ? std::string(ArrayGetText(*array, i))
                                             : Show(ArrayGetReal(*array, i));
        text += ',';
    }
    return text;
}

// Every test runs twice, with indexes on all its fields and with none: the answers must not differ.
class Queries : public DatabaseTest, public testing::WithParamInterface<bool> {
protected:
    enum : FieldNumber { kName = 1, kAge, kPay, kTown, kNote, kSkills };

    // The members below are initialised before this body runs, so both tables are defined when the
    // data file is opened. Records get the numbers 0, 1, 2, 3 in the order in which they are
    // added, and the expected lists in the tests rest on that.
    Queries() {
        OpenData();
        AddRecord(towns, {1, Alpha("Oslo")});
        AddRecord(towns, {2, Alpha("Bern")});
        AddRecord(towns, {3, Alpha("Lima")});
        AddRecord(people, {Alpha("Smith"), 40, 0.1 + 0.2, 1, Alpha("likes tea")});
        AddRecord(people, {Alpha("adams"), 25, 2.5, 2, Alpha("Tea and coffee")});
        AddRecord(people, {Alpha("SMYTHE"), 40, -1.0, 1});
        AddRecord(people, {Alpha("smith"), 31, 10.0, 9});
        // Each pair is a record number and a level: record 0 gets the levels 1 and 9, record 1
        // gets 5. AddSubrecord works on the current record in memory, so the record is loaded
        // before and saved after.
        for (const auto& [record, skill] : {std::pair(0, 1), {0, 9}, {1, 5}}) {
            LoadRecord(record, people);
            EXPECT_EQ(
                SetRecordFieldValue(*AddSubrecord(*TableStateOf(people).record, kSkills), 1, skill),
                kNoError);
            SaveRecord(people);
        }
        UnloadCurrentRecord(people);
    }

    Numbers Find(const std::vector<QueryLine>& lines, QueryScope scope = QueryScope::Table) const {
        EXPECT_TRUE(RunQuery(people, lines, scope));
        return Selected(people);
    }

    const unsigned indexed = GetParam() ? kFieldIndexed : 0;
    const TableNumber towns = DefineTable(
        "Towns", {{"Id", FieldType::Longint, indexed}, {"Name", FieldType::Alpha, indexed}});
    const TableNumber people = DefineTable(
        "People", {{"Name", FieldType::Alpha, indexed},
                   {"Age", FieldType::Integer, indexed},
                   {"Pay", FieldType::Real, indexed},
                   {"Town",
                    FieldType::Longint,
                    indexed | kFieldAutomaticOne | kFieldAutomaticMany,
                    {},
                    towns,
                    1},
                   {"Note", FieldType::Text},
                   {"Skills", FieldType::Subtable, 0, {{"Level", FieldType::Longint, indexed}}}});
};

INSTANTIATE_TEST_SUITE_P(, Queries, testing::Bool(),
                         [](const auto& each) { return each.param ? "Indexed" : "Plain"; });

TEST_P(Queries, EachOperatorComparesAsTheLanguageDoes) {
    // Texts compare without regard to case, and @ stands for any run of characters. Nothing is
    // greater than "s@" because a match counts as equal; LessOrEqual "smi@" takes both smiths and
    // adams but not SMYTHE. A number outside the field's range isn't cut: 65,566 in 16 bits would
    // be 30 and find record 1 alone. As a double, 0.1 + 0.2 is slightly more than 0.3, yet record
    // 0 counts as equal to it. A subtable line holds if one subrecord meets it.
    const struct {
        QueryLine line;
        Numbers expected;
    } cases[] = {
        {Line(kName, Equal, Alpha("SMITH")), {0, 3}},
        {Line(kName, Equal, Alpha("sm@")), {0, 2, 3}},
        {Line(kName, Equal, Alpha("s@h")), {0, 3}},
        {Line(kName, Equal, Alpha("@")), {0, 1, 2, 3}},
        {Line(kName, NotEqual, Alpha("smi@")), {1, 2}},
        {Line(kName, NotEqual, Alpha("@e")), {0, 1, 3}},
        {Line(kName, Greater, Alpha("smith")), {2}},
        {Line(kName, Greater, Alpha("s@")), {}},
        {Line(kName, LessOrEqual, Alpha("smi@")), {0, 1, 3}},
        {Line(kName, Contains, Alpha("yt")), {2}},
        {Line(kNote, Contains, Alpha("tea")), {0, 1}},
        {Line(kNote, DoesNotContain, Alpha("coffee")), {0, 2, 3}},
        {Line(kAge, NotEqual, 40), {1, 3}},
        {Line(kAge, Less, 65'536 + 30), {0, 1, 2, 3}},
        {Line(kAge, Equal, Alpha("40")), {}},
        {Line(kPay, Equal, 0.3), {0}},
        {Line(kPay, Greater, 0.3), {1, 3}},
        {Line(kPay, LessOrEqual, 0.3), {0, 2}},
        {Line(kPay, GreaterOrEqual, 10), {3}},
        {Line(kPay, NotEqual, 0.3), {1, 2, 3}},
        {Line(kPay, Less, -0.0), {2}},
        {Line(kPay, Greater, -HUGE_VAL), {0, 1, 2, 3}},
        {{.path = {kSkills}, .field = 1, .comparison = Greater, .value = 4}, {0, 1}},
        {{.table = towns, .field = 2, .comparison = Equal, .value = Alpha("oslo")}, {0, 2}},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(Find({line}), expected) << line.field << " " << Show(line.value);
    }
}

TEST_P(Queries, LinesCombineFromFirstToLast) {
    using enum QueryConjunction;
    const QueryLine forty = Line(kAge, Equal, 40, Except);
    // The conjunction of a first line has no effect: age 40 gives 0 and 2, Or adds 1, and pay
    // above 0 takes out 2.
    EXPECT_EQ(Find({forty, Line(kAge, Less, 30, Or), Line(kPay, Greater, 0)}), (Numbers{0, 1}));
    EXPECT_EQ(Find({Line(kAge, Greater, 25), Line(kPay, Less, 99), Line(kAge, Less, 40)}),
              Numbers{3});
    // A line on field 0 changes nothing: the names give 0, 2 and 3, and Except then takes away the
    // two aged 40.
    EXPECT_EQ(Find({Line(kName, Equal, Alpha("s@")), Line(0, Equal, 0), forty}), Numbers{3});
    // Met by different subrecords.
    EXPECT_EQ(Find({{.path = {kSkills}, .field = 1, .comparison = Greater, .value = 6},
                    {.path = {kSkills}, .field = 1, .comparison = Less, .value = 4}}),
              Numbers{0});
    ReplaceSelection(people, Selection(Numbers{3, 2}));
    EXPECT_EQ(Find({forty, Line(kAge, Equal, 25, Or)}, QueryScope::Selection), Numbers{2});
}

TEST_P(Queries, TheResultGoesWhereTheProcessAsksAndNoFurtherThanItsLimit) {
    SelectOneRecord(people, 1);
    CurrentDatabaseState().query = {
        .destination = QueryDestination::Set, .name = "found", .limit = 2};
    // Three people are over 30, namely 0, 2 and 3, and the limit stops at two. They go into the
    // set, so the selection that Find returns is still the one record selected before.
    EXPECT_EQ(Find({Line(kAge, Greater, 30)}), Numbers{1});
    ASSERT_TRUE(UseNamedSet("found"));
    EXPECT_EQ(Selected(people), (Numbers{0, 2}));
}

TEST_P(Queries, ASearchCanWaitForARecordThatAnotherProcessIsChanging) {
    // Holds record 0 across the delay, so that the search meets it locked. The empty value leaves
    // the name alone.
    StartProcess([&] {
        LoadRecord(0, people);
        DelayCurrentProcess(4);
        SetFields(people, {{}, 41});
        SaveRecord(people);
    });
    RunInProcess([&] {
        CurrentDatabaseState().query.lockWaitTicks = 600;
        // Record 0 must be read after the other process has saved 41; an answer of 0 and 2 would
        // mean that the search took the old 40.
        EXPECT_EQ(Find({Line(kAge, Equal, 40)}), Numbers{2});
    });
}

TEST_P(Queries, ASequentialSearchPutsTheCurrentRecordBackAndCanBeStopped) {
    LoadRecord(1, people);
    SetFields(people, {Alpha("unsaved")});
    // The one lock is that of record 1 with its unsaved name: the search must neither release it
    // nor add others while it tries people. Person 3 refers to a town that doesn't exist, so the
    // record pointer has to be tested before the name is read.
    const auto livesInOslo = [&] {
        EXPECT_EQ(CountLockedRecords(people), 1);
        const RecordPtr town = TableStateOf(towns).record;
        return town && Show(GetRecordFieldValue(*town, 2)) == "Oslo";
    };
    EXPECT_TRUE(RunSequentialQuery(people, livesInOslo, QueryScope::Table));
    EXPECT_EQ(Selected(people), (Numbers{0, 2}));

    const auto stop = [] { return CurrentProcess->abortRequested = true; };
    EXPECT_FALSE(RunSequentialQuery(people, stop, QueryScope::Table));
    CurrentProcess->abortRequested = false;
    EXPECT_EQ(Selected(people), Numbers{});
    EXPECT_EQ(TakeError(), 0);
    EXPECT_EQ(Show(GetRecordFieldValue(*TableStateOf(people).record, kName)), "unsaved");
    EXPECT_TRUE(SaveRecord(people));
}

// A search that takes a while shows a thermometer, stops when the user asks through it, and takes
// the thermometer away again.
TEST_P(Queries, ASlowSearchShowsItsProgressAndTheUserCanStopIt) {
    FakeClock clock;
    int tried = 0;
    int16_t shown = 0;
    // The count is read before the clock moves: 0 for the first record, 1 for the second, which
    // then asks for the stop. A third call would show that the request was missed.
    const auto slow = [&] {
        shown = std::max(shown, OpenProgressCount);
        // Half a second a record: the thermometer is up after the first one.
        clock.Advance(std::chrono::milliseconds(500));
        if (++tried == 2) UserInterrupt = true;
        return true;
    };
    EXPECT_FALSE(RunSequentialQuery(people, slow, QueryScope::Table));
    EXPECT_EQ(tried, 2);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(OpenProgressCount, 0);
    EXPECT_EQ(Selected(people), Numbers{});
    EXPECT_EQ(TakeError(), 0);
    UserInterrupt = false;

    // Quick work shows nothing.
    EXPECT_TRUE(RunSequentialQuery(
        people, [&] { return OpenProgressCount == 0; }, QueryScope::Table));
    EXPECT_EQ(Selected(people).size(), 4u);
}

TEST_P(Queries, SortingIsStableAndTakesDirectionsAndRelatedFields) {
    constexpr SortDirection kDown = SortDirection::Descending;
    // The start order 3, 2, 1, 0 makes ties visible: by name, 3 stays ahead of 0 because both are
    // smith. A person without a town sorts as if its name were empty, hence 3 comes first in the
    // last case.
    const struct {
        std::vector<SortCriterion> criteria;
        Numbers expected;
    } cases[] = {
        {{{.field = kName}}, {1, 3, 0, 2}},
        {{{.direction = kDown, .field = kName}, {.field = kPay}}, {2, 0, 3, 1}},
        {{{.direction = kDown, .field = kAge}}, {2, 0, 3, 1}},
        {{{.table = towns, .field = 2}, {.direction = kDown, .field = kPay}}, {3, 1, 0, 2}},
    };
    for (const auto& [criteria, expected] : cases) {
        ReplaceSelection(people, Selection(Numbers{3, 2, 1, 0}));
        ClearSortCriteria(people);
        for (const SortCriterion& criterion : criteria)
            ASSERT_TRUE(AddSortCriterion(people, criterion));
        EXPECT_TRUE(SortSelection(people));
        EXPECT_EQ(Selected(people), expected);
    }
    EXPECT_FALSE(AddSortCriterion(people, {.field = kNote}));

    ReplaceSelection(people, Selection(Numbers{0, 1, 2}));
    EXPECT_EQ(SortSelectionByIndex(people, kPay, kDown), GetParam());
    EXPECT_EQ(Selected(people), GetParam() ? Numbers({1, 0, 2}) : Numbers({0, 1, 2}));
    EXPECT_EQ(TakeError(), GetParam() ? kNoError : kFieldNotIndexed);
    if (!GetParam()) return;
    // The two highest pays are 10 and 2.5, of records 3 and 1, yet the selection lists them by
    // record number.
    EXPECT_TRUE(SelectRecordsByIndexOrder(people, kPay, kDown, 2));
    EXPECT_EQ(Selected(people), (Numbers{1, 3}));
}

TEST_P(Queries, StatisticsCountTheUnsavedValueOfTheCurrentRecord) {
    ReplaceSelection(people, Selection(Numbers{1, 2, 3}));
    LoadRecord(3, people);
    // Empty values leave name and age as they are. With 4.5 in place of the stored 10, the sum is
    // 2.5 - 1 + 4.5 = 6; the average age is (25 + 40 + 31) / 3 = 32. Record 0 is outside the
    // selection, which the index statistic must respect as well.
    SetFields(people, {{}, {}, 4.5});
    const struct {
        Statistic statistic;
        FieldNumber field;
        double expected;
    } cases[] = {
        {Statistic::Sum, kPay, 6},
        {Statistic::Maximum, kPay, 4.5},
        {Statistic::Minimum, kPay, -1},
        {Statistic::Average, kAge, 32},
    };
    for (const auto& [statistic, field, expected] : cases) {
        EXPECT_EQ(ComputeSelectionStatistic(statistic, people, field), expected);
        EXPECT_EQ(ComputeIndexStatistic(statistic, people, field), GetParam() ? expected : 0);
        EXPECT_EQ(TakeError(), GetParam() ? kNoError : kFieldNotIndexed);
    }
    SetSelectionSize(people, 0);
    EXPECT_EQ(ComputeSelectionStatistic(Statistic::Maximum, people, kPay), 0);
}

TEST_P(Queries, DistinctValuesComeInOrderAndAsStored) {
    const FieldArray& fields = TableFields(people);
    ReplaceSelection(people, Selection(Numbers{3, 2, 0}));
    // Smith and smith are one value, shown as record 0 spells it although 3 comes first in the
    // selection. Levels come from selected records, so the 5 of record 1 is missing.
    // ListIndexValues, in contrast, covers the whole table, and it works without an index too.
    EXPECT_EQ(Elements(GetDistinctFieldValues(fields, kName)), "Smith,SMYTHE,");
    EXPECT_EQ(Elements(GetDistinctFieldValues(*fields.Field(kSkills).subtable, 1)), "1,9,");
    const OwnedValue ages = ListIndexValues(fields, kAge);
    EXPECT_EQ(ages->type, ValueType::IntegerArray);
    EXPECT_EQ(Elements(ages), "25,31,40,");
}

TEST_P(Queries, ArraysAreFilledFromTheSelectionAndWrittenBack) {
    ReplaceSelection(people, Selection(Numbers{2, 1, 3, 0}));
    SelectionArrayTransfer out(people);
    ASSERT_TRUE(out.AddEntry(people, kPay) && out.AddEntry(towns, 2));
    EXPECT_FALSE(out.AddEntry(people, kSkills));
    // Takes the first three selected records: 2, 1 and 3. The last has no town, which gives an
    // empty name and not a shorter array, so the elements of both arrays stay in step.
    ASSERT_TRUE(out.Run(0, 3));
    OwnedValue pays = out.TakeArray(0);
    OwnedValue names = out.TakeArray(1);
    EXPECT_EQ(Elements(pays), "-1,2.5,10,");
    EXPECT_EQ(Elements(names), "Oslo,Bern,,");

    SelectionArrayTransfer mismatched(people);
    ASSERT_TRUE(mismatched.AddEntry(people, kPay, std::move(names)));
    EXPECT_FALSE(mismatched.Apply());
    EXPECT_EQ(TakeError(), static_cast<int>(SyntaxError::WrongValueType));

    // Three values meet two selected records, so the third makes a new record, number 4, which
    // joins the selection. `pays` is moved into the transfer and can't be used after that.
    ReplaceSelection(people, Selection(Numbers{3, 0}));
    SelectionArrayTransfer in(people);
    ASSERT_TRUE(in.AddEntry(people, kAge, std::move(pays)) && in.Apply());
    EXPECT_EQ(Selected(people), (Numbers{3, 0, 4}));
    EXPECT_EQ(StoredValue(people, 3, kAge) + " " + StoredValue(people, 4, kAge), "-1 10");
}

TEST_P(Queries, AutomaticRelationsAreFollowedBothWaysButNotBack) {
    LoadRecord(1, people, kWithRelations);
    EXPECT_EQ(TableStateOf(towns).recordNumber, 1);
    // Following the relation back from the town to its people could replace the person just
    // loaded.
    EXPECT_EQ(TableStateOf(people).recordNumber, 1);
    LoadRecord(3, people, kWithRelations);
    EXPECT_FALSE(TableStateOf(towns).IsLoaded());
    EXPECT_EQ(Selected(towns), Numbers{});

    LoadRecord(0, towns, kWithRelations);
    EXPECT_EQ(Selected(people), (Numbers{0, 2}));
    SetFields(towns, {{}, Alpha("unsaved")});
    // Person 2 belongs to the town that is already current. That town must not be loaded again, or
    // its unsaved name would be lost.
    LoadRecord(2, people, kWithRelations);
    EXPECT_TRUE(TableStateOf(towns).IsModified());
}

TEST_P(Queries, SelectionsAreRelatedInEitherDirection) {
    SelectAllRecords(people);
    EXPECT_EQ(RelateTables(people, towns), kNoError);
    EXPECT_EQ(Selected(towns), (Numbers{0, 1}));
    ReplaceSelection(towns, Selection(Numbers{2, 0}));
    EXPECT_EQ(RelateSelectionByField(people, kTown), kNoError);
    EXPECT_EQ(Selected(people), (Numbers{0, 2}));
    EXPECT_EQ(RelateSelectionByField(people, kAge), kNoRelation);

    // The lookup needs an index on the field. With one, it selects both smiths and returns the
    // first; without, it leaves the selection of the step before.
    EXPECT_EQ(LookUpRelatedRecord(kName, people, kNoListField, Alpha("smi@")),
              GetParam() ? 0 : kNoRecord);
    EXPECT_EQ(Selected(people), GetParam() ? Numbers({0, 3}) : Numbers({0, 2}));
}

using Sorter = DatabaseTest;

TEST_F(Sorter, MergesWhatDoesNotFitInMemoryAndClearsUp) {
    const TableNumber table = DefineTable("Any", {});
    OpenData();
    std::vector<std::pair<std::string, RecordNumber>> expected;
    std::vector<std::pair<std::string, RecordNumber>> sorted;
    {
        // The texts come to about 197,000 characters against a limit of 100 << 10 = 102,400 bytes.
        // Each of the 500 values occurs 18 times, so ties are tested too: pairs compare by key and
        // then by record number, and the sorter must give that order.
        LongOperation operation(database_text::kSorting, table);
        RecordSorter sorter(operation, 100 << 10);
        for (RecordNumber record = 0; record < 9000; ++record) {
            const int value = record * 7919 % 500;
            const std::string text = std::string(size_t(value % 40), 'x') + std::to_string(value);
            sorter.Add(expected.emplace_back(MakeIndexKey(Alpha(text)), record).first, record);
        }
        sorter.Drain(
            [&](RecordNumber record, std::string_view key) { sorted.emplace_back(key, record); });
        EXPECT_TRUE(operation.Finish());
    }
    std::ranges::sort(expected);
    EXPECT_TRUE(sorted == expected);
    ExpectSoundDataFile();
}

}  // namespace
}  // namespace kz::test
