// Users and groups for the tests of access, log-in and the user commands.
#pragma once

#include "db/files/user_records.h"
#include "editors/users/access.h"
#include "editors/users/current_user.h"

namespace kz::test {

// Users 1 Designer ("sesame"), 2 Admin ("admin"), 3 Cy ("cy", 4 log-ins), 4 Gone (deleted),
// -11 Dee (no password). Groups 15001 Clerks {3}, 15002 Sales {15001}, 15003 Loop {15004},
// 15004 Back {15003}, and -15001 Outside {-11, 15002}, which user 3 owns. Passwords are on.
inline void LoadSampleUsers() {
    UserTables[0].users = {
        {.name = "Designer", .password = EncodePassword("sesame")},
        {.name = "Admin", .password = EncodePassword("admin")},
        {.name = "Cy", .password = EncodePassword("cy"), .loginCount = 4},
        {.deleted = true, .name = "Gone", .password = EncodePassword("gone")},
    };
    UserTables[1].users = {{.name = "Dee"}};
    UserTables[0].groups = {
        {.name = "Clerks", .members = {3}},
        {.name = "Sales", .members = {15001}},
        {.name = "Loop", .members = {15004}},
        {.name = "Back", .members = {15003}},
    };
    UserTables[1].groups = {{.name = "Outside", .owner = 3, .members = {-11, 15002}}};
}

inline void ForgetSampleUsers() {
    UserTables = {};
    SetCurrentUser(0);
}

}  // namespace kz::test
