// The dialogs of the users and groups editor: a user's ("EditUser", with "EditPass2" for a new
// password) and a group's ("EditGroup"). Each works on a copy of its record, which the caller's
// takes only when the dialog is accepted.
#pragma once

#include <cstdint>
#include <vector>

#include "db/files/user_records.h"
#include "platform/pstring.h"

namespace kz {

struct DialogContext;

// Makes the dialog's variable a text array of the access groups to choose from: no group, then the
// groups of the first table and of the second, or while the external module answers for the
// users, the names that it gives.
void FillGroupChoiceArray(DialogContext& dialog, PStringView variable);
// The same choices, in their order.
std::vector<PString80> GroupChoiceNames();
// An access group's position among those choices, from 1, and back: 1 is no group (0), then come
// the first table's groups (1, 2, ...), then the second's (-1, -2, ...); while the module answers,
// its entries in its order. A group that is not there is at position 1, a position past the last
// is no group.
int32_t GroupNumberToPosition(int32_t group);
int32_t GroupPositionToNumber(int32_t position);

// Edits the user whose number is given; the name must stay unique among the users. A new
// password is stored encoded and the clear text is wiped. False when cancelled. Yields.
bool EditUserRecord(UserRecord& user, int16_t number);

// Edits the group, whose owner is chosen among the users of both tables and becomes a member.
// False when cancelled. Yields.
bool EditGroupRecord(GroupRecord& group);

}  // namespace kz
