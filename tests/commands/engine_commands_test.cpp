/*
 * Sets the text of the About item and the name of its method through one command, then reads both
 * back from the menu and from `AboutMethodName`.
 */
#include "editors/about_box.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/menus.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

class EngineCommands : public test::LanguageTest {
protected:
    // The command changes an existing item, so the menu has to be installed first.
    EngineCommands() {
        MenuHandle menu = toolbox::NewMenu(kApplicationMenuId, "\x14");
        toolbox::AppendMenu(menu, "About");
        toolbox::InsertMenu(menu, 0);
    }
    // The menu and the method name are global and would otherwise reach later tests.
    ~EngineCommands() override {
        toolbox::DeleteMenu(kApplicationMenuId);
        AboutMethodName.Clear();
    }
};

TEST_F(EngineCommands, TheAboutItemShowsItsTextAndNamesItsMethod) {
    // Text from the semicolon on is dropped instead of adding a menu item, and method names are
    // cut to 30 characters.
    const struct {
        const char* source;
        const char* item;
        const char* method;
    } cases[] = {
        {"SetAboutItem(\"About Orders…;(-\"; \"ShowCredits\")", "About Orders…", "ShowCredits"},
        {"SetAboutItem(\"\"; \"\")", "  ", ""},
        {"SetAboutItem(\"Credits\"; \"AMethodNameThatIsLongerThanThirty\")", "Credits",
         "AMethodNameThatIsLongerThanThi"},
    };
    for (const auto& [source, item, method] : cases) {
        EXPECT_EQ(RunMethod(source), "undefined") << source;
        EXPECT_EQ(
            MacRomanToUtf8(
                toolbox::GetMenuItemText(toolbox::GetMenuHandle(kApplicationMenuId), 1).View()),
            item);
        EXPECT_EQ(AboutMethodName.View(), method) << source;
    }
}

}  // namespace
}  // namespace kz
