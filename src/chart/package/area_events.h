// The chart's areas: the events the host sends to a chart area of a form or window (routine 1 of
// the package), and the hot-link data requests it makes for links whose source is a chart.
//
// A document is made at the area's load event and kept in the area's data word; it is the current
// document while an event works on it, and disposed of at the release event. Its mode says how it
// shows: the full chart, a compact label for an area too small, or a slice-by-slice print.
//
// The event codes are the host's (kz/plugin.h). All of these may yield.
#pragma once

#include <cstdint>
#include <string_view>

#include "chart/document/chart_globals.h"
#include "platform/ref32.h"

namespace kz::chart {

// The smallest area that shows the chart rather than its compact label.
constexpr int16_t kMinimumChartWidth = 300;
constexpr int16_t kMinimumChartHeight = 150;
// The option of the package's defaults that makes small areas compact labels.
constexpr uint8_t kCompactSmallAreas = 0x10;

// The four slots of an area call: the event, the area's rectangle, its name (a length byte and
// at most 31 characters) and its 32-bit data word, where the document's reference is kept.
void HandleAreaEvent(ChartGlobals& globals, const Ref32<void>* slots);

// The answer to a hot-link request of selector -4 (field value), -5 (document file) or -6 (open
// document), stored through `result`, which holds the address of the link's kind and name on
// entry: a picture of the published objects, -1 when there is no such publication, 0 when the
// source cannot be read.
void ServeHotLinkRequest(ChartGlobals& globals, int32_t selector, int32_t parameter,
                         int32_t* result);

// The document's publication of that kind and name; null when there is none.
PublishEntry* FindHotLinkEntry(ChartDocument& document, FourCharCode kind, std::string_view name);

bool AreaIsLargeEnough(const Rect& area);

// The area's chart: from the picture or BLOB field of the form's table named after the area with
// "_" appended, else from the file of that name with ".KCT", else a copy of the template when it
// has changes pending, else, on a reload of an area bound to a field, a new document.
enum class AreaLoad : uint8_t { First, Reload };
void LoadAreaDocument(ChartGlobals& globals, ChartDocument& document, AreaLoad load);
// Whether the host should run the area object's method for the document's last event: bit
// (code - 1) of its action mask. Calls the globals' event method when one is named.
bool NotifyAreaEvent(ChartGlobals& globals, ChartDocument& document);

}  // namespace kz::chart
