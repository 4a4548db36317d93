// The graph record: the content of a graph object, one chart of one chart type drawn from data
// series. The record holds the common header (type, flags, rectangles, the value scale, the tip
// settings), the legend, the undo of one attribute change, the series with their fills and pens,
// and either the 2D part (plot area, value labels, two axes) or the 3D part (view, three axes,
// walls). Whatever belongs to one chart type alone lives in `Graph::typeData`, which only that
// type's handler reads (graph_messages.h).
//
// Coordinates are pixels of the record (top, left, bottom, right), before the record is moved to
// its object's place. Colours are packed 0xRRGGBB00. The value scale works in values, on a
// logarithmic graph in decades, on a date graph in day numbers.
//
// Stored trailer of a graph object in a document, after its object record:
//   byte is2D; s16 header length (226) and the header, its seven reals as 10-byte extended values;
//   s16 legend length (64), the legend and its items {paint (14), byte, text handle};
//   the series fills (s16 count, 14 bytes each) and pens (s16 count, 16 bytes each);
//   the series list (s16 count; per entry an s16, a handle and a data series);
//   the categories and the series names (data series);
//   the tail of the 2D or the 3D part; the chart type's own data (a handle).
// A handle is an s32 length (-1 for none) and that many bytes. A data series is {s16 value type,
// s16 item size, s32 count} and its items: reals as 10-byte extended values, texts as handles.
// Older files whose header stops after 126 bytes read with both label steps 1; graphs of layout
// version 1 or less read with the default tip settings.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "chart/objects/chart_object.h"
#include "platform/byte_io.h"
#include "platform/result_or.h"

namespace kz::chart {

class ChartStreamReader;
class ChartStreamWriter;

// A handle of characters or bytes: none, or its bytes.
using StoredHandle = std::optional<ByteVector>;

// ---- Data series ----

enum class SeriesValueType : int16_t {
    FixedText = 0,
    Real = 1,
    Text = 2,
    Time = 3,
    Date = 4,
    Boolean = 6,
    Integer = 8,
    LongInteger = 9,
    Long = 11,
};

// An array of values: category labels, series names, the values of one series. Reals are kept in
// `reals` and texts in `texts` (count entries each); every other type keeps count x itemSize
// bytes in `items`, in this machine's order (a date is three s16: day, month, year; a fixed text a
// length byte and its characters).
struct DataSeries {
    int16_t valueType = 0;
    int16_t itemSize = 0;  // in memory: 8 for reals, 6 for texts
    int32_t count = 0;
    std::vector<double> reals;
    std::vector<StoredHandle> texts;
    ByteVector items;

