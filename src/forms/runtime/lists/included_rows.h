// What a user does with the rows of an included list: entering the list, adding a row in place,
// deleting and opening the current row, saving a related row when the entry leaves it; the click
// of a button, which starts the three row actions; and finding and picking the row under a point.
//
// The current area is the area of `FormWindow::entryList`, the list that holds the entry. While a
// row is worked on, the window works on the area's source fields, current record and row objects
// instead of its own table, record and page ("row context").
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "db/engine/records/record_buffer.h"
#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FormEventContext;
struct ObjectClick;
enum class EntryDirection : bool;

// Runs the method of the button that the mouse went up in (for a click, a double click, or a data
// change when the click changed its value), then applies the accept the method asked for and resets
// a push button's variable; for the row actions (open, delete, add a row) it leaves the entry and
// runs the action. Nothing in query mode or when the click neither was accepted nor changed a
// value. Yields.
void RunActiveObjectClick(ObjectClick& click);

// Opens the current area's current row in the full input form, or a new row when none is current
// and the list may take the entry. Yields.
void OpenCurrentRow(FormEventContext& context);

// Deletes the current area's current row: a subrecord leaves the field (kept in the data file
// until the parent is saved), a related record is deleted at once. False when there was no row or
// the deletion was refused; a record held by another process is reported. Yields.
bool DeleteCurrentRow(FormEventContext& context);

// Leaves the entry and adds a row to the current area, when the list may take the entry. Yields.
void AddRowInPlace(FormEventContext& context);

// The addition itself: a new related record (saved at once, without its trigger, so that it has
// a number and joins the selection) or a new subrecord at the end of the field, scrolled into
// view, its methods run for the load event, drawn and entered. Refused with an alert to a user who
// may not add records to the related table. Yields.
void AddIncludedListRow(FormEventContext& context);

// Moves the entry into the list: its first row becomes current and the first enterable object of
// that row takes the entry. A list without an area, or with no row, takes nothing. Yields.
void EnterIncludedList(Handle listObject, FormEventContext& context);

// How Tab inside an included list went.
enum class RowMove {
    Moved,    // another object of the row, or of the next row, holds the entry
    PastEnd,  // there is no row beyond: the list was left, and the entry goes on past it
    Stayed,   // the row's record could not be saved: the entry went back to `from`
};

// Tab inside the list that holds the entry, from the row object `from`, which the entry has just
// left: the next (or previous) object of the row that takes the entry by keyboard, else the first
// (last) such object of the next (previous) row, which becomes current, the list scrolling by one
// row when that row is not shown. A related row is saved before the next is loaded, and when the
// list is left past its last (or first) row. Yields.
RowMove MoveEntryAlongRows(Handle from, EntryDirection direction, FormEventContext& context);

// Leaves the list that holds the entry for good: a related row's record is saved and unloaded,
// the area has no current row and the marker goes. False, the list still holding the entry, when
// the save was refused. Yields.
[[nodiscard]] bool LeaveIncludedList(FormEventContext& context);

// Saves the related record of the current area's row when it is new or changed, after running the
// list form's methods for the before-row-save event; a new one that gets a number joins the
// selection. Nothing in list mode or without a current area. Yields.
void SaveRelatedRow(TableNumber table, FormEventContext& context);

// Fills the fields of the related table's new current record that copy a relating value from the
// form's records. Nothing for a subrecord entry. Does not yield.
void CopyRelatingValues(TableNumber table, FormEventContext& context);

// The last subrecord of the list's subtable field, of all or of the selected ones; null for none.
RecordPtr LastSubrecord(Handle listObject, const FormEventContext& context);
RecordPtr LastSelectedSubrecord(Handle listObject, const FormEventContext& context);
// The selected subrecord before the given one in subtable field `field` of the window's record;
// null for the first or one that is not selected.
RecordPtr PreviousSelectedSubrecord(int field, const RecordBuffer* subrecord,
                                    const FormEventContext& context);

// What FindIncludedListRowObject does with the row's record.
enum class RowLookup {
    ObjectOnly,      // finds the row object only; no record changes
    CurrentRowOnly,  // gives the area's current record when the row is the current row
    MakeCurrent,     // makes the row's record current and gives it
};

struct RowHit {
    Handle listObject = nullptr;  // the included list under the point, or null
    RecordPtr record;             // the row's record, as the lookup asked; null when none
};

// The enterable field or variable object of an included-list row under `where` (window
// coordinates), or null. Sets the context's row position (-1 when no row is under the point) and
// the window's tip rectangle to the object's. Making the record current first saves the row that
// held the entry, so it can yield.
Handle FindIncludedListRowObject(Point where, RowLookup lookup, RowHit& hit,
                                 FormEventContext& context);

// Moves the highlight of a list whose rows are only picked to the row under the click and makes
// its record current (none below the last row), then runs the form's method for the click or
// the double click. Yields.
void SelectIncludedListRow(ObjectClick& click);

}  // namespace kz
