// The graph record of a graph object, as far as documents carry it. The graph module gives it its
// fields; until then a graph is kept in the form the document file stores it (`StoredGraph`), so a
// document with graphs reads, copies and writes back whole.
//
// Stored trailer of a graph object, after its record:
//   byte is2D; s16 header length (226) and the header, its seven reals as 10-byte extended values;
//   s16 legend length (64), the legend and its items {paint (14), byte, text handle};
//   the series fills (s16 count, 14 bytes each) and pens (s16 count, 16 bytes each);
//   the series list (s16 count; per entry an s16, a handle and a data series);
//   the categories and the series names (data series);
//   the tail of the 2D or the 3D part; the chart type's own data (a handle).
// A handle is an s32 length (-1 for none) and that many bytes. A data series is {s16 value type,
// s16 item size, s32 count} and its items: reals as 10-byte extended values, texts as handles.
#pragma once

#include "chart/objects/chart_object.h"
#include "platform/result_or.h"

namespace kz::chart {

class ChartStreamReader;
class ChartStreamWriter;

struct StoredGraph;

// The record a graph object's content holds.
struct Graph {
    std::unique_ptr<StoredGraph> stored;
};

// Reads the trailer of a graph object; a damaged trailer fails the reader and gives no graph.
[[nodiscard]] ResultOr<GraphPointer> ReadGraph(ChartStreamReader& stream);
void WriteGraph(ChartStreamWriter& stream, const Graph& graph);
// A deep copy; null with the failure's code.
[[nodiscard]] ResultOr<GraphPointer> CopyGraph(const Graph& graph);
bool GraphsEqual(const Graph& first, const Graph& second);
struct TableSeries;
// The graph takes new series, categories and names, and is laid out again; the graph module
// answers kNotAvailable until it can.
[[nodiscard]] ResultCode ReplaceGraphData(ChartDocument& document, Graph& graph,
                                          TableSeries series);
// What the graph's chart type lets the editor change: its capability flags (bit 0 fonts, 1 sizes,
// 2 styles, 3 text colour, 4 alignment, 5 to 9 fill and pen attributes, then the graph menu's
// items), whether its flag byte is set, and its kind. Nothing is offered while the graph module
// is not there to answer.
struct GraphCapabilitySet {
    uint32_t capabilities = 0;
    bool flagSet = false;
    int16_t graphKind = 0;
};
GraphCapabilitySet GraphCapabilities(ChartDocument& document, const Graph& graph);
// No part of the graph (axis, series, legend...) is selected any more.
void ClearSelectedPart(Graph& graph);
// The selected part: its kind in the high 16 bits and its index in the low ones; 0 none.
int32_t SelectedPart(const Graph& graph);

}  // namespace kz::chart
