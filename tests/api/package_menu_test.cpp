// The package menu: the routines that ask to be in it, and the plug-in windows while they are open.
#include "api/packages/package_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/plugin_windows.h"
#include "api/process_hooks.h"
#include "package_host_fixture.h"
#include "platform/toolbox/menus.h"
#include "shell/startup/menu_bars.h"
#include "support/event_log_lines.h"

namespace kz::test {
namespace {

class PackageMenuTest : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        // The bars that start-up builds, the standard one among them.
        BuildEnvironmentMenuBars();
    }

    void TearDown() override {
        PackageHostTest::TearDown();
        ReleaseEnvironmentMenuBars();
    }

    static void OpenWith(std::initializer_list<std::string_view> packages) {
        InstallPackages(packages);
        ASSERT_EQ(
            WithoutDatabaseOpened(OpenLogged({{"application.yaml",
                                               "tables:\n  - name: People\n    fields:\n      - "
                                               "{name: Name, type: alpha}\n"}})),
            "");
        static_cast<void>(TakeJournal());
    }

    // The items of the menu in the standard bar; empty when it has none.
    static std::vector<std::string> Items() {
        toolbox::SetMenuBar(EnvironmentMenuBar(kDefaultEnvironmentMenuBar));
        const MenuHandle menu = toolbox::GetMenuHandle(kPackageMenuId);
        std::vector<std::string> items;
        if (menu == nullptr) return items;
        items.emplace_back(toolbox::GetMenuTitle(menu).View());
        for (int item = 1; item <= toolbox::CountMenuItems(menu); ++item) {
            items.emplace_back(toolbox::GetMenuItemText(menu, item).View());
        }
        return items;
    }
};

TEST_F(PackageMenuTest, ItHoldsTheMenuRoutinesAndTheOpenPluginWindows) {
    OpenWith({"Showcase"});
    using Texts = std::vector<std::string>;
    EXPECT_EQ(Items(), (Texts{"Plug-ins", "ShowTool"}));
    int32_t notes = 0;
    int32_t sketch = 0;
    std::vector<Texts> seen;
    RunInProcess([&] {
        notes = OpenExternalWindow("ShowArea", {60, 40, 160, 240}, "Notes", 8);
        sketch = OpenExternalWindow("ShowArea", {80, 300, 180, 500}, "Sketch", 8);
        seen.push_back(Items());
        SetExternalWindowTitle(sketch, "Drawing");
        EXPECT_TRUE(CloseExternalWindow(FindExternalWindow(notes), ClosingForce::Unforced));
        seen.push_back(Items());
        EXPECT_TRUE(CloseExternalWindow(FindExternalWindow(sketch), ClosingForce::Unforced));
        seen.push_back(Items());
        // Choosing the routine's item calls it.
        EXPECT_TRUE(HandlePackageMenuChoice(kPackageMenuId, 1));
        EXPECT_FALSE(HandlePackageMenuChoice(kPackageMenuId + 1, 1));
    });
    ASSERT_NE(notes, 0);
    EXPECT_EQ(seen, (std::vector<Texts>{{"Plug-ins", "ShowTool", "-", "Notes", "Sketch"},
                                        {"Plug-ins", "ShowTool", "-", "Drawing"},
                                        {"Plug-ins", "ShowTool"}}));
    EXPECT_NE(TakeJournalOfEvents().find("Showcase tool chosen"), std::string::npos);
}

// Without a routine that asks for it there is no menu, and windows add none.
TEST_F(PackageMenuTest, WithoutAMenuRoutineThereIsNoMenu) {
    OpenWith({"Relay"});
    EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace kz::test
