/*
 * Moves both user tables between UserTables and the open structure's resource file. Loading works
 * on local copies and replaces the shared tables only when both have been read. Saving writes both
 * and then updates the file, and shows an alert when that fails.
 */
#include "db/files/user_tables.h"

#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "db/files/user_records.h"
#include "foundation/resources.h"
#include "language/alerts.h"

namespace kz {
namespace {

constexpr int16_t kSaveFailedList = 91;
constexpr int16_t kSaveFailedItem = 9;

ResultCode ReadUserTable(ResourceId id, UserTable& table) {
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kUserTableType, id);
    // An absent resource is an empty table, not an error; one that cannot be read stops the load.
    if (code == kResFileResourceNotFound) {
        table = {};
        return kNoError;
    }
    if (code) return code;
    std::optional<UserTable> decoded = DecodeUserTable(bytes);
    if (!decoded) return kResFileDamaged;
    table = std::move(*decoded);
    return kNoError;
}

ResultCode WriteUserTables() {
    for (ResourceId id = 0; id < 2; ++id) {
        const ByteVector bytes = EncodeUserTable(UserTables[static_cast<size_t>(id)]);
        if (const ResultCode error =
                WriteOwnResource(StructureResourceFile, kUserTableType, id, bytes)) {
            return error;
        }
    }
    // Reached only when both resources were written, so a failure does not bring on the update
    // that puts them on disk.
    return ResFileUpdateFile(StructureResourceFile);
}

}  // namespace

ResultCode LoadUsersAndGroups() {
    std::array<UserTable, 2> read;
    // The second table first, as the designer's may refer to its groups.
    if (const ResultCode error = ReadUserTable(1, read[1])) return error;
    if (const ResultCode error = ReadUserTable(0, read[0])) return error;
    UserTables = std::move(read);
    return kNoError;
}

bool SaveUsersAndGroups() {
    const ResultCode error = WriteUserTables();
    LastError = error;
    if (error == kNoError) return true;
    ShowAttentionAlert(GetIndStringCached(kSaveFailedList, kSaveFailedItem));
    return false;
}

}  // namespace kz
