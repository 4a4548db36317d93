// What the package entry and the command dispatch ask of the parts of the chart that draw, lay
// out and edit documents, read and write their files and serve their links. Each call has the
// form its owner gives it; where the owner is not built yet, pending.cpp answers in its place.
// Calls that draw do so in the current port.
#pragma once

#include <cstdint>
#include <string_view>

#include "chart/document/chart_globals.h"
#include "chart/document/document_files.h"
#include "chart/draw/areas.h"
#include "chart/edit/arrange.h"
#include "platform/geometry.h"
#include "platform/result_code.h"
#include "platform/result_or.h"

namespace kz {
struct EventRecord;
}

namespace kz::chart {

// The facts of the system the globals start from: colour, the screen, the number format.
void ReadSystemFacts(ChartGlobals& globals);

// The document becomes the globals' current document: its drawing port becomes the current
// port and its origin pixel is put back at the top left corner of its drawing area. The caller
// has made sure that it is open, and keeps the port it needs again (the package entry gives its
// caller's port back).
void SetCurrentDocument(ChartGlobals& globals, ChartDocument& document);
// The port the document draws in: its off-screen window, else its own window, else the host's
// port it was made in while that is live; null when it has none.
Port* DrawingPortOf(const ChartDocument& document);

// What an area shows in the form editor (event 26): the design placeholder, the area framed with
// its name and the outline of a column chart; or the compact label of an area too small for a
// chart, a rounded rectangle over the whole area with the name in its middle ("Chart" for an
// unnamed one). The compact label is also what such an area shows at run time. Both erase the
// area first and put the port's drawing state back.
void DrawDesignPlaceholder(const Rect& area, std::string_view name);
void DrawCompactPlaceholder(const Rect& area, std::string_view name);

// After the host moved the area without changing its size: the content, the tools, the scroll
// bars and the view follow it. Nothing when the layout already lies where the area puts it.
void RefreshAreaRect(ChartDocument& document);
// With colour drawing: when the deepest screen's depth changed, reopens the off-screen port and
// drops the image caches of every open document's objects; when the main screen's colour count
// (at most 256) changed, keeps it and resizes the colour menus.
void CheckScreenDepth(ChartDocument& document);

// Follows a press in the compact label, shown inverted while the mouse is inside it; whether the
// button was let go inside. Yields, through the mouse polling.
bool TrackCompactLabel(ChartDocument& document, Point where);
// A click and a key in the drawing area go to the current tool and the text being edited.
void ViewClick(ChartDocument& document, const EventRecord& event);
bool ViewKey(ChartDocument& document, const EventRecord& event);

// The handlers of the editor's menus, each run with the item chosen (and the menu, for the
// format menus 4, 6, 8 to 12 and 19 to 25); each answers its failure. Yield where they show a
// dialog.
[[nodiscard]] ResultCode FileMenuCommand(ChartDocument& document, int16_t item);
[[nodiscard]] ResultCode EditMenuCommand(ChartDocument& document, int16_t item);
[[nodiscard]] ResultCode FormatMenuCommand(ChartDocument& document, int menu, int16_t item);
// Menu 5; its chart-type submenus go to ChartTypeMenuCommand (dialogs/chart_menu.h).
[[nodiscard]] ResultCode ChartMenuCommand(ChartDocument& document, int16_t item);
[[nodiscard]] ResultCode AxesMenuCommand(ChartDocument& document, int16_t item);
[[nodiscard]] ResultCode GridMenuCommand(ChartDocument& document, int16_t item);
[[nodiscard]] ResultCode TitlesMenuCommand(ChartDocument& document, int16_t item);
[[nodiscard]] ResultCode HotLinkMenuCommand(ChartDocument& document, int16_t item);

// The text being edited in place (`editObject`): its caret blinks, a click and a key go to it.
void TextIdle(ChartDocument& document);
void ClickInEditedText(ChartDocument& document, Point local, bool extend);
void TypeInEditedText(ChartDocument& document, uint8_t character);

// The editor's dialogs that the menus open. Each starts from the value given and answers the one
// chosen, kCancelled when the user cancelled. Yield while they are up.
[[nodiscard]] ResultCode RunPreferencesDialog(ChartDocument& document);
[[nodiscard]] ResultOr<int16_t> RunFontSizeDialog(ChartDocument& document, int16_t size);
[[nodiscard]] ResultOr<int16_t> RunLineWidthDialog(ChartDocument& document, int16_t width);
[[nodiscard]] ResultOr<DocumentUnit> RunRoundCornersDialog(ChartDocument& document,
                                                           DocumentUnit radius);
[[nodiscard]] ResultOr<AlignModes> RunAlignObjectsDialog(ChartDocument& document);
// The degrees to turn the selection by, counterclockwise, -359 to 359; the field starts at 0.
[[nodiscard]] ResultOr<int> RunRotateDialog(ChartDocument& document);

// A help tip with the text, put up near the rectangle of the host window.
void ShowChartTip(std::string_view text, const Rect& near);

}  // namespace kz::chart
