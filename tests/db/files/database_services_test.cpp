// The numbered parameters, the scheduled backups and the log write lock of an open database.
#include "db/files/backup.h"
#include "db/files/database_parameters.h"
#include "shell/processes/scheduler.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

using DatabaseServices = StructureTest;

// Given a third argument, the call stores it and returns the value from before; without one it
// just reads. Numbers out of range are changed rather than refused: 999999 is stored as 100000 and
// -5 as 0.
TEST_F(DatabaseServices, ParametersKeepTheirValuesInRange) {
    BuildShop();
    ASSERT_EQ(Open(), std::nullopt);
    using enum DatabaseParameter;
    const struct {
        int table;
        DatabaseParameter parameter;
        int32_t set;
        int32_t stored;
    } cases[] = {
        {1, FirstOfTable, 250, 250}, {2, FirstOfTable, 999999, 100000}, {1, LastOfTable, -5, 0},
        {0, ProcessOption, 3, 3},    {0, ProcessOption, 7, 2},
    };
    // The rows run in order on shared state. The last one stores 7 where the row before left 3 and
    // reads back 2, so a value out of range does not simply leave the old one standing.
    for (const auto& [table, parameter, set, stored] : cases) {
        GetSetDatabaseParameter(table, parameter, set);
        EXPECT_EQ(GetSetDatabaseParameter(table, parameter), stored) << static_cast<int>(parameter);
    }
    // Each table has its own, and unknown tables and parameters have none.
    EXPECT_EQ(GetSetDatabaseParameter(1, FirstOfTable), 250);
    EXPECT_EQ(GetSetDatabaseParameter(3, FirstOfTable, 5), 0);
    EXPECT_EQ(GetSetDatabaseParameter(1, static_cast<DatabaseParameter>(10), 5), 0);
    const int32_t cache = GetSetDatabaseParameter(0, CacheSize);
    // Setting the cache size gives back the size it had, not the new one.
    EXPECT_EQ(GetSetDatabaseParameter(0, CacheSize, cache + 1), cache);

    // Table parameters last as long as the database is open: the 250 stored above reads as 0 after
    // reopening.
    CloseDatabaseFiles();
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(GetSetDatabaseParameter(1, FirstOfTable), 0);
}

TEST_F(DatabaseServices, AScheduledBackupRunsItsProcedureOnce) {
    EXPECT_EQ(StartScheduledBackup(1), kBackupPrevented);
    BuildShop();
    ASSERT_EQ(Open(), std::nullopt);
    // The database is open now, but no hook is installed yet, so a start is still refused.
    EXPECT_EQ(StartScheduledBackup(2), kBackupPrevented);
    EXPECT_EQ(StartScheduledBackup(3), kBackupPrevented);

    int runs = 0;
    bool release = false;
    ScheduledBackupHooks[1] = [&] {
        ++runs;
        // The hook stays active until it is released; otherwise it could end before the second
        // start below is tried.
        RunUntil([&] { return release; });
    };
    RunInProcess([&] {
        // Set beforehand so that the check at the end can tell that the backup cleared it.
        BackupFlags.requested = true;
        EXPECT_EQ(StartScheduledBackup(2), kNoError);
        RunUntil([] { return BackupFlags.hookActive; });
        EXPECT_EQ(StartScheduledBackup(2), kBackupAlreadyRunning);
        release = true;
        // The hook refers to local variables of this test, so it must have ended before they go
        // away.
        RunUntil([] { return !BackupFlags.hookActive; });
    });
    EXPECT_EQ(runs, 1);
    EXPECT_FALSE(BackupFlags.requested);
    // The hooks outlive this test, and the one installed above refers to its variables.
    ScheduledBackupHooks = {};
}

TEST_F(DatabaseServices, TheLogWriteLockNestsAndWaitsForItsOwner) {
    std::vector<std::string> steps;
    RunInProcess([&] {
        AcquireLogWriteLock();
        // The owner takes the lock a second time without blocking, and then has to release it
        // twice.
        AcquireLogWriteLock();
        const ProcessNumber owner = LogWriteLockOwner();
        EXPECT_NE(owner, 0);
        const ProcessNumber other = StartProcess([&] {
            AcquireLogWriteLock();
            steps.push_back("other has it");
            ReleaseLogWriteLock();
        });
        ReleaseLogWriteLock();
        // These turns give the other process the chance to take the lock, if one release were
        // enough to free it.
        for (int turn = 0; turn < 5; ++turn) YieldToScheduler();
        steps.push_back("released once");
        EXPECT_EQ(LogWriteLockOwner(), owner);
        ReleaseLogWriteLock();
        RunUntilEnded(other);
    });
    // The order of the steps is the proof: the other process got the lock after the second
    // release, not after the first.
    EXPECT_EQ(steps, (std::vector<std::string>{"released once", "other has it"}));
    EXPECT_EQ(LogWriteLockOwner(), 0);
}

}  // namespace
}  // namespace kz::test