    SeriesValueType Type() const { return static_cast<SeriesValueType>(valueType); }
    bool operator==(const DataSeries&) const = default;
};

// One plotted series: where its values come from and the values.
struct SeriesEntry {
    int16_t number = 0;  // the field giving the values; 0 a formula text, negative a compiled one
    StoredHandle formula;
    DataSeries values;
    bool operator==(const SeriesEntry&) const = default;
};
using SeriesList = std::vector<SeriesEntry>;

// ---- Styles and formats ----

// The stored text style (10 bytes): font, size, style bits, a byte, colour.
struct TextAttr {
    int16_t font = 1;  // the application font
    int16_t size = 9;
    uint8_t style = 0;
    uint8_t unused = 0;
    int32_t colour = 0;
    friend bool operator==(const TextAttr&, const TextAttr&) = default;
};

// The form text styles are exchanged in by the graph messages: colour components 16-bit.
struct TextStyle {
    int16_t font = 1;
    int16_t style = 0;
    int16_t size = 9;
    std::array<uint16_t, 3> rgb{};
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// How a value becomes text: a date format (1 to 6, 0 none), a time format (1 to 5, 0 none), and
// the format text as the user wrote it (none: the engine's plain form).
struct NumberFormat {
    uint8_t dateFormat = 0;
    uint8_t timeFormat = 0;
    StoredHandle text;
    friend bool operator==(const NumberFormat&, const NumberFormat&) = default;
};

using FillList = std::vector<ChartPaint>;
using PenList = std::vector<ChartPen>;
using TextAttrList = std::vector<TextAttr>;

// ---- Sub-records ----

enum class TickStyle : uint8_t { None = 0, Inside = 1, Outside = 2, Across = 3 };

struct GraphAxis {
    uint8_t tickStyleA = 0;  // minor ticks, a TickStyle: none, towards the plot, away, across
    uint8_t tickStyleB = 0;  // major ticks, the same codes
    ChartPen pen;            // of the axis line (part kind 3)
    int16_t position = 0;    // the line: vertical coordinate for the category axis, horizontal
                             // for the value axis (exchanged when the graph is transposed)
    Rect lineRect;           // where the axis is hit and marked
    uint8_t reversed = 0;    // runs top down, or right to left
    uint8_t fixedCross = 0;  // category axis: scaling leaves `Graph::crossValue` alone
    friend bool operator==(const GraphAxis&, const GraphAxis&) = default;
};

struct GraphGrid {
    uint8_t showA = 0;  // grid lines at the minor step (part kind 7)
    uint8_t unusedA = 0;
    ChartPen penA;
    uint8_t showB = 0;  // at the major step (part kind 6)
    uint8_t unusedB = 0;
    ChartPen penB;
    friend bool operator==(const GraphGrid&, const GraphGrid&) = default;
};

enum class LabelSide : uint8_t { None = 0, Low = 1, High = 2 };

// Tick labels of an axis (part kind 4). Orientation: 0 horizontal, 1 letters stacked, 2 and 3
// turned a quarter turn either way, 4 horizontal on two alternating rows, 5 wrapped to the room.
struct AxisLabels {
    uint8_t placement = 1;  // a LabelSide: 1 left of a vertical axis or below a horizontal one
    uint8_t orientation = 0;
    TextAttr style;
    NumberFormat format;
    Rect rect;  // the area the labels take
    friend bool operator==(const AxisLabels&, const AxisLabels&) = default;
};

// The title of an axis (part kind 5): placed as labels are; orientation 0 to 3.
struct AxisTitle {
    AxisLabels labels;
    StoredHandle text;
    friend bool operator==(const AxisTitle&, const AxisTitle&) = default;
};

struct LegendItem {
    ChartPaint swatch;
    uint8_t customText = 0;  // the user wrote the text: it survives new series names
    StoredHandle text;
    bool operator==(const LegendItem&) const = default;
};
using LegendItemList = std::vector<LegendItem>;

enum class LegendPlaceH : uint8_t { ByHand = 0, Left = 1, Centred = 2, Right = 3 };
enum class LegendPlaceV : uint8_t {
    ByHand = 0,
    Above = 1,
    AlignedTop = 2,
    Centred = 3,
    AlignedBottom = 4,
    Below = 5,
};

struct GraphLegend {
    uint8_t visible = 0;
    uint8_t vertical = 1;     // one item a line; else items in a row
    uint8_t reversed = 0;     // from the last series to the first
    uint8_t swatchRight = 0;  // swatch after the text
    // 0 by hand; 1 left of the plot, 2 centred on it, 3 right of it.
    uint8_t placeH = 3;
    // 0 by hand; 1 above the plot, 2 aligned with its top, 3 centred, 4 aligned with its bottom,
    // 5 below it.
    uint8_t placeV = 2;
    Rect rect;  // relative to the plot area's top-left corner
    ChartPen pen;
    ChartPaint fill;
    TextAttr style;
    int16_t marginH = 8;
    int16_t marginV = 8;
    int16_t swatchSize = 16;  // the font's ascent once laid out
    LegendItemList items;
    friend bool operator==(const GraphLegend&, const GraphLegend&) = default;
};

enum class GraphUndoKind : int16_t {
    None = 0,
    Paint = 2,
    Pen = 3,
    TextAttributes = 4,
    LegendMove = 5
};

// The one attribute change that can be undone, with the value it replaced.
struct GraphUndo {
    GraphUndoKind kind = GraphUndoKind::None;
    int16_t flags = 0;
    int16_t partKind = 0;
    int16_t partIndex = 0;
    ChartPen pen;
    ChartPaint paint;
    TextStyle text;
    uint8_t placeH = 0;  // a legend move: the placement and rectangle before it
    uint8_t placeV = 0;
    Rect legendRect;
};

enum class TipMode : uint8_t { None = 0, Shown = 1, Conditional = 2 };
// Bits of `TipSettings::contents`.
constexpr uint8_t kTipCategory = 1;
constexpr uint8_t kTipSeriesName = 2;
constexpr uint8_t kTipValue = 4;

struct TipSettings {
    uint8_t contents = kTipCategory | kTipSeriesName | kTipValue;
    uint8_t inTB = 1;
    uint8_t mode = 0;       // a TipMode
    uint8_t valueMode = 0;  // 0 the value, 1 its percentage of the category, 2 both
    NumberFormat valueFormat;
    NumberFormat secondFormat;
    std::string methodName;  // at most 15 characters
    friend bool operator==(const TipSettings&, const TipSettings&) = default;
};

struct GraphWall {
    ChartPen pen;
    ChartPaint fill;
    friend bool operator==(const GraphWall&, const GraphWall&) = default;
};

// The box a 3D graph draws in, as seen from its view angles (view_3d.h projects with it). Derived
// from the plot rectangle and the angles by every layout; stored with the graph all the same.
// Fixed values are 16.16, the sines and cosines 2.30.
struct ScaledPoint3D {
    Fixed1616 v = 0;
    Fixed1616 h = 0;
    friend bool operator==(const ScaledPoint3D&, const ScaledPoint3D&) = default;
};
// The box's corners in `View3D::corners`; top is the largest model y, front is z = 0.
enum class BoxCorner : uint8_t {
    FrontTopLeft = 0,
    FrontBottomLeft,
    FrontBottomRight,
    FrontTopRight,
    BackTopLeft,
    BackBottomLeft,
    BackBottomRight,
    BackTopRight,
};
constexpr size_t kBoxCorners = 8;
struct View3D {
    Fixed1616 scale = 0;
    Fixed1616 centreH = 0;  // the centre of scaling; the screen vertical mirrors about centreV
    Fixed1616 centreV = 0;
    Fixed1616 rotation = 0;  // degrees, the negated view angles of the graph
    Fixed1616 elevation = 0;
    int32_t sinRotation = 0;
    int32_t cosRotation = 0;
    int32_t sinElevation = 0;
    int32_t cosElevation = 0;
    Fixed1616 pivotX = 0;
    Fixed1616 pivotY = 0;
    Fixed1616 pivotZ = 0;
    std::array<ScaledPoint3D, kBoxCorners> corners{};
    Fixed1616 boxLeft = 0;
    Fixed1616 boxRight = 0;
    Fixed1616 boxTop = 0;
    Fixed1616 boxBottom = 0;
    Fixed1616 boxFront = 0;
    Fixed1616 boxBack = 0;

