// Three internal events of a form window: opening the form in its window, beginning a record in
// an open window (after a move to another record) and leaving the record shown. They keep the
// process's window and display state in line with the window: the window-stack entry, the shared
// default window, the drawing rectangle, the set of tables shown in forms and the subrecord path.
//
// The event handler calls them with the context of the event. All of them yield: the form's and
// its objects' methods run.
#pragma once

#include <optional>

#include "platform/handle.h"

namespace kz {

struct FieldArray;
struct FormEventContext;
struct RecordBuffer;

// Finds and loads the form, checks the access groups of the form and of the table, makes the
// controls and the scroll bars, loads the code, runs the load methods and shows the first page.
// A missing form, a refused group or a form that does not load ends the window cancelled: `done`
// and `cancelled` set, `opened` clear, after telling the user.
void OpenFormWindow(FormEventContext& context);

// Shows the window's record anew: the object values and variables are prepared again, the load
// methods run, the included lists are recounted and the entry goes to the first object.
void BeginRecord(FormEventContext& context);

// Closes the entry, runs the close event and puts the form's objects back as they were loaded.
void LeaveRecord(FormEventContext& context);

// The lines that the value of a text field or of a text variable area takes in its object, with
// the object's font and width: a field of another table shows that table's current record, one
// of the form's table `values`. None for any other object; 0 for a variable that holds no text.
std::optional<int> CountObjectTextLines(Handle object, const FieldArray* fields,
                                        const RecordBuffer* values);

// Text fields and text variable areas of the page with a scroll bar get its maximum from the lines
// of their value, and its value 0.
void ResetTextScrollBars(FormEventContext& context);

// The attention alert that the form could not be loaded; ErrorVariable becomes -9988.
void ReportFormNotLoaded(FormEventContext& context);

}  // namespace kz
