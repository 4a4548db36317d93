// Putting the variables behind a form's active objects into a known state when the form opens and
// when a page or a band of it is prepared: buttons and other numeric controls start at 0, lists
// with a choice list get it in their text array variables, hierarchical lists are built, and
// scrollable areas get their scroll bar and their first row.
//
// While the process's keep-form-variables flag is set (a dialog whose variables keep the values
// given before it opened), values that the language already put in place survive.
#pragma once

#include <cstdint>

#include "language/values/value_cell.h"
#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct HierList;

// The object's variable by reference, without element: interprocess or process scope as the
// object says. Reading a missing variable gives the undefined value; writing creates it.
OwnedValue GetObjectVariable(Handle object);
void SetObjectVariable(Handle object, OwnedValue value);

// The live hierarchical list that the object's variable refers to, with the object registered
// with it; null when there is none or it refuses the object, and for other kinds.
HierList* GetObjectHierList(Handle object);

// Keeps the hierarchical list of a hierarchical list or pop-up object where the window shows the
// object now, after a scroll of the form or a move of the object; nothing for other objects, a
// hidden one, or one whose list is not prepared. Does not yield.
void PlaceObjectHierList(Handle object, FormWindow& window);
// When the object's variable holds another list than the one laid out there, as after a method
// put a new list in it, that list takes the object's place, font and size and is shown there.
// Does not yield.
void AttachObjectHierList(Handle object, FormWindow& window);

// Fills the text array variable of a list from the object's choice list, keeping its selected
// element.
void LoadChoiceListIntoArray(Handle object);
// Builds the hierarchical list of the object's choice list and gives its reference to the
// variable.
void BuildChoiceHierList(Handle object);
// Both, for every active object of the chain that has a list.
void PrepareChoiceLists(Handle chain);

// Every page of the form: numeric controls to 0, lists from their choice lists, text scroll
// positions to 0.
void ResetFormVariables(Handle form);

enum class ActiveObjectReset : bool { Keep, Reset };
// Whether the made-controls list is extended rather than started anew.
enum class ReuseControls : bool { No, Yes };

// Prepares the active objects of a chain that overlap the band between `top` and `bottom`: the
// numeric reset, subtype-15 page indicators, scrollable areas with their scroll bars and row
// counts, tab controls, custom-look lists and hierarchical lists. Controls made are appended to
// `controls` (a block of ControlHandle, `count` of them). `noButton` is cleared when the band has
// a button. Without ReuseControls the list is started empty and `noButton` set first.
void PrepareActiveObjects(Handle chain, Handle& controls, int16_t& count, int16_t top,
                          int16_t bottom, bool* noButton, ActiveObjectReset reset,
                          ReuseControls reuse, FormWindow* window);

}  // namespace kz
