// Leaving the object that holds the entry, and accepting its value on the way: the text is
// converted, checked and stored, the object's events for a data change (20) and for losing the
// entry (14) run, its editor is dropped and its value drawn again. Leaving can fail; then the entry
// stays where it is, with its editor and the typed text, and the caller gives up its move.
//
// Everything here that accepts a value or runs an event can yield.
#pragma once

#include <cstdint>

#include "db/engine/records/record_buffer.h"
#include "platform/handle.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

struct FieldArray;
struct FormEventContext;

// Leaving an included-list row always releases the list; LeaveList::Yes also drops the area's
// current row (saving a related row's record), as when the entry leaves the list for good.
enum class LeaveList : bool { No, Yes };

// True when the entry could be left, or there was none.
[[nodiscard]] bool LeaveEntryObject(LeaveList leaveList, FormEventContext& context);

// Whether the value is accepted on the way out of the object, or only checked where it is.
enum class Leaving : bool { No, Yes };

// Converts, checks and stores the value of the object (of `fields` and `record`, the object's own
// table and record, with their record and table numbers), offers a linked record and runs event
// 20. `entryText` is null for an object without an editor. `area` is 0 for the form, else the
// included-list area with `row` its current row. True when the value stands; a refusal has shown
// its alert and put the typed text back.
[[nodiscard]] bool AcceptEnteredValue(FieldArray* fields, const RecordPtr& record, Handle object,
                                      TextEditHandle entryText, int16_t area, int32_t row,
                                      int32_t recordNumber, int16_t tableNumber, Leaving leaving,
                                      FormEventContext& context);

// Runs the losing-focus event for the object.
void RunLosingEntryEvent(FieldArray* fields, const RecordPtr& record, Handle object, int16_t area,
                         int32_t row, FormEventContext& context);

// Draws the object's value again once its editor is gone.
void RedrawLeftObject(FieldArray* fields, const RecordPtr& record, Handle object, int16_t area,
                      int32_t row, FormEventContext& context);

// False when the object's data-change method asked the entry to go back to this very object, which
// refuses the value.
[[nodiscard]] bool KeepValueAfterDataChange(Handle object, FormEventContext& context);

// Takes away the marker beside the included list that holds the entry.
void RemoveListMarker(FormEventContext& context);

}  // namespace kz
