/*
 * Makes a fixed batch of changes in a transaction and compares what processes then see, in record
 * order and in index order, with the expected text. The helper that makes the batch leaves its
 * transaction open, so the caller has to validate it, cancel it or let its process end. Work runs
 * in processes of its own because transactions, loaded records and local sets belong to a process;
 * the surrounding process can then look at what remains.
 */
#include "db/engine/data_file.h"
#include "db/engine/errors.h"
#include "db/engine/indexes/index_cursor.h"
#include "db/engine/records/change_log.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_locks.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/transactions.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/selections/named_sets.h"
#include "db/engine/table_state.h"
#include "platform/scope_guard.h"
#include "shell/processes/process_end.h"
#include "shell/processes/scheduler.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

class Transactions : public DatabaseTest {
protected:
    Transactions() {
        OpenData();
        // These become records 0, 1 and 2, the numbers that the tests change, delete and load.
        for (const int32_t id : {10, 20, 30}) AddRecord(table, {id});
    }

    // The ids in the order of the records, then in that of the index.
    std::string View() const {
        std::string view;
        RecordReader reader(table);
        while (const auto entry = reader.Next()) {
            view += Show(ReadStoredField(TableFields(table), entry->stored, 1)) + " ";
        }
        view += "|";
        // The values are read back through the record numbers that the index gives, so an entry
        // missing from the index or out of order changes the text even when the records are right.
        IndexCursor cursor(TableFields(table).Field(1).indexNumber);
        for (RecordNumber record; (record = cursor.Next()) != kNoRecord;) {
            view += " " + StoredValue(table, record, 1);
        }
        return view;
    }

    // Leaves the record created last current.
    void MakeChanges() const {
        // Record 0 goes from 10 to 25 and record 1, with id 20, is deleted. That frees the unique
        // value 20 for the new record, so the deletion has to come before it. The record with 99
        // comes and goes within the transaction and must leave nothing behind, but it uses up the
        // first transaction number.
        StartTransaction();
        ChangeRecord(table, 0, {25});
        EXPECT_EQ(DeleteRecord(table, 1), kNoError);
        EXPECT_EQ(DeleteRecord(table, AddRecord(table, {99})), kNoError);
        LoadRecord(AddRecord(table, {20}), table);
    }

    static constexpr const char* kBefore = "10 20 30 | 10 20 30";
    // The new 20 stands last among the records, after 30, but first in the index.
    static constexpr const char* kAfter = "25 30 20 | 20 25 30";
    const TableNumber table =
        DefineTable("Things", {{"Id", FieldType::Longint, kFieldIndexed | kFieldUnique}});
};

TEST_F(Transactions, ChangesAreSeenByOthersOnlyOnceValidated) {
    RunInProcess([&] {
        MakeChanges();
        EXPECT_EQ(View(), kAfter);
        EXPECT_EQ(TableStateOf(table).recordNumber, kFirstTransactionRecord + 1);
        // Three records less the deleted one, plus the created one that still lives in the
        // transaction.
        EXPECT_EQ(CountTableRecords(table) + CountTransactionRecords(table), 3);
        // This process runs while the transaction of the outer one is still open. It sees the old
        // values, and the records touched there are locked against it.
        RunInProcess([&] {
            EXPECT_EQ(View(), kBefore);
            EXPECT_FALSE(ChangeRecord(table, 0, {11}));
            EXPECT_EQ(DeleteRecord(table, 1), kRecordInUse);
        });

        EXPECT_TRUE(ValidateTransaction());
        // The loaded record follows its change of number, from the transaction's to 3, the next
        // after 0 to 2. It stays loaded, which accounts for the one lock that remains.
        EXPECT_EQ(TableStateOf(table).recordNumber, 3);
        EXPECT_EQ(CountLockedRecords(table), 1);
        RunInProcess([&] { EXPECT_EQ(View(), kAfter); });
    });
    ExpectSoundDataFile();
}

