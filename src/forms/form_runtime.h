// What the commands ask of the windows that show a table's forms.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"

namespace kz {

// Whether a window over a table's selection lets its records be changed.
enum class SelectionWindowMode { Display, Modify };

// Draws the current record with the table's current input form in the frontmost window.
void DrawRecordInFrontWindow(TableNumber table);

}  // namespace kz
