/*
 * Runs the language's user and group commands against sample users, then checks both the tables in
 * memory and what reached the structure file. `UserTables` is the shared state: element 0 holds
 * users from 1 and groups from 15001, element 1 users from -11 and groups from -15001, so user 3
 * is `[0].users[2]` and user -12 is `[1].users[1]`. What a command may do depends on the current
 * user, which tests switch midway. A second fixture opens an application of its own to check that
 * a group guards the adding of records.
 */
#include <cstdlib>

#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/user_records.h"
#include "db/files/user_tables.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/sample_users.h"
#include "support/scratch_structure.h"

namespace kz {
namespace {

using enum SyntaxError;

// The sample users, kept in a structure file of their own, so that the commands can save them.
class UserCommands : public test::LanguageTest {
protected:
    // The file is opened before the users are loaded, and the administrator is made current so
    // that a test starts with the right to change them.
    UserCommands() {
        test::OpenScratchStructure("users");
        test::LoadSampleUsers();
        SetCurrentUser(kAdministratorUser);
    }
    ~UserCommands() override {
        // Processes end first, while the users and the file they may work with still exist.
        EndAllProcesses();
        test::ForgetSampleUsers();
        test::CloseScratchStructure();
    }

    // What the structure file holds now.
    static std::array<UserTable, 2> Stored() {
        // Loading overwrites `UserTables`, so the tables in memory are set aside and put back
        // afterwards. A test can therefore look at the file halfway through without losing changes
        // that were made only in memory.
        const std::array<UserTable, 2> inMemory = UserTables;
        EXPECT_EQ(LoadUsersAndGroups(), kNoError);
        std::array<UserTable, 2> stored = UserTables;
        UserTables = inMemory;
        return stored;
    }
};

// Method text that leaves the elements of the array in $0, each followed by a space.
std::string Joined(std::string_view array) {
    // The text starts with a line break so that it can follow a statement directly, and each
    // element leaves a space after it, the last one too: "1 2 3 4 -11 ".
    const std::string name(array);
    return "\n$0 := \"\"\nFor ($i; 1; CountArrayElements(" + name +
           "))\n$0 := $0 + ConvertToText(" + name + "{$i}) + \" \"\nEndFor";
}

// Deleted user 4, Gone, still appears in the list, but asking for its properties fails just as for
// user 99, who never existed; `IsUserDeleted` is True for both. The password comes back empty. The
// groups of user 3 are only those that name it directly, while user 1 is given every group.
TEST_F(UserCommands, ListsAndPropertiesReadTheTables) {
    ExpectRuns({
        {"GetUserList($names; $numbers)" + Joined("$numbers"), "1 2 3 4 -11 "},
        {"GetUserList($names; $numbers)\n$0 := $names{4} + $names{5}", "GoneDee"},
        {"GetGroupList($names; $numbers)" + Joined("$numbers"), "15001 15002 15003 15004 -15001 "},
        {"GetUserProperties(3; $name; $method; $password; $logins; $last; $groups)\n"
         "$0 := $name + \"/\" + $password + \"/\" + ConvertToText($logins)",
         "Cy//4"},
        {"GetUserProperties(3; $name; $method; $password; $logins; $last; $groups)" +
             Joined("$groups"),
         "15001 "},
        {"GetUserProperties(1; $name; $method; $password; $logins; $last; $groups)" +
             Joined("$groups"),
         "15001 15002 15003 15004 -15001 "},
        {"GetUserProperties(4; $name; $method; $password; $logins; $last)", Error(-9979)},
        {"GetUserProperties(99; $name; $method; $password; $logins; $last)", Error(-9979)},
        {"GetGroupProperties(-15001; $name; $owner; $members)\n"
         "$0 := $name + ConvertToText($owner) + ConvertToText($members{1})",
         "Outside3-11"},
        {"GetGroupProperties(15009; $name; $owner)", Error(-9979)},
        {"$0 := IsUserDeleted(4) & IsUserDeleted(99) & Not(IsUserDeleted(3))", "True"},
    });
}

// Cy is named directly only in Clerks, so the True for Sales comes from following groups inside
// groups. Names match whatever their case, and an unknown user or group answers False, not an
// error.
TEST_F(UserCommands, MembershipByNameEndsOnCycles) {
    ExpectRuns({
        {"$0 := UserInGroup(\"cy\"; \"Sales\")", "True"},
        {"$0 := UserInGroup(\"Cy\"; \"Loop\")", "False"},
        {"$0 := UserInGroup(\"Dee\"; \"Outside\")", "True"},
        {"$0 := UserInGroup(\"Nobody\"; \"Clerks\")", "False"},
        {"$0 := UserInGroup(\"Cy\"; \"Nothing\")", "False"},
    });
}

// Passwords, unlike names, are compared with their case. A deleted user is an error, not a False.
TEST_F(UserCommands, ValidatingAPassword) {
    ExpectRuns({
        {"$0 := ValidatePassword(3; \"cy\")", "True"},
        {"$0 := ValidatePassword(3; \"CY\")", "False"},
        {"$0 := ValidatePassword(4; \"\")", Error(-9979)},
    });
    // Only the first 15 characters count: the password stored here has 15, and the 20 typed below
    // still match because they begin with them.
    UserTables[0].users[2].password = EncodePassword("abcdefghijklmno");
    EXPECT_EQ(Evaluate("ValidatePassword(3; \"abcdefghijklmnoPQRST\")"), "True");
}

TEST_F(UserCommands, SettingAUserSavesAtOnce) {
    // As a user number, -1 asks for a new user in the first table and -2 for one in the second,
    // where Dee has -11 and the next is -12.
    EXPECT_EQ(Evaluate("SetUserProperties(-2; \"Eve\"; \"Greet\"; \"pw\"; 0; '2026-01-02')"),
              "-12");
    std::array<UserTable, 2> stored = Stored();
    ASSERT_EQ(stored[1].users.size(), 2u);
    EXPECT_EQ(stored[1].users[1].name.View(), "Eve");
    EXPECT_EQ(stored[1].users[1].password, EncodePassword("pw"));
    EXPECT_EQ(stored[1].users[1].lastLogin, (Date{2, 1, 2026}));

    // The array replaces the user's memberships as a whole: 15001 is not in it, so Cy leaves that
    // group, joins 15002, and the unknown 15099 is passed over.
    ExpectRuns({
        {"DeclareLongintArray($g; 2)\n$g{1} := 15002\n$g{2} := 15099\n"
         "$0 := SetUserProperties(3; \"Cy\"; \"\"; *; 5; '2026-01-02'; $g)",
         "3"},
    });
    stored = Stored();
    EXPECT_EQ(stored[0].users[2].password, EncodePassword("cy")) << "* keeps the password";
    EXPECT_EQ(stored[0].users[2].loginCount, 5);
    EXPECT_EQ(stored[0].groups[0].members, std::vector<int16_t>{}) << "left Clerks";
    EXPECT_EQ(stored[0].groups[1].members, (std::vector<int16_t>{15001, 3}));
}

TEST_F(UserCommands, RefusedChangesWriteNothing) {
    const std::array<UserTable, 2> before = Stored();
    // A name must be free in both tables: Dee is user -11 of the second, yet a new user of the
    // first may not take it. The codes differ by cause: -9979 answers a taken name or an unknown
    // or deleted number, -9937 an action that is not permitted.
    ExpectRuns({
        {"$0 := SetUserProperties(-1; \"Dee\"; \"\"; \"\"; 0; '2026-01-02')", Error(-9979)},
        {"$0 := SetUserProperties(3; \"Admin\"; \"\"; \"\"; 0; '2026-01-02')", Error(-9979)},
        {"$0 := SetUserProperties(4; \"Gone\"; \"\"; \"\"; 0; '2026-01-02')", Error(-9979)},
        {"DeclareTextArray($g; 1)\n$0 := SetUserProperties(3; \"Cy\"; \"\"; *; 0; '2026-01-02'; "
         "$g)",
         Error(WrongDeclaredType)},
        {"DeleteUser(2)", Error(-9937)},
        {"DeleteUser(1)", Error(-9937)},
        {"DeleteUser(77)", Error(-9979)},
        {"$0 := SetGroupProperties(15007; \"X\"; 1)", Error(-9979)},
    });
    // The name New is free and user -11 exists, so these refusals come from the rights of user 3
    // alone.
    SetCurrentUser(3);
    ExpectRuns({
        {"$0 := SetUserProperties(-1; \"New\"; \"\"; \"\"; 0; '2026-01-02')", Error(-9937)},
        {"DeleteUser(-11)", Error(-9937)},
        {"$0 := SetGroupProperties(15001; \"Mine\"; 3)", Error(-9937)},
    });
    EXPECT_EQ(UserTables[0].users.size(), 4u);
    EXPECT_EQ(UserTables[0].groups[0].name.View(), "Clerks");
    // The file is compared by its user counts, which a wrongly saved new user would raise.
    const std::array<UserTable, 2> after = Stored();
    EXPECT_EQ(after[0].users.size(), before[0].users.size());
    EXPECT_EQ(after[1].users.size(), before[1].users.size());
}

TEST_F(UserCommands, GroupsChangeByTheirOwnerAndDeletedUsersKeepTheirNumbers) {
    SetCurrentUser(3);
    // User 3 owns group -15001 and may therefore change it. The unknown member 88 is dropped, and
    // the others keep their order. A new group needs no ownership and takes the next number,
    // 15005, which is index 4.
    ExpectRuns({
        {"DeclareLongintArray($m; 4)\n$m{1} := -11\n$m{2} := 3\n$m{3} := 88\n$m{4} := 15003\n"
         "$0 := SetGroupProperties(-15001; \"Ours\"; 99; $m)",
         "-15001"},
        {"$0 := SetGroupProperties(-1; \"Fresh\"; 2)", "15005"},
    });
    EXPECT_EQ(UserTables[1].groups[0].name.View(), "Ours");
    EXPECT_EQ(UserTables[1].groups[0].owner, 3) << "no user 99, so the owner stays";
    EXPECT_EQ(UserTables[1].groups[0].members, (std::vector<int16_t>{-11, 3, 15003}));
    EXPECT_EQ(Stored()[0].groups[4].owner, kAdministratorUser);

    SetCurrentUser(kAdministratorUser);
    EXPECT_EQ(RunMethod("DeleteUser(3)\n$0 := IsUserDeleted(3)"), "True");
    // Deleting only marks the entry. It keeps its place, so user 4 is still at index 3 and the
    // next new user becomes 5, not 3.
    EXPECT_TRUE(Stored()[0].users[2].deleted);
    EXPECT_EQ(Evaluate("SetUserProperties(-1; \"Cy\"; \"\"; \"\"; 0; '2026-01-02')"), "5")
        << "a deleted user's name is free, and numbers do not move";
}

TEST_F(UserCommands, ChangingThePasswordOfTheCurrentUser) {
    SetCurrentUser(3);
    // The method never sets `$0`, so "undefined" means that it ran to its end without an error.
    EXPECT_EQ(RunMethod("ChangePassword(\"new one\")"), "undefined");
    EXPECT_EQ(Stored()[0].users[2].password, EncodePassword("new one"));
    EXPECT_EQ(RunMethod("$0 := GetCurrentUserName"), "Cy");
}

// An application whose table lets only the group Clerks add records.
class TableAccess : public test::LanguageTest {
protected:
    // Users are numbered from 1 in the order of the application's list, where the designer comes
    // first.
    enum : int16_t { kCy = 2, kDee = 3 };

