/*
 * Drives the dialogs that add a data segment with keys queued beforehand, since a dialog takes its
 * input while the call that opened it is still running. The first fixture only asks for a path, in
 * a scratch folder. The second adds a segment to an open data file, then checks the limits of both
 * segments, the growth of the new one and what is read back after reopening.
 */
#include <filesystem>
#include <fstream>

#include "db/engine/data_file.h"
#include "db/files/data_segments.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/windows.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// The dialog runs from a process, as the command that adds a segment does.
class DataSegmentDialog : public EngineTest {
protected:
    DataSegmentDialog() {
        UseProgramResources();
        // A Shop.3 left by an earlier run would stay in the folder, so it is emptied first.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        EXPECT_EQ(SetDefaultFolder(folder_), kNoError);
    }

    static std::optional<std::string> Ask(PStringView proposed) {
        std::optional<std::string> chosen;
        RunInProcess([&] { chosen = AskForDataSegmentPath(proposed); });
        return chosen;
    }

    std::string EnginePath(std::string_view name) const {
        return EnginePathOf((folder_ / name).string());
    }

    const std::filesystem::path folder_ = ScratchFolder() / "segments";
};

TEST_F(DataSegmentDialog, TheProposalIsTakenAsItStands) {
    std::string title;
    // The title is read by a queued step because the window is gone once Ask returns.
    user::Then([&] { title = toolbox::GetWindowTitle(toolbox::FrontWindow()).View(); });
    user::Type("\n");
    EXPECT_EQ(Ask("Shop.2"), EnginePath("Shop.2"));
    EXPECT_EQ(title, "Name the new data segment");
}

TEST_F(DataSegmentDialog, ANameTypedWithoutExtensionGetsThatOfSegments) {
    // Six backspaces remove the six characters of Shop.2, extension included, so the typed name
    // has none of its own.
    for (int i = 0; i < 6; ++i) user::HitKey(VirtualKey::Backspace);
    user::Type("Extra\n");
    EXPECT_EQ(Ask("Shop.2"), EnginePath("Extra.DAX"));
}

TEST_F(DataSegmentDialog, CancellingOrRefusingToReplaceChoosesNothing) {
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(Ask("Shop.2"), std::nullopt);

    // The proposed name now exists, so the first Return brings up the question about replacing it.
    // Refusing leads back to the dialog, which takes the final Escape to leave.
    std::ofstream(folder_ / "Shop.3") << "x";
    user::HitKey(VirtualKey::Return);
    user::HitKey(VirtualKey::Return);  // no, do not replace it
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(Ask("Shop.3"), std::nullopt);
    EXPECT_EQ(toolbox::GetWindowList(), nullptr);
}

// Over an open data file whose only segment has no limit: the new segment must exist before the old
// one is capped, or the flush that caps it finds no room for its pages.
class AddingADataSegment : public DatabaseTest {
protected:
    AddingADataSegment() {
        EXPECT_EQ(
            OpenTables("  - {name: Items, fields: [{name: Id, type: longint, indexed: true}]}\n"),
            "");
    }

    static constexpr TableNumber table_ = 1;
};

TEST_F(AddingADataSegment, CapsTheOldSegmentAndGrowsInTheNewOne) {
    for (int32_t id = 0; id < 50; ++id) ASSERT_NE(AddRecord(table_, {id}), kNoRecord);

    // The proposed name is not known here, so more backspaces are sent than it should need.
    for (int i = 0; i < 40; ++i) user::HitKey(VirtualKey::Backspace);
    user::Type("Extra\n");
    bool added = false;
    RunInProcess([&] { added = RunDataSegmentsDialog(); });
    ASSERT_TRUE(added) << "error " << TakeError();

    std::vector<DataSegment> segments = DataSegmentTable();
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[1].path.substr(segments[1].path.rfind('/') + 1), "Extra.DAX");
    // The old segment is capped at its present size and cannot grow any more. A limit of 0 means
    // that there is none.
    EXPECT_EQ(segments[0].sizeLimit, segments[0].size);
    EXPECT_EQ(segments[1].sizeLimit, 0u);

    // These 350 records need room that the capped segment cannot give by growing. The sizes are
    // read after reopening, so they come from the stored file.
    for (int32_t id = 50; id < 400; ++id) ASSERT_NE(AddRecord(table_, {id}), kNoRecord);
    ASSERT_EQ(ReopenApplication(), "");
    segments = DataSegmentTable();
    EXPECT_GT(segments[1].size, 0u);
    // Ids were added in order from 0, so record 399 holds 399.
    EXPECT_EQ(StoredValue(table_, 399, 1), "399");
    ExpectSoundDataFile();
}

}  // namespace
}  // namespace kz::test
