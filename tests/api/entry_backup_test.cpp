// The backup selectors, as a backup package freezes the database around its copying, and the
// printing selectors that the other printing tests do not reach.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "api/entry_test_block.h"
#include "db/engine/records/transactions.h"
#include "db/files/backup.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/shims/printing.h"
#include "support/application_text.h"
#include "support/database_fixture.h"

namespace kz::test {
namespace {

// Each pass of each worker adds one, so two equal readings mean that no worker ran between them.
int WorkerTurns = 0;

// What the package's procedure saw while the database was frozen.
struct Observed {
    int calls = 0;
    bool frozen = false;
    bool othersRan = false;
    std::string dataFileName;
    uint8_t fullBackup = 0;
    int32_t number2 = -1;
};
Observed Seen;

// Runs in the middle of the backup call, while the freeze is on, and only notes what it finds in
// Seen. The tests check those notes once the call or its process has ended.
void KZ_CALL CopyFiles(KZBackupEnvironment* environment) {
    ++Seen.calls;
    Seen.frozen = BackupFlags.frozen;
    const int turns = WorkerTurns;
    // Five yields give a worker that could still run the chance to do so and raise the counter. An
    // unchanged count then shows that the workers were really held, not merely not reached yet.
    for (int i = 0; i < 5; ++i) YieldToScheduler();
    Seen.othersRan = WorkerTurns != turns;
    // The name starts with a length byte, so "App.KZD" arrives as 7 followed by its seven
    // characters.
    Seen.dataFileName.assign(reinterpret_cast<const char*>(environment->dataFileName + 1),
                             environment->dataFileName[0]);
    Seen.fullBackup = environment->fullBackup;
    Seen.number2 = environment->number2;
}

class EntryBackup : public DatabaseTest {
protected:
    EntryBackup() {
        WorkerTurns = 0;
        // The counter and the notes are globals shared by the tests of this file, so each test
        // starts them afresh.
        Seen = {};
        EXPECT_EQ(OpenTables("  - {name: People, fields: [{name: Name, type: alpha}]}\n"), "");
    }
    // A test that stops at a failed assertion can leave the freeze on. Thawing here also runs
    // after tests that have already ended it.
    ~EntryBackup() override { ThawDatabase(); }

    static ProcessNumber StartWorker() {
        return StartProcess([] {
            // Processes take turns only when they yield, so the worker gives way on each pass and
            // leaves the loop once it is asked to abort.
            while (!CurrentProcess->abortRequested) {
                ++WorkerTurns;
                YieldToScheduler();
            }
        });
    }

