// The record-entry starts: each makes a FormWindow for a table's input form over one record, its
// output form over the selection, or a named form, runs the window's event loop until the user
// accepts or cancels, applies the action that ended the loop (save, move to another record,
// delete) and answers whether the entry was accepted. Every event of the loop goes through
// HandleFormWindowEvent. A process without a screen runs the same loop on the requests of its
// browser.
//
// The window's remembered positions are the form's 'POSW' resource in the structure, a run of
// ten-byte entries of five big-endian words:
//
//   0  2  key: the user the position belongs to (1 when none); only the low byte counts, and is
//         compared sign-extended
//   2  8  top, left, bottom, right of the content rectangle in global coordinates
//
// Everything here runs methods and waits for events, so everything yields.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "db/engine/records/record_buffer.h"
#include "forms/form_runtime.h"
#include "platform/pstring.h"

namespace kz {

struct FieldArray;
struct FormWindow;
enum class AutomaticAction : uint8_t;

enum class EntryMode : uint8_t { DisplayOnly = 0, Entry = 1 };
// A subrecord entry neither saves, moves nor deletes when its loop ends.
enum class EntryScope : uint8_t { Record, Subrecord };
enum class ScrollBars : uint8_t { Hidden, Shown };

// The input form of the table (or subtable) over `record`, numbered `recordNumber` (kNewRecord
// for a new one). True when the entry was accepted. After it, LastEntryDeleted tells whether the
// window's delete action took the record away.
bool RunRecordEntry(FieldArray& fields, RecordPtr record, RecordNumber recordNumber,
                    TableNumber table, EntryMode mode, EntryScope scope, ScrollBars scrollBars);

// Whether the last entry ended with its record deleted through the window's delete action. Read
// at once after the start returns.
extern bool LastEntryDeleted;
// The automatic action that ended the last entry (None when no window ran). Read at once after the
// start returns.
extern AutomaticAction LastEntryExitAction;

enum class ListWhenOne : uint8_t { OpenRecord, List };

// The output form listing the table's selection, or the input form of its one record unless
// `whenOne` asks for the list; `rowScrollBars` is what a record opened from the list in the full
// form shows. Sets OK: 1 accepted, 2 deleted, 0 otherwise.
void RunSelectionDisplay(TableNumber table, SelectionWindowMode mode, ListWhenOne whenOne,
                         ScrollBars rowScrollBars);

// The form of that name of the table's form list over the table's current record. True when it
// was accepted; false at once when the table has no such form.
bool RunNamedForm(TableNumber table, PStringView formName);

enum class FrameKind : uint8_t { List = 1, Record = 2, NamedForm = 3 };

// When the structure asks for a window to each form, or the process's own window has been neither
// shown nor placed by a method: sizes the process's window to form `form` (0: the table's current
// output or input form) and places it by its kind, inside the screen. Otherwise grows the window to
// the form's minimum size when it is smaller.
void PrepareFormWindowFrame(FormWindow& window, FrameKind kind, ScrollBars scrollBars,
                            int16_t form);

// Loads the record numbered `startRecordNumber` into the open window and begins it.
void ShowSelectedRecord(FormWindow& window);

// Asks the window whether the entry may be accepted and saves the record when it was modified;
// `savedRecord` tells whether it was accepted. A save that raises an error leaves the window open.
void AcceptEnteredRecord(FormWindow& window);

// The close of a window on screen: the close event's methods, the remembered position, and the
// release of everything the form set up.
void CloseFormWindow(FormWindow& window);

}  // namespace kz
