#include <filesystem>
#include <fstream>
#include <sstream>

#include "debugger/break_points.h"
#include "foundation/text/characters.h"
#include "platform/host/system_info.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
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
#include "ui/toolkit/hier/hier_list_drawing.h"
#include "ui/toolkit/hier/item_icons.h"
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
        ASSERT_EQ(toolbox::CreateFile(name, kDefaultVolume, "KZ06"_code, "TEXT"_code), kNoError);
        const auto [opened, file] = toolbox::OpenFile(name, kDefaultVolume);
        ASSERT_EQ(opened, kNoError);
        int32_t count = 5;
        ASSERT_EQ(toolbox::WriteFile(file, count, "words"), kNoError);
        if (flush) FlushAllVolumes();
        disk.CutPower(test::Survival::Nothing);
        EXPECT_EQ(Contents(folder / name), flush ? "words" : "") << name;
        EXPECT_EQ(toolbox::CloseFile(file), kNoError);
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
        toolbox::CreateResourceFile(name);
        const ResourceFileRef file = toolbox::OpenResourceFile(name);
        ASSERT_NE(file, kNoResourceFile);
        toolbox::AddResource(HandleOf(contents), type, id);
        toolbox::CloseResourceFile(file);
        ASSERT_EQ(SetDefaultFolder(usual), kNoError);
    }

    static std::string TypeOfWater() {
        const Handle found = toolbox::GetResource("TEST"_code, 1);
        return found != nullptr ? Contents(found) : "";
    }
};

TEST_F(ApplicationSetup, AResourceFileInTheSettingsFolderIsReadBeforeTheProgramsOwn) {
    const ResourceFileRef programs = toolbox::CurrentResourceFile();
    const ScopedValue program(ApplicationResourceFile, programs);
    InitPreferencesAndFolders();
    EXPECT_EQ(TypeOfWater(), "") << "without the file nothing changes";
    EXPECT_EQ(MainResourceFile(), programs);

    MakeResourceFile(DefaultFolder(), "KZ Resources", "TEST"_code, 1, "beside the program");
    InitPreferencesAndFolders();
    EXPECT_EQ(TypeOfWater(), "beside the program") << "the default folder serves when needed";
    EXPECT_EQ(MainResourceFile(), toolbox::CurrentResourceFile())
        << "processes start in front of it too";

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
        const ResourceFileRef usual = toolbox::CurrentResourceFile();
        const std::string name = "Script" + std::to_string(setting.size());
        if (!setting.empty()) {
            MakeResourceFile(DefaultFolder(), name, "Scrp"_code, 128, setting);
            toolbox::OpenResourceFile(name);
        }
        TwoByteScript = !twoByte;
        ReadScriptSettings();
        EXPECT_EQ(TwoByteScript, twoByte) << setting.size();
        if (toolbox::CurrentResourceFile() != usual)
            toolbox::CloseResourceFile(toolbox::CurrentResourceFile());
    }
    TwoByteScript = false;
}

TEST_F(ApplicationSetup, ReadsTheKitMetricsFromTheProgramsResources) {
    const ResourceFileRef usual = toolbox::CurrentResourceFile();
    MakeResourceFile(DefaultFolder(), "Kit metrics", "CLAC"_code, 655,
                     std::string_view("\x00\x0c\x00\x18\x00\x5a", 6));
    ASSERT_NE(toolbox::OpenResourceFile("Kit metrics"), kNoResourceFile);
    InitApplication();
    const KitMetrics metrics = GetKitMetrics();
    toolbox::CloseResourceFile(toolbox::CurrentResourceFile());
    ASSERT_EQ(toolbox::CurrentResourceFile(), usual);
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
    EXPECT_EQ(toolbox::NewHandle(100), nullptr);
    FailNthAllocation(0);
    EXPECT_GT(calls(), callsBefore);
    EXPECT_FALSE(IsLiveHandle(cached));
    EXPECT_EQ(Contents(ResFileGetResource("TEST"_code, 1)), std::string(4000, 'c'));
    ASSERT_EQ(ResFileCloseFile(file), kNoError);
    toolbox::SetGrowZone(nullptr);
}

