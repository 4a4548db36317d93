/*
 * Makes chosen disk operations fail and checks how the retrying reads and writes and the read-only
 * test respond. The first test keeps one file open throughout, so its position and the retry count
 * carry over from step to step. The second looks at a file by name and compares its contents
 * afterwards.
 */
#include "shell/resources/file_io.h"

#include "foundation/last_error.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/files.h"
#include "support/fake_clock.h"
#include "support/faulty_file_system.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

class FileIo : public ResourceTest {
protected:
    FakeClock clock_;
    FaultyFileSystem disk_;
};

TEST_F(FileIo, OnlyAnInputOutputErrorGetsOneMoreTry) {
    WriteFile("data", "0123456789");
    const FileRef file = OpenFileReadWrite("data", 0);
    const int32_t retriesBefore = FileRetryCount;
    const uint32_t start = toolbox::TickCount();
    ByteVector buffer(2);

    // The first read takes "01". The second fails once, and its retry must still get "23", so a
    // failed try may not move the file position.
    disk_.FailNth(2, FileOperations::Reads);
    EXPECT_EQ(ReadFileRetry(buffer, file), kNoError);
    EXPECT_EQ(ReadFileRetry(buffer, file), kNoError);
    EXPECT_EQ(AsText(buffer), "23");
    disk_.FailNth(1, FileOperations::Writes);
    EXPECT_EQ(WriteLongInFileOrder("abcd"_code, file, ByteOrder::Big), kNoError);
    EXPECT_EQ(ReadFile("data"), "0123abcd89");
    EXPECT_EQ(FileRetryCount, retriesBefore + 2);
    EXPECT_GE(TicksSince(start), 19);

    disk_.FailNth(1, FileOperations::Writes, kDiskFull);
    EXPECT_EQ(WriteFileRetry(buffer, file), kDiskFull);
    disk_.FailFromNth(1, FileOperations::Reads);
    EXPECT_EQ(ReadFileRetry(buffer, file), kIoError);
    EXPECT_EQ(LastError, kIoError);
    // Still only two more: a full disk gets no retry, and a retry that fails as well is not
    // counted.
    EXPECT_EQ(FileRetryCount, retriesBefore + 2);
    EXPECT_EQ(CloseFile(file), kNoError);
}

TEST_F(FileIo, TheReadOnlyTestNeverDamagesTheFile) {
    WriteFile("a.KZB", "first");
    EXPECT_FALSE(IsFileReadOnly("a.KZB", 0));
    // The test made no companion, and a missing one counts as read-only.
    EXPECT_TRUE(IsFileReadOnly("a.KZB", 0, FilePart::ResourceCompanion));

    disk_.FailFromNth(1, FileOperations::Reads);
    EXPECT_FALSE(IsFileReadOnly("a.KZB", 0));
    // A failed read says nothing about writing, but a locked volume does.
    disk_.FailFromNth(1, FileOperations::Writes, kVolumeLocked);
    EXPECT_TRUE(IsFileReadOnly("a.KZB", 0));
    disk_.StopFailing();
    EXPECT_EQ(ReadFile("a.KZB"), "first");

    MakeReadOnly("a.KZB");
    EXPECT_TRUE(IsFileReadOnly("a.KZB", 0));
}

}  // namespace
}  // namespace kz::test