TEST_F(Transactions, CancellingOrEndingTheProcessLeavesNothing) {
    RunInProcess([&] {
        MakeChanges();
        // Loaded within the transaction, where its id is 25. Cancelling has to refresh the loaded
        // copy too, or the process would go on with a value that was never stored.
        LoadRecord(0, table);
        CancelTransaction();
        EXPECT_EQ(Show(GetRecordFieldValue(*TableStateOf(table).record, 1)), "10");

        MakeChanges();
        // A marked transaction can still be asked to validate, but that cancels it and reports the
        // error. The record created in it is gone, so nothing may stay loaded.
        MarkTransactionForCancel();
        EXPECT_FALSE(ValidateTransaction());
        EXPECT_EQ(TakeError(), kTransactionCancelled);
        EXPECT_FALSE(TableStateOf(table).IsLoaded());

        // Left open on purpose: the end of the process has to cancel it and release its locks.
        MakeChanges();
    });
    EXPECT_EQ(View(), kBefore);
    EXPECT_EQ(CountLockedRecords(table), 0);
    ExpectSoundDataFile();
}

// The sets and named selections of this process, and one shared by all.
std::string ShowSets() {
    // A missing set shows as "none" and an empty one as a bare name. "Chosen" is bare in both
    // cases, and its records appear in their own order.
    std::string shown;
    for (const char* name : {"Kept", "Dropped", "Made", "<>Shared"}) {
        shown += std::string(name) + ":";
        if (const NamedSet* set = FindNamedSet(PString80(name))) {
            for (const RecordNumber record : set->records) shown += " " + std::to_string(record);
        } else {
            shown += " none";
        }
        shown += "; ";
    }
    const NamedSelection* chosen = FindNamedSelection("Chosen");
    shown += "Chosen:";
    for (int32_t i = 0; chosen && i < chosen->selection.Count(); ++i)
        shown += " " + std::to_string(chosen->selection.At(i));
    return shown;
}

TEST_F(Transactions, AnEndThatIsNotValidationPutsTheProcessesSetsBack) {
    const auto select = [&](std::vector<RecordNumber> records) {
        ReplaceSelection(table, Selection(records));
    };
    RunInProcess([&] {
        select({0, 1});
        for (const char* name : {"Kept", "Dropped", "<>Shared"})
            CreateSetFromSelection(PString80(name), table);
        CopyToNamedSelection("Chosen", table);
        const std::string before = ShowSets();
        ASSERT_EQ(before, "Kept: 0 1; Dropped: 0 1; Made: none; <>Shared: 0 1; Chosen: 0 1");

        const auto changeSets = [&] {
            MakeChanges();
            select({2});
            CreateSetFromSelection("Kept", table);
            CreateSetFromSelection("<>Shared", table);
            DeleteNamedSet("Dropped");
            CreateSetFromSelection("Made", table);
            // Adds the current record, which MakeChanges left loaded, to the {2} taken from the
            // selection. It has a transaction number now and shows as 3 after validation.
            EXPECT_EQ(ChangeSetMembership("Made", table, SetMembership::Add), kNoError);
            CutToNamedSelection("Chosen", table);
        };
        changeSets();
        CancelTransaction();
        // The process's own sets and "Chosen" return, and "Made" disappears. The interprocess set
        // keeps its new content, since other processes may already have used it.
        EXPECT_EQ(ShowSets(), "Kept: 0 1; Dropped: 0 1; Made: none; <>Shared: 2; Chosen: 0 1");

        changeSets();
        MarkTransactionForCancel();
        EXPECT_FALSE(ValidateTransaction());
        EXPECT_EQ(TakeError(), kTransactionCancelled);
        EXPECT_EQ(ShowSets(), "Kept: 0 1; Dropped: 0 1; Made: none; <>Shared: 2; Chosen: 0 1");

        // The record made last keeps its place in the set under its lasting number.
        changeSets();
        EXPECT_TRUE(ValidateTransaction());
        EXPECT_EQ(ShowSets(), "Kept: 2; Dropped: none; Made: 2 3; <>Shared: 2; Chosen: 2");
        // No transaction is open any more, so this must not bring back the sets from before the
        // validated one.
        CancelTransaction();
        EXPECT_EQ(ShowSets(), "Kept: 2; Dropped: none; Made: 2 3; <>Shared: 2; Chosen: 2");
    });
    // The shared set outlives the process that made it and would otherwise remain for later tests.
    ClearInterprocessSets();
}

