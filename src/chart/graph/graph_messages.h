// Everything about a graph that depends on its chart type is a numbered message that
// `GraphDispatch` hands to the handler of the graph's type:
//
//   GraphAnswer answer;
//   GraphDispatch(&document, GraphMsgIsTransposed, {}, &answer, graph);   // answer.value 0 or 1
//
// Every handler answers GraphMsgInit (it makes its own `Graph::typeData`, from the saved block or
// from its defaults), keeps its layout up to date when a message changes what it depends on, and
// answers kGraphNotHandled for a message its type has no use for. The sender operations below are
// what the rest of the chart module calls; they never reach a handler directly. None yields,
// except that GraphMsgOptionsDialog runs a modal dialog and GraphMsgTrackDrag tracks the mouse.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "chart/graph/graph_record.h"

namespace kz::chart {

// The graph has too few categories for the data asked for.
constexpr ResultCode kNotEnoughData = 27;
// The graph's chart type does not handle the message.
constexpr ResultCode kGraphNotHandled = 55;

enum GraphMessage : int16_t {
    GraphMsgInit = 1,
    GraphMsgDispose = 2,
    GraphMsgAcceptType = 3,
    GraphMsgDuplicate = 4,
    GraphMsgDraw = 5,
    GraphMsgMoved = 6,
    GraphMsgDrawSelection = 7,
    GraphMsgGetOptions = 8,
    GraphMsgSetOptions = 9,
    GraphMsgOptionsDialog = 10,
    GraphMsgBoundsChanged = 11,
    GraphMsgDataChanged = 12,
    GraphMsgSetData = 13,
    GraphMsgLayout = 14,
    GraphMsgIsTransposed = 15,
    GraphMsgHitPart = 16,
    GraphMsgGetPen = 17,
    GraphMsgSetPen = 18,
    GraphMsgGetFill = 19,
    GraphMsgSetFill = 20,
    GraphMsgGetTextStyle = 21,
    GraphMsgSetTextStyle = 22,
    GraphMsgGetPicture = 23,
    GraphMsgSetPicture = 24,
    GraphMsgTrackDrag = 25,
    GraphMsgGetSelection = 26,
    GraphMsgGetSaveData = 27,
    GraphMsgAttributeMenus = 28,
    GraphMsgUndo = 29,
    GraphMsgGetBarOffsets = 30,
    GraphMsgSetBarOffsets = 31,
    GraphMsgGetLabels = 32,
    GraphMsgSetLabels = 33,
    GraphMsgGetTip = 35,
    GraphMsgGetTipSettings = 36,
    GraphMsgSetTipSettings = 37,
};

// ---- Argument blocks ----

// GraphMsgInit: the type's block as a document stored it, in the stream's byte order; empty for
// a new graph or a change of type. GraphMsgGetSaveData: the order to write the block in.
struct SavedTypeBlock {
    ByteSpan bytes;
    ByteOrder order = kNativeOrder;
};

// Change flags of pens and paints: the kind and pattern, the shade, the colour, the width.
constexpr int16_t kChangePattern = 1;
constexpr int16_t kChangeShade = 2;
constexpr int16_t kChangeColour = 4;
constexpr int16_t kChangeWidth = 8;
// Of text styles: font, style, size, colour; with kToggleStyle the style bits are toggled.
constexpr int16_t kChangeFont = 1;
constexpr int16_t kChangeStyle = 2;
constexpr int16_t kChangeSize = 4;
constexpr int16_t kChangeTextColour = 8;
constexpr int16_t kToggleStyle = 0x20;

// The part a query or change is about, its index in the language's form (an axis 0 or 2, a series
// its number times 100); with useSelection the selected part instead.
struct PartAddress {
    uint8_t useSelection = 0;
    GraphPartKind kind = GraphPartKind::None;
    int32_t index = 0;
};

struct PenQuery {
    ChartPen pen;  // filled by the handler
    PartAddress part;
};
struct PaintQuery {
    ChartPaint paint;
    PartAddress part;
};
struct TextQuery {
    TextStyle style;
    PartAddress part;
};
struct PenChange {
    int16_t flags = 0;
    ChartPen pen;
    PartAddress part;
};
struct PaintChange {
    int16_t flags = 0;
    ChartPaint paint;
    PartAddress part;
};
struct TextChange {
    int16_t flags = 0;
    TextStyle style;
    PartAddress part;
};
struct PictureBlock {
    ByteVector picture;  // out for the query
    uint8_t mode = 0;
    PartAddress part;
};
// GraphMsgSetData: the graph takes all three on success.
struct GraphData {
    SeriesList seriesList;
    DataSeries categories;
    DataSeries seriesNames;
};
struct DepthBlock {
    int16_t horizontal = 0;
    int16_t vertical = 0;
};
// Content counts from 1 here (1 the value ... 5 the category and the percentage).
struct ValueLabelsBlock {
    int16_t placement = 0;
    int16_t content = 1;
    int16_t option = 0;
    std::optional<std::string> format;  // in: none leaves it; out: filled when asked for
};
struct TipBlock {
    Point point;  // in graph coordinates
    int16_t element = 0;
    int16_t series = 0;
    Rect elementRect;  // out
    std::string text;  // out, at most 255 characters
};
struct TipSettingsBlock {
    uint8_t contents = 0;
    uint8_t inTB = 0;
    uint8_t mode = 0;
    uint8_t valueMode = 0;
    std::string valueFormat;
    std::string secondFormat;
    std::string methodName;  // at most 15 characters
};
struct SelectionBlock {
    GraphPartKind kind = GraphPartKind::None;
    int32_t index = 0;  // out, in the language's form
};
// A type's options: the values the chart commands see, in the type's order.
using GraphOptions = std::vector<int16_t>;

// Points and offsets travel as {v, h}.
using GraphArgument =
    std::variant<std::monostate, int32_t, Point, const SavedTypeBlock*, const Graph*, PenQuery*,
                 PaintQuery*, TextQuery*, PenChange*, PaintChange*, TextChange*, PictureBlock*,
                 GraphData*, DepthBlock*, ValueLabelsBlock*, TipBlock*, TipSettingsBlock*,
                 SelectionBlock*, const GraphOptions*>;

// The argument of the given form; null (or 0) when the caller passed another.
template <typename T>
T ArgumentAs(const GraphArgument& argument) {
    if (const T* value = std::get_if<T>(&argument)) return *value;
    return T{};
}

struct GraphAnswer {
    int32_t value = 0;
    GraphOptions options;  // GraphMsgGetOptions
    ByteVector saveData;   // GraphMsgGetSaveData: the type's block
    bool hasOptions = false;
    bool hasSaveData = false;
};

// The document is null when a graph is read or made outside any document. Answers 0 when done.
using ChartTypeHandler = ResultCode (*)(ChartDocument* document, GraphMessage message,
                                        const GraphArgument& argument, GraphAnswer* answer,
                                        Graph& graph);

// The handler of a chart type code; null for a code that names no type.
ChartTypeHandler HandlerOfType(int chartType);

// For tests: while it lives, the messages of one chart type go to the handler given in place of
// the type's own (one at a time; the one before comes back when it ends).
class [[nodiscard]] ScopedTypeHandler {
public:
    ScopedTypeHandler(int chartType, ChartTypeHandler handler);
    ~ScopedTypeHandler();
    ScopedTypeHandler(const ScopedTypeHandler&) = delete;
    ScopedTypeHandler& operator=(const ScopedTypeHandler&) = delete;

private:
    int previousType_;
    ChartTypeHandler previousHandler_;
};

// Clears the answer, notes the log scale in the document, and hands the message to the handler
// of the graph's type. A code that names no type answers 0 and does nothing.
[[nodiscard]] ResultCode GraphDispatch(ChartDocument* document, GraphMessage message,
                                       const GraphArgument& argument, GraphAnswer* answer,
                                       Graph& graph);

// The type's own data of the graph, or null when it holds another type's.
template <typename T>
T* TypeDataAs(Graph& graph) {
    return dynamic_cast<T*>(graph.typeData.data.get());
}
template <typename T>
const T* TypeDataAs(const Graph& graph) {
    return dynamic_cast<const T*>(graph.typeData.data.get());
}

// ---- Sender operations ----

// GraphMsgInit with the saved block, then GraphMsgDataChanged.
[[nodiscard]] ResultCode InitLoadedGraph(ChartDocument* document, const SavedTypeBlock& saved,
                                         Graph& graph);
// Moves every pixel position of the record, then tells the type. Nothing for (0, 0).
void MoveGraph(ChartDocument* document, int dh, int dv, Graph& graph);
// Draws the graph moved by (dh, dv); `intoPicture` makes the drawing record line-width comments.
// False when its type cannot draw it.
bool DrawGraph(ChartDocument& document, bool intoPicture, int dh, int dv, Graph& graph);
void DrawGraphSelection(ChartDocument& document, int dh, int dv, Graph& graph);
// Tracks the mouse from `start` (window coordinates); true when the graph changed.
bool TrackGraphDrag(ChartDocument& document, int dh, int dv, Point start, Graph& graph);
void RelayoutGraph(ChartDocument* document, Graph& graph);
void ShowGraphLegend(ChartDocument* document, bool visible, Graph& graph);
void SetGraphBounds(ChartDocument* document, const Rect& bounds, Graph& graph);
void GraphDataChanged(ChartDocument* document, Graph& graph);
// The graph takes the data when it succeeds; else the data stays the caller's.
[[nodiscard]] ResultCode SetGraphData(ChartDocument* document, GraphData& data, Graph& graph);
// The part under the point (graph coordinates), 0 for none.
int32_t HitGraphPart(ChartDocument& document, Point point, Graph& graph);
// The selected part in the language's form.
void GetGraphSelection(ChartDocument* document, GraphPartKind& kind, int32_t& index, Graph& graph);
bool GetGraphPartPen(ChartDocument* document, GraphPartKind kind, int32_t index, ChartPen& pen,
                     Graph& graph);
bool GetGraphPartPaint(ChartDocument* document, GraphPartKind kind, int32_t index,
                       ChartPaint& paint, Graph& graph);
bool GetGraphPartText(ChartDocument* document, GraphPartKind kind, int32_t index, TextStyle& style,
                      Graph& graph);
// Each answers the flags applied, 0 when the part has no such attribute.
int16_t SetGraphPartPen(ChartDocument* document, GraphPartKind kind, int32_t index, int16_t flags,
                        const ChartPen& pen, Graph& graph);
int16_t SetGraphPartPaint(ChartDocument* document, GraphPartKind kind, int32_t index, int16_t flags,
                          const ChartPaint& paint, Graph& graph);
int16_t SetGraphPartText(ChartDocument* document, GraphPartKind kind, int32_t index, int16_t flags,
                         const TextStyle& style, Graph& graph);
int16_t SetSelectedPartPen(ChartDocument* document, int16_t flags, const ChartPen& pen,
                           Graph& graph);
int16_t SetSelectedPartPaint(ChartDocument* document, int16_t flags, const ChartPaint& paint,
                             Graph& graph);
int16_t SetSelectedPartText(ChartDocument* document, int16_t flags, const TextStyle& style,
                            Graph& graph);
[[nodiscard]] ResultCode GetGraphPicture(ChartDocument* document, PictureBlock& block,
                                         Graph& graph);
[[nodiscard]] ResultCode SetGraphPicture(ChartDocument* document, PictureBlock& block,
                                         Graph& graph);
bool IsGraphTransposed(ChartDocument* document, Graph& graph);
// Nothing (and false) when the type has no options.
bool GetGraphOptions(ChartDocument* document, GraphOptions& options, Graph& graph);
[[nodiscard]] ResultCode SetGraphOptions(ChartDocument* document, const GraphOptions& options,
                                         Graph& graph);
// True when the user accepted the type's options dialog.
bool RunGraphOptionsDialog(ChartDocument& document, Graph& graph);
// The values are given only when the type answers 0.
[[nodiscard]] ResultCode GetGraphDepth(ChartDocument* document, int16_t& horizontal,
                                       int16_t& vertical, Graph& graph);
[[nodiscard]] ResultCode SetGraphDepth(ChartDocument* document, int16_t horizontal,
                                       int16_t vertical, Graph& graph);
[[nodiscard]] ResultCode GetGraphValueLabels(ChartDocument* document, ValueLabelsBlock& block,
                                             Graph& graph);
[[nodiscard]] ResultCode SetGraphValueLabels(ChartDocument* document, ValueLabelsBlock& block,
                                             Graph& graph);
// The type's block to store, in the given order (GraphMsgGetSaveData, which changes nothing);
// none when the type keeps none.
StoredHandle GetGraphSaveData(const Graph& graph, ByteOrder order = kNativeOrder);
uint32_t GetGraphAttributeMenus(ChartDocument* document, Graph& graph);
bool UndoGraphChange(ChartDocument* document, Graph& graph);

// ---- Bodies the flat (2D) handlers share ----

// Part codes as the language sees them, and back.
int32_t PartToLanguage(int32_t part);
int32_t PartFromLanguage(GraphPartKind kind, int32_t value);
// The part a query or change block names: the selected one, or the one its kind and index name in
// the language's form.
int32_t AddressedPart(const PartAddress& address, const Graph& graph);

bool GetPartPen2D(GraphPartKind kind, int index, ChartPen& pen, const Graph& graph);
bool GetPartPaint2D(GraphPartKind kind, int index, ChartPaint& paint, const Graph& graph);
bool GetPartText2D(GraphPartKind kind, int index, TextStyle& style, const Graph& graph);
// Save the value they replace in `Graph::undo`, then apply the flags; answer the flags applied.
int16_t SetPartPen2D(GraphPartKind kind, int index, int16_t flags, const ChartPen& pen,
                     Graph& graph);
int16_t SetPartPaint2D(GraphPartKind kind, int index, int16_t flags, const ChartPaint& paint,
                       Graph& graph);
int16_t SetPartText2D(GraphPartKind kind, int index, int16_t flags, const TextStyle& style,
                      Graph& graph);
void ApplyPenFlags(int16_t flags, const ChartPen& from, ChartPen& to);
void ApplyPaintFlags(int16_t flags, const ChartPaint& from, ChartPaint& to);
void ApplyTextFlags(int16_t flags, const TextStyle& from, TextStyle& to);
TextStyle TextStyleFromAttr(const TextAttr& attr);
TextAttr TextAttrFromStyle(const TextStyle& style, TextAttr attr);
// Re-applies the saved change (so a second undo redoes); true when something was undone.
bool UndoGraphAttribute(Graph& graph);
// Frees the old data and takes the block's; kNotEnoughData (nothing changed) when the categories
// are fewer than `minimum`. The graph's per-series lists follow the new series count.
[[nodiscard]] ResultCode ReplaceGraphData(ChartDocument* document, int minimum, GraphData& data,
                                          Graph& graph);
bool TrackLegendDrag(ChartDocument& document, Point start, Graph& graph);
bool HitAxisLabels2D(int& axis, Point point, const Graph& graph);
bool HitAxisTitle2D(int& axis, Point point, const Graph& graph);
bool HitAxisLine2D(int& axis, Point point, const Graph& graph);
// Selection marks: 7 x 7 squares in the current pen.
void PaintMark(int h, int v);
void PaintMarks(std::span<const Point> points);
void PaintRectMarks(const Rect& rect);
void PaintLineMarks(const Rect& rect);
void DrawPartMarks2D(ChartDocument& document, GraphOrientation orientation, Graph& graph);
void GetGraphDepth2D(DepthBlock& block, const Graph& graph);
void SetGraphDepth2D(const DepthBlock& block, Graph& graph);
void GetValueLabels2D(ValueLabelsBlock& block, const Graph& graph);
void SetValueLabels2D(const ValueLabelsBlock& block, Graph& graph);
uint32_t AttributeMenus2D(const Graph& graph);
uint32_t AttributeMenus3D(const Graph& graph);

// Tips.
TipSettings InitTipSettings();
// Keeps the settings valid for the graph's (new) type.
void NormalizeTipSettings(Graph& graph);
// A tip names its series only when the graph plots several.
void FitTipsToSeriesCount(int plottedSeries, Graph& graph);
void GetTipSettingsOut(const TipSettings& settings, TipSettingsBlock& block);
void SetTipSettingsIn(const TipSettingsBlock& block, Graph& graph);
// The tip of an element (from 1) of a series (from 1).
std::string BuildTipText(ChartDocument* document, const Graph& graph, int element, int series);
// Calls the tip method the settings name, when it names one, with four long integers: the
// document's reference, the graph object's id, the element and the series. Yields: the method
// runs.
void CallTipMethod(ChartDocument& document, const Graph& graph, int32_t objectId, int element,
                   int series);

}  // namespace kz::chart
