// Services that the editors share with the debugger: the formula editor on a formula handle, the
// place of an editor's window, and the check that a form exists.
#pragma once

#include <cstdint>

#include "platform/byte_io.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"

namespace kz {

struct FieldArray;
struct FormListEntry;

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

// Stores a form of the table in the open structure, at once. With `formId` 0 the form takes the
// lowest free id, which `formId` receives, and `entry` with that id joins the end of the table's
// form list; with an id the form replaces that one's data and the list stays as it is. A
// picture of the form's layout kept under the same id is removed, since it no longer shows the
// form. Fails with kResFileNotOpen without a structure, or with the file's error; the form list
// is then as it was.
[[nodiscard]] ResultCode AddTableForm(FieldArray& table, ByteSpan form, int16_t& formId,
                                      const FormListEntry& entry);

}  // namespace kz
