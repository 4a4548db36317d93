// Finding a form of a table or subtable by the name a command gives, for the commands that show,
// print or enter records through it.
#pragma once

#include <cstdint>
#include <string_view>

namespace kz {

struct FieldArray;

// The 1-based number of the form of that name in the list of `fields`; 0 when there is none, or
// after telling the user that their groups keep them from it. Does not yield.
int16_t FindPermittedForm(const FieldArray& fields, std::string_view name);

}  // namespace kz
