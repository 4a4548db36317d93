/*
 * Finds users and groups by number or name over the two UserTables, and converts a table to and
 * from its scrambled resource bytes. A number gives both the table and the position in it, by the
 * rules of UserNumberAt and GroupReferenceAt, which the lookups here undo. WriteUser and ReadUser
 * walk the same layout in the same order and must change together. Passwords are held and compared
 * in encoded form.
 */
#include "db/files/user_records.h"

#include "db/files/login_hooks.h"
#include "language/text/collation.h"
#include "platform/toolbox/date_time.h"
#include "shell/resources/scrambling.h"

namespace kz {
namespace {

// Read as a count this is -24416, so it cannot be mistaken for the valid user count that starts
// the older form.
constexpr uint16_t kTableMarker = 0xA0A0;
constexpr int32_t kDeletedState = -4444;
constexpr size_t kNameField = 32;
constexpr size_t kPasswordField = 16;
constexpr size_t kMethodField = 32;
constexpr size_t kOlderMethodField = 16;

// Numbers in memory order, like the handle that holds the resource.
ByteWriter UnscrambledWriter() {
    return ByteWriter(kNativeOrder);
}

// The bytes after a short method name, up to its field's 16th, are not left to be read as zeros.
void WriteMethodName(ByteWriter& writer, PStringView name) {
    // The field starts with its length byte. A 5-character name fills offsets 0 to 5, and offsets
    // 6 to 15 get random bytes; from 15 characters on the loop does nothing. Encoding the same
    // table twice can therefore give different bytes.
    const size_t start = writer.Size();
    writer.WritePStringField(name, kMethodField);
    for (size_t i = start + 1 + name.size(); i < start + kOlderMethodField; ++i) {
        writer.Patch(i, static_cast<uint8_t>(toolbox::Random()));
    }
}

void WriteUser(ByteWriter& writer, const UserRecord& user) {
    writer.I32(user.deleted ? kDeletedState : 0);
    writer.WritePStringField(user.name, kNameField);
    writer.WritePStringField(user.password, kPasswordField);
    WriteMethodName(writer, user.startupMethod);
    writer.WriteRect(user.backgroundWindow);
    writer.WriteRect(user.secondWindow);
    writer.I16(user.loginCount);
    writer.I16(user.lastLogin.day);
    writer.I16(user.lastLogin.month);
    writer.I16(user.lastLogin.year);
    writer.I32(user.defaultGroup);
}

UserRecord ReadUser(ByteReader& reader, size_t methodField) {
    UserRecord user;
    user.deleted = reader.I32() == kDeletedState;
    user.name = reader.ReadPStringField(kNameField);
    user.password = reader.ReadPStringField(kPasswordField);
    user.startupMethod = reader.ReadPStringField(methodField);
    user.backgroundWindow = reader.ReadRect();
    user.secondWindow = reader.ReadRect();
    user.loginCount = reader.I16();
    user.lastLogin.day = reader.I16();
    user.lastLogin.month = reader.I16();
    user.lastLogin.year = reader.I16();
    user.defaultGroup = reader.I32();
    return user;
}

// XOR with the same key undoes itself, so one function serves both directions.
void Scramble(MutableByteSpan bytes) {
    XorBufferWithKey(bytes, ScramblingKey(KeyUse::UsersAndGroups));
}

}  // namespace

// The length is kept, so an empty password stays empty, which PasswordsAreOn relies on. An encoded
// byte may be zero, so the stored length, not a terminator, ends the text.
EncodedPassword EncodePassword(PStringView password) {
    EncodedPassword encoded(password.substr(0, 15));
    std::string characters(encoded.View());
    XorBufferWithKey({reinterpret_cast<uint8_t*>(characters.data()), characters.size()},
                     ScramblingKey(KeyUse::Passwords));
    return EncodedPassword(characters);
}

// User 1 is position 0 of the first table, -11 is position 0 of the second and -13 its position 2.
// Numbers from -10 to 0 fit neither and give null. The pointer goes into a vector, so it is good
// only until users are added or the tables are loaded again.
UserRecord* GetUserRecord(int user) {
    std::vector<UserRecord>& first = UserTables[0].users;
    std::vector<UserRecord>& second = UserTables[1].users;
    if (user >= 1 && static_cast<size_t>(user) <= first.size()) {
        return &first[static_cast<size_t>(user - 1)];
    }
    const int index = kFirstUserOfSecondTable - user;
    if (index >= 0 && static_cast<size_t>(index) < second.size()) {
        return &second[static_cast<size_t>(index)];
    }
    return nullptr;
}

// 15001 is the first group of the first table and -15003 the third of the second. A plain user
// number such as 5 gives index -14996 and so null.
GroupRecord* GetGroupRecord(int groupReference) {
    const int table = groupReference > 0 ? 0 : 1;
    const int index =
        (groupReference > 0 ? groupReference : -groupReference) - kGroupReferenceBase - 1;
    std::vector<GroupRecord>& groups = UserTables[static_cast<size_t>(table)].groups;
    if (index < 0 || static_cast<size_t>(index) >= groups.size()) return nullptr;
    return &groups[static_cast<size_t>(index)];
}

bool IsUserDeleted(int user) {
    if (PassModuleActive) return false;
    const UserRecord* record = GetUserRecord(user);
    return record == nullptr || record->deleted;
}

bool UserPasswordEquals(int user, const EncodedPassword& password) {
    const UserRecord* record = GetUserRecord(user);
    return record != nullptr && record->password.View() == password.View();
}

// Compares exactly, while the searches below use SameText. editedUser is left out so that a user
// can keep the present name; 0 leaves out nobody.
bool IsUserNameUnique(PStringView name, int editedUser) {
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<UserRecord>& users = UserTables[table].users;
        for (size_t index = 0; index < users.size(); ++index) {
            if (UserNumberAt(table, index) == editedUser || users[index].deleted) continue;
            if (users[index].name.View() == name) return false;
        }
    }
    return true;
}

