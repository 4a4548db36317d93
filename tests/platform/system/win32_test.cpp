/*
 * Tests the Win32 calls over the host system: files, profiles, the registry, named objects and the
 * event log. The file and profile tests start in the fixture's empty default folder, where their
 * relative names lead. A failed call answers false, null or nothing, and the reason is read from
 * GetLastError directly afterwards. Tests that compare times or log lines create a FakeClock
 * first, so that the time is known.
 */
#include <cstdlib>

#include "folder_fixture.h"
#include "platform/host/system_info.h"
#include "platform/win32/files.h"
#include "platform/win32/folders.h"
#include "platform/win32/named_objects.h"
#include "platform/win32/profile.h"
#include "platform/win32/registry.h"
#include "platform/win32/system.h"
#include "support/fake_clock.h"

namespace kz::win32 {
namespace {

using Win32Files = test::FolderTest;
using Profiles = test::FolderTest;

TEST_F(Win32Files, AWriterKeepsOthersOut) {
    FileHandle file =
        CreateFileA("a", FileAccess::ReadWrite, FileSharing::Read, FileDisposition::CreateNew);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(WriteFile(*file, AsBytes("abc")));
    // Three bytes are written, so two past the end is 5, and SetEndOfFile then stretches the file
    // to that length.
    EXPECT_EQ(SetFilePointer(*file, 2, SeekOrigin::End), 5);
    ASSERT_TRUE(SetEndOfFile(*file));
    // Six back from 5 would lie before the start, so the move is refused.
    EXPECT_EQ(SetFilePointer(*file, -6, SeekOrigin::Current), std::nullopt);
    EXPECT_EQ(GetFileSize(*file), 5);

    // The first handle lets others only read, so a second writer is refused however much it is
    // willing to share itself. The capital letter must lead to the same file.
    EXPECT_EQ(
        CreateFileA("A", FileAccess::Write, FileSharing::ReadWrite, FileDisposition::OpenExisting),
        nullptr);
    EXPECT_EQ(GetLastError(), Error::SharingViolation);
    EXPECT_FALSE(DeleteFileA("a"));
    EXPECT_FALSE(MoveFileA("a", "b"));
    // The open handle was what blocked the deletion, so the same call succeeds once it is closed.
    file.reset();
    EXPECT_TRUE(DeleteFileA("a"));
}

TEST_F(Win32Files, CopyingAndMovingReplaceOnlyWhenAsked) {
    const std::string large(600'000, 'x');
    Put("a", large);
    Put("b", "second");
    EXPECT_FALSE(CopyFileA("a", "B", host::IfTargetExists::Fail));
    EXPECT_FALSE(MoveFileA("a", "B"));
    EXPECT_EQ(Content("b"), "second");

    // Copying a file onto itself must not empty it, as the next copy still reads its content.
    EXPECT_TRUE(CopyFileA("a", "a", host::IfTargetExists::Replace));
    EXPECT_TRUE(CopyFileA("a", "B", host::IfTargetExists::Replace));
    EXPECT_EQ(Content("b"), large);
    // The target exists only as the file itself under another case, so this is a renaming and not
    // a clash.
    EXPECT_TRUE(MoveFileA("a", "A"));
    // The file replaced through "B" keeps its own spelling "b".
    EXPECT_EQ(host::Files().List(folder_).value, (std::vector<std::string>{"A", "b"}));
}

TEST_F(Win32Files, KeepAttributesAndTimes) {
    Put("a", "123");
    const DateSeconds modified = TbDate2Secs({1999, 7, 4, 12, 30, 15});
    ASSERT_TRUE(SetFileTime("a", modified, modified));
    ASSERT_TRUE(SetFileAttributesA("a", kReadOnlyAttribute));
    const auto information = GetFileAttributesExA("a");
    ASSERT_TRUE(information);
    EXPECT_EQ(information->attributes, kReadOnlyAttribute);
    EXPECT_EQ(information->modified, modified);
    EXPECT_FALSE(DeleteFileA("a"));

    // Whether a file can be hidden depends on the volume, but the answer must be the truth.
    const bool hidden = SetFileAttributesA("a", kHiddenAttribute);
    // Setting attributes replaces the whole set, so the read-only one is gone whether or not
    // hiding worked.
    EXPECT_EQ(GetFileAttributesA("a"), hidden ? kHiddenAttribute : 0);
}

TEST_F(Win32Files, AreFoundByWildcards) {
    // Put makes the folders within a name too, so "d/sub/x" also provides a folder for the search
    // to find.
    for (const char* name : {"d/a.txt", "d/ab.TXT", "d/a.txt.old", "d/plain", "d/sub/x"})
        Put(name, "");
    // The pattern *.* also takes names without a dot, such as "plain", and case is ignored in
    // folder and file names alike.
    const std::pair<const char*, const char*> cases[] = {
        {"d\\*.*", "./ ../ a.txt a.txt.old ab.TXT plain sub/ "},
        {"D/*.txt", "a.txt ab.TXT "},
        {"d\\?.t*d", "a.txt.old "},
        {"d\\none", ""},
    };
    for (const auto& [pattern, expected] : cases) {
        const auto found = FindFiles(pattern);
        // A pattern without matches still gives a list, an empty one. Only a missing folder gives
        // no result, as checked below.
        ASSERT_TRUE(found);
        std::string names;
        for (const FoundFile& file : *found) names += file.name + (file.isFolder ? "/ " : " ");
        EXPECT_EQ(names, expected);
    }
    EXPECT_FALSE(FindFiles("missing\\*"));
    // The folder still holds a file, so it is not removed.
    EXPECT_FALSE(RemoveDirectoryA("d\\sub"));
    EXPECT_EQ(GetDriveTypeA("D:\\"), DriveType::NoRootFolder);
}

TEST_F(Profiles, AreEditedWithoutDisturbingTheRest) {
    // Mixes both kinds of line ending, blanks around names, text beyond ASCII and a last line
    // without an end, so that an edit which rewrote other lines would show.
    Put("x.ini", "; Иван\r\n[ KZ ]\r\n MaxTime = -12 ticks\r\nname=\"café\"\r\n\r\n[All]\nDIB=1");
    // Section and key match in any case and without the blanks around them, and the number ends
    // before " ticks".
    EXPECT_EQ(GetPrivateProfileInt("kz", "MAXTIME", 7, ".\\X.INI"), -12);
    // The key exists, but in another section, so the default is returned.
    EXPECT_EQ(GetPrivateProfileInt("kz", "DIB", 7, ".\\X.INI"), 7);
    // The file holds UTF-8, while callers get Windows-1252.
    EXPECT_EQ(GetPrivateProfileString("KZ", "name", "", ".\\x.ini"), "caf\xE9");

    EXPECT_TRUE(WritePrivateProfileString("KZ", "new", "1", ".\\x.ini"));
    EXPECT_TRUE(WritePrivateProfileString("KZ", "maxtime", std::nullopt, ".\\x.ini"));
    // A line break in the value would add a section of its own to the file, so it is refused and
    // nothing is written.
    EXPECT_FALSE(WritePrivateProfileString("KZ", "new", "1\n[All]", ".\\x.ini"));
    // The new entry follows the last one of its section, before the blank line. Untouched lines
    // keep their endings, and the last line gains one.
    EXPECT_EQ(Content("x.ini"), "; Иван\r\n[ KZ ]\r\nname=\"café\"\r\nnew=1\n\r\n[All]\nDIB=1\n");

    EXPECT_TRUE(WriteProfileString("KZ", "MDI", "1 2 3 4"));
    EXPECT_EQ(GetProfileString("KZ", "MDI", ""), "1 2 3 4");
    EXPECT_TRUE(host::Exists(host::HomeFolder() + "/WIN.INI"));
}

// The variables are restored when the test ends, so that later tests keep their own $KZ_HOME.
class SettingsFolder : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // A variable that was not set is not recorded, so TearDown leaves it unset.
            if (value != nullptr) saved_.emplace_back(name, value);
        }
    }
    void TearDown() override {
        for (const char* name : kVariables) unsetenv(name);
        for (const auto& [name, value] : saved_) setenv(name, value.c_str(), 1);
    }

