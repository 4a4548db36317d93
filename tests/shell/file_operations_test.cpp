// Files, folders and drives by the engine's paths.
#include "shell/win32/file_operations.h"

#include <algorithm>

#include "platform/toolbox/paths.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

using FileOperations = ResourceTest;

// Gives the engine's form of the path to a file in the default folder, where WriteFile puts the
// files of these tests.
std::string EnginePath(std::string_view name) {
    return EnginePathOf(host::JoinPath(DefaultFolder(), name));
}

TEST_F(FileOperations, SizesDatesAndFlagsOfAFile) {
    WriteFile("Report.TXT", "twelve bytes");
    const std::string path = EnginePath("Report.TXT");
    // The text written is its own description: it is twelve bytes long.
    EXPECT_EQ(GetFileSizeReal(path).value, 12.0);

    const FileDates dates{.created = {2001, 2, 3, 4, 5, 6}, .modified = {2002, 3, 4, 5, 6, 7}};
    ASSERT_EQ(SetFileDates(path, dates), kNoError);
    const auto [code, read] = GetFileDates(path);
    ASSERT_EQ(code, kNoError);
    EXPECT_EQ(read.modified.year, 2002);
    EXPECT_EQ(read.modified.second, 7);

    EXPECT_FALSE(GetFileFlags(path).value.locked);
    ASSERT_EQ(SetFileReadOnly(path, true), kNoError);
    ASSERT_EQ(SetFileReadOnly(path, true), kNoError) << "setting it again changes nothing";
    EXPECT_TRUE(GetFileFlags(path).value.locked);
    ASSERT_EQ(SetFileReadOnly(path, false), kNoError);
    EXPECT_FALSE(GetFileFlags(path).value.locked);

    // Each call reports a missing file through its code, the one that sets a flag as well as those
    // that read.
    const std::string missing = EnginePath("Missing.TXT");
    EXPECT_EQ(GetFileSizeReal(missing).code, kFileNotFound);
    EXPECT_EQ(GetFileDates(missing).code, kFileNotFound);
    EXPECT_EQ(GetFileFlags(missing).code, kFileNotFound);
    EXPECT_EQ(SetFileReadOnly(missing, true), kFileNotFound);
    EXPECT_EQ(GetFileSizeReal(EnginePathOf(DefaultFolder())).code, kFileNotFound) << "a folder";
}

// With Fail, an existing target is reported as kFileNotFound although the source is there, so this
// code alone does not tell which of the two files was the trouble.
TEST_F(FileOperations, CopyingRespectsAnExistingFileAndMovingRenames) {
    WriteFile("a.TXT", "first");
    WriteFile("b.TXT", "second");
    const std::string a = EnginePath("a.TXT");
    const std::string b = EnginePath("b.TXT");
    EXPECT_EQ(CopyFileByName(a, b, host::IfTargetExists::Fail), kFileNotFound);
    EXPECT_EQ(ReadFile("b.TXT"), "second");
    EXPECT_EQ(CopyFileByName(a, b, host::IfTargetExists::Replace), kNoError);
    EXPECT_EQ(ReadFile("b.TXT"), "first");
    EXPECT_EQ(MoveFileByName(a, EnginePath("c.TXT")), kNoError);
    EXPECT_EQ(ReadFile("c.TXT"), "first");
    // The first move took a.TXT away, so there is no source left.
    EXPECT_EQ(MoveFileByName(a, EnginePath("d.TXT")), kFileNotFound);
}

TEST_F(FileOperations, AFolderIsSearchedForOneKindOfEntry) {
    WriteFile("one.TXT", "");
    WriteFile("two.TXT", "");
    WriteFile("three.DAT", "");
    // The folder's name matches the pattern for files, so only the kind of entry can keep it out
    // of the first search.
    std::filesystem::create_directory(HostPath("Sub.TXT"));
    const auto files = FindFolderEntries(EnginePath("*.TXT"), EntryKind::File);
    ASSERT_EQ(files.code, kNoError);
    std::vector<std::string> names;
    for (const PString255& name : files.value) names.emplace_back(name.View());
    // The order in which a folder lists its entries is not fixed.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"one.TXT", "two.TXT"}));
    const auto folders = FindFolderEntries(EnginePath("*"), EntryKind::Folder);
    ASSERT_EQ(folders.value.size(), 1u) << "the dot names are left out";
    EXPECT_EQ(folders.value[0], PString255("Sub.TXT"));
}

TEST_F(FileOperations, DrivesAreNamedByTheirRoot) {
    // A bare drive gets its backslash, c: becoming c:\, and a network path, which has no drive
    // letter, comes back whole.
    const std::pair<const char*, const char*> roots[] = {
        {"D:\\Data\\x", "D:\\"}, {"c:", "c:\\"}, {"\\\\server\\share\\f", "\\\\server\\share\\f"}};
    for (const auto& [path, root] : roots) EXPECT_EQ(DriveRootOf(path), PString255(root)) << path;

    // Only the drive matters; the rest of the path need not exist.
    EXPECT_TRUE(IsDriveAvailable("C:\\anything"));
    EXPECT_FALSE(IsDriveAvailable("Q:\\"));
    const auto space = GetDriveSpace("C:\\");
    ASSERT_EQ(space.code, kNoError);
    EXPECT_GE(space.value.totalBytes, space.value.freeBytes);
    EXPECT_GT(space.value.freeBytes, 0);
    EXPECT_EQ(GetDriveSpace("Q:\\").code, kNoSuchVolume);

    // This count has 32 bits and stops at INT32_MAX - 1. A disk with 3,000,000,000 bytes free
    // gives 2147483646 here, while GetDriveSpace gives the full number.
    const auto free = GetVolumeFreeBytes(kDefaultVolume);
    ASSERT_EQ(free.code, kNoError);
    // Others write to the disk between the two calls, so only the cap is compared exactly.
    if (space.value.freeBytes >= INT32_MAX) {
        EXPECT_EQ(free.value, INT32_MAX - 1);
    } else {
        EXPECT_LE(free.value, INT32_MAX - 1);
    }
}

}  // namespace
}  // namespace kz::test
