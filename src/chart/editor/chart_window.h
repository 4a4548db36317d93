// The chart's own window: a document moved out of its host into a window of its own, with the
// editor's menu bar in place of the program's, runs its own event loop there until the window is
// closed, and then goes back to its host.
//
// States of a document here: in its host (hostKind Host or HostKeepKind) -> OpenInChartWindow ->
// OwnWindow with `running` set while RunChartWindow loops -> CloseChartWindow -> its host again.
// While the window is open the program's other windows of the process are hidden and listed in
// `hiddenWindows`; closing shows them again.
//
// The loop runs inside the cooperative process that asked for the window. It waits only through
// the layer's event calls, which hand the time to the other processes (the web server among them)
// until an event comes or the sleep is over; it never spins.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"
#include "chart/document/chart_globals.h"
#include "platform/geometry.h"
#include "platform/result_code.h"

namespace kz {
struct EventRecord;
}

namespace kz::chart {

// The window kind of the chart window, and of a dialog's.
constexpr int16_t kChartWindowKind = 8;
constexpr int16_t kDialogWindowKind = 2;
// The smallest chart window.
constexpr int16_t kMinimumWindowWidth = 300;
constexpr int16_t kMinimumWindowHeight = 150;

// Moves the document into a new chart window in front of all others, with the editor's menus in
// the bar, and hides the other windows of the process. kNoWindow when the window cannot be made
// (the document stays in its host). Does not run the loop.
constexpr ResultCode kNoWindow = 60;
[[nodiscard]] ResultCode OpenInChartWindow(ChartDocument& document);
// The reverse: the document goes back to its host kind, port and scroll bars, the program's menu
// bar and hidden windows come back, and the window is disposed of. Nothing for a document that is
// not in a chart window.
void CloseChartWindow(ChartDocument& document);
// The event loop of the document's chart window; returns once `running` is cleared (its close
// box, or the File menu's Close), when its process is asked to stop or to end (a method stopped
// it), and once it has answered the quit's request to close (AnswerCloseRequest). Yields at every
// wait.
void RunChartWindow(ChartDocument& document);
// The quit's request, answered as a window closed by force answers: a changed document asks
// whether to keep its changes, with no Cancel since the quit goes on; the changes are then settled
// (`closeConfirmed`) and the loop ends. Yields while the question is up.
void AnswerCloseRequest(ChartDocument& document);
// The loop of a chart window whose document goes when the window closes: closing it asks first
// whether to keep the changes (as a file), and the window stays when the user cancels; a process
// that must end asks without offering Cancel. Where nobody can answer the window closes without
// asking. Yields.
void RunChartWindowUntilClosed(ChartDocument& document);
// An area's chart shown in a chart window and brought back after: open, loop, close. Yields.
void OpenInEditorWindow(ChartDocument& document);

// The document whose chart window is handling an event (set before each step of the loop), for
// code that gets no document: the palette menus. Null outside the loop.
ChartDocument* EventDocument();
void SetEventDocument(ChartDocument* document);

// One event of the chart window: mouse, keys, updates, activation. Yields inside tracking.
void HandleChartEvent(ChartDocument& document, const EventRecord& event);

// Counts the click into the globals' double and triple click flags: a run of quick clicks at
// one place reads single, double, triple, single, and so on. A click more than 4 pixels away from
// the last, across or down, starts again. On an object the second press is a double click only
// when it is let go without moving more than the same 4 pixels; else it drags (tools.h).
constexpr int kClickSlop = 4;
void CountClicks(ChartDocument& document, uint32_t when, Point where);

// How long the loop may sleep waiting for an event, in ticks: no limit in the background; one
// tick while a ruler shows (its markers follow the pointer); half the caret time while a text is
// being edited.
uint32_t SleepTime(const ChartDocument& document);

// The cursor of the current tool over the drawing area: the cross for the drawing tools, the
// I-beam over a text being edited, the arrow for the select tool.
void SetToolCursor(ChartDocument& document);
// Idle work of an editing document: the caret blinks and the ruler markers follow the pointer.
void EditIdle(ChartDocument& document);

}  // namespace kz::chart
