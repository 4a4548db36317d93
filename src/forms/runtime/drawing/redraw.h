// Drawing a form window: the objects of the current page with the record's values, the rows of its
// included lists, the highlight of the object that holds the entry, the window's controls and the
// information banner. It runs for update events, after scrolling (clipped to the strip that came
// into view) and after relayouts.
//
// All object drawing goes through one offscreen nest, so a whole update reaches the screen in one
// copy; the window's native controls are kept out of that copy. The objects themselves are drawn
// by the form drawing, which adds DrawOffsetH and DrawOffsetV (normally the negated scroll
// offsets; see the form drawing's header) to every object's rectangle and paints only inside the
// process's form drawing rectangle. Nothing here yields, except where said.
#pragma once

#include <cstdint>

#include "platform/graphics/region.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/windows.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// The table whose list row is being drawn: 0 the form's own, minus a related table's number while
// a row of that table is drawn.
inline int16_t ListContextTable = 0;
// Set while the form drawing draws the page's objects or a list row.
inline bool DrawingRows = false;

// The whole redraw of the window, clipped to the current clip: controls and hosted areas follow
// the scroll first.
void DrawExposedArea(FormEventContext& context);
// The page's objects and included lists over the part of the form area that is visible, through
// one offscreen nest; then the list marker when it is shown.
void DrawFormPage(FormEventContext& context);
// Toggles the marker beside the included list that holds the entry: a second drawing removes it.
void DrawListMarker(FormEventContext& context);
// Shows which object holds the entry, in an active window only: the open text, the look's focus,
// or the object inverted. A boolean field gets no highlight.
void DrawEntryHighlight(FormEventContext& context);
void DrawFormControls(FormEventContext& context);
void DrawInfoBanner(FormEventContext& context);

// The union of the window's visible controls, the engine's marker controls and the controls of
// hosted objects aside, in the window's local coordinates.
Region ControlsRegion(const FormWindow& window, FormEventContext& context);

// Clips to the object that holds the entry and answers true; false, leaving the clip, when none.
bool ClipToEntry(FormEventContext& context);
// Sets the drawing offsets and the clip for the current row of included-list area `area`
// (1-based); 0 puts the window's own offsets back.
void SetRowDrawing(int area, FormEventContext& context);
// Saves the clip into the context and clips to the included list that holds the entry; RestoreClip
// puts the saved clip back.
void ClipToEntryList(FormEventContext& context);
void RestoreClip(FormEventContext& context);

// Installs the form's menu bar and has a plug-in area that holds the entry redraw itself.
void RedrawEntryPluginArea(FormEventContext& context);
// Frees the copy of entered text that the Edit menu commands keep, if any.
void FreeEnteredTextCopy(FormEventContext& context);

// The procedures a form window registers with the scheduler's window entry for the updates and
// mouse-downs it receives while its process cannot take them; `data` is the FormWindow. Before the
// form is first drawn an update only marks the window and a click does nothing. Both yield:
// methods may run.
void FormUpdateHook(void* data, WindowPtr window);
void FormClickHook(const EventRecord& event, void* data);

}  // namespace kz
