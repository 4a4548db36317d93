// Users and groups files: the second table goes out as the structure stores it and comes back
// whole, with its passwords; a file that is no table changes nothing.
#include "editors/users/user_exchange.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "editors/users/login.h"
#include "language/errors.h"
#include "platform/host/file_system.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"
#include "support/sample_users.h"
#include "support/test_folders.h"

namespace kz {
namespace {

class UsersFiles : public test::EngineTest {
protected:
    // The program's resources hold the keys that scramble the tables.
    UsersFiles() {
        test::UseProgramResources();
        test::LoadSampleUsers();
    }
    ~UsersFiles() override { test::ForgetSampleUsers(); }

    std::string path = (test::ScratchFolder() / "Users.PWD").string();
};

std::vector<std::string> SecondTableUsers() {
    std::vector<std::string> names;
    for (const UserRecord& user : UserTables[1].users) names.emplace_back(user.name.View());
    return names;
}

TEST_F(UsersFiles, AnExportedUserLogsInWithTheirPasswordAfterTheImport) {
    UserTables[1].users.push_back({.name = "Eve", .password = EncodePassword("apple")});
    ASSERT_EQ(ExportUsersAndGroups(path), kNoError);
    // As stored: scrambled, so that no password or name shows in the file.
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    EXPECT_EQ(bytes.find("apple"), std::string::npos);
    EXPECT_EQ(bytes.find("Eve"), std::string::npos);

    UserTables[1] = {};
    ASSERT_EQ(ImportUsersAndGroups(path), kNoError);
    EXPECT_EQ(SecondTableUsers(), (std::vector<std::string>{"Dee", "Eve"}));
    ASSERT_EQ(UserTables[1].groups.size(), 1U);
    EXPECT_EQ(UserTables[1].groups[0].members, (std::vector<int16_t>{-11, 15002}));

    const ResultOr<int16_t> eve = CheckUserPassword("Eve", "apple");
    ASSERT_TRUE(eve.Ok());
    EXPECT_EQ(eve.value, -12);
    EXPECT_EQ(CheckUserPassword("Eve", "pear").code, kAccessDenied);
}

TEST_F(UsersFiles, AFileThatIsNoTableLeavesTheUsersAsTheyWere) {
    const std::vector<std::vector<uint8_t>> damaged = {
        {},
        {0x01, 0x02, 0x03},
        std::vector<uint8_t>(64, 0xFF),
    };
    for (const std::vector<uint8_t>& bytes : damaged) {
        ASSERT_EQ(host::ReplaceWholeFile(path, bytes), kNoError);
        EXPECT_NE(ImportUsersAndGroups(path), kNoError) << bytes.size();
        EXPECT_EQ(SecondTableUsers(), (std::vector<std::string>{"Dee"})) << bytes.size();
    }
    // An exported file cut short is no table either.
    ASSERT_EQ(ExportUsersAndGroups(path), kNoError);
    ResultOr<ByteVector> whole = host::ReadWholeFile(path);
    ASSERT_TRUE(whole.Ok());
    whole.value.resize(whole.value.size() - 3);
    ASSERT_EQ(host::ReplaceWholeFile(path, whole.value), kNoError);
    UserTables[1].users[0].name = "Changed";
    EXPECT_NE(ImportUsersAndGroups(path), kNoError);
    EXPECT_EQ(SecondTableUsers(), (std::vector<std::string>{"Changed"}));
    EXPECT_NE(ImportUsersAndGroups((test::ScratchFolder() / "Missing.PWD").string()), kNoError);
}

TEST_F(UsersFiles, MembersThatNameNobodyAfterTheImportAreRemoved) {
    // The file knows no user -12 and one group of its own; the first table's groups refer to more.
    ASSERT_EQ(ExportUsersAndGroups(path), kNoError);
    UserTables[1].users.push_back({.name = "Eve"});
    UserTables[1].groups.push_back({.name = "Later"});
    UserTables[0].groups[0].members = {3, -11, -12, -15001, -15002};
    ASSERT_EQ(ImportUsersAndGroups(path), kNoError);
    EXPECT_EQ(UserTables[0].groups[0].members, (std::vector<int16_t>{3, -11, -15001}));
}

}  // namespace
}  // namespace kz
