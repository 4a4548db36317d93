// The virtual structure: the tables and fields under the names, and in the order, that the
// application has chosen to show.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "db/engine/numbers.h"
#include "platform/pstring.h"

namespace kz {

struct FieldTitle {
    PString31 title;
    FieldNumber field = 0;
};

struct TableTitle {
    PString31 title;
    TableNumber table = 0;
    // Empty for the table's own fields under their own names.
    std::optional<std::vector<FieldTitle>> fields;
};

// Empty while there is no virtual structure. Good until the next yield.
std::span<const TableTitle> TableTitles();

}  // namespace kz
