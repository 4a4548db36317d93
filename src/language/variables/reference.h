// A place that holds a value, as it is known only when code runs: what a pointer leads to, or what
// a command is given to read and write.
#pragma once

#include "language/values/pointer_record.h"
#include "language/variables/variable.h"

namespace kz {

struct Reference {
    bool isField = false;  // Or a table.
    bool isParameterRange = false;
    FieldToken field{};
    VariableRef variable;
    VariableSlot* local = nullptr;  // Saves looking for a local of the running method by name.

    // Null when the variable does not exist.
    VariableSlot* Find() const;
    // Null when an error was raised.
    VariableSlot* FindOrCreate() const;

    // These are false when they have raised an error.

    // Replaces the cell by a copy of the value. An array gives its current element number.
    bool Read(ValueCell& cell) const;
    // As the assignment statement does; takes the value out of the cell.
    bool Assign(ValueCell& value) const;
};

}  // namespace kz
