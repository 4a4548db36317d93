/*
 * Follows records from the current record in memory into stored bytes and back, and through locks,
 * the record stack, access groups and sequence numbers. Tests change the record in the table's
 * state, or use helpers such as AddRecord and ChangeRecord, and then compare with StoredValue,
 * which shows what was saved. Locks and sequence numbers belong to processes, so some tests start
 * processes of their own. A test that defines a further table while the file is open calls
 * AddTableToDataFile before it adds records, because the fixture opened the file with just one
 * table.
 */
#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/record_stack.h"
#include "db/engine/records/sequence_numbers.h"
#include "db/engine/records/stored_record.h"
#include "db/engine/table_state.h"
#include "language/errors.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_end.h"
#include "shell/processes/scheduler.h"
#include "support/database_fixture.h"
#include "support/sample_users.h"

namespace kz::test {
namespace {

class Records : public DatabaseTest {
protected:
    Records() { OpenData(); }

    std::string Current(FieldNumber field) const {
        return Show(GetRecordFieldValue(*TableStateOf(people).record, field));
    }

    const TableNumber people = DefineTable(
        "People",
        {{"Id", FieldType::Longint, kFieldIndexed | kFieldUnique}, {"Name", FieldType::Alpha}});
};

TEST_F(Records, EveryTypeSurvivesReopening) {
    const std::string picture(70'000, '\xA5');
    const std::string blob(1'905, '\0');
    // What is shown can differ from what was given: 65,535 wraps to -1 in an Integer field of 16
    // bits, and 2.6 is rounded to 3 in a Longint. The number in the EightByte field is too large
    // for 32 bits.
    const struct {
        FieldType type;
        FieldValue value;
        std::string shown;
    } cases[] = {
        {FieldType::Alpha, Alpha("caf\x8E"), "caf\x8E"},
        {FieldType::Real, -1.25e100, "-1.25e+100"},
        {FieldType::Text, Alpha("a text"), "a text"},
        {FieldType::Picture, AsBytes(picture), picture},
        {FieldType::Date, Date{29, 2, 2000}, "2000-2-29"},
        {FieldType::Boolean, true, "1"},
        {FieldType::Integer, 65'535, "-1"},
        {FieldType::Longint, 2.6, "3"},
        {FieldType::Time, 86'399, "86399"},
        {FieldType::EightByte, int64_t{-5'000'000'000}, "-5000000000"},
        {FieldType::Blob, AsBytes(blob), blob},
    };
    std::vector<FieldSpec> fields;
    std::vector<FieldValue> values;
    for (const auto& each : cases) {
        fields.push_back({"Field", each.type, kFieldIndexed});
        values.push_back(each.value);
    }
    const TableNumber table = DefineTable("All", fields);
    ASSERT_EQ(AddTableToDataFile(), kNoError);
    AddRecord(table, values);
    ReopenData();

    FieldNumber field = 0;
    for (const auto& each : cases) EXPECT_EQ(StoredValue(table, 0, ++field), each.shown) << field;
    ExpectSoundDataFile();
}

// Each operation on a table's records has a group of its own: a user outside it is refused and
// nothing changes; a member of it is let through.
TEST_F(Records, EachOperationIsRefusedToAUserOutsideItsGroup) {
    LoadSampleUsers();
    const ScopeExit forget(ForgetSampleUsers);
    const RecordNumber ada = AddRecord(people, {1, Alpha("Ada")});
    const struct {
        const char* name;
        int16_t TableAccessGroups::*group;
        std::function<bool()> operation;
    } cases[] = {
        {"load", &TableAccessGroups::load, [&] { return LoadRecord(ada, people); }},
        {"add", &TableAccessGroups::add,
         [&] {
             return AddRecord(people, {2, Alpha("Bo")}) != kNoRecord;
         }},
        {"save", &TableAccessGroups::save,
         [&] {
             return ChangeRecord(people, ada, {1, Alpha("Ann")});
         }},
        {"delete", &TableAccessGroups::remove,
         [&] { return DeleteRecord(people, ada) == kNoError; }},
    };
    constexpr int16_t kClerks = 1;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const int32_t count = CountTableRecords(people);
        const std::string name = StoredValue(people, ada, 2);
        // Clearing the groups first leaves one operation restricted per round, so a refusal can
        // come from that group alone.
        TableRowOf(people).access = {};
        TableRowOf(people).access.*each.group = kClerks;

        SetCurrentUser(-11);
        EXPECT_FALSE(each.operation());
        EXPECT_EQ(TakeError(), kAccessDenied);
        UnloadCurrentRecord(people);
        // The checks below read the record, so they are made as the user who is let through, also
        // in the round that restricts loading.
        SetCurrentUser(3);
        EXPECT_EQ(CountTableRecords(people), count);
        EXPECT_EQ(StoredValue(people, ada, 2), name);

        EXPECT_TRUE(each.operation());
        EXPECT_EQ(TakeError(), 0);
        UnloadCurrentRecord(people);
    }
    EXPECT_EQ(CountTableRecords(people), 1);
    EXPECT_EQ(StoredValue(people, ada, 2), "-");
}

TEST_F(Records, ARecordCanGrowAndShrinkAcrossPieces) {
    const TableNumber notes = DefineTable("Notes", {{"Text", FieldType::Text}});
    ASSERT_EQ(AddTableToDataFile(), kNoError);
    AddRecord(notes, {});
    AddRecord(notes, {Alpha("neighbour")});
    // A stored text of n characters takes n + 9 bytes, and a piece holds 2,000.
    for (const size_t size : {1990, 1991, 1992, 300'000, 3991, 0}) {
        const std::string text(size, 't');
        ASSERT_TRUE(ChangeRecord(notes, 0, {AsBytes(text)}));
        EXPECT_EQ(StoredValue(notes, 0, 1), text);
        EXPECT_EQ(StoredValue(notes, 1, 1), "neighbour");
        ExpectSoundDataFile();
    }
}

TEST_F(Records, SubrecordsAreSavedWithTheirRecordAndCopiedWithTheirSelection) {
    const TableNumber orders = DefineTable(
        "Orders", {{"Lines",
                    FieldType::Subtable,
                    0,
                    {{"Item", FieldType::Longint},
                     {"Parts", FieldType::Subtable, 0, {{"Name", FieldType::Alpha}}}}}});
    ASSERT_EQ(AddTableToDataFile(), kNoError);
    const TableState& state = TableStateOf(orders);
    LoadRecord(kNewRecord, orders);
    for (const int32_t item : {1, 2, 3})
        EXPECT_EQ(SetRecordFieldValue(*AddSubrecord(*state.record, 1), 1, item), kNoError);
    // Order matters here: item 3 is at index 2 until the first line is removed. What gets saved is
    // items 2 and 3, the latter with one empty part.
    AddSubrecord(*GetSubrecords(*state.record, 1)[2], 2);
    RemoveSubrecord(*state.record, 1, *GetSubrecords(*state.record, 1)[0]);
    ASSERT_TRUE(SaveRecord(orders));

    LoadRecord(0, orders);
    EXPECT_FALSE(state.IsModified());
    // Walks down from the current record at each call, since a reference kept across LoadRecord
    // could point into a buffer that has been replaced.
    const auto innermost = [&]() -> RecordBuffer& {
        return *GetSubrecords(*GetSubrecords(*state.record, 1)[1], 2)[0];
    };
    EXPECT_EQ(SetRecordFieldValue(innermost(), 1, Alpha("bolt")), kNoError);
    // A change two levels down must count as a change to the whole record, or it could go unsaved.
    EXPECT_TRUE(state.IsModified());
    ASSERT_TRUE(SaveRecord(orders));

    LoadRecord(0, orders);
    EXPECT_EQ(Show(GetRecordFieldValue(innermost(), 1)), "bolt");
    Subtable& lines = *GetSubtable(*state.record, 1);
    // The current line and the selection point into `stored`. A copy has to point to its own lines
    // at the same places; if it shared them, a change to the copy would reach the original.
    lines.selection = {lines.current = lines.stored[1]};
    const RecordPtr copy = CopyRecordBuffer(*state.record);
    const Subtable& copied = *GetSubtable(*copy, 1);
    ASSERT_EQ(copied.stored.size(), 2U);
    EXPECT_NE(copied.current, lines.current);
    EXPECT_EQ(copied.selection, std::vector{copied.stored[1]});
    EXPECT_EQ(Show(GetRecordFieldValue(*copied.current, 1)), "3");
}

TEST_F(Records, OldRecordsFollowAChangedStructure) {
    AddRecord(people, {7, Alpha("Ada")});
    // The file is closed before the structure is replaced, and the directory is emptied so that
    // the new definition can take the number in `people`. The record is still stored in its old
    // form: its Id is turned into a Real on reading, and Born, which it lacks, reads as an empty
    // date.
    ASSERT_EQ(CloseDataFile(), kNoError);
    TableDirectory.clear();
    DefineTable("People", {{"Id", FieldType::Real, kFieldIndexed},
                           {"Name", FieldType::Text},
                           {"Born", FieldType::Date}});
    OpenData();

    EXPECT_EQ(StoredValue(people, 0, 1), "7");
    EXPECT_EQ(StoredValue(people, 0, 2), "Ada");
    EXPECT_EQ(StoredValue(people, 0, 3), "0-0-0");
    EXPECT_TRUE(TableFields(people).Field(1).Has(kFieldIndexPending));
    ExpectSoundDataFile();
}

TEST_F(Records, AStoredRecordCutShortOrOfTheOtherByteOrderIsRefused) {
    LoadRecord(kNewRecord, people);
    SetFields(people, {1, Alpha("Ada")});
    ByteVector stored = WriteStoredRecord(*TableStateOf(people).record);
    EXPECT_EQ(stored, (ByteVector{0, 1, 0, 2, 9, 0, 0, 0, 1, 0, 3, 'A', 'd', 'a'}));
    // Covers the lengths 0 to 13 of a record of 14 bytes: no cut may pass for a shorter record.
    for (size_t size = 0; size < stored.size(); ++size) {
        EXPECT_FALSE(ParseStoredRecord(TableFields(people), ByteSpan(stored).first(size))) << size;
    }
    std::swap(stored[0], stored[1]);
    EXPECT_FALSE(ParseStoredRecord(TableFields(people), stored));
}

// Fields read together in one walk are those read one by one, in the order asked for: from a
// whole record, from one cut short at every length, and from one stored before the table had its
// second field.
TEST_F(Records, FieldsReadTogetherAreThoseReadOneByOne) {
    const ByteVector whole{0, 1, 0, 2, 9, 0, 0, 0, 1, 0, 3, 'A', 'd', 'a'};
    const ByteVector older{0, 1, 0, 1, 9, 0, 0, 0, 7};
    std::vector<ByteSpan> records{whole, older};
    for (size_t size = 0; size < whole.size(); ++size)
        records.push_back(ByteSpan(whole).first(size));
    // Out of order, with one field twice and two numbers that the table doesn't have, 3 and 0.
    // Comparing the index of the variant as well tells apart values of different types that are
    // shown alike.
    const std::vector<FieldNumber> wanted{2, 1, 2, 3, 0};
    const auto shown = [](const FieldValue& value) {
        return std::to_string(value.index()) + ":" + Show(value);
    };
    StoredFieldsReader reader(TableFields(people), wanted);
    for (const ByteSpan stored : records) {
        const std::span<const FieldValue> values = reader.Read(stored);
        ASSERT_EQ(values.size(), wanted.size());
        for (size_t index = 0; index < wanted.size(); ++index)
            EXPECT_EQ(shown(values[index]),
                      shown(ReadStoredField(TableFields(people), stored, wanted[index])))
                << stored.size() << " bytes, field " << wanted[index];
    }
    // Both ways of reading could be wrong in the same way, so a few values are also checked
    // directly.
    EXPECT_EQ(Show(reader.Read(whole)[0]), "Ada");
    EXPECT_EQ(Show(reader.Read(whole)[1]), "1");
    EXPECT_EQ(Show(reader.Read(older)[1]), "7");
}

TEST_F(Records, TheOriginalValueIsThatOfTheLastLoadOrSave) {
    TableFields(people).Field(2).alphaLength = 4;
    LoadRecord(AddRecord(people, {1, Alpha("Ada")}), people);
    SetFields(people, {{}, Alpha("Bea")});
    // The field keeps 4 characters, so Cecilia becomes Ceci. This second change must not make Bea
    // the original, which moves on with the save below.
    SetFields(people, {{}, Alpha("Cecilia")});
    const RecordBuffer& record = *TableStateOf(people).record;
    EXPECT_EQ(Current(2), "Ceci");
    EXPECT_EQ(Show(GetOriginalFieldValue(record, 2)), "Ada");
    ASSERT_TRUE(SaveRecord(people));
    EXPECT_EQ(Show(GetOriginalFieldValue(record, 2)), "Ceci");
}

TEST_F(Records, TheLowestFreeNumberIsReusedButAStaleCopyCannotBeSavedOverIt) {
    for (const int32_t id : {10, 11, 12}) AddRecord(people, {id});
    EXPECT_EQ(DeleteRecord(people, 2), kNoError);
    // The pushed copy of record 1 outlives the record's deletion. Once number 1 belongs to id 20,
    // saving the popped copy with 99 would overwrite a different record, so the save is refused,
    // without an error. Number 2 is free by then but still counts: the numbers 0 to 2 make 3.
    LoadRecord(1, people);
    PushRecord(people);
    EXPECT_EQ(DeleteRecord(people, 1), kNoError);
    EXPECT_FALSE(LoadRecord(1, people));
    EXPECT_TRUE(TableStateOf(people).notLoadable);
    EXPECT_EQ(CountTableRecords(people), 1);

    EXPECT_EQ(AddRecord(people, {20}), 1);
    PopRecord(people);
    SetFields(people, {99});
    EXPECT_FALSE(SaveRecord(people));
    EXPECT_EQ(StoredValue(people, 1, 1), "20");
    EXPECT_EQ(CountRecordNumbers(people), 3);
    EXPECT_EQ(TakeError(), 0);
    ExpectSoundDataFile();
}

TEST_F(Records, AUniqueFieldRefusesASecondHolder) {
    AddRecord(people, {1});
    AddRecord(people, {2});
    EXPECT_EQ(AddRecord(people, {1}), kNoRecord);
    EXPECT_EQ(TakeError(), kDuplicateKey);
    EXPECT_FALSE(ChangeRecord(people, 1, {1}));
    EXPECT_EQ(TakeError(), kDuplicateKey);
    // The record holds the value 2 itself, and that must not count as a second holder.
    EXPECT_TRUE(ChangeRecord(people, 1, {2, Alpha("its own value")}));
    EXPECT_EQ(CountTableRecords(people), 2);
}

TEST_F(Records, ARecordIsHeldWhileCurrentOrPushedAndFreedWhenItsProcessIsKilled) {
    RunInProcess([&] {
        AddRecord(people, {1, Alpha("Ada")});
        AddRecord(people, {2});
        // The checks below rely on StartProcess running the new process up to its first yield, so
        // that both locks are taken when it returns. The process loops for good: it neither
        // releases the records nor ends by itself.
        const ProcessNumber other = StartProcess([&] {
            LoadRecord(0, people);
            PushRecord(people);
            LoadRecord(1, people);
            for (;;) YieldToScheduler();
        });
        EXPECT_EQ(CountLockedRecords(people, other), 2);
        EXPECT_FALSE(ChangeRecord(people, 0, {{}, Alpha("Bea")}));
        EXPECT_EQ(DeleteRecord(people, 1), kRecordInUse);
        EXPECT_TRUE(TableStateOf(people).lockedElsewhere);
        UnloadCurrentRecord(people);
        EXPECT_EQ(GetRecordLockingProcess(people, 1), other);

        ForceEndProcess(other);
        EXPECT_EQ(CountLockedRecords(people), 0);
        // With the locks gone, the refusal comes from readOnly alone, and the same change goes
        // through once that is reset.
        TableStateOf(people).readOnly = true;
        EXPECT_FALSE(ChangeRecord(people, 0, {{}, Alpha("Bea")}));
        EXPECT_EQ(StoredValue(people, 0, 2), "Ada");
        TableStateOf(people).readOnly = false;
        EXPECT_TRUE(ChangeRecord(people, 0, {{}, Alpha("Bea")}));
    });
}

TEST_F(Records, TheLockMapHasASlotForEach512RecordNumbersAndAPageOnlyWhileOneIsHeld) {
    // Numbers 0 to 1,023 fill two slots of 512, and the next one, 1,024, needs slot 1024 / 512 =
    // 2, the third. Slots thus follow the record numbers in use, also after reopening, while a
    // page comes and goes with the locks in its range.
    for (int32_t id = 0; id < 1024; ++id) AddRecord(people, {id});
    EXPECT_EQ(RecordLockMapSizeOf(people).slots, 2);
    AddRecord(people, {1024});
    EXPECT_EQ(RecordLockMapSizeOf(people).slots, 3);
    EXPECT_EQ(RecordLockMapSizeOf(people).pages, 0);

    ReopenData();
    EXPECT_EQ(RecordLockMapSizeOf(people).slots, 3);
    EXPECT_EQ(RecordLockMapSizeOf(people).pages, 0);
    LoadRecord(1024, people);
    EXPECT_EQ(RecordLockMapSizeOf(people).pages, 1);
    UnloadCurrentRecord(people);
    EXPECT_EQ(RecordLockMapSizeOf(people).pages, 0);
}

TEST_F(Records, PoppingBringsBackUnsavedChangesAndDuplicatingMakesANewRecord) {
    LoadRecord(AddRecord(people, {1, Alpha("Ada")}), people);
    SetFields(people, {{}, Alpha("unsaved")});
    ASSERT_TRUE(PushRecord(people));
    AddRecord(people, {2});
    PopRecord(people);
    EXPECT_EQ(Current(2), "unsaved");

    DuplicateCurrentRecord(people);
    EXPECT_EQ(GetRecordLockingProcess(people, 0), 0);
    // The duplicate starts with the id 1 of its source, which the unique field would refuse on
    // saving.
    SetFields(people, {3});
    ASSERT_TRUE(SaveRecord(people));
    EXPECT_EQ(StoredValue(people, 2, 2), "unsaved");
    EXPECT_EQ(StoredValue(people, 0, 2), "Ada");
}

TEST_F(Records, SequenceNumbersAreUsedUpBySavingAndGivenBackOtherwise) {
    RunInProcess([&] {
        // Asking reserves a number for this process, and asking again gives the same one, while
        // another process gets 2. That one ends without a save and so gives 2 back, which the
        // second AddRecord then uses up.
        EXPECT_EQ(GetSequenceNumber(people), 1);
        EXPECT_EQ(GetSequenceNumber(people), 1);
        RunInProcess([&] { EXPECT_EQ(GetSequenceNumber(people), 2); });
        AddRecord(people, {1});
        AddRecord(people, {2});
        EXPECT_EQ(GetSequenceCounter(people), 2);
        // With noAdvance, saving a record leaves the counter at 2, so 3 is still to be had. With
        // keep, the process doesn't give 3 back when it ends, hence the counter of 3 after
        // reopening.
        TableStateOf(people).sequence.noAdvance = true;
        AddRecord(people, {3});
        EXPECT_EQ(GetSequenceNumber(people), 3);
        TableStateOf(people).sequence.keep = true;
    });
    ReopenData();
    EXPECT_EQ(GetSequenceCounter(people), 3);
}

}  // namespace
}  // namespace kz::test
