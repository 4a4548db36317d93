/*
 * Checks the file layer at two levels: the toolbox calls that take engine-style names, volume
 * references and a file mark, and the host calls that work on paths and byte offsets. The three
 * suites are names for one fixture, so they share its folder and its helpers for putting files
 * there and reading them back. Path tests go from spelling to host path and back, file tests
 * follow the mark and the open permissions, and the last suite cuts the power on a simulated disk
 * and looks at what is left. A test that needs faults declares that disk as a local before the
 * operations it is to disturb.
 */
#include "platform/toolbox/files.h"

#include <set>

#include "folder_fixture.h"
#include "platform/toolbox/folders.h"
#include "support/faulty_file_system.h"

namespace kz {
namespace {

using test::FaultyFileSystem;
using test::FileOperations;
using test::Survival;

using Paths = test::FolderTest;
using Files = test::FolderTest;
using PowerCuts = test::FolderTest;

// The count lives only in here, so a caller learns the result code but not how many bytes went
// out; tests of partial writes look at the file's content instead.
ResultCode Write(FileRef file, std::string_view text) {
    auto count = static_cast<int32_t>(text.size());
    return TbFSWrite(file, count, text.data());
}

// 0x83 is É in Mac Roman, so the first row needs both a conversion of the character set and a
// match that ignores case.
TEST_F(Paths, FindFilesHoweverTheyAreSpelled) {
    Put("Data/Café.txt", "");
    Put("Data/twin", "");
    Put("Data/TWIN", "");
    const struct {
        std::string engine;
        std::string host;
    } cases[] = {
        {"data\\CAF\x83.TXT", HostPath("Data/Café.txt")},
        {"./Data//../DATA/new", HostPath("Data/new")},
        {"Data\\twin", HostPath("Data/twin")},
        {"Data\\TWIN", HostPath("Data/TWIN")},
        {EnginePathOf(HostPath("Data")) + "\\", HostPath("Data")},
        {"c:\\..\\..", "/"},
        {"", folder_},
    };
    // Where two names differ only in case, the exact spelling wins, as twin and TWIN show. A last
    // part that does not exist keeps its spelling, while the folder before it is still matched:
    // DATA/new becomes Data/new. Going up from the root stays at the root.
    for (const auto& [engine, host] : cases) EXPECT_EQ(HostPathOf(engine).value, host) << engine;

    EXPECT_EQ(HostPathOf("D:\\x").code, kNoSuchVolume);
    EXPECT_EQ(HostPathOf("\\\\server\\x").code, kNoSuchVolume);
    EXPECT_EQ(HostPathOf("x", 12345).code, kNoSuchVolume);
    EXPECT_EQ(HostPathOf("x", 0, INT32_MIN).code, kFolderNotFound);
    EXPECT_EQ(HostPathOf(std::string_view("a\0b", 3)).code, kBadFileName);
    // The name is 255 bytes in Mac Roman, but é takes two bytes in UTF-8, so the host would get
    // 510, beyond the 255 that common file systems allow.
    EXPECT_EQ(TbCreate(std::string(255, '\x8E'), 0, 0, 0), kBadFileName);
}

TEST_F(Paths, ReachHostNamesThatMacRomanCannotSpell) {
    // The names hold Cyrillic letters, an é in both its decomposed and its composed form, the
    // engine's own separator, and a byte that is not valid UTF-8. Each has to come back byte for
    // byte, so normalising or replacing anything on the way would break the round trip.
    for (const char* name : {"Иван/a", "e\xCC\x81t\xC3\xA9/b", "back\\slash", "bad\xFF"}) {
        Put(name, "");
        EXPECT_EQ(HostPathOf(EnginePathOf(HostPath(name))).value, HostPath(name));
    }
    // The letter И is D0 98 in UTF-8, and each of these bytes is escaped on its own.
    EXPECT_EQ(EngineNameOf("aИ"), "a%D0%98");
}

// Links are followed as long as they stay in the folder; one that leaves it is as good as missing.
TEST_F(Paths, APathBeneathAFolderStaysInIt) {
    Put("site/pages/a.txt", "a");
    Put("secret.txt", "s");
    std::filesystem::create_symlink(HostPath("site/pages/a.txt"), HostPath("site/inside"));
    std::filesystem::create_symlink(HostPath("secret.txt"), HostPath("site/outside"));
    std::filesystem::create_symlink("../secret.txt", HostPath("site/up"));
    std::filesystem::create_symlink(HostPath("site/pages"), HostPath("site/linked"));
    std::filesystem::create_symlink("..", HostPath("site/above"));
    // Expected paths are compared as strings, so both are made canonical first; otherwise a link
    // above the test's folder would make equal places look different.
    const std::string site = host::CanonicalPath(HostPath("site")).value;
    const std::string a = host::CanonicalPath(HostPath("site/pages/a.txt")).value;
    const struct {
        const char* relative;
        std::string canonical;
    } cases[] = {
        {"pages/a.txt", a},
        {"pages/../pages/a.txt", a},
        {"inside", a},
        {"outside", ""},
        {"up", ""},
        {"../secret.txt", ""},
        {"missing", ""},
        {"linked/a.txt", a},
        {"above/secret.txt", ""},
    };
    for (const auto& [relative, canonical] : cases) {
        const ResultOr<std::string> found = host::CanonicalPathBeneath(site, relative);
        EXPECT_EQ(found.Ok() ? found.value : "", canonical) << relative;
        // Opened as it is found, the file is the one named.
        const ResultOr<host::FileBeneath> opened = host::OpenFileBeneath(site, relative);
        EXPECT_EQ(opened.Ok() ? opened.value.path : "", canonical) << relative;
        if (!opened.Ok()) continue;
        ASSERT_TRUE(opened.value.file) << relative;
        ByteVector bytes(opened.value.status.size);
        EXPECT_EQ(opened.value.file->ReadAt(0, bytes), kNoError);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "a") << relative;
    }
    // A folder can be opened this way too, but then only the status is filled in and there is no
    // file to read.
    const ResultOr<host::FileBeneath> folder = host::OpenFileBeneath(site, "pages");
    ASSERT_TRUE(folder.Ok());
    EXPECT_TRUE(folder.value.status.isFolder);
    EXPECT_FALSE(folder.value.file);
}

// The folder is kept open between calls, but what it holds is that of the folder with its name.
TEST_F(Paths, APathBeneathAFolderIsFollowedFromTheFolderThatHasTheName) {
    Put("site/old.txt", "o");
    const std::string site = host::CanonicalPath(HostPath("site")).value;
    EXPECT_EQ(host::CanonicalPathBeneath(site, "old.txt").value, site + "/old.txt");
    // From here the name site belongs to a new folder while the old one lives on as moved. A
    // lookup through a stale open folder would still find old.txt; the second pair of renames
    // checks the same in the other direction.
    std::filesystem::rename(HostPath("site"), HostPath("moved"));
    Put("site/new.txt", "n");
    EXPECT_FALSE(host::CanonicalPathBeneath(site, "old.txt").Ok());
    EXPECT_EQ(host::CanonicalPathBeneath(site, "new.txt").value, site + "/new.txt");
    std::filesystem::rename(HostPath("site"), HostPath("newer"));
    std::filesystem::rename(HostPath("moved"), HostPath("site"));
    EXPECT_EQ(host::CanonicalPathBeneath(site, "old.txt").value, site + "/old.txt");
    EXPECT_FALSE(host::CanonicalPathBeneath(site, "new.txt").Ok());
}

TEST_F(Paths, WorkingDirectoriesAndSpecsNameFolders) {
    Put("sub/Café.KZD", "12345");
    // The path spells é as E9, its Windows code, while the spec's name holds 8E, its Mac Roman
    // code. The spec also takes the case found on disk, not the one asked for.
    const auto [code, spec] = TbPathToFSSpec("SUB\\caf\xE9.kzd");
    ASSERT_EQ(code, kNoError);
    EXPECT_EQ(spec.name, "Caf\x8E.KZD");
    EXPECT_EQ(TbFSSpecToPath(spec).value, EngineFolderPathOf(folder_) + "sub\\Caf\xE9.KZD");
    EXPECT_EQ(TbOpenWD(kRootVolume, spec.directory).value, spec.volume);
    EXPECT_EQ(TbPBGetCatInfo(spec.volume).value.path, EngineFolderPathOf(folder_) + "sub\\");
    EXPECT_EQ(TbPBGetCatInfo(kRootVolume).value.directory, kRootDirectory);

    // The default volume matters only while the bare name is being opened: the file still reports
    // its own folder after the previous default is back.
    const VolumeRef previous = TbGetVol().value;
    ASSERT_EQ(TbSetVol(spec.volume), kNoError);
    const FileRef file = TbFSOpen(spec.name, kDefaultVolume).value;
    ASSERT_EQ(TbSetVol(previous), kNoError);
    EXPECT_EQ(TbGetVRefNum(file).value, spec.volume);

    // A missing file still yields a usable spec along with its error, whereas a missing folder
    // gives a different code.
    const auto missing = TbFSMakeFSSpec(spec.volume, 0, "new");
    EXPECT_EQ(missing.code, kFileNotFound);
    EXPECT_EQ(missing.value.name, "new");
    EXPECT_EQ(TbFSMakeFSSpec(spec.volume, 0, "no\\new").code, kFolderNotFound);

    TbSetFileTypeTable(std::vector<FileTypeRow>{{"dat5"_code, "kzd", "Data file"}});
    EXPECT_EQ(TbGetFInfo(spec.name, spec.volume).value.type, "dat5"_code);
    // The extension counts only in the last part of a path, here b, which has none.
    EXPECT_EQ(FileTypeOfName("a.kzd\\b"), kUnknownFileType);
}

TEST_F(Files, TheMarkStaysInsideTheFile) {
    ASSERT_EQ(TbCreate("f", 0, 0, 0), kNoError);
    EXPECT_EQ(TbCreate("F", 0, 0, 0), kFileExists);
    const FileRef file = TbFSOpen("f", 0).value;
    ASSERT_EQ(Write(file, "0123456789"), kNoError);

    // The mark goes to 6 of 10, so a read of 8 bytes delivers 4, sets the count to 4 and reports
    // the end of the file.
    ASSERT_EQ(TbSetFPos(file, PositionMode::FromEnd, -4), kNoError);
    char buffer[8];
    int32_t count = sizeof buffer;
    EXPECT_EQ(TbFSRead(file, count, buffer), kEndOfFile);
    EXPECT_EQ(std::string_view(buffer, count), "6789");

    // From 10, a step of -11 would land at -1, and one of INT64_MAX would overflow a plain sum.
    // Both are refused with the mark still at 10.
    EXPECT_EQ(TbSetFPos(file, PositionMode::FromMark, -11), kBadFilePosition);
    EXPECT_EQ(TbSetFPos(file, PositionMode::FromMark, INT64_MAX), kEndOfFile);
    EXPECT_EQ(TbGetFPos(file).value, 10);
    // Shortening the file pulls the mark back from 10 to 3, which is why the x lands right after
    // 012.
    ASSERT_EQ(TbSetEOF(file, 3), kNoError);
    ASSERT_EQ(Write(file, "x"), kNoError);
    EXPECT_EQ(Content("f"), "012x");

    ASSERT_EQ(TbFSClose(file), kNoError);
    // A closed reference is not handed out again at once, so a stale one is refused instead of
    // reaching the newly opened file.
    EXPECT_NE(TbFSOpen("f", 0).value, file);
    EXPECT_EQ(Write(file, "y"), kBadFileReference);
}

// Two writers are accepted only if both ask for sharing; a reader can join a writer in either
// order. Inside this test Write means the permission, which hides the helper function of that
// name.
TEST_F(Files, HaveOneWriterOrOnlySharedOnes) {
    using enum FilePermission;
    const struct {
        FilePermission first;
        FilePermission second;
        ResultCode expected;
    } cases[] = {
        {ReadWrite, ReadWrite, kFileAlreadyOpen},
        {ReadWrite, WhateverIsAllowed, kFileAlreadyOpen},
        {SharedReadWrite, Write, kFileAlreadyOpen},
        {SharedReadWrite, SharedReadWrite, kNoError},
        {ReadWrite, Read, kNoError},
        {Read, ReadWrite, kNoError},
    };
    Put("f", "");
    for (const auto& [first, second, expected] : cases) {
        const FileRef held = TbPBHOpen("f", 0, first).value;
        // Even a file held only for reading cannot be deleted. Each row closes what it opened, or
        // the delete after the loop would be refused as well.
        EXPECT_EQ(TbFSDelete("f", 0), kFileBusy);
        const auto [code, other] = TbPBHOpen("f", 0, second);
        EXPECT_EQ(code, expected);
        EXPECT_EQ(TbFSClose(held), kNoError);
        if (code == kNoError) {
            EXPECT_EQ(TbFSClose(other), kNoError);
        }
    }
    EXPECT_EQ(TbFSDelete("f", 0), kNoError);
    EXPECT_EQ(TbFSOpen("f", 0).code, kFileNotFound);
}

TEST_F(Files, ReadOnlyOnesCannotBeChanged) {
    Put("f", "kept");
    ASSERT_EQ(host::Files().SetPermissions(HostPath("f"), 0444), kNoError);
    EXPECT_EQ(TbPBHOpen("f", 0, FilePermission::ReadWrite).code, kFileLocked);
    EXPECT_EQ(TbFSDelete("f", 0), kFileLocked);
    EXPECT_EQ(host::ReplaceWholeFile(HostPath("f"), {}), kFileLocked);
    // Without an explicit permission the open succeeds for reading alone, so the refusal comes
    // only at the write.
    EXPECT_EQ(Write(TbFSOpen("f", 0).value, "x"), kNotOpenForWriting);
    EXPECT_EQ(Content("f"), "kept");
}

TEST_F(Files, PositionsPassFourGigabytes) {
    constexpr uint64_t kFar = 5'000'000'000;
    const auto file = host::Files().Open(HostPath("sparse"), host::OpenMode::CreateNew).value;
    ASSERT_EQ(file->WriteAt(kFar, AsBytes("ab")), kNoError);
    EXPECT_EQ(file->Size().value, kFar + 2);
    // The buffer starts as FF so that the 0 can only come from the gap before the written bytes.
    // The offset is beyond 4,294,967,296, so one cut to 32 bits would miss.
    ByteVector bytes(3, 0xFF);
    EXPECT_EQ(file->ReadAt(kFar - 1, bytes), kNoError);
    EXPECT_EQ(bytes, (ByteVector{0, 'a', 'b'}));
    EXPECT_EQ(file->ReadAt(kFar, bytes), kEndOfFile);
}

TEST_F(Files, AFailedWriteLeavesTheMarkForTheRetry) {
    Put("f", "");
    FaultyFileSystem disk;
    const FileRef file = TbFSOpen("f", 0).value;
    disk.FailNth(2, FileOperations::Writes, kDiskFull);
    EXPECT_EQ(Write(file, "ab"), kNoError);
    // Half of cdef reaches the disk before the failure, but the mark stays at 2. The retry
    // therefore overwrites cd; a mark moved to 4 would have left abcdCDEF.
    EXPECT_EQ(Write(file, "cdef"), kDiskFull);
    EXPECT_EQ(Content("f"), "abcd");
    EXPECT_EQ(Write(file, "CDEF"), kNoError);
    EXPECT_EQ(Content("f"), "abCDEF");
}

TEST_F(PowerCuts, OnlyWhatWasFlushedSurvives) {
    Put("deleted", "back");
    FaultyFileSystem disk;
    const auto create = [](const char* name) {
        EXPECT_EQ(TbCreate(name, 0, 0, 0), kNoError);
        const FileRef file = TbFSOpen(name, 0).value;
        EXPECT_EQ(Write(file, "saved"), kNoError);
        return file;
    };
    EXPECT_EQ(TbFSClose(create("closed")), kNoError);
    const FileRef open = create("open");
    ASSERT_EQ(TbFlushVol(0), kNoError);
    ASSERT_EQ(Write(open, " and lost"), kNoError);
    // Flushing a file saves its content but not its entry in the folder. With no volume flush
    // after its creation, the file is gone after the cut, and the unflushed delete is undone in
    // the same way.
    ASSERT_EQ(TbFlushFile(create("unnamed")), kNoError);
    ASSERT_EQ(TbFSDelete("deleted", 0), kNoError);

    disk.CutPower();
    EXPECT_EQ(Content("closed"), "saved");
    EXPECT_EQ(Content("open"), "saved");
    EXPECT_EQ(Content("unnamed"), "(missing)");
    EXPECT_EQ(Content("deleted"), "back");
    // A reference from before the cut is dead, though the file itself can be opened anew.
    EXPECT_EQ(Write(open, "x"), kIoError);
    EXPECT_EQ(TbFSOpen("open", 0).code, kNoError);
}

TEST_F(PowerCuts, TearWritesAtSectors) {
    constexpr size_t kSector = 512;
    Put("f", std::string(64 * kSector, 'o'));
    FaultyFileSystem disk;
    ASSERT_EQ(Write(TbFSOpen("f", 0).value, std::string(64 * kSector, 'n')), kNoError);
    disk.CutPower(Survival::Torn, 1);

    const std::string content = Content("f");
    std::set<std::string> sectors;
    for (size_t at = 0; at < content.size(); at += kSector)
        sectors.insert(content.substr(at, kSector));
    // A sector holding both letters would add a third string to the set, so exactly two mean that
    // each sector is wholly old or wholly new.
    EXPECT_EQ(sectors, (std::set{std::string(kSector, 'n'), std::string(kSector, 'o')}));
}

TEST_F(PowerCuts, AReplacedFileIsWhollyOldOrWhollyNew) {
    const std::string before(2000, 'o');
    const std::string after(3000, 'n');
    for (int seed = 0; seed < 9; ++seed) {
        // The failure moves one operation further each time, until the replacement finishes
        // without meeting it; that run ends the loop.
        for (int nth = 1;; ++nth) {
            FaultyFileSystem disk;
            Put("f", before);
            disk.FailFromNth(nth);
            const ResultCode code = host::ReplaceWholeFile(HostPath("f"), AsBytes(after));
            const bool interrupted = disk.HasFailed();
            // The remainder takes each of the values 0 to 2 three times, with a different seed
            // each time.
            disk.CutPower(static_cast<Survival>(seed % 3), seed);

            EXPECT_EQ(code != kNoError, interrupted);
            // An interrupted replacement may leave either content, since the failure can come
            // after the new file is in place. One that reported success must survive the cut
            // without a flush by the caller.
            EXPECT_TRUE(Content("f") == after || (interrupted && Content("f") == before)) << nth;
            if (!interrupted) break;
        }
    }
}

}  // namespace
}  // namespace kz
