// The methods that the engine runs at moments of its own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kz {

// Call frames and break points hold these numbers.
enum class DatabaseMethod : int16_t {
    Startup = 1,
    Exit = 2,
    WebConnection = 5,
    WebAuthentication = 7,
};

constexpr int16_t kNoDatabaseMethod = -1;

struct DatabaseMethodIds {
    // Method n is element n - 1: the id of its code, for LoadMethodCode.
    std::array<int16_t, 8> codeIds;

    DatabaseMethodIds() { codeIds.fill(kNoDatabaseMethod); }

    int16_t& operator[](DatabaseMethod method) { return codeIds[static_cast<size_t>(method) - 1]; }
    // None when the structure has no such method.
    std::optional<int16_t> Find(DatabaseMethod method) const {
        const int16_t id = codeIds[static_cast<size_t>(method) - 1];
        return id == 0 || id == kNoDatabaseMethod ? std::nullopt : std::optional(id);
    }
};

// The open structure's.
inline DatabaseMethodIds DatabaseMethodTable;

}  // namespace kz
