// What the user of the running process may do.
//
// Access groups, as tables, forms, methods and settings store them, are k for group k of the first
// group table, -k for group k of the second, and 0 for no restriction. A user belongs to a group
// that lists them, directly or through groups that it lists; a cycle of groups ends the search.
#pragma once

#include <cstdint>

#include "db/engine/access_groups.h"

namespace kz {

// Whether the group lists the user, directly or through the groups that it lists.
bool UserIsMemberOf(int16_t user, int32_t group);

bool CurrentUserHasDesignAccess();
// Whether the current user may use everything: passwords are off, or the user is nobody in
// particular, the designer, or one of a structure without users.
bool CurrentUserHasFullAccess();
// Also whether the user may leave the user environment, which leads into the user mode.
bool CurrentUserMayUseUserMode();
// The designer, and user 0; the external module decides while it is active.
bool IsDesignerClassUser(int user);
// Those, and the administrator.
bool IsReservedUserNumber(int user);

// The user becomes current for the running process without a dialog, and the log-in is counted.
// Full access goes to user 0, the designer, and everyone when there are no users.
void SetCurrentUser(int16_t user);

// The attention alert, after which ErrorVariable is -9991. Can yield.
void ReportAccessDenied();
// The same alert in its other wording, leaving ErrorVariable alone. Can yield.
void ReportAccessDeniedQuietly();

}  // namespace kz
