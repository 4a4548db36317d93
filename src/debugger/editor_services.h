// Services that the editors share with the debugger: the formula editor on a formula handle, the
// place of an editor's window, and the check that a form exists.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

// Runs the formula editor on the tokenized formula in `formula`, offering the fields of the table
// (none for 0). Without a handle it starts from an empty formula in a new one. When the user
// cancels, or the editor cannot run, the formula is as it was: a handle made here is freed and
// `formula` is null again. True when the user confirmed. Yields.
bool EditFormula(int table, Handle& formula, int16_t mode);

// The content rectangle, in global coordinates, for an editor's window: an empty one becomes
// 0, 0, 200, 200, and one that would leave the window and its title bar outside the frame's
// content moves to the content's top-left corner, below the menu bar.
void FitWindowFrame(Rect& frame);

// Whether the table has a form of that name; if not, tells the user so.
bool RequireForm(int table, PStringView formName);

}  // namespace kz
