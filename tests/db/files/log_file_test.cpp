// The log: what it brings back after a crash, and the logs that it refuses.
#include <filesystem>
#include <fstream>

#include "db/engine/data_file.h"
#include "db/engine/records/current_record.h"
#include "db/engine/records/transactions.h"
#include "db/files/log/log_file.h"
#include "db/files/structure_file.h"
#include "support/structure_fixture.h"

namespace kz::test {
namespace {

class LogFile : public StructureTest {
protected:
    // Ends the program without flushing: the data file stays as its last flush left it, and the
    // log as far as it was written.
    static void Crash() {
        AbandonDataFile();
        ReleaseLogFile();
        CloseDatabaseFiles();
    }

    static void OpenWithLog() {
        BuildShop();
        ASSERT_EQ(Open(), std::nullopt);
        ASSERT_EQ(OpenOrCreateLogFile("Shop.KLG"), kNoError);
        EXPECT_EQ(LogFilePath(), HostPath("Shop.KLG"));
        EXPECT_EQ(StoredLogName(), "Shop.KLG");
    }

    static constexpr RecordNumber kShown = 6;

    // Each record number in turn with the customer's id and name; "-" where there is none.
    static std::string Customers() {
        std::string view;
        for (RecordNumber record = 0; record < kShown; ++record)
            view += StoredValue(1, record, 1) + ":" + StoredValue(1, record, 2) + " ";
        return view;
    }
};

TEST_F(LogFile, BringsBackTheChangesSinceTheLastFlush) {
    OpenWithLog();
    const RecordNumber ada = AddRecord(1, {1, Alpha("Ada")});
    ASSERT_EQ(FlushDataFile(), kNoError);
    const RecordNumber bob = AddRecord(1, {2, Alpha("Bob")});
    const RecordNumber cy = AddRecord(1, {3, Alpha("Cy")});
    ASSERT_TRUE(ChangeRecord(1, ada, {std::monostate{}, Alpha("Ada L.")}));
    ASSERT_EQ(DeleteRecord(1, cy), kNoError);
    Crash();

    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(1, ada, 2), "Ada L.");
    EXPECT_EQ(StoredValue(1, bob, 2), "Bob");
    EXPECT_EQ(StoredValue(1, cy, 2), "-");
    ExpectSoundDataFile();
    // It goes on logging, and a second crash loses nothing either.
    const RecordNumber dee = AddRecord(1, {4, Alpha("Dee")});
    Crash();
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(1, dee, 2), "Dee");
    EXPECT_EQ(StoredValue(1, bob, 2), "Bob");
}

// A transaction that creates, changes and deletes records, and a change after it to a record that
// it created, come back just as they were before the crash.
TEST_F(LogFile, BringsBackAValidatedTransactionAsItWasApplied) {
    OpenWithLog();
    const RecordNumber ada = AddRecord(1, {1, Alpha("Ada")});
    const RecordNumber bob = AddRecord(1, {2, Alpha("Bob")});
    ASSERT_EQ(FlushDataFile(), kNoError);
    RunInProcess([&] {
        StartTransaction();
        AddRecord(1, {3, Alpha("Cy")});
        ASSERT_EQ(DeleteRecord(1, bob), kNoError);
        ASSERT_TRUE(ChangeRecord(1, ada, {std::monostate{}, Alpha("Ada L.")}));
        AddRecord(1, {4, Alpha("Dee")});
        ASSERT_TRUE(ValidateTransaction());
    });
    RecordNumber cy = 0;
    while (cy < kShown && StoredValue(1, cy, 1) != "3") ++cy;
    ASSERT_LT(cy, kShown) << Customers();
    ASSERT_TRUE(ChangeRecord(1, cy, {std::monostate{}, Alpha("Cy D.")}));
    const std::string before = Customers();
    Crash();

    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(Customers(), before);
    ExpectSoundDataFile();
}

TEST_F(LogFile, DropsWhatACrashLeftOfTheLastEntry) {
    OpenWithLog();
    const RecordNumber ada = AddRecord(1, {1, Alpha("Ada")});
    Crash();
    std::ofstream(HostPath("Shop.KLG"), std::ios::binary | std::ios::app) << std::string(30, '\7');
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(1, ada, 2), "Ada");
    const RecordNumber bob = AddRecord(1, {2, Alpha("Bob")});
    Crash();
    ASSERT_EQ(Open(), std::nullopt);
    EXPECT_EQ(StoredValue(1, bob, 2), "Bob");
}

TEST_F(LogFile, RefusesALogThatDoesNotBelong) {
    OpenWithLog();
    AddRecord(1, {1, Alpha("Ada")});
    CloseDatabaseFiles();

    std::filesystem::copy_file(HostPath("Shop.KLG"), HostPath("Kept.KLG"));
    std::filesystem::remove(HostPath("Shop.KLG"));
    EXPECT_EQ(Open(), OpenProblem::LogMissing);

    // Another data file of the same structure is not the log's.
    std::filesystem::copy_file(HostPath("Kept.KLG"), HostPath("Shop.KLG"));
    std::filesystem::rename(HostPath("Shop.KZD"), HostPath("Kept.KZD"));
    EXPECT_EQ(Open(), OpenProblem::LogMismatch);

    std::filesystem::rename(HostPath("Kept.KZD"), HostPath("Shop.KZD"));
    std::filesystem::resize_file(HostPath("Shop.KLG"), 20);
    EXPECT_EQ(Open(), OpenProblem::LogDamaged);
    EXPECT_FALSE(StructureOpen);
    EXPECT_FALSE(IsDataFileOpen());
}

TEST_F(LogFile, ClosingItMakesTheStructureForgetIt) {
    OpenWithLog();
    ASSERT_EQ(CloseLogFile(), kNoError);
    EXPECT_EQ(LogFilePath(), "");
    EXPECT_EQ(StoredLogName(), "");
    CloseDatabaseFiles();
    std::filesystem::remove(HostPath("Shop.KLG"));
    EXPECT_EQ(Open(), std::nullopt);
}

}  // namespace
}  // namespace kz::test