// There is no early return: a later match replaces an earlier one, and the second table comes
// last.
int16_t FindLastUserNamed(PStringView name, DeletedUsers deleted) {
    int16_t found = 0;
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<UserRecord>& users = UserTables[table].users;
        for (size_t index = 0; index < users.size(); ++index) {
            if (deleted == DeletedUsers::Skip && users[index].deleted) continue;
            if (SameText(users[index].name.View(), name)) found = UserNumberAt(table, index);
        }
    }
    return found;
}

int16_t FindFirstUserNamed(PStringView name) {
    for (size_t table = 0; table < UserTables.size(); ++table) {
        const std::vector<UserRecord>& users = UserTables[table].users;
        for (size_t index = 0; index < users.size(); ++index) {
            if (!users[index].deleted && SameText(users[index].name.View(), name))
                return UserNumberAt(table, index);
        }
    }
    return 0;
}

bool PasswordsAreOn() {
    const std::vector<UserRecord>& users = UserTables[0].users;
    return !users.empty() && !users.front().password.empty();
}

ByteVector EncodeUserTable(const UserTable& table) {
    ByteWriter writer = UnscrambledWriter();
    writer.U16(kTableMarker);
    writer.I16(static_cast<int16_t>(table.users.size()));
    writer.I16(static_cast<int16_t>(table.groups.size()));
    for (const UserRecord& user : table.users) WriteUser(writer, user);
    for (const GroupRecord& group : table.groups) {
        const auto count = static_cast<int16_t>(group.members.size());
        writer.I16(count);
        writer.WritePStringField(group.name, kNameField);
        writer.I16(count);
        writer.I16(group.owner);
        for (const int16_t member : group.members) writer.I16(member);
    }
    ByteVector bytes = writer.Take();
    Scramble(bytes);
    return bytes;
}

std::optional<UserTable> DecodeUserTable(ByteSpan stored) {
    ByteVector bytes(stored.begin(), stored.end());
    Scramble(bytes);
    ByteReader reader(bytes, kNativeOrder);
    const bool current = reader.U16() == kTableMarker;
    // Without the marker the first two bytes are already the user count, so reading starts over.
    if (!current) reader.Seek(0);
    const int16_t userCount = reader.I16();
    const int16_t groupCount = reader.I16();
    if (!reader.Ok() || userCount < 0 || groupCount < 0) return std::nullopt;

    UserTable table;
    // Stops at the first failed read, so an oversized count does not add a run of empty users; the
    // last test then refuses the table.
    for (int16_t i = 0; i < userCount && reader.Ok(); ++i) {
        table.users.push_back(ReadUser(reader, current ? kMethodField : kOlderMethodField));
    }
    for (int16_t i = 0; i < groupCount && reader.Ok(); ++i) {
        GroupRecord& group = table.groups.emplace_back();
        const int16_t count = reader.I16();
        group.name = reader.ReadPStringField(kNameField);
        const int16_t again = reader.I16();
        group.owner = reader.I16();
        // The stored count must agree with its repeat, and a count of 300 needs 600 bytes left,
        // before any member is read.
        if (count < 0 || again != count ||
            reader.Remaining() < static_cast<size_t>(count) * sizeof(int16_t)) {
            return std::nullopt;
        }
        for (int16_t m = 0; m < count; ++m) group.members.push_back(reader.I16());
    }
    // Leftover bytes are damage too, as the counts must account for the whole resource.
    if (!reader.Ok() || !reader.AtEnd()) return std::nullopt;
    return table;
}

}  // namespace kz
