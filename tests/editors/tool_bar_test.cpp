// The frame's tool bar on the desktop in memory: its buttons follow the menus, a press chooses the
// button's item, and a tip tells what a button does.
#include "editors/tool_bar/tool_bar.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editors/process_hooks.h"
#include "editors/tip_window.h"
#include "forms/runtime/form_application.h"
#include "language/runtime/methods.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/menus.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "shell/processes/process_record.h"
#include "shell/resources/companion_files.h"
#include "shell/windows/window_utilities.h"
#include "support/desktop_fixture.h"
#include "support/fake_clock.h"

namespace kz::test {
namespace {

using namespace std::chrono_literals;

constexpr int16_t kRunMenu = 300;
constexpr int16_t kPlainMenu = 301;
constexpr int16_t kEditMenu = 262;
constexpr int16_t kSubmenuId = 302;
// The bar checks the menus every 30 ticks, when the front window's process next waits.
constexpr uint32_t kListenerSleep = 10;
constexpr int32_t kLongestRebuild = 30 + kListenerSleep;

class FrameToolBar : public FormApplicationTest {
protected:
    void SetUp() override {
        clock.AdvanceAtEachReading(2ms);
        AttachDesktop();
        // A menu whose list is registered, one with none, and the environment's Edit menu, whose
        // buttons come from the program's resources.
        const MenuHandle run = toolbox::NewMenu(kRunMenu, "Run");
        toolbox::AppendMenu(run, "Alpha;Beta;(Gamma;More");
        toolbox::SetMenuItemCommandKey(run, 4, kSubmenuKey);
        toolbox::SetMenuItemMark(run, 4, static_cast<uint8_t>(kSubmenuId));
        toolbox::InsertMenu(run, kAtEndOfMenuBar);
        const MenuHandle plain = toolbox::NewMenu(kPlainMenu, "Plain");
        toolbox::AppendMenu(plain, "Nothing");
        toolbox::InsertMenu(plain, kAtEndOfMenuBar);
        toolbox::InsertMenu(toolbox::GetMenu(kEditMenu), kAtEndOfMenuBar);
        const MenuToolIcon icons[] = {{1, 2600}, {0, 0}, {2, 2601}, {3, 2602}, {4, 2603}};
        SetMenuToolIcons(kRunMenu, icons);
        ASSERT_NE(ShowToolBar(), nullptr);
        listener = StartWindowedProcess([this] { Listen(); });
        RunUntil([] { return !CurrentToolButtons().empty(); });
    }
    void TearDown() override {
        HideToolBar();
        RemoveMenuToolIcons(kRunMenu);
    }

    // Notes the menu choice of each mouse-down that the tool bar turned into one, and runs what
    // the test gives it: the tool bar serves the menus of the front window's process.
    void Listen() {
        for (;;) {
            if (inListener) std::exchange(inListener, nullptr)();
            EventRecord event;
            if (!toolbox::WaitNextEvent(kEveryEvent, event, kListenerSleep)) continue;
            if (event.what == EventKind::MouseDown &&
                static_cast<FourCharCode>(event.message) == kToolBarClick) {
                chosen.push_back(MenuSelectFromEvent(event));
            }
            if (event.what == EventKind::Update) {
                toolbox::BeginUpdate(event.Window());
                toolbox::EndUpdate(event.Window());
            }
        }
    }

    // "menu/item@left" for each shown button, "menu/item-" for each that is not.
    static std::string Layout() {
        std::string text;
        for (const ToolButton& button : CurrentToolButtons()) {
            if (!text.empty()) text += ' ';
            text += std::to_string(button.menuId) + "/" + std::to_string(button.item);
            text += button.shown ? "@" + std::to_string(button.left) : "-";
            if (button.shown && !button.enabled) text += "(off)";
        }
        return text;
    }

    // The middle of a shown button, on the screen.
    static Point ButtonPoint(int16_t menuId, int16_t item, int dv = 0) {
        const Point origin = ToolBarWindow->contentRegion.Bounds().TopLeft();
        for (const ToolButton& button : CurrentToolButtons()) {
            if (button.menuId != menuId || button.item != item || !button.shown) continue;
            return {static_cast<int16_t>(origin.v + 17 + dv),
                    static_cast<int16_t>(origin.h + (button.left + button.right) / 2)};
        }
        ADD_FAILURE() << "no button for " << menuId << "/" << item;
        return {};
    }

    void InListener(std::function<void()> action) {
        inListener = std::move(action);
        RunUntil([this] { return !inListener; });
    }

