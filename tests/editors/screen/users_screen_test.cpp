// The users and groups of the sample order book on a real display, worked by its administrator
// with a real mouse and keyboard: the editor opened from the order book's menu, a user added and
// given a password, refused by the designer's group and dragged into a group of the
// administrator's; the list printed to a PDF file and read back; the users exported to a file,
// changed, and imported from it again; then the new user refused the log-in with a wrong password
// and let in with the one set in the editor.
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "support/printed_pages.h"
#include "support/virtual_display.h"

namespace kz::test {
namespace {

class UsersEditorOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("users_trial");
        folder = trial->WaitForLine("folder ").substr(7);
        ASSERT_FALSE(folder.empty()) << trial->Transcript();
        // The first opening fills the order book, which takes a while.
        std::string menu;
        for (int wait = 0; wait < kFillingWaits && menu.empty(); ++wait) menu = Until("menu ");
        ASSERT_FALSE(menu.empty()) << trial->Transcript();
        FindHostWindow("KZ");
    }

    // Reads what the trial tells up to the first line that begins with `prefix`, and answers it.
    // The trial tells a place again only when it moves, so the last word on each is kept.
    std::string Until(const std::string& prefix) {
        for (;;) {
            const std::string line = trial->WaitForLine("");
            if (line.empty()) return line;
            std::istringstream words(line);
            std::string key, second;
            words >> key;
            if (kNamed.contains(key)) words >> second;
            if (!second.empty()) key += " " + second;
            std::getline(words >> std::ws, told[key]);
            if (line.starts_with(prefix)) return line;
        }
    }

    Point At(const std::string& key) { return PointAfter(told[key], 0); }

    void Type(const std::string& text) { Run("xdotool type --delay 40 " + Quoted(text)); }

    // A dialog's window takes a moment to come up after it is in front.
    void Settle() { Run("sleep 1"); }

    static constexpr int kFillingWaits = 6;
    inline static const std::set<std::string> kNamed = {"user", "group", "member",
                                                        "item", "in",    "title"};
    std::filesystem::path folder;
    std::map<std::string, std::string> told;
};

TEST_F(UsersEditorOnScreen, AUserAddedThereLogsInWithThePasswordSetThere) {
    Click(At("menu"));
    Settle();
    Screenshot("users_menu");
    Type("u");
    ASSERT_EQ(Until("front Users and Groups"), "front Users and Groups") << trial->Transcript();
    ASSERT_FALSE(Until("group Bookkeepers ").empty()) << trial->Transcript();
    Settle();
    Screenshot("users_editor_opened");

    // The administrator's users go into the second table, which is what the users file carries.
    Click(At("item bNewUser"));
    ASSERT_EQ(Until("front EditUser"), "front EditUser") << trial->Transcript();
    ASSERT_FALSE(Until("item Password ").empty()) << trial->Transcript();
    Settle();
    Type("Ann");
    Click(At("item Password"));
    Type("secret");
    Settle();
    Screenshot("users_new_user");
    Click(At("item bOK"));
    ASSERT_FALSE(Until("user Ann ").empty()) << trial->Transcript();

    // The designer's group takes no members from the administrator.
    Click(At("group Bookkeepers"));
    Settle();
    Drag(At("user Ann"), At("members") - At("user Ann"));
    Settle();

    Click(At("item bNewGroup"));
    ASSERT_EQ(Until("front EditGroup"), "front EditGroup") << trial->Transcript();
    ASSERT_FALSE(Until("item NameGroup ").empty()) << trial->Transcript();
    Settle();
    Type("Clerks");
    Screenshot("users_new_group");
    Click(At("item bOK"));
    ASSERT_EQ(Until("in Clerks:"), "in Clerks: Administrator") << trial->Transcript();
    EXPECT_EQ(told["in Bookkeepers:"], "Designer");
    Settle();
    Drag(At("user Ann"), At("members") - At("user Ann"));
    ASSERT_EQ(Until("in Clerks:"), "in Clerks: Administrator Ann") << trial->Transcript();
    Settle();
    Screenshot("users_dragged_into_group");

    const std::filesystem::path pdf = folder / "users.pdf";
    Click(At("item bPrint"));
    Settle();
    Screenshot("users_print_dialog");
    Keys("Return");
    for (int wait = 0; wait < 20 && PrintedText(pdf).find("Ann") == std::string::npos; ++wait)
        Run("sleep 0.5");
    const std::string printed = PrintedText(pdf);
    EXPECT_NE(printed.find("User Ann belongs to:"), std::string::npos) << printed;
    EXPECT_NE(printed.find("- Clerks"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Group Bookkeepers has as members:"), std::string::npos) << printed;

    // Exported with Ann in Clerks; taken out of it; imported, and in it again.
    Click(At("item bExport"));
    Settle();
    Type("C:" + (folder / "ann.PWD").string());
    Keys("Return");
    Settle();
    Drag(At("member Ann"), At("user Designer") - At("member Ann"));
    ASSERT_EQ(Until("in Clerks:"), "in Clerks: Administrator") << trial->Transcript();
    Settle();
    Click(At("item bImport"));
    Settle();
    Type("C:" + (folder / "ann.PWD").string());
    Screenshot("users_import_dialog");
    Keys("Return");
    EXPECT_EQ(Until("in Clerks:"), "in Clerks: Administrator Ann") << trial->Transcript();
    Settle();
    Screenshot("users_after_import");
    Click(At("item bOK"));
    ASSERT_EQ(Until("closed"), "closed") << trial->Transcript();
    EXPECT_EQ(Until("exported "), "exported 1 1");

    // A wrong password keeps the dialog open; the right one lets Ann in.
    ASSERT_EQ(Until("front PassBootNoList"), "front PassBootNoList") << trial->Transcript();
    Settle();
    Type("Ann");
    Keys("Tab");
    Type("wrong");
    Keys("Return");
    Settle();
    Screenshot("users_wrong_password");
    Keys("Escape");
    EXPECT_TRUE(Until("login ").starts_with("login cancelled")) << trial->Transcript();
    Settle();
    Type("Ann");
    Keys("Tab");
    Type("secret");
    Keys("Return");
    EXPECT_EQ(Until("login "), "login accepted Ann");
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

// The editors of the user mode are where a user looks for them: the search, the search by keys
// and the sort under the invoices, each opened from its item.
TEST_F(UsersEditorOnScreen, TheInvoicesMenuOpensTheSearchAndSortEditors) {
    const struct {
        const char* initial;
        const char* front;
        const char* leave;
    } items[] = {
        {"s", "front Order By", "Escape"},
        {"f", "front Search Form", "Escape"},
        {"l", "front window 9", "KP_Enter"},
    };
    ASSERT_FALSE(Until("title 4 ").empty()) << trial->Transcript();
    for (const auto& [initial, front, leave] : items) {
        Click(At("title 4"));
        Settle();
        Type(initial);
        EXPECT_EQ(Until(front), front) << trial->Transcript();
        Settle();
        Screenshot(std::string("invoices_menu_") + initial);
        Keys(leave);
        Settle();
    }
    trial->Terminate();
}

}  // namespace
}  // namespace kz::test
