// The package's cursor while it works: a count of nested busy spans shows the watch from the
// outermost start to the outermost end, which puts up the cursor the caller asks for.
#pragma once

#include <cstdint>

namespace kz::chart {

// The cursors a busy span can end with; the numbers are the package's cursor resources, the
// standard arrow and the text cursor among them.
enum class ChartCursor : int16_t {
    Text = 1,
    Arrow = 14500,
    Line = 14501,
    Shape = 14502,
    Polygon = 14503,
};

// Shows the watch when no span is open and no tip is up, and opens one.
void BeginBusy();
// Closes a span (never below none); the last one puts up the arrow, or the given cursor.
void EndBusy();
void EndBusyWith(ChartCursor cursor);

}  // namespace kz::chart
