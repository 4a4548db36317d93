/*
 * Runs the choice of a log file against scripted typing and clicks, then checks the path it
 * returns and that UserInterrupt is left clear. The input is queued before ChooseLogFile is
 * called, because that call does not return until its dialogs are answered. The fixture supplies a
 * folder with one existing log and the structure name from which a new log gets its own.
 */
#include <filesystem>
#include <fstream>

#include "db/files/log/log_file.h"
#include "db/files/structure_file.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/windows.h"
#include "shell/progress.h"
#include "support/desktop_fixture.h"
#include "support/program_resources.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

// The open dialog's button that asks for a new file, "New…" in the engine's character set.
constexpr std::string_view kNewButton = "New\xC9";

// The centre of the front dialog's button with that title.
Point ButtonCentre(std::string_view title) {
    // Item bounds are relative to the window's content, so the content's corner is added: an item
    // from 20 to 40 in a window at 100 has its centre at 130. Without a front dialog or a matching
    // title the result is the zero point.
    const DialogPtr dialog = toolbox::DialogFromWindow(toolbox::FrontWindow());
    if (dialog == nullptr) return {};
    const Rect content = toolbox::GetWindowBounds(toolbox::FrontWindow());
    for (const DialogItem& item : dialog->items) {
        if (item.text != title) continue;
        return {static_cast<int16_t>(content.top + (item.bounds.top + item.bounds.bottom) / 2),
                static_cast<int16_t>(content.left + (item.bounds.left + item.bounds.right) / 2)};
    }
    return {};
}

class LogFileChoice : public DesktopTest {
protected:
    LogFileChoice() {
        UseProgramResources();
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        std::ofstream(folder_ / "Orders.KZL") << "x";
        EXPECT_EQ(SetDefaultFolder(folder_), kNoError);
        StructureFileName = "Shop.KZB";
    }
    ~LogFileChoice() override { StructureFileName.Clear(); }

    std::string EnginePath(std::string_view name) const {
        return EnginePathOf((folder_ / name).string());
    }

    const std::filesystem::path folder_ = ScratchFolder() / "logs";
};

TEST_F(LogFileChoice, AnExistingLogIsTakenAsChosen) {
    user::Type("Orders.KZL\n");
    EXPECT_EQ(ChooseLogFile(), EnginePath("Orders.KZL"));
    EXPECT_FALSE(UserInterrupt);
}

TEST_F(LogFileChoice, TheThirdButtonAsksForANewLogNamedAfterTheStructure) {
    // The centre is worked out inside the step, since the dialog that holds the button does not
    // exist yet when the script is queued.
    user::Then([] {
        user::Click(ButtonCentre(kNewButton));
        user::Type("\n");
    });
    EXPECT_EQ(ChooseLogFile(), EnginePath("Shop.KZL"));
    EXPECT_FALSE(UserInterrupt) << "the button's mark is gone once the choice is made";
}

TEST_F(LogFileChoice, CancellingEitherDialogChoosesNothing) {
    user::HitKey(VirtualKey::Escape);
    EXPECT_EQ(ChooseLogFile(), std::nullopt);
    user::Then([] {
        user::Click(ButtonCentre(kNewButton));
        // Escape now answers the second dialog, the one for a new file, and does not lead back to
        // the first.
        user::HitKey(VirtualKey::Escape);
    });
    EXPECT_EQ(ChooseLogFile(), std::nullopt);
    EXPECT_FALSE(UserInterrupt);
}

}  // namespace
}  // namespace kz::test
