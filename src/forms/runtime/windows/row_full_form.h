// The entry of one record in the full input form inside the window that shows it: an included-list
// row (a subrecord or a related record) or, in list mode, a record of the window's own selection.
//
// The window keeps its own state and runs a second FormWindow, `nestedEntry`, in the same Toolbox
// window; while `rowEntryAreaIndex` or `ownRecordInFullForm` is set every event of the window goes
// to it. The nested window's exit action decides what follows: accept saves the row (and, for a
// new row, opens the next new one), the moves open the next, previous, first or last row, the page
// actions change its page, and cancel puts a row back as it was before it was opened.
#pragma once

#include <cstdint>

namespace kz {

struct FormEventContext;
struct FormWindow;
struct SavedSubrecordPath;

// The window's handler for every event while a row is open in the full form. Yields.
void RouteToNestedEntry(FormEventContext& context);

enum class NestedClose : bool { Keep, Close };

// Ends the nested window's entry of its record: saves an accepted related record, puts back a
// cancelled subrecord; with Close the nested window closes and the window's own form is shown
// again. False when the save was refused: the record stays loaded with what was typed and the
// nested window goes on with it. Yields.
[[nodiscard]] bool FinishNestedEntry(NestedClose close, FormEventContext& context);

// Opens the row entry again on the nested window's new page. Yields.
void ShowNestedEntryPage(FormEventContext& context);

// When the process is in a transaction that the nested window did not find at its open, validates
// (or cancels) it. Can yield.
void CommitFormTransaction(FormWindow& nested, FormEventContext& context);
void CancelFormTransaction(FormWindow& nested, FormEventContext& context);

// What OpenRecordInFullForm is asked to open.
constexpr int32_t kOpenAreaSubrecord = 0;  // the area's current subrecord

enum class FullFormOpen : bool { RecordChange, FirstOpen };

// Opens a record in the nested window on `page`: kNewRecordNumber a new row, kOpenAreaSubrecord
// the area's current subrecord, any other number that record of the table. With FirstOpen the full
// form is shown from the window; with RecordChange the open full form only changes record. The
// area is `rowEntryAreaIndex` (0: the window's own record). Yields.
void OpenRecordInFullForm(int32_t record, int16_t page, FullFormOpen open,
                          FormEventContext& context);

// Keeps the running process's subrecord path in `saved` and leaves the process at the top level;
// RestoreSubrecordPath puts a kept path back. Do not yield.
void SaveSubrecordPath(SavedSubrecordPath& saved);
void RestoreSubrecordPath(const SavedSubrecordPath& saved);

// The step before the window gives its screen to another form: a plug-in area holding the entry
// is told, and the form's menu bar is taken down. Can yield.
void PrepareFullFormSwitch(FormEventContext& context);

}  // namespace kz
