#include "editors/users/user_exchange.h"

#include <algorithm>
#include <functional>
#include <optional>

#include "db/files/user_records.h"
#include "platform/host/file_system.h"
#include "platform/result_or.h"
#include "shell/resources/resource_flipper.h"

namespace kz {
namespace {

constexpr size_t kSecondTable = 1;

// Whether the member names a user that exists or a group that exists.
bool NamesSomebody(int16_t member) {
    const bool isGroup = member > kGroupReferenceBase || member < -kGroupReferenceBase;
    return isGroup ? GetGroupRecord(member) != nullptr : GetUserRecord(member) != nullptr;
}

void RemoveDanglingMembers() {
    for (UserTable& table : UserTables) {
        for (GroupRecord& group : table.groups)
            std::erase_if(group.members, std::not_fn(NamesSomebody));
    }
}

}  // namespace

ResultCode ExportUsersAndGroups(const std::string& path) {
    ByteVector bytes = EncodeUserTable(UserTables[kSecondTable]);
    if (!ResConvertToFile(ByteOrder::Big, kUserTableType, bytes)) return kIoError;
    return host::ReplaceWholeFile(path, bytes);
}

ResultCode ImportUsersAndGroups(const std::string& path) {
    ResultOr<ByteVector> bytes = host::ReadWholeFile(path);
    if (!bytes.Ok()) return bytes.code;
    if (!ResConvertToNative(ByteOrder::Big, kUserTableType, bytes.value)) return kIoError;
    std::optional<UserTable> table = DecodeUserTable(bytes.value);
    if (!table) return kIoError;
    UserTables[kSecondTable] = *std::move(table);
    RemoveDanglingMembers();
    return kNoError;
}

}  // namespace kz
