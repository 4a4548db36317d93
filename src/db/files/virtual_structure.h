// The virtual structure as those who read it see it: the tables and fields under the names, and
// in the order, that the application has chosen to show. The table titles' editor keeps the list
// and answers.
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
    // Empty for the table's own name.
    PString31 title;
    TableNumber table = 0;
    // Empty for the table's own fields under their own names; otherwise the fields to list, in
    // their order.
    std::optional<std::vector<FieldTitle>> fields;
    // Set on the entries that the commands replacing the titles have given again.
    bool keep = false;
};

// Empty while there is no virtual structure. Good until the next yield.
std::span<const TableTitle> TableTitles();

}  // namespace kz
