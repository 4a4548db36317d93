// What the six 3D chart types share: the layout of the box with its labels, titles and legend,
// the drawing of a whole graph in a fixed order (walls, grid lines, labels, titles, data,
// legend), the numbering of parts, their attributes with one level of undo, hit tests, tips, the
// per-face attribute lists, and the one message handler that every 3D type runs with its own
// description.
//
// A 3D type paints each data item with one or more faces. The fill and pen lists hold
// faces x n entries (n series) in face blocks: entry k of block b is entry b x n + k. Which face a
// block paints is the type's choice. None of these yields, except the legend drag.
#pragma once

#include <span>

#include "chart/graph/graph_messages.h"
#include "chart/types/three_d/frame_3d.h"

namespace kz::chart {

enum class DataMode3D : uint8_t { Draw = 0, Mark = 1, Hit = 2 };

// The data item a hit test found: its category and series (from 1) and the face's bounds.
struct DataItem3D {
    int category = 0;
    int series = 0;
    Rect area;
};

// A type's drawing of its data. In hit mode it answers the entry of the face under the point
// (0 for none) and fills `item`; in mark mode it marks the faces of entry `selected`.
using Data3DRoutine = int (*)(ChartDocument& document, DataMode3D mode, Point point, int selected,
                              DataItem3D& item, const Graph& graph);

// One field of a type's stored block, in the block's order.
enum class BlockField3D : uint8_t { Spare, Flag, Percent, Shape };
struct BlockFieldRow {
    BlockField3D kind;
    uint8_t width;  // 1 or 2 bytes
    int16_t initial;
};

// A face code the language may give for a data part, and the face block it names.
struct FaceCodeRow {
    int16_t code;
    int16_t block;
};

struct Chart3DType {
    ChartType type;
    std::span<const BlockFieldRow> block;
    int faces;                              // per series
    std::array<int16_t, 3> blockFaceCodes;  // the code each block has in the language
    std::span<const FaceCodeRow> faceCodes;
    Data3DRoutine data;
    // The data it needs at least, and whether categories and series lie on the grid lines rather
    // than in the slots between them.
    int fewestCategories = 1;
    int fewestSeries = 1;
    uint8_t categoriesOnTicks = 0;
    uint8_t seriesOnTicks = 0;
    // Whether a data part given with face code 0 is set in every face block, and whether the
    // type answers tips.
    bool setsEveryBlockForCode0 = false;
    bool tips = false;
    // Whether accepting the options form rescales the value axis (the data's depth or width
    // changed) before the graph is laid out again.
    bool optionsRescale = true;
    // Brings the attribute lists of a graph stored before layout version 2 up to date; none when
    // the type's lists kept their form.
    void (*convertOld)(Graph& graph) = nullptr;
};

// A 3D type's own data: the values of its block's fields, in the block's order.
struct Chart3DData : ChartTypeData {
    std::array<int16_t, 6> fields{};
};
// The field at `index` of the graph's type data (0 when it holds none).
int16_t Field3D(const Graph& graph, size_t index);
// The graph's type data, made with the type's defaults when it holds none.
Chart3DData& Data3D(const Chart3DType& type, Graph& graph);

// Runs the type's options form over its block's fields; `accepted` tells whether the user took
// the changes, which are then in the graph's type data (a cancel leaves it as it was). Fails with
// kNotAvailable for a type without a form, or when the form cannot be opened. Yields while the
// form is up.
[[nodiscard]] ResultCode Run3DOptionsDialog(ChartDocument& document, const Chart3DType& type,
                                            Graph& graph, bool& accepted);

// The body of every 3D handler.
[[nodiscard]] ResultCode Handle3DMessage(ChartDocument* document, GraphMessage message,
                                         const GraphArgument& argument, GraphAnswer* answer,
                                         Graph& graph, const Chart3DType& type);

// ---- Layout ----

// Lays the graph out with a plot of this size at (0, 0).
void Relayout3D(ChartDocument* document, int width, int height, Graph& graph);
void Relayout3DCurrent(ChartDocument* document, Graph& graph);
// The room the labels, titles and legend take beyond the plot rectangle.
void Measure3DMargins(ChartDocument& document, int& width, int& height, Graph& graph);
// Keeps the plot rectangle in step with `Graph::bounds` (at least 10 x 10).
void Fit3DToFrame(ChartDocument* document, Graph& graph);
// Label steps, title places, the legend's place and `Graph::frame`.
void Compute3DBounds(ChartDocument* document, Graph& graph);
void Draw3DChart(ChartDocument& document, const Chart3DType& type, Graph& graph);

// ---- Parts ----

// The part under the point: legend, titles, labels, data, grid lines, walls; 0 for none.
int32_t HitTest3D(ChartDocument& document, const Chart3DType& type, Point point, Graph& graph);
// The grid line or the wall under the point, 0 for none. Walls are tested back, left, floor; one
// whose pen and fill are both of kind 0 cannot be hit.
int32_t HitTest3DGrid(ChartDocument& document, Point point, const Graph& graph);
int32_t HitTest3DWall(Point point, const Graph& graph);
// The part code of a part given in the language's numbers; a data part's face code separately.
struct Decoded3DPart {
    GraphPartKind kind = GraphPartKind::None;
    int index = 0;
    int faceCode = 0;
};
Decoded3DPart Decode3DPartCode(GraphPartKind kind, int32_t index);
// The selected part in the language's numbers.
void Encode3DSelection(GraphPartKind& kind, int32_t& index, const Chart3DType& type,
                       const Graph& graph);
bool Get3DPartPen(GraphPartKind kind, int index, ChartPen& pen, const Graph& graph);
bool Get3DPartFill(GraphPartKind kind, int index, ChartPaint& paint, const Graph& graph);
int16_t Set3DPartPen(GraphPartKind kind, int index, int16_t flags, const ChartPen& pen,
                     Graph& graph);
int16_t Set3DPartFill(GraphPartKind kind, int index, int16_t flags, const ChartPaint& paint,
                      Graph& graph);
// An axis title's style can be set but is not answered.
bool Get3DPartText(GraphPartKind kind, int index, TextStyle& style, const Graph& graph);
int16_t Set3DPartText(GraphPartKind kind, int index, int16_t flags, const TextStyle& style,
                      Graph& graph);
bool Undo3DPart(Graph& graph);
// A surface stored with one attribute a series gets three blocks, its old entries becoming the
// front face's.
void ConvertOldSurfaceAttributes(Graph& graph);

// Rebuilds the fill and pen lists for the present series count, keeping each series' entries
// block by block; a list of one block is copied into every new block.
[[nodiscard]] ResultCode Resize3DAttributes(ChartDocument* document, int faces, Graph& graph);
// kNotEnoughData or kTooFewSeries, the graph unchanged, below the minimums.
[[nodiscard]] ResultCode Replace3DData(ChartDocument* document, const Chart3DType& type,
                                       GraphData& data, Graph& graph);

}  // namespace kz::chart
