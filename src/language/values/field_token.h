// How code and pointers name a table, a field or a subfield.
#pragma once

#include <cstdint>

namespace kz {

constexpr int kMaxSubtablePath = 5;

// A field of 0 names the table itself; a table of 0 means the table of the running method. For a
// subfield, `field` is the subtable field of the table and `path` leads down from there, one field
// number to a level. `FieldToken{}` names nothing.
struct [[gnu::packed]] FieldToken {
    int16_t field;
    int16_t table;
    int16_t pathLength;
    int16_t path[kMaxSubtablePath];

    static FieldToken Of(int table, int field = 0) {
        return {.field = static_cast<int16_t>(field), .table = static_cast<int16_t>(table)};
    }

    bool IsTable() const { return field == 0; }
    bool IsSubfield() const { return pathLength > 0; }

    // What lies past the length of the path does not count.
    bool operator==(const FieldToken& other) const;
};

}  // namespace kz
