// The numbered settings that methods read and change while the database is open.
#pragma once

#include <cstdint>
#include <optional>

namespace kz {

enum class DatabaseParameter {
    // 1 to 5 belong to a table and last until the database closes. The storage engine needs no
    // tuning by table, so they are kept and have no effect.
    FirstOfTable = 1,
    LastOfTable = 5,
    // These two are stored in the structure.
    WebProcessPoolSize = 6,
    MaxIdleWebProcesses = 7,
    // From 0 to 3, for the running process; kept likewise.
    ProcessOption = 8,
    // Read-only: the bytes of data in the cache.
    CacheSize = 9,
};

// Gives the value as it was, and stores the new one if there is one, brought into its range. 0 for
// an unknown parameter or table. Does not yield.
int32_t GetSetDatabaseParameter(int table, DatabaseParameter parameter,
                                std::optional<int32_t> newValue = std::nullopt);

// For closing the database: the values of tables and processes go back to 0.
void ForgetDatabaseParameters();

}  // namespace kz
