// The variables of a form that runs as a dialog, by name.
#pragma once

#include "language/values/value_cell.h"
#include "platform/pstring.h"

namespace kz {

struct DialogContext;

// The value shares its handles with the variable. Undefined when there is no such variable.
ValueCell GetDialogVariableValue(DialogContext& dialog, PStringView name);

// Keep is for writing back a value that came from GetDialogVariableValue.
enum class OldValue { Keep, Clear };

// The variable takes over the value's handles.
void SetDialogVariableValue(DialogContext& dialog, PStringView name, const ValueCell& value,
                            OldValue oldValue);

}  // namespace kz
