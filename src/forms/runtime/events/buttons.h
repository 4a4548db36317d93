// Push buttons, check boxes and radio buttons bound to a variable, and the automatic actions that
// buttons and keys trigger: cancel, accept (and move to another record), delete, page moves.
//
// The trackers follow the mouse through the object's look and give the variable its new value only
// when the button is released inside the control. They poll the mouse and do not yield; accepting
// and deleting may show an alert, which yields.
#pragma once

#include <cstdint>

#include "db/engine/numbers.h"
#include "forms/runtime/windows/form_window.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {

struct ActiveObject;
struct FieldArray;
struct FormEventContext;
struct FormWindow;
struct ObjectClick;
class RecordBuffer;

// Fills a tracking message for the object drawn as `part` in `rect` (title, colours, flags 2 and
// the three-state bit), and sets the port's text and colours to the object's.
void MakeControlLookMessage(const ActiveObject& object, LookPart part, const Rect& rect,
                            LookMessage& message);

// Follows the mouse through the object's look; true when it was released inside. A press by key
// (the context's `keyPress`) follows no mouse: the key is released on the object.
bool TrackButtonLook(const ActiveObject& object, LookMessage& message,
                     const FormEventContext& context);

// Each reads the object's variable and sets the click's `accepted` when it changed it (for a push
// button, when its automatic action let the click complete); a disabled one refuses the click and
// draws nothing. On a release inside: a radio button sets its variable to 1 and the others of its
// group (same first letter of the variable name, in upper case) to 0; a check box takes the state
// its look gives; a push button sets 1 and applies its automatic action.
void TrackRadioButton(Handle object, ObjectClick& click);
void TrackCheckBox(Handle object, ObjectClick& click);
void TrackPushButton(Handle object, ObjectClick& click);

// Applies the object's automatic action to its window. True when the click is complete; false when
// the accept or delete was refused or a page move took over. May show an alert.
bool ApplyAutomaticAction(Handle object, ObjectClick& click);

// True when the record may not be accepted: a mandatory field (of the table, of its subrecords, or
// marked so by a field object of any page) is empty, and the message saying so was shown. No check
// with the field lock set, in list mode or in query mode.
bool CheckRecordBeforeAccept(FormWindow& window, FormEventContext& context);

// Ends the entry and shows the next, previous, first or last page. False when the entry could not
// be left or the action is no page move.
bool RunPageAction(AutomaticAction action, FormEventContext& context);

// Whether the field's value is empty for its type; types that cannot be empty answer false.
bool IsFieldEmpty(const FieldArray& fields, const RecordBuffer& record, FieldNumber field);

}  // namespace kz