    static Block BackupBlock(int32_t kind = 0) {
        Block block;
        block->reference = Ref32<void>(reinterpret_cast<void*>(&CopyFiles));
        block->number1 = kind;
        // A marker that shows whether the package's number travels to the procedure: the backup
        // process delivers 77, the direct call delivers 0.
        block->number2 = 77;
        return block;
    }
};

TEST_F(EntryBackup, TheProcedureRunsWhileEveryOtherProcessIsPausedAndThoseGoOnAfterwards) {
    const ProcessNumber worker = StartWorker();
    const ProcessNumber sleeper = StartWorker();
    // Paused before the freeze, so that the thaw can be seen to wake only what the freeze itself
    // had paused.
    PauseProcess(sleeper);
    RunInProcess([] {
        Block block = BackupBlock();
        EXPECT_EQ(block.Call(KZEpBackupCall), 0);
        EXPECT_EQ(block->number4, 1);
    });
    EXPECT_EQ(Seen.calls, 1);
    EXPECT_TRUE(Seen.frozen);
    EXPECT_FALSE(Seen.othersRan);
    EXPECT_EQ(Seen.dataFileName, "App.KZD");
    EXPECT_EQ(Seen.fullBackup, 1);
    // The direct call does not pass the package's numbers on.
    EXPECT_EQ(Seen.number2, 0);

    EXPECT_FALSE(BackupFlags.frozen);
    const int turns = WorkerTurns;
    RunUntil([&] { return WorkerTurns > turns; });
    EXPECT_EQ(GetProcessState(worker), ProcessState::Ready);
    EXPECT_EQ(GetProcessState(sleeper), ProcessState::Paused);
}

TEST_F(EntryBackup, ABackupProcessKeepsTheFreezeUntilThePackageEndsIt) {
    const ProcessNumber worker = StartWorker();
    ProcessNumber backup = 0;
    RunInProcess([&] {
        Block block = BackupBlock();
        block.SetName("Copier");
        EXPECT_EQ(block.Call(KZEpBeginBackupProcess), 0);
        backup = block->integer;
    });
    ASSERT_GT(backup, 0);
    EXPECT_EQ(GetProcessKind(backup), ProcessKind::Package);
    // The process ends here but the freeze must outlive it: the checks below still find the backup
    // running and the worker paused.
    RunUntilEnded(backup);
    EXPECT_EQ(Seen.calls, 1);
    EXPECT_EQ(Seen.number2, 77);

    Block running;
    EXPECT_EQ(running.Call(KZEpIsBackupRunning), 0);
    EXPECT_EQ(running->number1, 1);
    EXPECT_EQ(GetProcessState(worker), ProcessState::Paused);
    RunInProcess([] {
        Block again = BackupBlock();
        // A second freeze is refused before its procedure is called, which is why the count of
        // calls stays at 1.
        EXPECT_EQ(again.Call(KZEpBackupCall), kAlreadyFrozen);
    });
    EXPECT_EQ(Seen.calls, 1);

    Block end;
    EXPECT_EQ(end.Call(KZEpEndBackup), 0);
    EXPECT_EQ(running.Call(KZEpIsBackupRunning), 0);
    EXPECT_EQ(running->number1, 0);
    EXPECT_EQ(GetProcessState(worker), ProcessState::Ready);
}

TEST_F(EntryBackup, AFreezeIsRefusedBeforeAnythingIsPaused) {
    const struct {
        const char* what;
        int32_t kind;
        bool inTransaction;
        bool withProcedure;
        int16_t result;
        int32_t reached;
    } cases[] = {
        {"a transaction of the caller's", 0, true, true, -2, 1},
        {"a log backup without a log", 1, false, true, -4, 0},
        {"no procedure", 0, false, false, kBadParameter, -1},
    };
    const ProcessNumber worker = StartWorker();
    for (const auto& c : cases) {
        RunInProcess([&] {
            if (c.inTransaction) StartTransaction();
            Block block = BackupBlock(c.kind);
            if (!c.withProcedure) block->reference = Ref32<void>(nullptr);
            // Preset to -1 so that the row without a procedure can show that the block was left
            // unwritten. The other two rows expect 1 and 0 to be written over it.
            block->number4 = -1;
            EXPECT_EQ(block.Call(KZEpBackupCall), c.result) << c.what;
            EXPECT_EQ(block->number4, c.reached) << c.what;
            // Cancelled inside the same process, so that the transaction does not outlast its row.
            if (c.inTransaction) CancelTransaction();
        });
        EXPECT_FALSE(BackupFlags.frozen) << c.what;
        EXPECT_EQ(GetProcessState(worker), ProcessState::Ready) << c.what;
    }
    // Outside a process there is nobody to wait for the others.
    Block outside = BackupBlock();
    EXPECT_EQ(outside.Call(KZEpBackupCall), -1);
    EXPECT_EQ(Seen.calls, 0);
}

TEST_F(EntryBackup, PackagesSetTheRequestAndAskForScheduledBackups) {
    Block block;
    EXPECT_EQ(block.Call(KZEpSetBackupFlag), 0);
    EXPECT_TRUE(BackupFlags.requested);
    EXPECT_EQ(block.Call(KZEpClearBackupFlag), 0);
    EXPECT_FALSE(BackupFlags.requested);

    // Only kinds 1 and 2 name a procedure; without one installed, starting is prevented.
    block->number1 = 3;
    EXPECT_EQ(block.Call(KZEpStartScheduledBackup), 0);
    block->number1 = 1;
    EXPECT_EQ(block.Call(KZEpStartScheduledBackup), kBackupPrevented);
    EXPECT_EQ(block.Call(KZEpIsBackupRunning), 0);
    EXPECT_EQ(block->number1, 0);
}

TEST_F(EntryBackup, ThePrintRecordIsTheEnginesOwn) {
    // A temporary record stands in for the engine's, so the test has a known handle to compare
    // with. The selector must give that very handle, not a copy.
    const Handle saved = std::exchange(PrintRecord, toolbox::NewHandleClear(kPrintRecordSize));
    Block block;
    EXPECT_EQ(block.Call(KZEpGetPrintRecord), 0);
    EXPECT_EQ(block->reference.Get(), static_cast<void*>(PrintRecord));
    // Puts the saved record back first and disposes of the temporary one that the exchange
    // returns, so PrintRecord never names a freed handle.
    toolbox::DisposeHandle(std::exchange(PrintRecord, saved));
}

}  // namespace
}  // namespace kz::test
