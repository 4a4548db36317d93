// What the commands ask of the windows that show a table's forms.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"

namespace kz {

// The form, by its number in the table's list, as a dialog on the current record. True when it was
// accepted. Yields.
bool RunFormDialog(TableNumber table, int16_t form);

enum class SelectionWindowMode { Display, Modify };
// The window that lists the table's current selection through its output form, until it is closed.
// Yields.
void RunSelectionWindow(TableNumber table, SelectionWindowMode mode);

// Draws the current record with the table's current input form in the frontmost window.
void DrawRecordInFrontWindow(TableNumber table);

}  // namespace kz
