// A chart shown in an area of a form, or in a window of its own, carries its own small interface:
// a menu bar along the top of the area with the titles of the chart menus 2 to 7, a box at the
// right end of that bar that opens the chart in a window, a tool strip, scroll bars and, in a
// window, a grow corner. This module draws the area, tracks its menu bar and box, enters and leaves
// edit state, lays the area out after a change of size, prints it in slices, titles it, and keeps
// all drawing and invalidation inside the host window.
//
// The host window's part that may be drawn is the document's `viewRect`, brought up to date by
// RefreshWindowRect. Everything here draws in the current port, which is the host's. Only the
// tracking calls yield, through the mouse polling that presents the screen.
#pragma once

#include <functional>
#include <string>

#include "chart/document/chart_document.h"
#include "platform/toolbox/windows.h"

namespace kz::chart {

// The chart menus whose titles the area's menu bar shows.
constexpr int kFirstBarMenu = 2;
constexpr int kLastBarMenu = 7;
constexpr int kBarTitleCount = kLastBarMenu - kFirstBarMenu + 1;

// Area geometry, from the area rectangle (`frameRect`).
Rect AreaMenuBarRect(const ChartDocument& document);
Rect OpenBoxRect(const ChartDocument& document);
Rect GrowCornerRect(const ChartDocument& document);
Rect GrowCornerHitRect(const ChartDocument& document);

// What a click in an area meets.
enum class AreaPart : uint8_t { None, MenuBar, OpenBox, ScrollCorner, ScrollBars, View };
AreaPart HitTestArea(const ChartDocument& document, Point where);
// The document's two scroll bars, made in the window as the options show them.
void MakeScrollBars(ChartDocument& document, WindowRecord* window);
// A click that one of the document's scroll bars takes, tracked; false when neither does. Yields.
bool ClickScrollBars(ChartDocument& document, Point where);

// The whole area: tool strip, view, scroll bars, menu bar, open box and frame, as the options say.
void DrawArea(ChartDocument& document);

void DrawAreaMenuBar(ChartDocument& document);
enum class TitleLook : uint8_t { Normal, Highlighted };
void DrawAreaMenuTitle(ChartDocument& document, int menu, TitleLook look);
// The title (2 to 7) under the point, as the bar was last drawn; 0 for none.
int MenuTitleAt(const ChartDocument& document, Point point);

struct MenuPick {
    int16_t menu = 0;  // the chart menu, 1 to 25; 0 when nothing was chosen
    int16_t item = 0;
};
// Pops the chart menu up at (left, top) with free menu numbers for it and its submenus, which
// are taken back afterwards; the choice in chart menus. Yields.
MenuPick PopUpAreaMenu(ChartDocument& document, int menu, int left, int top);
// While the button is down: each title under the mouse shows its menu; the title already open
// closes it. The caller runs the choice. Yields.
MenuPick TrackAreaMenuBar(ChartDocument& document);

// Follows a press at `point` until the button is up, telling `show` whether the mouse is inside
// `target` at the start and at each change, and false at the end when it was let go inside;
// whether it was. Yields, through the mouse polling.
bool TrackPress(const Rect& target, Point point, const std::function<void(bool inside)>& show);

void DrawOpenBox(const ChartDocument& document);
// Shows the box pressed while the mouse is inside it, until the button is up; whether it was
// released inside. Yields.
bool TrackOpenBox(const ChartDocument& document, Point point);

// Edit state: the selection's handles shown and the scroll bars active, or neither.
enum class EditState : uint8_t { Leave, Enter };
void EnterEditState(ChartDocument& document, EditState state);

// After the area changed size: the content follows it, with the tools and scroll bars.
void RelayoutDocument(ChartDocument& document);
// A document new in an area of its port's window, or in a window of its own: its mode, view,
// scroll bars (in that window) and title.
void LayoutAreaDocument(ChartDocument& document);
// windowRect := the window's port rectangle for a window document, else the bounds of the host
// port's clip.
void RefreshWindowRect(ChartDocument& document);

// Printing an area in slices: what is left to print from the top of the objects, in pixels (0
// when nothing), then one area's height of it at a time.
int32_t RemainingPrintHeight(ChartDocument& document);
void PrintAreaSlice(ChartDocument& document);
void StartAreaPrinting(ChartDocument& document);

// A hidden document keeps its title. A window document takes its window's title (with Replace)
// or keeps its own; an area document takes the area's name. A title that is empty, or a window's
// that is still untitled, becomes the untitled prefix and number. A window document then tells
// the engine its title followed by the package's suffix.
enum class WindowTitle : uint8_t { Replace, Keep };
void SetDocumentTitle(ChartDocument& document, WindowTitle windowTitle);
// The document's file name, or the next untitled title when it has none, becomes its title: a
// document in a chart window of its own shows it as the window's title and tells the engine.
void ShowFileTitle(ChartDocument& document);
// A chart window that shows a chart the engine made (from a table's selection, or a report's
// totals) is titled as the engine's chart windows are: the document takes a new untitled name,
// which the window shows followed by the package's suffix, as the engine would show it.
void TitleEngineChartWindow(ChartDocument& document);
// Nothing for a hidden document or one without a window of its own.
void PublishTitle(const ChartDocument& document, const std::string& title);

// Replaces the layer's two invalidation routines with ones that do nothing, and puts them back.
struct SavedInvalidation {
    void (*rect)(const Rect&) = nullptr;
    void (*region)(const Region&) = nullptr;
};
SavedInvalidation SuppressInvalidation();
void RestoreInvalidation(const SavedInvalidation& saved);

// Clipping and invalidation within windowRect. All do nothing without a document.
void ClipToHost(const ChartDocument* document, const Rect& rect);
void ClipToContent(const ChartDocument* document);
void ClipToView(const ChartDocument* document);
void InvalInHost(const ChartDocument* document, const Rect& rect);
void InvalRulers(const ChartDocument* document);
void InvalView(const ChartDocument* document);
void InvalInView(const ChartDocument* document, const Rect& rect);
void InvalObject(ChartDocument* document, const ChartObject& object);
void InvalObjects(ChartDocument* document, const ChartObjectList& list);
DocumentRect DocumentBounds(const ChartDocument& document);

// In edit state, the handles of the objects that touch the visible plane, in exclusive-or: a
// second call takes them away.
void ToggleObjectHandles(ChartDocument& document, const ChartObject& object);
void ToggleListHandles(ChartDocument& document, const ChartObjectList& list);
void ToggleSelectionHandles(ChartDocument& document);

}  // namespace kz::chart