    static constexpr const char* kVariables[] = {"KZ_HOME", "XDG_CONFIG_HOME", "HOME"};
    std::vector<std::pair<const char*, std::string>> saved_;
};

TEST_F(SettingsFolder, IsKzHomeThenTheUsersConfigurationFolder) {
    const std::string scratch = (test::ScratchFolder() / "settings").string();
    const std::string kz = scratch + "/kz";
    const std::string config = scratch + "/config";
    // An empty variable counts like a missing one, so the last two cases lead to the same folder
    // below HOME.
    const struct {
        const char* kzHome;
        const char* configHome;
        std::string expected;
    } cases[] = {
        {kz.c_str(), config.c_str(), kz},
        {nullptr, config.c_str(), config + "/kz"},
        {"", "", scratch + "/home/.config/kz"},
        {nullptr, nullptr, scratch + "/home/.config/kz"},
    };
    const auto set = [](const char* name, const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    };
    for (const auto& [kzHome, configHome, expected] : cases) {
        set("HOME", (scratch + "/home").c_str());
        set("KZ_HOME", kzHome);
        set("XDG_CONFIG_HOME", configHome);
        // The environment changes on each pass, so the folder has to be worked out anew and not
        // remembered from an earlier call.
        EXPECT_EQ(host::HomeFolder(), expected);
        EXPECT_TRUE(WriteProfileString("KZ", "Seen", "1"));
        EXPECT_TRUE(host::Exists(expected + "/WIN.INI")) << expected;
        // Removed after each case, so that a WIN.INI found in the next one was written by that
        // case.
        std::filesystem::remove_all(scratch);
    }
}

