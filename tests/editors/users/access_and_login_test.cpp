#include <gtest/gtest.h>

#include <cstdlib>

#include "db/files/close_database.h"
#include "db/files/structure.h"
#include "db/files/user_records.h"
#include "editors/process_hooks.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "editors/users/login.h"
#include "editors/users/user_dialogs.h"
#include "language/errors.h"
#include "platform/toolbox/menus.h"
#include "support/application_text.h"
#include "support/database_fixture.h"
#include "support/engine_fixture.h"
#include "support/sample_users.h"

namespace kz {
namespace {

class Users : public test::EngineTest {
protected:
    Users() { test::LoadSampleUsers(); }
    ~Users() override { test::ForgetSampleUsers(); }
};

TEST_F(Users, MembershipFollowsNestedGroupsAndStopsAtCycles) {
    const struct {
        int16_t user;
        int32_t group;
        bool member;
    } cases[] = {
        {3, 1, true},                                   // directly
        {3, 2, true},                                   // through Clerks
        {3, -1, true},                                  // through Sales, from the second table
        {-11, -1, true},                                // directly, in the second table
        {-11, 1, false}, {3, 3, false},                 // Loop and Back list only each other
        {3, 4, false},   {3, 0, false}, {3, 9, false},  // no such group
        {-1, 1, false},
    };
    for (const auto& [user, group, member] : cases) {
        EXPECT_EQ(UserIsMemberOf(user, group), member) << user << " in " << group;
    }
}

TEST_F(Users, AccessChecksFollowTheCurrentUser) {
    SetCurrentUser(3);
    EXPECT_TRUE(CurrentUserInGroup(0));
    EXPECT_TRUE(CurrentUserInGroup(2));
    EXPECT_FALSE(CurrentUserInGroup(3));
    EXPECT_FALSE(IsReservedUserNumber(CurrentUserNumber));

    SetCurrentUser(kDesignerUser);
    EXPECT_TRUE(CurrentUserInGroup(3)) << "the designer has full access";
    // A process that takes another user, as one that serves a browser does, keeps none of it.
    CurrentUserNumber = 3;
    EXPECT_FALSE(CurrentUserInGroup(3));

    // Nobody logged in, with several users: the first check makes the designer current.
    CurrentUserNumber = 0;
    EXPECT_TRUE(CurrentUserInGroup(3));
    EXPECT_EQ(CurrentUserNumber, kDesignerUser);

    // Without a designer's password, passwords are off and everyone may use everything.
    SetCurrentUser(3);
    UserTables[0].users[0].password.Clear();
    EXPECT_TRUE(CurrentUserInGroup(3));
}

// Cy belongs to Sales through Clerks, and to no other group. Groups guard nothing until the
// designer has a password; Cy, who has none, is let in.
class DesignGroup : public test::DatabaseTest {
protected:
    static constexpr int16_t kCy = 2;

    ~DesignGroup() override { SetCurrentUser(0); }

