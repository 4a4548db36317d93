// The Help menu's entries for a structure's help files.
#include "shell/menus/help_menu.h"

#include <fstream>

#include "db/files/structure_file.h"
#include "platform/toolbox/paths.h"
#include "platform/win32/menus.h"
#include "platform/win32/windows.h"
#include "shell/win32/frame_area.h"
#include "support/desktop_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

class HelpMenu : public DesktopTest {
protected:
    // The structure is Orders.KZB in the scratch folder, and RedEVE below it is its plugin folder.
    // These are the two places where the tests put help files. The folder is emptied first, since
    // any help file left over would add entries to the menu.
    HelpMenu() {
        folder_ = ScratchFolder() / "help";
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_ / "RedEVE");
        StructureFolder = WorkingDirectoryOf(folder_).value;
        StructureFileName = "Orders.KZB";
    }

    // One byte is enough, as the tests look only at whether a file is found and under which name.
    void Touch(const std::filesystem::path& name) { std::ofstream(folder_ / name) << "x"; }

    // The frame's bar with a Help menu of these items, whose entries start afresh.
    static win32::Menu* UseHelpMenu(const std::vector<std::string>& items) {
        win32::Menu* bar = win32::CreateMenu();
        win32::Menu* help = win32::CreateMenu();
        for (const std::string& text : items) {
            win32::InsertMenuItem(help, win32::GetMenuItemCount(help), {.text = text, .id = 900});
        }
        win32::InsertMenuItem(bar, 0, {.text = "Help", .submenu = help});
        // Setting a bar leaves the one it replaces to whoever made it.
        win32::DestroyMenu(win32::GetMenu(win32::GetForegroundWindow()));
        win32::SetMenu(win32::GetForegroundWindow(), bar);
        // This must follow SetMenu, so that the help menu starts from the new bar and counts its
        // items as the initial ones.
        InitHelpMenu();
        return help;
    }

    std::filesystem::path folder_;
};

// Orders.HLP lies beside the structure and Orders.htm in the plugin folder. The second request
// names a kind but no place, so it passes over the help file of the same name and finds the page
// among the plugins.
TEST_F(HelpMenu, TheStructuresHelpIsFoundByKindBeforePlace) {
    Touch("Orders.HLP");
    Touch("RedEVE/Orders.htm");
    const auto found = FindHelpFile({.name = "Orders", .location = HelpLocation::StructureFolder});
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->kind, HelpKind::HelpFile);
    EXPECT_EQ(found->location, HelpLocation::StructureFolder);

    const auto page = FindHelpFile({.name = "Orders.KZB", .kind = HelpKind::WebPage});
    ASSERT_TRUE(page.has_value()) << "an extension is cut from the name";
    EXPECT_EQ(page->location, HelpLocation::StructurePlugins);
    EXPECT_FALSE(FindHelpFile({.name = "Missing"}).has_value());
}

TEST_F(HelpMenu, EntriesReplaceThoseOfTheLastStructure) {
    win32::Menu* help = UseHelpMenu({"Contents", "About"});
    const int initial = CountLastMenuItems();
    ASSERT_EQ(initial, 2);
    RebuildHelpMenu();
    EXPECT_EQ(CountLastMenuItems(), initial) << "nothing to add";

    Touch("Orders.HLP");
    Touch("RedEVE/Guide.htm");
    Touch("RedEVE/Orders.htm");
    // The menu is now Contents, the structure's help, a separator, Guide, a separator, About.
    // Three files give only two entries, because RedEVE/Orders.htm is one more help file for the
    // structure and gets no entry of its own.
    RebuildHelpMenu();
    // The structure's help, a separator, the guide and a closing separator.
    EXPECT_EQ(CountLastMenuItems(), initial + 4);
    EXPECT_EQ(win32::GetMenuItem(help, 0)->text, "Contents") << "entries go before the last item";
    EXPECT_EQ(win32::GetMenuItem(help, 5)->text, "About");
    EXPECT_TRUE(win32::GetMenuItem(help, 2)->text.empty());
    // Rebuilding again must replace the four added items and not add four more.
    RebuildHelpMenu();
    EXPECT_EQ(CountLastMenuItems(), initial + 4);
    // Commands count items from 1, so initial + 1 is 3, the separator at index 2.
    EXPECT_FALSE(HandleHelpMenuCommand({kHelpMenuId, static_cast<int16_t>(initial + 1)}))
        << "a separator does nothing";
    EXPECT_FALSE(HandleHelpMenuCommand({123, 1}));

    // With the files gone, the rebuild must take its entries out again and leave Contents and
    // About.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    RebuildHelpMenu();
    EXPECT_EQ(CountLastMenuItems(), initial);
}

TEST_F(HelpMenu, AnEntryShowsTheFilesNameAsItIsWritten) {
    win32::Menu* help = UseHelpMenu({"About"});
    Touch("RedEVE/R&D.htm");
    RebuildHelpMenu();
    ASSERT_EQ(CountLastMenuItems(), 3);
    // In a Windows menu a single ampersand underlines the letter after it, and a doubled one shows
    // as one ampersand.
    const std::string text = win32::GetMenuItem(help, 0)->text;
    EXPECT_TRUE(text.ends_with("R&&D")) << text << ": the D is no access key";
}

TEST_F(HelpMenu, AWebPageIsOpenedAtItsTopicByAnEscapedURL) {
    // Backslashes turn into slashes, spaces are escaped, and the topic follows the number sign.
    // Topic 0 adds nothing.
    EXPECT_EQ(BuildHelpFileURL("C:\\Help Files\\Orders.htm", 1200),
              "file:///C:/Help%20Files/Orders.htm#1200");
    EXPECT_EQ(BuildHelpFileURL("C:\\a&b=c.htm", 0), "file:///C:/a%26b%3Dc.htm");
    // Left as they are, the number sign of the folder would start the fragment and the question
    // mark a query. Only the last number sign, before topic 5, may stay unescaped.
    EXPECT_EQ(BuildHelpFileURL("C:\\C# notes\\why?.htm", 5), "file:///C:/C%23%20notes/why%3F.htm#5")
        << "the path ends at neither";
    EXPECT_EQ(PluginFolderName(), PString63("RedEVE"));
}

}  // namespace
}  // namespace kz::test