// A list whose first row, level 0, is open and shows its second, level 1, which is closed; drawn
// in a window of its own after start-up, the first row selected.
class ListAfterStartUp : public ApplicationSetup {
protected:
    void SetUp() override {
        ApplicationSetup::SetUp();
        ResetItemIconCache();
        InitApplication();
        world_ = toolbox::NewGraphicsWorld(32, {0, 0, 60, 160});
        ASSERT_NE(world_, nullptr);
        InitHierList(&list_, PresetSelection::No, 31);
        list_.inDialog = false;
        HierListItem* open =
            AppendHierListItem(&list_, {.text = "Fruit"}, list_.firstItem, list_.lastItem);
        HierListItem* last = nullptr;
        HierListItem* closed =
            AppendHierListItem(&list_, {.text = "Apple"}, open->firstChild, last);
        HierListItem* seed = nullptr;
        AppendHierListItem(&list_, {.text = "Seed"}, closed->firstChild, seed);
        open->expanded = true;
        list_.itemBox = {0, 0, 60, 160};
    }
    void TearDown() override {
        DisposeHierList(&list_);
        if (world_ != nullptr) toolbox::DisposeGraphicsWorld(world_);
        ResetItemIconCache();
        ApplicationSetup::TearDown();
    }

    const Surface& Draw(bool triangles) {
        const ScopedPort port(toolbox::GetGraphicsWorld());
        toolbox::SetGraphicsWorld(world_);
        toolbox::EraseRect({0, 0, 60, 160});
        list_.triangleStyle = triangles;
        LayoutHierListInDialog(&list_, 0, nullptr, nullptr, CharacterSetMode::Keep, nullptr);
        DrawHierList(&list_);
        return toolbox::GetGraphicsWorldPixelMap(*world_);
    }
    // Whether the pixel at this offset from the mark's top left is inked, for a mark of that
    // height centred in the row.
    bool Inked(const Surface& pixels, int row, int left, int height, Point offset) const {
        const int top = HierListRowRect(&list_, row).top + (list_.rowHeight - height) / 2;
        return pixels.ColorAt({static_cast<int16_t>(top + offset.v),
                               static_cast<int16_t>(left + offset.h)}) != kWhitePixel;
    }

    GraphicsWorld* world_ = nullptr;
    HierList list_;
};

// Drawn with tree lines, a row that has children shows its 11-pixel box, which widens the indent
// by the box and 4 pixels, at 4 pixels past the indents of its level: the open one a minus, the
// closed one a plus.
TEST_F(ListAfterStartUp, TreeLinesShowTheBoxesThatOpenAndCloseRows) {
    const Surface& pixels = Draw(false);
    EXPECT_EQ(GetHierListIndent(&list_), 15);
    const int left = list_.content.left + 4;
    EXPECT_TRUE(Inked(pixels, 1, left, 11, {0, 0})) << "the open box's corner";
    EXPECT_TRUE(Inked(pixels, 1, left, 11, {5, 3})) << "its minus";
    EXPECT_FALSE(Inked(pixels, 1, left, 11, {3, 5})) << "and no plus";
    EXPECT_TRUE(Inked(pixels, 2, left + 15, 11, {0, 0})) << "the closed box's corner";
    EXPECT_TRUE(Inked(pixels, 2, left + 15, 11, {3, 5})) << "its plus";
}

// Drawn with triangles, a row that has children shows its 10-pixel triangle 2 pixels past the
// indent of its level, centred in the row, with the text past it: pointing right while closed, down
// while open.
TEST_F(ListAfterStartUp, TrianglesStandInTheirRowBeforeTheText) {
    const Surface& pixels = Draw(true);
    const int left = list_.content.left + 2;
    EXPECT_TRUE(Inked(pixels, 1, left, 10, {2, 0})) << "the open triangle's top edge";
    EXPECT_TRUE(Inked(pixels, 1, left, 10, {2, 9}));
    EXPECT_FALSE(Inked(pixels, 1, left, 10, {9, 4})) << "nothing below its point";
    // The closed row is a level down, and its triangle stands at that level's indent of 10.
    const int nested = left + 10;
    EXPECT_TRUE(Inked(pixels, 2, nested, 10, {0, 2})) << "the closed triangle's back edge";
    EXPECT_TRUE(Inked(pixels, 2, nested, 10, {9, 2}));
    EXPECT_FALSE(Inked(pixels, 2, nested, 10, {0, 9})) << "nothing beside its point";
    EXPECT_FALSE(Inked(pixels, 2, left, 10, {4, 2})) << "nothing at the list's edge";
    Point start;
    (void)GetHierListRowTextRect(&list_, 2, &start);
    EXPECT_EQ(start.h, list_.content.left + 10 + 2 + 14) << "the text after the indent";
}

}  // namespace
}  // namespace kz