    const ScaledPoint3D& Corner(BoxCorner corner) const {
        return corners[static_cast<size_t>(corner)];
    }
    friend bool operator==(const View3D&, const View3D&) = default;
};
constexpr size_t kView3DSize = 136;

// ---- The record ----

enum class ChartType : int8_t {
    None = 0,
    Area = 1,
    Column = 2,
    Picture = 3,
    Line = 4,
    Points = 5,
    Pie = 6,
    Polar = 7,
    XY = 8,
    XYAgainstCategories = 80,  // turned into XY when the type takes the graph
    Column3D = 100,
    Line3D = 101,
    Area3D = 102,
    Surface3D = 103,
    Triangle3D = 104,
    Spike3D = 105,
};
// Types 1 to 8 are flat, and so is 80, which becomes XY; the others are 3D.
bool IsFlatChartType(int chartType);

// Upright: categories along the bottom, values up the side; transposed the other way round.
enum class GraphOrientation : uint8_t { Upright, Transposed };

// Whether a part of a graph (a legend, an axis title) is drawn, or only measured for the layout.
enum class DrawPass : uint8_t { Measure, Draw };

enum class ValueKind : uint8_t { Numbers = 0, Logarithmic = 1, Dates = 2 };
// Units of the scale's steps.
enum class StepUnit : int16_t { Number = 1, Days = 2, Weeks = 3, Months = 4, Years = 5 };

// Parts of a graph, as `Graph::selectedPart` and hit tests name them: kind << 16 | index.
enum class GraphPartKind : int16_t {
    None = 0,
    PlotArea = 1,
    Legend = 2,
    Axis = 3,
    AxisLabels = 4,
    AxisTitle = 5,
    MajorGrid = 6,
    MinorGrid = 7,
    Series = 8,
    ValueLabels = 9,
};
constexpr int32_t MakePartCode(GraphPartKind kind, int index) {
    return static_cast<int32_t>(static_cast<uint32_t>(kind) << 16 | (index & 0xFFFF));
}
constexpr GraphPartKind PartKindOf(int32_t part) {
    return static_cast<GraphPartKind>(static_cast<uint32_t>(part) >> 16);
}
constexpr int PartIndexOf(int32_t part) {
    return static_cast<int16_t>(part & 0xFFFF);
}

// Axis indexes.
constexpr int kCategoryAxis = 0;
constexpr int kValueAxis = 1;
constexpr int kDepthAxis = 2;

// What a chart type keeps of its own; its handler owns the meaning.
class ChartTypeData {
public:
    virtual ~ChartTypeData() = default;
};

// What a type whose handler keeps nothing else holds: the block the graph was stored with, which
// goes back out as it came in.
struct SavedBlockData : ChartTypeData {
    ByteVector bytes;
};

// Owns a graph's type data. A copy of a record starts without any: the type's handler copies its
// own (GraphMsgDuplicate).
struct TypeDataSlot {
    std::unique_ptr<ChartTypeData> data;

