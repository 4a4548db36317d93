// What others ask about the objects of a table's forms.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/pstring.h"

namespace kz {

struct FieldArray;

// A field or variable object that has a method.
struct FormObjectMethod {
    PString63 name;  // The field's reference or the variable's name.
    int16_t methodNumber = 0;
};

// The objects of the form with that number in the table's form list, in the form's order. Loads
// the form; empty when it cannot.
std::vector<FormObjectMethod> ListFormObjectMethods(FieldArray& table, int form);

}  // namespace kz