    static std::string OpenWithDesignGroup(std::string_view group) {
        CloseDatabaseFiles();
        ::setenv("KZ_TEST_SECRET", "sesame", 1);
        const std::string problem = test::OpenApplication({{"application.yaml", R"(users:
  - {name: Designer, password variable: KZ_TEST_SECRET}
  - {name: Cy}
groups:
  - {name: Clerks, members: [Cy]}
  - {name: Sales, members: [Clerks]}
  - {name: Others}
settings: {default user: Cy, design group: )" + std::string(group) + "}\n"}});
        ::unsetenv("KZ_TEST_SECRET");
        return problem;
    }
};

TEST_F(DesignGroup, DesignerToolsAreForTheDesignGroupAlone) {
    EXPECT_FALSE(UserMayUseDesignerTools()) << "without a structure";
    ASSERT_EQ(OpenWithDesignGroup("Sales"), "");
    SetCurrentUser(kCy);
    EXPECT_TRUE(UserMayUseDesignerTools()) << "a member of the design group, through Clerks";
    ASSERT_EQ(OpenWithDesignGroup("Others"), "");
    SetCurrentUser(kCy);
    EXPECT_FALSE(UserMayUseDesignerTools()) << "outside the design group";
    SetCurrentUser(kDesignerUser);
    EXPECT_TRUE(UserMayUseDesignerTools()) << "the designer";
}

// The choices of a group list no group, then the first table's groups, then the second's.
TEST_F(Users, GroupChoicesRunThroughBothTablesOfGroups) {
    UserTables[0].groups = {{.name = "A"}, {.name = "B"}, {.name = "C"}};
    UserTables[1].groups = {{.name = "X"}, {.name = "Y"}};
    const struct {
        int32_t position;
        int32_t group;
    } cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, -1}, {6, -2}};
    for (const auto& [position, group] : cases) {
        EXPECT_EQ(GroupPositionToNumber(position), group) << position;
        EXPECT_EQ(GroupNumberToPosition(group), position) << group;
    }
    // What is not there is no group.
    EXPECT_EQ(GroupPositionToNumber(7), 0);
    EXPECT_EQ(GroupNumberToPosition(4), 1);
    EXPECT_EQ(GroupNumberToPosition(-3), 1);
}

TEST_F(Users, SettingTheUserCountsTheLogIn) {
    SetCurrentUser(3);
    SetCurrentUser(3);
    EXPECT_EQ(GetUserRecord(3)->loginCount, 6);
    EXPECT_NE(GetUserRecord(3)->lastLogin.year, 0);
}

TEST_F(Users, LogInChecksRefuseDeletedUsersAndMissingChoices) {
    EXPECT_EQ(AcceptTypedLogin("cy", "cy"), std::optional<int16_t>(3)) << "names ignore case";
    EXPECT_EQ(AcceptTypedLogin("Cy", "CY"), std::nullopt);
    EXPECT_EQ(AcceptTypedLogin("Gone", "gone"), std::nullopt);
    EXPECT_EQ(AcceptTypedLogin("Dee", ""), std::optional<int16_t>(-11));
    // Only the first 15 characters of a password count.
    UserTables[0].users[2].password = EncodePassword("abcdefghijklmno");
    EXPECT_EQ(AcceptTypedLogin("Cy", "abcdefghijklmnoXYZ"), std::optional<int16_t>(3));

    EXPECT_EQ(AcceptListLogin(0, ""), std::nullopt) << "no user chosen";
    EXPECT_EQ(AcceptListLogin(4, "gone"), std::nullopt);
    EXPECT_EQ(AcceptListLogin(2, "nope"), std::nullopt);
    EXPECT_EQ(AcceptListLogin(2, "admin"), std::optional<int16_t>(2));
}

TEST_F(Users, CheckingAPasswordWithoutADialog) {
    const struct {
        const char* name;
        const char* password;
        ResultCode code;
        int16_t user;
    } cases[] = {
        {"Admin", "admin", kNoError, 2},       {"admin", "admin", kNoError, 2},
        {"Admin", "wrong", kAccessDenied, 0},  {"Gone", "gone", kNoSuchUserOrGroup, 0},
        {"Nobody", "", kNoSuchUserOrGroup, 0},
    };
    for (const auto& [name, password, code, user] : cases) {
        const auto [checked, number] = CheckUserPassword(name, password);
        EXPECT_EQ(checked, code) << name;
        EXPECT_EQ(number, user) << name;
    }
}

TEST_F(Users, OpeningLetsASuppliedUserInOnlyWithTheirPassword) {
    SupplyLoginCredentials("Cy", "cy");
    EXPECT_EQ(Login(LoginOccasion::Opening), LoginResult::Accepted);
    EXPECT_EQ(CurrentUserNumber, 3);
    EXPECT_EQ(GetUserRecord(3)->loginCount, 5);

    // A deleted user, or a wrong password, leaves only the dialog, which cannot be shown here.
    for (const auto& [name, password] : {std::pair{"Gone", "gone"}, std::pair{"Cy", "nope"}}) {
        SetCurrentUser(2);
        SupplyLoginCredentials(name, password);
        EXPECT_EQ(Login(LoginOccasion::Opening), LoginResult::NobodyToAsk) << name;
        EXPECT_EQ(CurrentUserNumber, 2) << name;
    }
    // The supplied names are tried once, and only at the opening.
    SupplyLoginCredentials("Cy", "cy");
    EXPECT_EQ(Login(LoginOccasion::ChangeOfUser), LoginResult::NobodyToAsk);
    EXPECT_EQ(Login(LoginOccasion::Opening), LoginResult::NobodyToAsk);
}

// The menu bar is drawn with the application menu off while the log-in asks, and on again after,
// whether the log-in succeeds or not.
TEST_F(Users, TheApplicationMenuIsOffOnlyWhileTheLogInAsks) {
    const MenuHandle menu = toolbox::NewMenu(1, "KZ");
    toolbox::InsertMenu(menu, 0);
    static std::string drawn;
    drawn.clear();
    const ScopedTrapPatch patch(DrawMenuBarTrap, [] {
        const MenuHandle shown = toolbox::GetMenuHandle(1);
        drawn += shown != nullptr && ((**shown).enableFlags & 1u) != 0 ? "on " : "off ";
    });
    SupplyLoginCredentials("Cy", "cy");
    EXPECT_EQ(Login(LoginOccasion::Opening), LoginResult::Accepted);
    EXPECT_EQ(Login(LoginOccasion::ChangeOfUser), LoginResult::NobodyToAsk);
    EXPECT_EQ(drawn, "off on off on ");
    toolbox::DeleteMenu(1);
    toolbox::DisposeMenu(menu);
}

TEST_F(Users, ScrambledTablesReadBackEqual) {
    const ByteVector stored = EncodeUserTable(UserTables[0]);
    const std::optional<UserTable> read = DecodeUserTable(stored);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->users.size(), 4u);
    EXPECT_EQ(read->users[2].name.View(), "Cy");
    EXPECT_EQ(read->users[2].password, EncodePassword("cy"));
    EXPECT_TRUE(read->users[3].deleted);
    ASSERT_EQ(read->groups.size(), 4u);
    EXPECT_EQ(read->groups[1].members, std::vector<int16_t>{15001});
    EXPECT_FALSE(DecodeUserTable(ByteSpan(stored).first(stored.size() - 1)));
    EXPECT_EQ(EncodePassword(EncodePassword("sesame").View()).View(), "sesame");
}

}  // namespace
}  // namespace kz