    TypeDataSlot() = default;
    TypeDataSlot(const TypeDataSlot&) {}
    TypeDataSlot& operator=(const TypeDataSlot&) {
        data.reset();
        return *this;
    }
    TypeDataSlot(TypeDataSlot&&) = default;
    TypeDataSlot& operator=(TypeDataSlot&&) = default;
};

struct Graph {
    // The common header; the first 226 stored bytes.
    int8_t chartType = 0;  // a ChartType
    uint8_t dirty = 1;     // the layout must be done again before drawing
    uint8_t is2D = 1;
    uint8_t layoutFlag = 1;  // 1 placed once, 2 fitted to the page in view, 3 to the page
    int32_t selectedPart = 0;
    Rect bounds;  // of the graph object; empty: the graph keeps its own size
    Rect frame;   // of everything drawn
    Rect plotRect{0, 0, 100, 100};
    uint8_t createOption1 = 0;  // stored for the command that builds graphs from data
    uint8_t createOption2 = 0;
    uint8_t valueKind = 0;  // a ValueKind
    uint8_t hasSeriesColumn = 0;
    std::array<int16_t, 4> sourceArgs{};
    uint8_t autoMin = 1;
    uint8_t autoMax = 1;
    uint8_t autoMinor = 1;
    uint8_t autoMajor = 1;
    double dataMin = 0;
    double dataMax = 0;
    double axisMin = 0;
    double axisMax = 0;
    int16_t unitA = 1;  // a StepUnit
    double stepA = 0;   // minor: minor ticks and the grid of part kind 7
    int16_t unitB = 1;
    double stepB = 0;       // major: major ticks, tick labels and the grid of part kind 6
    double valueScale = 0;  // pixels per value unit
    int32_t version = 2;
    std::array<uint8_t, 2> labelStep{1, 1};  // every n-th category (series) label; 0 taken as 1
    std::array<uint8_t, 2> autoLabelStep{};  // 1: the layout computes that step
    TipSettings tipSettings;

    GraphLegend legend;
    GraphUndo undo;
    FillList seriesFills;  // one per series (3D: one per face of each series)
    PenList seriesPens;
    SeriesList seriesList;
    DataSeries categories;
    DataSeries seriesNames;

