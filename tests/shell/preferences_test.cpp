// Preference values in the user's preference file and in the open structure.
#include "shell/preferences.h"

#include "editors/users/current_user.h"
#include "platform/host/file_system.h"
#include "shell/resources/companion_files.h"
#include "shell/resources/res_file.h"
#include "support/faulty_file_system.h"
#include "support/resource_test.h"

namespace kz::test {
namespace {

constexpr FourCharCode kSetting = "tset"_code;

// Starts a test with no store at all: the preference file has a name but is neither created nor
// open, and no application resource file is set. These are globals that outlive a test, so they
// are reset here, and a test then creates the stores it needs.
class Preferences : public ResourceTest {
protected:
    void SetUp() override {
        ResourceTest::SetUp();
        PreferenceFile = {.name = "Prefs", .folder = kDefaultVolume};
        PreferenceFileRef = kNoResourceFile;
        PreferenceFileOpenCount = 0;
        ApplicationResourceFile = kNoResourceFile;
    }

    // The name is given without its extension; on the disk the file is Prefs.RSR.
    static void CreatePreferenceFile() { CreateRsrResourceFile("Prefs"); }

    // The new structure stays open, so it can take values with negative ids until the caller
    // closes it.
    static ResFileRef CreateStructure() {
        return ResFileCreate("Orders.KZB", kDefaultVolume, "KZ06"_code, "BAS5"_code);
    }
};

TEST_F(Preferences, WithoutAStoreReadsGiveTheDefaultAndWritesChangeNothing) {
    EXPECT_EQ(GetPreferenceLong("mem!"_code, 0, 0xC0000), 0xC0000);
    // Id 5 lacks a preference file and id -1 lacks an open structure. Both report the same error,
    // and the write must not create the missing file.
    EXPECT_EQ(SetPreferenceLong(kSetting, 5, 1), kPreferenceStoreMissing);
    EXPECT_EQ(SetPreferenceLong(kSetting, -1, 1), kPreferenceStoreMissing);
    EXPECT_FALSE(host::Exists(HostPath("Prefs.RSR")));
    EXPECT_EQ(GetPreferenceString(kSetting, 5).code, kPreferenceStoreMissing);
    EXPECT_EQ(PreferenceFileOpenCount, 0);
}

TEST_F(Preferences, APositiveIdGoesToThePreferenceFileAndStaysThere) {
    CreatePreferenceFile();
    const ResFileRef structure = CreateStructure();
    // A write opens the preference file for itself, so it has to close it again and put back the
    // resource file that was current before.
    const ResourceFileRef current = toolbox::CurrentResourceFile();

    EXPECT_EQ(SetPreferenceLong(kSetting, 5, 1234567), kNoError);
    EXPECT_EQ(SetPreferenceString(kSetting, 6, "Quarterly"), kNoError);
    EXPECT_EQ(PreferenceFileRef, kNoResourceFile);
    EXPECT_EQ(toolbox::CurrentResourceFile(), current);
    EXPECT_EQ(ResFileGet1Resource(kSetting, 5), nullptr) << "the structure holds nothing of it";

    // With the structure closed, the values below can come from nowhere but the preference file.
    ASSERT_EQ(ResFileCloseFile(structure), kNoError);
    EXPECT_EQ(GetPreferenceLong(kSetting, 5, 0), 1234567);
    EXPECT_EQ(GetPreferenceString(kSetting, 6).value, PString255("Quarterly"));

    EXPECT_EQ(SetPreferenceLong(kSetting, 5, -8), kNoError) << "a value is replaced";
    EXPECT_EQ(GetPreferenceLong(kSetting, 5, 0), -8);
    // The file exists but has no id 7, which gives another code than a missing store.
    EXPECT_EQ(GetPreferenceString(kSetting, 7).code, kNoSuchPreference);
}

TEST_F(Preferences, AShortValueIsReportedAndGivesTheDefault) {
    CreatePreferenceFile();
    const uint8_t two[] = {1, 2};
    // Two bytes are stored where a long needs four. The length has to be checked before copying,
    // or half of the buffer would be overwritten.
    ASSERT_EQ(SetPreferenceData(kSetting, 9, two, PreferenceStore::PreferenceFile), kNoError);
    uint8_t four[4] = {7, 7, 7, 7};
    EXPECT_EQ(GetPreferenceData(kSetting, 9, four, PreferenceStore::PreferenceFile),
              kPreferenceTooShort);
    EXPECT_EQ(four[0], 7) << "the buffer is left as it was";
    EXPECT_EQ(GetPreferenceLong(kSetting, 9, 44), 44);
}

TEST_F(Preferences, TheProgramsResourcesSupplyDefaultsButAreNeverChanged) {
    toolbox::CreateResourceFile("App.RSR");
    ApplicationResourceFile = toolbox::OpenResourceFile("App.RSR");
    const int32_t builtIn = 77;
    toolbox::AddResource(toolbox::CopyPointerToHandle(&builtIn, 4), kSetting, 3);
    toolbox::UpdateResourceFile(ApplicationResourceFile);
    // Taken after the update, so that the file on the disk already holds the resource and any
    // later change shows as a difference.
    const std::string applicationBefore = ReadFile("App.RSR");
    CreatePreferenceFile();

    // The preference file has no id 3 yet, so the search goes on to the program's resources. After
    // the write, the preference file's 78 hides the 77.
    EXPECT_EQ(GetPreferenceLong(kSetting, 3, 0), 77);
    EXPECT_EQ(SetPreferenceLong(kSetting, 3, 78), kNoError);
    EXPECT_EQ(GetPreferenceLong(kSetting, 3, 0), 78);
    // Closing writes out pending changes, so a stray change to the program's file would reach the
    // disk before the comparison.
    toolbox::CloseResourceFile(ApplicationResourceFile);
    EXPECT_EQ(ReadFile("App.RSR"), applicationBefore);
    EXPECT_EQ(GetPreferenceLong(kSetting, 3, 0), 78) << "the new value is the preference file's";
}

TEST_F(Preferences, OpeningsNestAndTheLastCloseClosesTheFile) {
    CreatePreferenceFile();
    ASSERT_TRUE(OpenPreferenceFile());
    const ResourceFileRef open = PreferenceFileRef;
    ASSERT_NE(open, kNoResourceFile);
    ASSERT_TRUE(OpenPreferenceFile());
    EXPECT_EQ(PreferenceFileRef, open);
    // This write opens and closes the file within the two openings, and must leave their count as
    // it was.
    EXPECT_EQ(SetPreferenceLong(kSetting, 1, 5), kNoError);
    ClosePreferenceFile();
    EXPECT_EQ(PreferenceFileRef, open);
    ClosePreferenceFile();
    EXPECT_EQ(PreferenceFileRef, kNoResourceFile);
    // One close too many must leave the count at 0; at -1 the next opening would be miscounted.
    ClosePreferenceFile();
    EXPECT_EQ(PreferenceFileOpenCount, 0);
}

TEST_F(Preferences, ANegativeIdGoesToTheOpenStructure) {
    const ResFileRef structure = CreateStructure();
    EXPECT_EQ(SetPreferenceLong("wprs"_code, -2, 10), kNoError);
    // A string is stored as a length byte and its characters: 4, then "web/".
    const uint8_t path[] = {4, 'w', 'e', 'b', '/'};
    EXPECT_EQ(SetPreferenceData("path"_code, -1, path, PreferenceStore::Structure), kNoError);

    // On the disk at once: a copy made now has them.
    std::filesystem::copy_file(HostPath("Orders.KZB"), HostPath("Copy.KZB"));
    ASSERT_EQ(ResFileCloseFile(structure), kNoError);
    ASSERT_NE(ResFileOpen("Copy.KZB", kDefaultVolume), kNoResFile);
    EXPECT_EQ(GetPreferenceLong("wprs"_code, -2, 0), 10);
    EXPECT_EQ(GetPreferenceString("path"_code, -1).value, PString255("web/"));
    // The handle is a copy owned by the caller, and holds the raw value with its length byte,
    // unlike the string read above.
    const OwnedHandle copy = GetPreferenceHandle("path"_code, -1, PreferenceStore::Structure);
    EXPECT_EQ(Contents(copy.get()), "\x04web/");
    EXPECT_EQ(GetPreferenceHandle("path"_code, -9, PreferenceStore::Structure), nullptr);
}

TEST_F(Preferences, AWriteThatFailsSaysSo) {
    CreatePreferenceFile();
    // The structure is closed here so that it can be opened again below, once the file is
    // read-only.
    ASSERT_EQ(ResFileCloseFile(CreateStructure()), kNoError);
    MakeReadOnly("Prefs.RSR");
    MakeReadOnly("Orders.KZB");
    const std::string structureBefore = ReadFile("Orders.KZB");
    ASSERT_NE(ResFileOpen("Orders.KZB", kDefaultVolume), kNoResFile);
    EXPECT_NE(SetPreferenceLong(kSetting, 5, 1), kNoError);
    EXPECT_NE(SetPreferenceLong(kSetting, -5, 1), kNoError);
    // The refused value must not linger in memory either: the read gives the default 0, not 1.
    EXPECT_EQ(GetPreferenceLong(kSetting, 5, 0), 0);
    EXPECT_EQ(ReadFile("Orders.KZB"), structureBefore);
}

TEST_F(Preferences, AWriteThatMeetsAFullDiskSaysSo) {
    CreatePreferenceFile();
    ASSERT_EQ(ResFileCloseFile(CreateStructure()), kNoError);
    // The files are opened on the failing disk.
    FaultyFileSystem disk;
    ASSERT_NE(ResFileOpen("Orders.KZB", kDefaultVolume), kNoResFile);
    // Id 6 is stored while the disk still works, so the loop below covers a replaced value (6), a
    // new one (5) and one in the structure (-5).
    ASSERT_EQ(SetPreferenceLong(kSetting, 6, 1), kNoError);
    // Every change from the first one on now fails.
    disk.FailFromNth(1, FileOperations::Changes, kDiskFull);
    for (const int16_t id : {5, 6, -5})
        EXPECT_EQ(SetPreferenceLong(kSetting, id, 2), kDiskFull) << id;
}

TEST_F(Preferences, EachUserHasARectangleInTheStructure) {
    ASSERT_NE(CreateStructure(), kNoResFile);
    DefaultUserRect = Rect(40, 20, 300, 400);
    CurrentUserNumber = 0;
    // Nothing is stored yet, so the default rectangle is returned.
    EXPECT_EQ(GetUserRectPreference("WRec"_code), DefaultUserRect);

    const struct {
        int16_t user;
        int16_t id;
    } cases[] = {{0, -1}, {3, -3}, {-4, -4}};
    // The id is the user number made negative: 3 gives -3, and -4 stays -4. User 0 takes -1, since
    // 0 has no negative.
    for (const auto [user, id] : cases) {
        // The top edge differs by user (10, 13 and 6), so a rectangle read under the wrong id
        // would not match.
        const Rect stored(user + 10, 2, 200, 300);
        ASSERT_EQ(SetPreferenceData("WRec"_code, id,
                                    ByteSpan(reinterpret_cast<const uint8_t*>(&stored), 8),
                                    PreferenceStore::Structure),
                  kNoError);
        CurrentUserNumber = user;
        EXPECT_EQ(GetUserRectPreference("WRec"_code), stored) << user;
    }
}

}  // namespace
}  // namespace kz::test