    FakeClock clock;
    ProcessNumber listener = 0;
    std::function<void()> inListener;
    std::vector<MenuChoice> chosen;
};

TEST_F(FrameToolBar, ButtonsStandForTheMenuItemsThatHaveIcons) {
    // A gap entry widens the bar by 4 and a submenu's item is left out; the Edit menu's buttons
    // start 6 pixels after the last of another menu, and a menu without icons has none.
    EXPECT_EQ(Layout(),
              "300/1@6 300/0- 300/2@33 300/3@56(off) 300/4- 262/3@85 262/4@108 262/5@131");
    EXPECT_EQ(ToolBarWindow->contentRegion.Bounds().Height(), kToolBarStripHeight);
    SaveScreenshot("tool_bar_buttons");
}

TEST_F(FrameToolBar, ChangingTheMenuBarRebuildsTheButtonsAtTheNextCheck) {
    uint32_t changed = 0;
    InListener([&changed] {
        changed = toolbox::TickCount();
        toolbox::DeleteMenu(kRunMenu);
    });
    RunUntil([] { return !CurrentToolButtons().empty() && CurrentToolButtons()[0].menuId == 262; });
    EXPECT_LE(TicksSince(changed), kLongestRebuild);
    EXPECT_EQ(Layout(), "262/3@6 262/4@29 262/5@52");

    // An item disabled later dims its button at the next check.
    toolbox::DisableMenuItem(toolbox::GetMenuHandle(kEditMenu), 4);
    RunUntil([] { return !CurrentToolButtons()[1].enabled; });
    EXPECT_EQ(Layout(), "262/3@6 262/4@29(off) 262/5@52");
}

TEST_F(FrameToolBar, AReleaseOverAnEnabledButtonChoosesItsItem) {
    const struct {
        int16_t menu, item;
        int releaseBelow;  // pixels below the press
    } presses[] = {
        {kRunMenu, 2, 0},  {kRunMenu, 3, 0},  // disabled: nothing
        {kRunMenu, 1, 40},                    // released outside: nothing
        {kEditMenu, 5, 0}, {kRunMenu, 1, 0},
    };
    for (const auto& [menu, item, releaseBelow] : presses) {
        user::Press(ButtonPoint(menu, item));
        user::MoveTo(ButtonPoint(menu, item, releaseBelow));
        user::Release(ButtonPoint(menu, item, releaseBelow));
    }
    RunUntil([this] { return chosen.size() >= 3 && user::IsFinished(); });
    EXPECT_EQ(chosen, (std::vector<MenuChoice>{{kRunMenu, 2}, {kEditMenu, 5}, {kRunMenu, 1}}));
}

TEST_F(FrameToolBar, ATipTellsTheItemOfTheButtonUnderTheRestingMouse) {
    user::MoveTo(ButtonPoint(kRunMenu, 2));
    RunUntil([] { return ToolTipWindow != nullptr; });
    SaveScreenshot("tool_bar_tip");
    const Rect tip = ToolTipWindow->contentRegion.Bounds();
    EXPECT_GE(tip.top, ButtonPoint(kRunMenu, 2).v + 16);

    // It goes after five seconds even though the mouse stays, and shows again only after a move.
    // The test looks at the clock a moment after the tip did, a tick later at most.
    const uint32_t seen = toolbox::TickCount();
    RunUntil([] { return ToolTipWindow == nullptr; });
    EXPECT_GE(TicksSince(seen), 300);
    toolbox::Delay(120);
    RunUntil([] { return true; });
    EXPECT_EQ(ToolTipWindow, nullptr);

    // A click hides it, and none shows before the mouse moves again.
    user::MoveTo(ButtonPoint(kEditMenu, 3));
    RunUntil([] { return ToolTipWindow != nullptr; });
    user::Click(ButtonPoint(kEditMenu, 3));
    RunUntil(user::IsFinished);
    RunUntil([] { return ToolTipWindow == nullptr; });
    toolbox::Delay(120);
    RunUntil([] { return true; });
    EXPECT_EQ(ToolTipWindow, nullptr);
}

// The settings ask for it at start-up, and the language's commands hide and show it.
class ToolBarSetting : public FormApplicationTest {};

TEST_F(ToolBarSetting, TheSettingsAndTheLanguageShowIt) {
    WriteApplication({{"application.yaml",
                       "tables:\n  - name: People\n    fields: [{name: Name, type: alpha}]\n"},
                      {"methods/Hide.txt", "HideToolBar\n"},
                      {"methods/Show.txt", "ShowToolBar\nShowToolBar\n"}});
    ASSERT_EQ(CompileAndOpen(), "");
    PreferenceFile = {.name = "Prefs", .folder = kDefaultVolume};
    CreateRsrResourceFile(PreferenceFile.name);
    ASSERT_EQ(SetPreferenceLong("TBar"_code, 128, 1), kNoError);
    AttachDesktop();
    ASSERT_NE(ToolBarWindow, nullptr);
    const Rect bar = ToolBarWindow->contentRegion.Bounds();
    EXPECT_EQ(bar.top, 19);
    EXPECT_EQ(bar.Width(), 1024);

    RunInProcess([] { static_cast<void>(RunProjectMethodByName("Hide")); });
    EXPECT_EQ(ToolBarWindow, nullptr);
    RunInProcess([] { static_cast<void>(RunProjectMethodByName("Show")); });
    ASSERT_NE(ToolBarWindow, nullptr);
    int bars = 0;
    for (WindowPtr window = toolbox::GetWindowList(); window != nullptr; window = window->next) {
        if (window->title.View() == "ToolBar") ++bars;
    }
    EXPECT_EQ(bars, 1) << "showing a shown bar keeps the one it has";
}

}  // namespace
}  // namespace kz::test
