// What is known of a method or a formula while it runs.
#pragma once

#include <cstdint>
#include <memory>

#include "language/variables/variable.h"

namespace kz {

class MethodCode;
class RecordBuffer;
struct FieldArray;
struct FormWindow;

// Where code runs: what its fields without a table, and the form commands, refer to. Current
// records are looked up each time a field is used, so nothing here goes stale when one changes.
struct MethodSetting {
    FieldArray* fields = nullptr;  // The table or subtable; null for none.
    // Stands in for its current record, for code that runs on a record that is not loaded.
    std::shared_ptr<RecordBuffer> record;
    int16_t table = 0;  // Negated inside a subrecord level.
    int16_t event = 0;  // The form event being handled.
    FormWindow* formWindow = nullptr;
};

// Made and owned by the runner. Good until the method ends.
struct MethodContext : MethodSetting {
    int16_t methodNumber = 0;  // The id of its code resource; 0 for a formula.
    int parameterCount = 0;    // A formula has the parameters and locals of the method around it.
    MethodContext* caller = nullptr;

    // $0 for 0. Null past the count.
    VariableSlot* Parameter(int number) const;
    // The line that is running, from 1.
    int CurrentLine() const;
    // Its tokens; null for a formula or past the last line.
    const MethodCode* CurrentLineCode() const;

    // The local variables, in no order; indexes count from 0.
    int LocalCount() const;
    PStringView LocalName(int index) const;
    VariableSlot& Local(int index) const;

protected:
    MethodContext() = default;
};

// Null outside methods. Saved with the process; the runner restores it after every command.
extern MethodContext* CurrentMethodContext;

// The table of the running method; 0 when there is none.
int16_t CurrentMethodTable();

// The subtable fields that lead to the subrecord which a form of the running process shows.
void PushSubtableLevel(int16_t field);
void PopSubtableLevel();

}  // namespace kz
