// Included lists of an input form: the run-time areas that a page's included-list objects become,
// the geometry of their rows, the drawing of those rows, and the small operations on a subtable
// field's selection that drawing and row entry share.
//
// An area is numbered from 1 in `FormWindow::includedListAreas`, in page order; 0 names none. Its
// source is the list object's `table`: a positive number is a subtable field of the form's table,
// a negative one minus a table related to it. Rows are drawn from the list form, whose header band
// stands above the rows and whose lower bands below them. All geometry is in form coordinates
// unless it says window coordinates (form coordinates less the window's scroll offsets).
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "db/engine/records/record_buffer.h"
#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FieldArray;
struct FormWindow;
struct FormEventContext;
struct IncludedListArea;

// Bits of an included-list object's `listFlags` that the form runtime reads.
enum IncludedListFlag : int16_t {
    kListScrollBarInside = 512,  // the scroll bar does not overhang the area by a pixel
    // Rows are only picked, and the row buttons (open, delete, add) do nothing. Cleared when the
    // rows are enterable.
    kListRowsPickOnly = 1024,
    kListRowsEnterable = 2048,     // rows are entered in place
    kListDoubleClickOpens = 4096,  // a double click opens the row's record in the full form
};

// Turns every included-list object of the page shown into an area (none in list or query mode).
// An object whose source is not a subtable field or a related table that the user may load, or
// whose list form is missing or forbidden, gets no area: no rows, no scroll bar, no entry. Loads
// the list forms and their code; makes the scroll bars. Does not yield.
void BuildIncludedListAreas(FormWindow& window);

// Disposes of every area's scroll bar, code, row objects and caches, and leaves no area. Run on a
// page change and when the window closes. Does not yield.
void TearDownIncludedListAreas(FormWindow& window);

// The area of an included-list object, or null when it has none. Good until the areas change.
IncludedListArea* FindIncludedListArea(FormWindow& window, Handle listObject);

// The objects drawn for every row: the list form's page 1 with its background page in front.
Handle IncludedListRowChain(const IncludedListArea& area);

// The related table of an area, or 0 for a subtable source.
TableNumber RelatedTableOfArea(const IncludedListArea& area);
// The subtable field of an area, or 0 for a related source.
FieldNumber SubtableFieldOfArea(const IncludedListArea& area);

// The rectangle the rows may take: the list object's less its top and bottom margins, in window
// coordinates.
Rect IncludedListRowsRect(const FormWindow& window, const IncludedListArea& area);
// How many whole rows fit in that rectangle.
int VisibleRowCapacity(const IncludedListArea& area);
// The rectangle of list row `row` (0-based from the list's first row), in window coordinates, not
// cut to the rows' rectangle.
Rect IncludedListRowRect(const FormWindow& window, const IncludedListArea& area, int row);

enum class RowClip : bool { No, Yes };

// Draws the list's bands, the empty row pattern and every visible row with its record, running
// the list form's display methods for each. What was current in the source table is current again
// afterwards; a row whose record was current is drawn from that record as it stands, unsaved
// changes and all. Nothing for an object without an area. Runs methods, so it can yield.
void DrawIncludedListRows(Handle listObject, RowClip clip, FormEventContext& context);

// Draws one row (0-based in the list) of area `areaNumber`, with its record and display methods,
// leaving the source's current record and the area's current row as they were. Runs methods, so it
// can yield.
void DrawIncludedListRow(int areaNumber, int row, FormEventContext& context);

// The most rows a list shows of a related table's selection.
constexpr int kMostListedRows = 32000;

// The subrecords selected in the list's subtable field of the window's record.
int CountSelectedSubrecords(Handle listObject, const FormEventContext& context);
// The rows of the area: its related table's selection, at most kMostListedRows, or the selected
// subrecords.
int CountAreaRows(const IncludedListArea& area, const FormEventContext& context);
// The subrecord at a 0-based position of that selection; null past its end.
RecordPtr SelectedSubrecordAt(Handle listObject, int position, const FormEventContext& context);
// Its 0-based position in that selection; the selection's length when absent, 0 for null.
int SubrecordPosition(Handle listObject, const RecordBuffer* subrecord,
                      const FormEventContext& context);
// Whether the subrecord is selected in subtable field `field` of the window's record; false for a
// field number below 1.
bool IsInSubrecordChain(int field, const RecordBuffer* subrecord, const FormEventContext& context);

// Saves the related table's current row record when the window allows entry and it is new or
// changed, and unloads it, so that the list holding the entry has no current row any more. A new
// record that the save gives a number joins the table's selection. False when the save was
// refused: the record then stays loaded and current, so that the entry can stay on it and nothing
// typed is lost. Runs the row's methods for the before-row-save event, so it can
// yield.
[[nodiscard]] bool SaveAndUnloadRowRecord(TableNumber table, FormWindow& window);

// The record joins the end of the table's selection.
void AppendRowToSelection(TableNumber table, RecordNumber record);
// The record at that position leaves the selection; the later ones move up.
void RemoveRowFromSelection(TableNumber table, int32_t position);

// Starts a transaction, not exclusive, unless the running process is in one. Can yield.
void EnsureTransaction();

// Clears the change marks of `record` (when given), of the window's record and of the current
// record of every related table that the page shows, so that only later changes count as new.
// Nothing while no database is open. Does not yield.
void SyncFormRecordValues(const FieldArray* fields, RecordBuffer* record,
                          FormEventContext& context);

}  // namespace kz
