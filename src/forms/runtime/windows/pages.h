// Changing the page of a form window and setting a page up. Page 0 holds the objects shown on
// every page; the window shows page 0 with one other page at a time. Leaving a page tears down
// all that belongs to it (the entry, scroll bars of text areas, controls of scrollable areas, the
// plug-in area list, the included-list areas), tells the plug-in areas, and the new page gets its
// controls and areas, its end-of-entry keys, its automatic buttons' states and the entry.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FormEventContext;
struct FormWindow;

// Shows page `page`, also when it is the page already shown, which is then rebuilt. A window in
// list mode only leaves its entry. Yields: plug-in areas and the entry's methods run.
void GoToPage(int16_t page, FormEventContext& context);

// Notes the page's related tables, makes the scroll bars of its enterable text fields and text
// variable areas, lists its plug-in areas and builds its included-list areas. Nothing more in list
// or query mode.
void BuildPageAreas(FormEventContext& context);

// The number of lines of the text wrapped in the rectangle in that font, with the first line that
// the scroll position shows and the scroll bar's maximum (lines beyond those in view).
struct TextLineMeasure {
    int lines = 0;
    int firstVisibleLine = 0;
    int maximum = 0;
};
TextLineMeasure MeasureTextLines(Handle text, int32_t length, const Rect& rect, int16_t font,
                                 int16_t size, uint8_t style, int scrollPosition);

// Adds to the window's end-of-entry keys Enter, Tab, Return, the accept, list and cancel keys and
// the folded shortcut characters of the page's active objects. The set only grows.
void BuildEntryEndingKeys(FormEventContext& context);

// Enables and disables the page's buttons that have an automatic action, through the disabled bit
// of their variables; one that its dialog or a method disabled stays disabled. True when one of
// them changed.
bool UpdateAutomaticButtons(Handle pageObjects, FormEventContext& context);

// Plug-in area notifications across the whole form: every page's areas are told that the page
// goes (with the window's cancelled flag), given their load event, or their close event. Yield.
void SendPageUnloadToPluginAreas(FormEventContext& context);
void InitPluginAreasOfForm(FormWindow& window);
void SendCloseToPluginAreasOfForm(FormWindow& window);

}  // namespace kz