TEST_F(Transactions, AUniqueValueTakenMeanwhileUndoesItAllWhateverItsSize) {
    int32_t contested = 0;
    for (const int32_t count : {3, 1000}) {
        // Gives -1 and then -2, so the value that the inner process stored in the first round does
        // not clash in the second.
        --contested;
        RunInProcess([&] {
            StartTransaction();
            ChangeRecord(table, 0, {11});
            for (int32_t i = 0; i < count; ++i) AddRecord(table, {100 + i});
            AddRecord(table, {contested});
            // Stored at once, as this process has no transaction. The outer one added the same
            // value before, and the clash comes to light when it validates.
            RunInProcess([&] { AddRecord(table, {contested}); });
            EXPECT_FALSE(ValidateTransaction());
            EXPECT_EQ(TakeError(), kDuplicateKey);
            EXPECT_FALSE(InTransaction());
        });
        // 3 - -1 is 4 after the first round and 5 after the second: just the inner process's
        // records were added. The 3 or 1000 records of the failed transaction used up no lasting
        // numbers.
        EXPECT_EQ(CountRecordNumbers(table), 3 - contested);
        ExpectSoundDataFile();
    }
    ReopenData();
    EXPECT_EQ(View(), "10 20 30 -1 -2 | -2 -1 10 20 30");
}

TEST_F(Transactions, AnExclusiveOneWaitsForOthersAndMakesThemWait) {
    std::string order;
    const auto work = [&](TransactionMode mode, char name) {
        return [&order, mode, name] {
            StartTransaction(mode);
            // The name is written on entry and again before the end, so two transactions that
            // overlap would mix their letters, as in "aXaX".
            order += name;
            DelayCurrentProcess(3);
            order += name;
            CancelTransaction();
        };
    };
    StartProcess(work(TransactionMode::Shared, 'a'));
    StartProcess(work(TransactionMode::Exclusive, 'X'));
    // At three letters, "aaX", the exclusive transaction is under way. Starting 'b' now shows that
    // a shared one has to wait for it.
    RunUntil([&] { return order.size() == 3; });
    RunInProcess(work(TransactionMode::Shared, 'b'));
    EXPECT_EQ(order, "aaXXbb");
}

// As the store applied them, so that a replay does the same: the record created under its lasting
// number, and the deletion last.
TEST_F(Transactions, TheLogHearsOfThemWholeAndAsTheyWereApplied) {
    struct Log : ChangeLog {
        void Append(const LoggedChange& change) override {
            heard.emplace_back(static_cast<int>(change.operation), change.record);
        }
        void ReportFailure() override {}
        ResultCode Sync() override { return kNoError; }
        std::vector<std::pair<int, RecordNumber>> heard;
    } log;
    const ScopedValue<ChangeLog*> listening(ActiveChangeLog, &log);
    MakeChanges();
    CancelTransaction();
    MakeChanges();
    ASSERT_TRUE(ValidateTransaction());
    AddRecord(table, {40});
    // The cancelled batch and the record with 99 do not appear. The created record gets number 3
    // because record 1 is deleted after it; the later AddRecord then reuses the freed number 1.
    EXPECT_EQ(log.heard, (std::vector<std::pair<int, RecordNumber>>{
                             {4, -1}, {3, 0}, {1, 3}, {2, 1}, {5, -1}, {1, 1}}));
}

}  // namespace
}  // namespace kz::test
