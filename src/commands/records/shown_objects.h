// Drawing again, in the form whose method runs, the objects that show what a command changed.
#pragma once

#include "db/engine/numbers.h"

namespace kz {

struct CommandFrame;
struct FieldArray;

// Invalidates the included lists of subtable field `field` of `fields` in the form window whose
// method runs, when that window shows a record of `fields` and the method draws in it now; so the
// rows are drawn again, in the subselection's order, at the window's next update. Does not yield.
void InvalidateSubtableLists(const CommandFrame& frame, const FieldArray& fields,
                             FieldNumber field);

}  // namespace kz
