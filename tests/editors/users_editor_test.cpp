// The user dialog of the users and groups editor worked by a scripted user: the password kept or
// replaced as the dialog's rule says.
#include <gtest/gtest.h>

#include <string>

#include "db/files/user_records.h"
#include "editors/invoice_dialogs.h"
#include "editors/users/user_dialogs.h"
#include "editors/users/users_editor.h"
#include "forms/dialogs/dialog_user.h"

namespace kz {
namespace {

using test::user::HitKey;
using test::user::Then;
using test::user::Type;

class UsersEditor : public test::InvoicesTest {
protected:
    void SetUp() override {
        UserTables = {};
        UserTables[0].users = {{.name = "Designer"},
                               {.name = "Administrator"},
                               {.name = "Ann", .password = EncodePassword("old")}};
        UserTables[0].groups = {{.name = "Staff", .members = {3}}};
    }
    void TearDown() override { UserTables = {}; }
};

// A row of stars is the password as it stands; whatever else is typed in its place replaces it.
TEST_F(UsersEditor, ThePasswordIsKeptUnlessAnotherIsTyped) {
    const struct {
        const char* typed;
        const char* stored;
    } cases[] = {{nullptr, "old"}, {"new", "new"}, {"***", "old"}};
    for (const auto& [typed, stored] : cases) {
        UserRecord ann = UserTables[0].users[2];
        if (typed != nullptr) {
            Then([] { HitKey(VirtualKey::Tab); });
            Then([typed] { Type(typed); });
        }
        Then([] { HitKey(VirtualKey::Return); });
        bool accepted = false;
        RunInProcess([&] { accepted = EditUserRecord(ann, 3); });
        EXPECT_TRUE(accepted) << (typed ? typed : "(nothing)");
        EXPECT_EQ(ann.password.View(), EncodePassword(stored).View())
            << (typed ? typed : "(nothing)");
        EXPECT_EQ(ann.name.View(), "Ann");
    }
}

// The new password is typed twice; the user's record takes it encoded.
TEST_F(UsersEditor, ANewPasswordTypedTwiceReplacesTheOld) {
    UserRecord ann = UserTables[0].users[2];
    Then([] { Type("Anne"); });
    test::ClickDialogObjectWhenShown("bChange");
    Then([] { Type("fresh"); });
    Then([] { HitKey(VirtualKey::Tab); });
    Then([] { Type("fresh"); });
    Then([] { HitKey(VirtualKey::Return); });
    Then([] { HitKey(VirtualKey::Return); });
    bool accepted = false;
    RunInProcess([&] { accepted = EditUserRecord(ann, 3); });
    EXPECT_TRUE(accepted);
    EXPECT_EQ(ann.name.View(), "Anne");
    EXPECT_EQ(ann.password.View(), EncodePassword("fresh").View());
}

// The rows that the editor shows selected when it opens are those whose groups and members it
// lists below them: the designer, in no group, and the first group, whose member is Ann.
TEST_F(UsersEditor, OpensWithTheListsOfTheRowsShownSelected) {
    std::string userGroups = "?";
    std::string members = "?";
    Then([&] {
        DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
        const auto rows = [&dialog](const char* name) {
            std::string text;
            HierList* list = HierListFromReference(GetDialogVariableLong(dialog, name));
            for (int row = 1; list != nullptr && row <= list->rowCount; ++row)
                text += std::string(HierListRowItem(list, row)->text.View()) + " ";
            return text;
        };
        userGroups = rows("tUserGroups");
        members = rows("tMembers");
    });
    test::ClickDialogObjectWhenShown("bOK");
    RunInProcess([] { EXPECT_TRUE(RunUsersAndGroupsEditor()); });
    EXPECT_EQ(userGroups, "");
    EXPECT_EQ(members, "Ann ");
}

}  // namespace
}  // namespace kz