    // Groups guard nothing until the designer has a password; Dee, who has none, opens it.
    TableAccess() {
        ::setenv("KZ_TEST_SECRET", "sesame", 1);
        // The designer's password comes from the environment while the application opens, so the
        // variable has to be set before this call and is no longer needed after it.
        EXPECT_EQ(test::OpenApplication({{"application.yaml", R"(users:
  - {name: Designer, password variable: KZ_TEST_SECRET}
  - {name: Cy}
  - {name: Dee}
groups: [{name: Clerks, members: [Cy]}]
settings: {default user: Dee}
tables:
  - name: People
    access: {add: Clerks}
    fields: [{name: Name, type: alpha}]
)"}}),
                  "");
        ::unsetenv("KZ_TEST_SECRET");
    }
    // The current user outlives the fixture, so it is reset for the tests that follow.
    ~TableAccess() override { SetCurrentUser(0); }
};

// A user outside the group that guards a table's new records is refused; inside, let through.
TEST_F(TableAccess, AUserOutsideATablesGroupIsRefused) {
    SetCurrentUser(kDee);
    const char* save =
        "CreateRecord([People])\n[People]Name := \"Ada\"\nSaveRecord([People])\n"
        "$0 := RecordsInTable([People])";
    // The refusal must also leave the table empty: when Cy runs the same method next, the count is
    // 1, not 2.
    EXPECT_EQ(RunMethod(save), Error(-9991));
    SetCurrentUser(kCy);
    EXPECT_EQ(RunMethod(save), "1");
}

}  // namespace
}  // namespace kz
