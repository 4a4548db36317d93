// Form events, as methods read them back through the current event, and the cycle that runs one
// through a form window on screen: the object's method, the table's and the form's, the window's
// refresh and the redraw of what changed.
#pragma once

#include <cstdint>

#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// The codes of form events. Events kUnmasked and kDuring reach every object that has a method,
// whatever its event mask; kDoubleClick takes the bit of kClick when its own bit is clear.
namespace form_event {
constexpr int16_t kUnmasked = 0;
constexpr int16_t kLoad = 1;  // the window opens, and a new record begins
constexpr int16_t kDuring = 2;
constexpr int16_t kBeforeRowSave = 3;  // before a row's related record is saved
constexpr int16_t kClick = 4;
constexpr int16_t kHeaderDisplay = 5;  // the header band of a list is drawn, or printed
constexpr int16_t kPrintedBreak = 6;   // a break area is printed
constexpr int16_t kPrintedFooter = 7;  // the footer area is printed
constexpr int16_t kRowDisplay = 8;     // a row of a list is drawn
constexpr int16_t kReservedNine = 9;   // raised by nothing; the entry tests still count it
constexpr int16_t kOutsideCall = 10;
constexpr int16_t kActivate = 11;
constexpr int16_t kDeactivate = 12;
constexpr int16_t kDoubleClick = 13;
constexpr int16_t kLosingFocus = 14;
constexpr int16_t kGettingFocus = 15;
constexpr int16_t kDrop = 16;
constexpr int16_t kKey = 17;
constexpr int16_t kMenuItem = 18;
constexpr int16_t kPluginAreaRequest = 19;
constexpr int16_t kDataChange = 20;
constexpr int16_t kDragOver = 21;
constexpr int16_t kCloseBox = 22;
constexpr int16_t kPrintedDetail = 23;  // a record's detail area is printed
constexpr int16_t kClose = 24;
constexpr int16_t kOwnRecordInFullForm = 25;  // the window's own record opened in the full form
constexpr int16_t kAfterRowInFullForm = 26;   // after a row was entered in the full form
constexpr int16_t kTimer = 27;
constexpr int16_t kAfterKey = 28;
constexpr int16_t kEndOfEvent = 29;  // at the end of an event, on request; also a resize
}  // namespace form_event

// Set before a method runs for an event that it may filter; a method that clears it keeps the
// event from being passed on.
inline bool PassFormEventOn = true;

// Codes that RunFormWindowEvent takes in place of an object: an outside call (event 10),
// activation (event 11) and deactivation (event 12), each with no object.
inline const Handle kOutsideCallObject = reinterpret_cast<Handle>(intptr_t{-1});
inline const Handle kActivationObject = reinterpret_cast<Handle>(intptr_t{-5});
inline const Handle kDeactivationObject = reinterpret_cast<Handle>(intptr_t{-6});

// The row that tells RunFormWindowEvent that `methodId` names a project method (by its number in
// the project method table) rather than the code of an object.
constexpr int32_t kProjectMethodRow = -1;

// Runs one form event through the window: the method `methodId` (the code of `object`, or the
// project method when `row` is kProjectMethodRow; 0 none), then the table's and the form's
// methods when the form takes the event, for the form itself (`area` 0) or for row `row` of
// included-list area `area` (from 1), whose list form's methods then run with the row's record
// current and the form's own methods after. Ends with the window's refresh and the redraw of the
// changed values, and, for a form run as a dialog, the dialog's form hook and the event procedure
// of the round being run, if any. `object` may be null or one of the codes above. Yields: methods
// run.
void RunFormWindowEvent(FormWindow& window, int16_t methodId, int16_t area, int32_t row,
                        Handle object, int16_t event, FormEventContext& context);

}  // namespace kz
