// The users and groups of a structure, and their stored form.
//
// There are two tables, 'PAKZ' 0 for what the designer made and 'PAKZ' 1 for what others made. Each
// is scrambled as a whole:
//
//   u16 0xA0A0, i16 users, i16 groups
//   a user   i32 state, name (32), password (16), start-up method (32), two rectangles,
//            i16 log-ins, i16 day, month, year, i32 default group
//   a group  i16 n, name (32), i16 n, i16 owner, n times i16 member
//
// An older form has no marker, and 16 bytes for the start-up method.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/date.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

constexpr FourCharCode kUserTableType = "PAKZ"_code;

constexpr int16_t kDesignerUser = 1;
constexpr int16_t kAdministratorUser = 2;
// The users of the second table count down from here.
constexpr int16_t kFirstUserOfSecondTable = -11;
// In a list of members, group k is this plus k in the first table, and the negative in the second.
constexpr int16_t kGroupReferenceBase = 15000;

constexpr size_t kMaxUserNameLength = 30;
using EncodedPassword = PString<15>;

// Cuts the password to 15 characters. Encoding twice gives it back.
EncodedPassword EncodePassword(PStringView password);

constexpr Rect kNoSavedWindow{-1, -1, -1, -1};

struct UserRecord {
    // The record stays, so that numbers do not move.
    bool deleted = false;
    PString31 name;
    EncodedPassword password;
    PString31 startupMethod;
    Rect backgroundWindow = kNoSavedWindow;
    Rect secondWindow = kNoSavedWindow;
    int16_t loginCount = 0;
    Date lastLogin;
    // An access group: k for group k of the first table, -k of the second, 0 for none.
    int32_t defaultGroup = 0;
};

struct GroupRecord {
    PString31 name;
    int16_t owner = kDesignerUser;
    // User numbers and group references.
    std::vector<int16_t> members;
};

struct UserTable {
    std::vector<UserRecord> users;
    std::vector<GroupRecord> groups;
};

// The open structure's, by resource id.
inline std::array<UserTable, 2> UserTables;

// Null when the number names nobody.
UserRecord* GetUserRecord(int user);
GroupRecord* GetGroupRecord(int groupReference);

// Numbers by table (0 or 1) and position (from 0).
constexpr int16_t UserNumberAt(size_t table, size_t index) {
    return static_cast<int16_t>(table == 0 ? static_cast<int>(index) + 1
                                           : kFirstUserOfSecondTable - static_cast<int>(index));
}
constexpr int16_t GroupReferenceAt(size_t table, size_t index) {
    const int reference = kGroupReferenceBase + static_cast<int>(index) + 1;
    return static_cast<int16_t>(table == 0 ? reference : -reference);
}

// True for a number that names no user or a deleted one; false while the external module answers
// for the users.
bool IsUserDeleted(int user);
// False when the number names nobody.
bool UserPasswordEquals(int user, const EncodedPassword& password);
// False when another user who is not deleted, in either table, has exactly that name.
bool IsUserNameUnique(PStringView name, int editedUser);

enum class DeletedUsers { Skip, Include };
// The last user whose name is equal in the language's sense, one of the second table over one of
// the first; 0 for none.
int16_t FindLastUserNamed(PStringView name, DeletedUsers deleted);
// The first user of the first table who is not deleted and whose name is equal, else the first of
// the second; 0 for none.
int16_t FindFirstUserNamed(PStringView name);

// They are on when the designer has one.
bool PasswordsAreOn();

// Scrambled, with numbers in memory order, as the resource's handle holds them.
ByteVector EncodeUserTable(const UserTable& table);
std::optional<UserTable> DecodeUserTable(ByteSpan stored);

}  // namespace kz
