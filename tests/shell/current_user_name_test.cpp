/*
 * Checks how the current user's number picks a name from the two user tables: numbers from 1 count
 * through the first, kFirstUserOfSecondTable starts the second, and numbers such as 0, -1 or 3,
 * which match no user, give an empty name.
 */
#include <gtest/gtest.h>

#include "db/files/user_records.h"
#include "editors/users/current_user.h"
#include "shell/shell_services.h"

namespace kz {
namespace {

TEST(CurrentUserName, ComesFromTheUsersRecordOfEitherTable) {
    UserTables[0].users = {{.name = "Designer"}, {.name = "Administrator"}};
    UserTables[1].users = {{.name = "Clerk"}};
    const struct {
        int16_t user;
        std::string_view name;
    } cases[] = {
        {1, "Designer"},
        {2, "Administrator"},
        {kFirstUserOfSecondTable, "Clerk"},
        {0, ""},
        {-1, ""},
        {3, ""},
    };
    for (const auto& [user, name] : cases) {
        CurrentUserNumber = user;
        EXPECT_EQ(GetCurrentUserName().View(), name) << user;
    }
    CurrentUserNumber = 0;
    UserTables = {};
}

}  // namespace
}  // namespace kz