TEST(Registry, KeepsAnyBytesUnderAnyName) {
    EXPECT_TRUE(RegOpenKeyExA(LocalMachineKey(), R"(system\CurrentControlSet\Services\EventLog)"));
    EXPECT_FALSE(RegOpenKeyExA(LocalMachineKey(), "SOFTWARE"));
    const auto key = RegCreateKeyExA(LocalMachineKey(), "SOFTWARE\\[odd]\\Key");
    ASSERT_TRUE(key);
    // Creating the key also made the one above it. Brackets belong to the name, and case does not
    // matter.
    EXPECT_TRUE(RegOpenKeyExA(LocalMachineKey(), "software\\[ODD]"));
    EXPECT_FALSE(RegOpenKeyExA(LocalMachineKey(), "SOFT"));

    RegistryValue bytes{RegistryValue::Type::Binary};
    // Runs through every byte value, zero included, so data that was cut at a zero or treated as
    // text would differ.
    for (int byte = 255; byte >= 0; --byte) bytes.data += static_cast<char>(byte);
    // Names that a line-based text store could confuse with its own syntax: an empty one, one with
    // an equals sign and a line break, and one that starts like a comment.
    const std::vector<std::string> names = {"", " a=b\n", "; 100%"};
    for (const std::string& name : names) ASSERT_TRUE(RegSetValueExA(*key, name, bytes));
    EXPECT_EQ(RegEnumValueA(*key), names);
    for (const std::string& name : names) EXPECT_EQ(RegQueryValueExA(*key, name), bytes);

    EXPECT_TRUE(RegDeleteValueA(*key, " A=B\n"));
    EXPECT_EQ(RegEnumValueA(*key).size(), 2u);
}

