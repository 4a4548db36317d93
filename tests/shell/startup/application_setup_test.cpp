#include <filesystem>
#include <fstream>
#include <sstream>

#include "debugger/break_points.h"
#include "foundation/text/characters.h"
#include "platform/host/system_info.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "shell/resources/res_file.h"
#include "shell/shell_services.h"
#include "shell/startup/application_setup.h"
#include "shell/startup/menu_bars.h"
#include "support/faulty_file_system.h"
#include "support/resource_test.h"
#include "support/test_folders.h"
#include "ui/toolkit/kit/item_registry.h"

namespace kz {
namespace {

std::string Contents(const std::filesystem::path& path) {
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

TEST(FlushAllVolumes, PutsWhatWasWrittenOnTheDisk) {
    const std::filesystem::path folder = test::ScratchFolder() / "flushed";
    std::filesystem::create_directory(folder);
    ASSERT_EQ(SetDefaultFolder(folder), kNoError);
    for (const bool flush : {false, true}) {
        test::FaultyFileSystem disk;
        const std::string name = flush ? "kept" : "lost";
        ASSERT_EQ(TbCreate(name, kDefaultVolume, "KZ06"_code, "TEXT"_code), kNoError);
        const auto [opened, file] = TbFSOpen(name, kDefaultVolume);
        ASSERT_EQ(opened, kNoError);
        int32_t count = 5;
        ASSERT_EQ(TbFSWrite(file, count, "words"), kNoError);
        if (flush) FlushAllVolumes();
        disk.CutPower(test::Survival::Nothing);
        EXPECT_EQ(Contents(folder / name), flush ? "words" : "") << name;
        TbFSClose(file);
    }
}

class ApplicationSetup : public test::ResourceTest {
protected:
    // The start-up builds the environment's bars, which a test after this one must not find.
    ~ApplicationSetup() override { ReleaseEnvironmentMenuBars(); }

    // A resource file of the layer, made in the host folder, holding one resource.
    static void MakeResourceFile(const std::string& folder, PStringView name, FourCharCode type,
                                 ResourceId id, std::string_view contents) {
        const std::string usual = DefaultFolder();
        ASSERT_EQ(SetDefaultFolder(folder), kNoError);
        TbCreateResFile(name);
        const ResourceFileRef file = TbOpenResFile(name);
        ASSERT_NE(file, kNoResourceFile);
        TbAddResource(HandleOf(contents), type, id);
        TbCloseResFile(file);
        ASSERT_EQ(SetDefaultFolder(usual), kNoError);
    }

    static std::string TypeOfWater() {
        const Handle found = TbGetResource("TEST"_code, 1);
        return found != nullptr ? Contents(found) : "";
    }
};

TEST_F(ApplicationSetup, AResourceFileInTheSettingsFolderIsReadBeforeTheProgramsOwn) {
    const ResourceFileRef programs = TbCurResFile();
    const ScopedValue program(ApplicationResourceFile, programs);
    InitPreferencesAndFolders();
    EXPECT_EQ(TypeOfWater(), "") << "without the file nothing changes";
    EXPECT_EQ(MainResourceFile(), programs);

    MakeResourceFile(DefaultFolder(), "KZ Resources", "TEST"_code, 1, "beside the program");
    InitPreferencesAndFolders();
    EXPECT_EQ(TypeOfWater(), "beside the program") << "the default folder serves when needed";
    EXPECT_EQ(MainResourceFile(), TbCurResFile()) << "processes start in front of it too";

    MakeResourceFile(host::HomeFolder(), "KZ Resources", "TEST"_code, 1, "in the settings");
    InitPreferencesAndFolders();
    EXPECT_EQ(TypeOfWater(), "in the settings");
    std::filesystem::remove(std::filesystem::path(host::HomeFolder()) / "KZ Resources");
}

TEST_F(ApplicationSetup, AOneByteScriptSettingChoosesTheTwoBytePaths) {
    const struct {
        std::string_view setting;
        bool twoByte;
    } cases[] = {{"", false},
                 {std::string_view("\x01", 1), true},
                 {std::string_view("\0", 1), false},
                 {std::string_view("\x01\x01", 2), false}};
    for (const auto& [setting, twoByte] : cases) {
        const ResourceFileRef usual = TbCurResFile();
        const std::string name = "Script" + std::to_string(setting.size());
        if (!setting.empty()) {
            MakeResourceFile(DefaultFolder(), name, "Scrp"_code, 128, setting);
            TbOpenResFile(name);
        }
        TwoByteScript = !twoByte;
        ReadScriptSettings();
        EXPECT_EQ(TwoByteScript, twoByte) << setting.size();
        if (TbCurResFile() != usual) TbCloseResFile(TbCurResFile());
    }
    TwoByteScript = false;
}

TEST_F(ApplicationSetup, ReadsTheKitMetricsFromTheProgramsResources) {
    const ResourceFileRef usual = TbCurResFile();
    MakeResourceFile(DefaultFolder(), "Kit metrics", "CLAC"_code, 655,
                     std::string_view("\x00\x0c\x00\x18\x00\x5a", 6));
    ASSERT_NE(TbOpenResFile("Kit metrics"), kNoResourceFile);
    InitApplication();
    const KitMetrics metrics = GetKitMetrics();
    TbCloseResFile(TbCurResFile());
    ASSERT_EQ(TbCurResFile(), usual);
    EXPECT_EQ(metrics.margin, 12);
    EXPECT_EQ(metrics.second, 24);
    EXPECT_EQ(metrics.third, 90);
}

// Memory that runs short is taken from what can be read again, such as a resource nobody changed.
TEST_F(ApplicationSetup, AnAllocationThatFailsEmptiesTheCaches) {
    InitApplication();
    ResFileInit();
    const ResFileRef made = ResFileCreate("Cached", kDefaultVolume, "KZ06"_code, "BAS5"_code);
    ASSERT_NE(made, kNoResFile);
    ASSERT_EQ(ResFileAddResource(HandleOf(std::string(4000, 'c')), "TEST"_code, 1), kNoError);
    ASSERT_EQ(ResFileCloseFile(made), kNoError);
    const ResFileRef file = ResFileOpen("Cached", kDefaultVolume);
    ASSERT_NE(file, kNoResFile);
    const Handle cached = ResFileGetResource("TEST"_code, 1);
    ASSERT_TRUE(cached != nullptr && *cached != nullptr);
    ResFileMarkPurgeable(cached);

    const auto calls = [] {
        return GetGrowZoneCounts().thisMinute + GetGrowZoneCounts().lastMinute;
    };
    const int32_t callsBefore = calls();
    // Every attempt fails, so that all that can be freed is.
    FailNthAllocation(1, 1000);
    EXPECT_EQ(TbNewHandle(100), nullptr);
    FailNthAllocation(0);
    EXPECT_GT(calls(), callsBefore);
    EXPECT_FALSE(IsLiveHandle(cached));
    EXPECT_EQ(Contents(ResFileGetResource("TEST"_code, 1)), std::string(4000, 'c'));
    ASSERT_EQ(ResFileCloseFile(file), kNoError);
    TbSetGrowZone(nullptr);
}

}  // namespace
}  // namespace kz
