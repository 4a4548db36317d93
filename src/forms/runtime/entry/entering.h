// Giving the entry to an object of a form: choosing which object gets it when a page is shown or a
// method asks for one, running the object's event for getting the entry, preparing its editor (the
// value as text through its entry filter, all selected), focus frames, scrolling the object into
// view and keeping a text's scroll bar in step.
//
// Whatever runs an object's method can yield: ChooseEntryObject, EnterObject, EnterObjectOrList
// and RunEntryKeyEvent.
#pragma once

#include <cstdint>

#include "db/engine/records/record_buffer.h"
#include "forms/runtime/entry/entry_order.h"
#include "platform/geometry.h"
#include "platform/handle.h"
#include "platform/toolbox/controls.h"
#include "platform/toolbox/text_edit.h"

namespace kz {

struct FieldArray;
struct FormEventContext;

// After a page was set up or a method asked to go to an object: the entry goes to the object asked
// for when the page has it and it may take the entry, else to the first enterable object; then the
// object gets a click made by the program. An included list only becomes the entry list.
void ChooseEntryObject(FormEventContext& context);

// Gives the entry to a field or active object of `fields` (the form's table or a row's): runs its
// getting-focus event and opens its editor. An included-list object only becomes the entry list.
void EnterObject(FieldArray* fields, const RecordPtr& record, Handle object,
                 FormEventContext& context);

// EnterObject, or entering the included list for a list object; then scrolls to it and gives it
// the program's click.
void EnterObjectOrList(FieldArray* fields, const RecordPtr& record, Handle object,
                       FormEventContext& context);

// Scrolls the form so that the entry object, or the included list that holds the entry, is seen.
void ScrollEntryIntoView(FormEventContext& context);

// Sets a text's scroll bar from the edit record and notes the object's scroll position.
void SyncTextScrollBar(TextEditHandle edit, ControlHandle scrollBar, Handle object,
                       FormEventContext& context);

// Keeps a copy of the entry's text for undo.
void RememberEntryText(FormEventContext& context);

// Invalidates the rectangle moved by the drawing offsets and grown by 4 on each side.
void InvalidateObjectFrame(const Rect& rect);
// The same for every default button of the chain.
void InvalidateFocusFrames(Handle chain);

// The next (or previous) radio button of the object's group, wrapping round the chain; the object
// itself is never its own neighbour. Null when the group has no other member.
[[nodiscard]] Handle FindRadioGroupNeighbour(Handle object, Handle chain, EntryDirection direction);

enum class KeyEventMoment : bool { BeforeKey, AfterKey };
// Runs the key event (before the key) or the after-key event for the entry object when its method
// takes the event, and answers the key as the method left it; 0 means the key was taken away.
[[nodiscard]] uint32_t RunEntryKeyEvent(uint32_t key, KeyEventMoment moment,
                                        FormEventContext& context);

// Whether the object's method takes the key event.
[[nodiscard]] bool IsKeyEventEnabled(Handle object);

}  // namespace kz