TEST(NamedObjects, AMappingLivesUntilItsLastHolderLetsGo) {
    // The mapping's handle is a temporary that is gone after this statement, so from here on the
    // view alone keeps the mapping alive.
    MappedView writer = MapViewOfFile(CreateFileMappingA("m/1", 24), host::MemoryAccess::ReadWrite);
    ASSERT_TRUE(writer);
    writer.Bytes()[23] = 7;
    // The name exists already, so this gives the existing mapping and notes that in the error. The
    // size asked for has no effect, as the last byte read below is still byte 23.
    MappingHandle second = CreateFileMappingA("m/1", 100);
    EXPECT_EQ(GetLastError(), Error::AlreadyExists);
    writer = {};
    EXPECT_EQ(MapViewOfFile(OpenFileMappingA("m/1"), host::MemoryAccess::Read).Bytes().back(), 7);

    second.reset();
    EXPECT_EQ(OpenFileMappingA("m/1"), nullptr);
    EXPECT_EQ(GetLastError(), Error::FileNotFound);
}

TEST(NamedObjects, AreGoneWhenTheirProgramDies) {
    EXPECT_EXIT(
        {
            const MutexHandle mutex = CreateMutexA("left");
            std::_Exit(WaitForSingleObject(*mutex, 0) ? 3 : 4);
        },
        testing::ExitedWithCode(3), "");
    EXPECT_EQ(OpenMutexA("left"), nullptr);
}

TEST(NamedObjects, AMutexKeepsOtherProgramsOutUntilItIsFullyReleased) {
    const test::FakeClock clock;
    const MutexHandle mutex = CreateMutexA("x");
    // Opens the object beneath the mutex directly, which lets one process play the other program.
    const auto otherProgram = host::NamedObject::Open("mutex:x", host::IfMissing::Fail).value;
    ASSERT_TRUE(WaitForSingleObject(*mutex, 0));
    // The same program may take the mutex again, even through another handle, but each success
    // needs its own release.
    ASSERT_TRUE(WaitForSingleObject(*OpenMutexA("x"), 0));
    ReleaseMutex(*mutex);
    EXPECT_FALSE(otherProgram->TryLock());
    ReleaseMutex(*mutex);
    EXPECT_TRUE(otherProgram->TryLock());

    const uint32_t start = GetTickCount();
    // The other side now holds the lock, so the wait runs out. It passes on the fake clock, which
    // makes exactly 5000 milliseconds.
    EXPECT_FALSE(WaitForSingleObject(*mutex, 5000));
    EXPECT_EQ(GetTickCount() - start, 5000u);
}

TEST(EventLog, WritesOneLineToAnEvent) {
    const test::FakeClock clock;
    const std::string strings[] = {"caf\xE9", "two\nlines"};
    testing::internal::CaptureStderr();
    // Without a message the strings are joined with semicolons. Windows-1252 becomes UTF-8, and
    // the line break becomes a blank to keep the event on one line.
    ReportEventA(RegisterEventSourceA("KZ"), EventType::Warning, 0x80000001, strings);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "2001-09-09 01:46:40 KZ: warning 0x80000001: café; two lines\n");
}

TEST(EventLog, FillsTheEventsTextWithItsStrings) {
    const test::FakeClock clock;
    const std::string strings[] = {"12", "orders"};
    const struct {
        EventType type;
        const char* message;
        const char* expected;
    } cases[] = {
        {EventType::Success, "Process %1 of %2.", "KZ: Process 12 of orders."},
        {EventType::Information, "%2 then %1", "KZ: orders then 12"},
        {EventType::Warning, "%1%% done", "KZ: warning: 12% done"},
        // A number without its string gives nothing, and a lone percent sign stays.
        {EventType::Error, "%3 at 100% %", "KZ: error:  at 100% %"},
    };
    // Only warnings and errors put their kind before the text, and %% gives a single percent sign.
    for (const auto& [type, message, expected] : cases) {
        testing::internal::CaptureStderr();
        ReportEventA(RegisterEventSourceA("KZ"), type, 3, strings, message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  std::string("2001-09-09 01:46:40 ") + expected + "\n")
            << message;
    }
}

}  // namespace
}  // namespace kz::win32
