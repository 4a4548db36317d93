// Bringing a form window up to date after an event. Methods, plug-ins, other processes and list
// clicks change records, selections and the highlighted records behind the window's back; after
// every event that may have done so, the window compares what it noted when it last drew with the
// state of its table now: it shows another record, follows a new selection with its scroll range,
// scrolls to a record the language highlighted, resets included lists whose records changed, and
// brings its title and layout up to date. Also the named set "UserSet" of a list's highlighted
// records, and the activation and deactivation of a form window.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "db/engine/records/record_buffer.h"
#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// Full also does the work due after methods ran: the entry's plug-in area redraws, the debugger's
// window goes away, printing ends, windows the methods opened close, and the field-change marks
// are cut to the display level. Afterwards the objects take their values at the end of the event.
enum class RefreshScope : bool { Values, Full };
void RefreshFormWindow(RefreshScope scope, FormEventContext& context);

// Notes the current state as seen, for the next refresh to compare with. With Clear, the pending
// change marks of the display level go too.
enum class ChangeMarks : bool { Keep, Clear };
void ResetFormDrawState(ChangeMarks marks, FormEventContext& context);

// Makes "UserSet" of the process a copy of the highlighted records of the window's table (with
// its transaction twin inside a transaction).
void BuildUserSet(FormEventContext& context);

enum class Activation : bool { Deactivate, Activate };
enum class ActivationEvents : bool { No, Yes };
// Activates or deactivates the entry and the controls; with events also runs the form's activate
// or deactivate event. Yields when events run.
void ActivateForm(Activation activation, FormEventContext& context, ActivationEvents events);

// The record that the window shows when its form is on a subtable: the table's current record,
// then down the process's subtable path. Null in list mode or in a dialog context.
RecordPtr FindWindowSubtableRecord(TableNumber table, const FormWindow& window);
// `record` = the record the window's own subtable path designates.
void RefreshWindowRecord(FormWindow& window);

// Closes the entry held by an included list, with its text and styles.
void CloseEntryInList(FormEventContext& context);

// Closes the hosted state of an active object (its hierarchical list), when it has one.
void ReleaseHostedArea(Handle object);
// Clears the back-link of every hosted list of the chain to its object.
void DetachHostedLists(Handle chain, FormEventContext& context);

// Whether the running process owns the printing; false for every process while none does.
bool IsPrintingOwner();
// Ends the process's printing unless the process already owned it when the window opened.
void EndPrintingUnlessKept(const FormWindow& window);

}  // namespace kz