    // The 2D part.
    uint8_t reserved2D = 0;
    uint8_t categoriesOnTicks = 0;  // n categories make n - 1 intervals; else n
    int16_t depthH = 0;             // -100 to 100
    int16_t depthV = 0;
    ChartPen plotPen;
    ChartPaint plotFill;
    FillList labelFills;  // value labels of each series (part kind 9)
    TextAttrList labelStyles;
    uint8_t labelPlacement = 0;  // 0 none, 1 to 10 (value_labels.h)
    uint8_t labelContent = 0;    // 0 value, 1 percentage, 2 category, 3 and 4 with percentage
    uint8_t labelOption = 0;     // orientation: 0 horizontal, 1 stacked, 2 and 3 turned
    uint8_t reservedLabel = 0;
    NumberFormat labelFormat;
    double crossValue = 0;  // where the category axis crosses the value axis
    int16_t crossMode = 0;  // the category at which the value axis stands (1 the start)

    // Axes of both parts: 0 category, 1 value, 2 depth (3D only).
    std::array<GraphAxis, 3> axes{};
    std::array<GraphGrid, 3> grids{};
    std::array<AxisLabels, 3> axisLabels{};
    std::array<AxisTitle, 3> axisTitles{};

    // The 3D part.
    Fixed1616 viewRotation = 0;  // degrees
    Fixed1616 viewElevation = 0;
    int16_t attributeSeriesCount = 0;
    uint8_t seriesOnTicks = 0;
    std::array<GraphWall, 3> walls{};
    View3D view3D;

    TypeDataSlot typeData;

    int AxisCount() const { return is2D == 1 ? 2 : 3; }
    ChartType Type() const { return static_cast<ChartType>(chartType); }
};

// The count of categories and of series.
int32_t CategoryCount(const Graph& graph);
int32_t SeriesCount(const Graph& graph);

// ---- Life of a graph ----

// The defaults of the 3D part.
void Init3DAxes(ChartDocument* document, Graph& graph);
// A copy whose every list and text is its own; the type's data is copied by its handler. Fails
// with the handler's code, giving nothing.
[[nodiscard]] ResultOr<GraphPointer> DuplicateGraph(ChartDocument* document, const Graph& graph);
// Sends the dispose message and frees the record; nothing for null.
void DisposeGraph(ChartDocument* document, GraphPointer& graph);
// Nothing when the type is the graph's own. The new type's handler may refuse (its code is
// answered and nothing changes) or fail to take the graph (its code is answered, and the graph
// goes back to its old type, set up anew with that type's defaults; its data stays).
[[nodiscard]] ResultCode ChangeGraphType(ChartDocument* document, int newType, Graph& graph);
// 2 (dates) when the first series holds dates, else 0.
uint8_t GraphValueKindFor(const SeriesList& seriesList);
// Rebuilds the document's default series fills: with a palette, shade paints of its colours
// (entries 2, 1, 3, 4, ...); else pattern paints of the table.
void SetDefaultSeriesFills(ChartDocument& document, std::span<const Pattern> patterns,
                           std::span<const int32_t> paletteColours);
// A 3D graph over three built-in integer series, for previews.
[[nodiscard]] ResultOr<GraphPointer> CreateSampleGraph(ChartDocument* document, int chartType,
                                                       const Rect& bounds);

// ---- The stored form ----

// Reads the trailer of a graph object and hands the type's data to its handler; a damaged trailer
// fails the reader and gives no graph.
[[nodiscard]] ResultOr<GraphPointer> ReadGraph(ChartStreamReader& stream);
void WriteGraph(ChartStreamWriter& stream, const Graph& graph);
// A deep copy for the object layer; null with the failure's code.
[[nodiscard]] ResultOr<GraphPointer> CopyGraph(const Graph& graph);
// Whether the two write the same trailer.
bool GraphsEqual(const Graph& first, const Graph& second);

// ---- For the editor ----

// What the graph's chart type lets the editor change: its capability flags (the attribute menu
// mask of the selected part), whether its flag byte is set, and its kind.
struct GraphCapabilitySet {
    uint32_t capabilities = 0;
    bool flagSet = false;
    int16_t graphKind = 0;
};
GraphCapabilitySet GraphCapabilities(ChartDocument& document, Graph& graph);
// No part of the graph (axis, series, legend...) is selected any more.
void ClearSelectedPart(Graph& graph);
// The selected part: its kind in the high 16 bits and its index in the low ones; 0 none.
int32_t SelectedPart(const Graph& graph);

}  // namespace kz::chart
