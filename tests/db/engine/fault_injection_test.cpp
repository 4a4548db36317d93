// One workload, with each of its file operations failing in turn.
#include <filesystem>
#include <map>

#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/record_reader.h"
#include "db/engine/records/transactions.h"
#include "language/errors.h"
#include "support/database_fixture.h"
#include "support/faulty_file_system.h"

namespace kz::test {
namespace {

// Each record's text, by its id.
using Contents = std::map<int32_t, std::string>;

class FaultInjection : public DatabaseTest {
protected:
    void CutPowerAtEachOperation(Survival survival);
    void FailEachOperationOnce(FileOperations kind);

private:
    static constexpr size_t kTinyCache = 1;

    void StartOver() {
        AbandonDataFile();
        std::filesystem::remove(DataPath());
        std::filesystem::remove(SegmentPath());
        reported = {};
        numbers = {};
        possible = {Contents()};
    }

    // Goes on after a failure, noting what was reported as done.
    void RunWorkload() {
        if (OpenDataFile(DataPath(), {kTinyCache}) != kNoError) return;
        for (int32_t id = 0; id < 12; ++id) Put(id, 3000);
        Flush();
        Remove(3);
        Put(4, 10);
        Transact([&] {
            Put(5, 9000);
            Remove(6);
            Put(20, 100);
        });
        WhileFlushing([&] { return CreateDataSegment(SegmentPath(), 0); });
        WhileFlushing([&] { return SetDataSegmentLimit(0, 1); });
        // So many writes that it is validated as a large one.
        Transact([&] {
            for (int round = 0; round < 202; ++round) Put(30 + round % 2, size_t(round));
            Remove(7);
        });
        Put(8, 5000);
        Flush();
        Put(9, 5000);
    }

    Contents StoredContents() const {
        Contents contents;
        RecordReader reader(table);
        while (const auto entry = reader.Next()) {
            const FieldArray& fields = TableFields(table);
            contents[std::get<int32_t>(ReadStoredField(fields, entry->stored, 1))] =
                FieldValueText(ReadStoredField(fields, entry->stored, 2));
        }
        EXPECT_EQ(reader.Error(), kNoError);
        return contents;
    }

    void ExpectToReopenAtAFlush() {
        AbandonDataFile();
        ASSERT_EQ(OpenDataFile(DataPath()), kNoError);
        ExpectSoundDataFile();
        EXPECT_GT(std::ranges::count(possible, StoredContents()), 0);
    }

    void Flush() { WhileFlushing(FlushDataFile); }

    static std::string SegmentPath() { return DataPath() + ".DAX"; }

    void WhileFlushing(const std::function<ResultCode()>& flush) {
        if (flush() == kNoError) possible.clear();
        possible.push_back(reported);
    }

    void Put(int32_t id, size_t size) {
        const std::string text(size, static_cast<char>('a' + id));
        if (numbers.contains(id)) {
            if (ChangeRecord(table, numbers[id], {id, AsBytes(text)})) reported[id] = text;
        } else if (const RecordNumber added = AddRecord(table, {id, AsBytes(text)}); added >= 0) {
            numbers[id] = added;
            reported[id] = text;
        }
        TakeError();
    }

    void Remove(int32_t id) {
        if (numbers.contains(id) && DeleteRecord(table, numbers[id]) == kNoError)
            reported.erase(id);
        UnloadCurrentRecord(table);
        TakeError();
    }

    void Transact(const std::function<void()>& work) {
        const Contents before = reported;
        StartTransaction();
        work();
        // A large one flushes what came before it.
        possible.push_back(before);
        if (!ValidateTransaction()) reported = before;
        TakeError();
    }

    const TableNumber table = DefineTable(
        "Notes",
        {{"Id", FieldType::Longint, kFieldIndexed | kFieldUnique}, {"Text", FieldType::Text}});
    std::map<int32_t, RecordNumber> numbers;
    Contents reported;
    // What a crash may bring back: the last flush that succeeded, and those tried since.
    std::vector<Contents> possible;
};

// The run that nothing interrupted comes last, and must have had one operation fewer than there
// were tries: a count that disagreed with the points of failure would leave operations untried.
void ExpectEveryOperationTried(const FaultyFileSystem& disk, FileOperations kinds, int tries) {
    const int operations = disk.Count(kinds);
    EXPECT_EQ(operations, tries - 1);
    EXPECT_GT(operations, 0) << "the workload never reaches the file";
}

void FaultInjection::CutPowerAtEachOperation(Survival survival) {
    bool interrupted = true;
    for (int nth = 1; interrupted && !HasFailure(); ++nth) {
        SCOPED_TRACE(nth);
        StartOver();
        FaultyFileSystem disk;
        disk.FailFromNth(nth);
        RunWorkload();
        interrupted = disk.HasFailed();
        if (!interrupted) ExpectEveryOperationTried(disk, FileOperations::Changes, nth);
        disk.CutPower(survival, static_cast<uint64_t>(nth));
        ExpectToReopenAtAFlush();
    }
}

// Nothing that was reported as done may be lost, in the cache or after the next flush.
void FaultInjection::FailEachOperationOnce(FileOperations kind) {
    bool interrupted = true;
    for (int nth = 1; interrupted && !HasFailure(); ++nth) {
        SCOPED_TRACE(nth);
        StartOver();
        FaultyFileSystem disk;
        disk.FailNth(nth, kind);
        RunWorkload();
        interrupted = disk.HasFailed();
        if (!interrupted) ExpectEveryOperationTried(disk, kind, nth);
        disk.StopFailing();
        if (IsDataFileOpen()) {
            EXPECT_TRUE(StoredContents() == reported);
            // Every other time, the crash comes before the failure has been made good.
            if (nth % 2 == 0) Flush();
        }
        disk.CutPower(Survival::Torn, static_cast<uint64_t>(nth));
        ExpectToReopenAtAFlush();
    }
}

TEST_F(FaultInjection, ThePowerFailsAndUnsyncedWritesAreLost) {
    CutPowerAtEachOperation(Survival::Nothing);
}

TEST_F(FaultInjection, ThePowerFailsAndUnsyncedWritesAreTorn) {
    CutPowerAtEachOperation(Survival::Torn);
}

TEST_F(FaultInjection, TheProgramIsKilled) {
    CutPowerAtEachOperation(Survival::Everything);
}

TEST_F(FaultInjection, OpeningAFileFails) {
    FailEachOperationOnce(FileOperations::Opens);
}

TEST_F(FaultInjection, AReadFails) {
    FailEachOperationOnce(FileOperations::Reads);
}

TEST_F(FaultInjection, AWriteFails) {
    FailEachOperationOnce(FileOperations::Writes);
}

TEST_F(FaultInjection, ASyncFails) {
    FailEachOperationOnce(FileOperations::Syncs);
}

TEST_F(FaultInjection, CreatingAFileFails) {
    FailEachOperationOnce(FileOperations::Names);
}

}  // namespace
}  // namespace kz::test
