// The labels editor: the dialog in which the current label document of a table is designed before
// its labels print.
#pragma once

#include "db/engine/numbers.h"

namespace kz {

// Runs the editor on the current label document, made first when there is none. False when the
// user cancelled; the document stays as the editor left it either way. Yields.
bool RunLabelsEditor(TableNumber table);

}  // namespace kz
