// Where the parts of a form window lie: the form area below the optional banner and beside the
// optional scroll bars, the bands of an output list (a header drawn once, a detail band drawn once
// for each record of the selection, a break band and a footer), the scroll ranges, and the moves
// of controls, hosted areas and objects when the form scrolls or the window grows.
//
// Coordinates are those of the port: form coordinates less the window's scroll offsets, with the
// port's origin put at (-originH, -BannerHeight) at every event, so that form coordinate 0 lies
// just below the banner. Nothing here yields, except RunResizeEvent, which runs methods.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "platform/handle.h"

namespace kz {

struct FormWindow;
struct FormEventContext;

// Height of the information banner above the form: 66 pixels when it is shown, else 0.
constexpr int16_t kBannerHeight = 66;
int16_t BannerHeight(const FormEventContext& context);

// Where scroll bars of a window that shows none are kept: out of every port.
constexpr Rect kParkedScrollBar{-1010, -1100, -1000, -1000};

// Whether an input form's page, unscrolled, fits the window's port: no object reaches past its
// right or bottom edge. Never for a list, whose rows scroll, nor for a window that asks for no
// bars.
[[nodiscard]] bool PageFitsPort(const FormWindow& window);

// Whether the window shows its vertical and its horizontal scroll bar. A window asks for both
// (showScrollBars); a bar that would scroll nothing is parked, and the form area takes its room.
// An input form parks both while its page fits its port unscrolled. A list parks each on its own:
// the vertical bar while every record of the selection fits the rows' area, the horizontal one
// while every column fits the form area's width.
[[nodiscard]] bool ShowsVerticalBar(const FormWindow& window);
[[nodiscard]] bool ShowsHorizontalBar(const FormWindow& window);
// Either of the two.
[[nodiscard]] bool ShowsScrollBars(const FormWindow& window);

// Decides again whether an input form's page fits its port, for the page shown and the port as it
// is now; the form area takes the room of the bars that are parked. True when the bars come or go.
// The bars themselves are left where they are, for a window that is still making them. A list's
// bars are decided by its layout (RelayoutForm, FitListBarsToSelection).
bool FitFormAreaToPage(FormWindow& window);
// The same for a window that has its bars: they are placed and given their ranges, and the port is
// invalidated when they come or go. Called wherever the page or the port changes.
void FitScrollBarsToPage(FormWindow& window);
// A list whose selection changed decides again which bars it needs; when one comes or goes the
// window is laid out again for its port (without a resize event) and the port is invalidated.
void FitListBarsToSelection(FormWindow& window);

enum class ResizeEvent : bool { Deferred, RunNow };

// Lays the window out for its port rectangle as it is now: form area, scroll bars and their
// ranges, the list's bands, and the objects of every page when the form moves them with the
// window. A list's rows' area holds a whole number of rows, so that no row is cut by what lies
// below it (the footer band, the control panel's strip or the scroll bar); the rest is ground.
// RunNow runs the resize event at once; Deferred leaves it to the end of the event (the context's
// pending mark). Called at open, for the window's resize event, and by the refresh when the
// window's size changed.
void RelayoutForm(FormEventContext& context, ResizeEvent resizeEvent);

// Clears the pending mark, rebuilds "UserSet" in list mode and runs the form's end-of-event event
// with no object. Yields: methods run.
void RunResizeEvent(FormEventContext& context);

// The list's bands from the window's output form: row height (at least 1), header and break
// heights (at least 0). Full also sets the list's width and height for the selection, the scroll
// ranges, and puts the horizontal scroll back to 0; the values are then noted in the window.
enum class ListGeometry : bool { BandsOnly, Full };
void ComputeListGeometry(FormWindow& window, ListGeometry what);

// Moves the entry's text, the controls of the page's fields and variable areas, the scroll bars
// of the included lists and the page's native controls by the scroll since they were placed
// (savedScrollH and savedScrollV); nothing when the window has not scrolled since.
void ApplyScrollToControls(FormEventContext& context);
// Tells the hosted areas and plug-in areas of the page where they are after a scroll; nothing
// when the window has not scrolled since they were last told.
void MoveAreasAfterScroll(FormWindow& window);

// Fits the maxima of an input form's scroll bars to the page's objects, their current values
// kept. Nothing without scroll bars.
void SetInputScrollRanges(FormWindow& window);

enum class ObjectRedraw : bool { No, Yes };
// Gives the object a new rectangle in form coordinates, and moves its entry text, its control and
// what it hosts with it. `window` may be null for an object of a form that no window shows.
void MoveFormObject(FormWindow* window, Handle object, const Rect& newRect, ObjectRedraw redraw);
// Moves and sizes each object of the chain by the window's growth, as its resize flags ask.
void MoveObjectsByResizeFlags(Handle chain, int dh, int dv, FormWindow* window,
                              ObjectRedraw redraw);

}  // namespace kz
