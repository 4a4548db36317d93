/*
 * Answers the messages sent to a 3D graph. Handle3DMessage takes the initialising message itself
 * and offers the others to groups of handlers in turn; a group returns nullopt for a message that
 * is not its own, and a handler that sets `changed` has the plot fitted to the graph's bounds
 * afterwards. What differs between the 3D types comes from Chart3DType: its stored fields, its
 * number of faces, its minimum counts and the routine that draws and hit-tests its data. A layout
 * runs in a fixed order, since each step reads what the one before left in the Graph: the box, the
 * value scale, the labels, the titles, then the frame. Drawing, hit tests and selection marks use
 * the rectangles that the layout stored.
 */
#include "chart/types/three_d/graph_3d.h"

#include <algorithm>

#include "chart/dialogs/type_options.h"
#include "chart/draw/pen.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/new_graph.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/three_d/view_3d.h"
#include "chart/types/type_drawing.h"
#include "platform/toolbox/drawing/pen.h"

namespace kz::chart {

namespace {

// Lower limit for a fitted side of the plot: bounds 50 wide with margins of 60 would give -10, and
// FitPlotOnce uses 10 instead.
constexpr int kSmallestPlotSide = 10;
constexpr int16_t kMostPercent = 100;
// In the language a data part is series * 100 + face code, so 305 is series 3 with face code 5.
// Decode3DPartCode and Encode3DSelection both rest on this factor.
constexpr int32_t kSeriesInLanguage = 100;
constexpr int kMostSeries = 32767;
constexpr int kTitleGap = 4;
// Value labels stand at least 16 pixels apart.
constexpr int kMinimumLabelSpacing = 16;
// Written to the graph once its type data is set up. Init runs a type's converter only while the
// version is still 0.
constexpr int32_t kGraphVersion = 2;
// Scratch rectangle that a title holds while it is measured. PlaceTitle then overwrites it with
// the placed rectangle, or with the empty one it got back, so it does not outlast the measuring.
constexpr Rect kTitleMeasure{0, 0, 100, 100};

// A range test on the enumerators: a kind added between Axis and MinorGrid would count as an axis
// part, and its index would be swapped between value and series axis.
bool AxisPart(GraphPartKind kind) {
    return kind >= GraphPartKind::Axis && kind <= GraphPartKind::MinorGrid;
}

// A 3D graph has no value labels, though the lists of a flat type it once was stay with it.
bool PartOf3D(GraphPartKind kind) {
    return kind != GraphPartKind::ValueLabels;
}

// Internal axes 0, 1, 2 (category, value, series) are 0, 2, 1 in the language, both ways.
int SwapValueAndSeriesAxis(int axis) {
    if (axis == kValueAxis) return kDepthAxis;
    if (axis == kDepthAxis) return kValueAxis;
    return axis;
}

// ---- Layout ----

int StartBetween(int from, int to, int size) {
    // Centres a length in a span: from 10 to 50 with size 20 starts at 20. A length greater than
    // the span sticks out on both sides: size 60 starts at 0 and ends at 60. The shift rounds an
    // odd remainder down, for negative ones too.
    return from + ((to - from - size) >> 1);
}

// Projects with the view as it stands, so the box must have been laid out for the current plot
// size first.
Point CornerOnScreen(BoxCorner corner, const Graph& graph) {
    Point out;
    ToScreenPoint3D(nullptr, graph.view3D.Corner(corner), out, graph.view3D);
    return out;
}

// Measures the title in a rectangle of its own, then places it by the edge it names.
Rect PlaceTitle(ChartDocument& document, int axis, Graph& graph) {
    // The rectangles of the axis labels are read below, so the labels must have been measured
    // before their title is placed; Compute3DBounds keeps that order.
    AxisTitle& title = graph.axisTitles[static_cast<size_t>(axis)];
    title.labels.rect = kTitleMeasure;
    const Rect measured = Draw3DTitle(document, DrawPass::Measure, axis, graph);
    // A title that is hidden or has no text keeps an empty rectangle, which also takes the place
    // of the scratch one, so a later hit test does not find a title there.
    if (measured.IsEmpty()) {
        title.labels.rect = measured;
        return measured;
    }
    const int height = measured.Height();
    const int width = measured.Width();
    Rect placed;
    if (axis == kCategoryAxis) {
        const Point a = CornerOnScreen(BoxCorner::FrontBottomLeft, graph);
        const Point b = CornerOnScreen(BoxCorner::FrontBottomRight, graph);
        const Rect& labels = graph.axisLabels[kCategoryAxis].rect;
        // The turned box can leave the front edge slanting, so without labels the title starts at
        // the lower of its two ends. With labels ending at 200 it starts at 204.
        const int top = labels.IsEmpty() ? std::max(a.v, b.v) : labels.bottom + kTitleGap;
        const int left = StartBetween(std::min(a.h, b.h), std::max(a.h, b.h), width);
        placed = Rect(top, left, top + height, left + width);
    } else if (axis == kValueAxis) {
        const Point a = CornerOnScreen(BoxCorner::FrontBottomLeft, graph);
        const Point b = CornerOnScreen(BoxCorner::FrontTopLeft, graph);
        const Rect& labels = graph.axisLabels[kValueAxis].rect;
        // The title is placed by its right edge and grows leftwards: labels starting at 40 put
        // that edge at 36. Without labels the gap is taken from the leftmost end of the front left
        // edge.
        const int right = (labels.IsEmpty() ? std::min(a.h, b.h) : labels.left) - kTitleGap;
        const int top = StartBetween(std::min(a.v, b.v), std::max(a.v, b.v), height);
        placed = Rect(top, right - width, top + height, right);
    } else {
        // The series axis runs back along the floor's right edge, so its title stands to the right
        // of that edge and is centred on its height on the screen.
        const Point a = CornerOnScreen(BoxCorner::FrontBottomRight, graph);
        const Point b = CornerOnScreen(BoxCorner::BackBottomRight, graph);
        const Rect& labels = graph.axisLabels[kDepthAxis].rect;
        const int left = (labels.IsEmpty() ? std::max(a.h, b.h) : labels.right) + kTitleGap;
        const int top = StartBetween(std::min(a.v, b.v), std::max(a.v, b.v), height);
        placed = Rect(top, left, top + height, left + width);
    }
    title.labels.rect = placed;
    return placed;
}

// Scales the value axis to the length of the front left edge, top corner less bottom corner. The
// corners come from the view, so this follows Layout3DBox. The extent is dropped here, because
// Compute3DBounds measures the labels again with the finished scale.
void Measure3DValueLabels(ChartDocument& document, Graph& graph) {
    const View3D& view = graph.view3D;
    const Fixed1616 edge =
        view.Corner(BoxCorner::FrontTopLeft).v - view.Corner(BoxCorner::FrontBottomLeft).v;
    Rect extent;
    ScaleValueAxis(document, Draw3DValueLabels, &extent, ChartFixRound(edge), kMinimumLabelSpacing,
                   graph);
}

// Placement 0 means hidden. Axis titles carry an AxisLabels of their own, so the same test serves
// labels and titles.
bool Shown(const AxisLabels& labels) {
    return labels.placement != 0;
}

// ---- Attribute lists ----

// Entries 1 ... k of the defaults (k the smaller of their count and n) over and over.
FillList DefaultFills3D(const ChartDocument* document, int series, size_t wanted) {
    FillList fills;
    const size_t defaults = document != nullptr ? document->defaultSeriesFills.size() : 0;
    const size_t k = std::min(defaults, static_cast<size_t>(std::max(series, 0)));
    // Without a document, without default fills or without series there is nothing to repeat; this
    // return also keeps the modulo below from dividing by zero.
    if (k == 0) {
        SetFillListCount(nullptr, FillDefaults::Empty, static_cast<int>(wanted), fills);
        return fills;
    }
    for (size_t entry = 0; entry < wanted; ++entry) {
        // With 2 series, 3 faces and at least 2 defaults, the six entries are defaults 0, 1, 0, 1,
        // 0, 1: a series starts with the same fill in each face block.
        fills.push_back(document->defaultSeriesFills[entry % k]);
    }
    return fills;
}

// Copies the old entries by face blocks into the new list.
template <typename List>
void CopyFaceBlocks(const List& old, int oldSeries, List& made, int series) {
    // The lists hold one block per face, each with one entry per series. With no old entries or no
    // series the new list keeps its defaults, and neither division below meets a zero.
    if (oldSeries <= 0 || old.empty() || series <= 0) return;
    const int oldFaces = static_cast<int>(old.size()) / oldSeries;
    const int newFaces = static_cast<int>(made.size()) / series;
    // An old list with a single face is copied into each block of the new one, so a series keeps
    // its look when the graph gains faces. Otherwise only the blocks that both lists have are
    // copied.
    const int blocks = oldFaces == 1 ? newFaces : std::min(oldFaces, newFaces);
    const int kept = std::min(oldSeries, series);
    for (int block = 0; block < blocks; ++block) {
        // Blocks start at different places once the series count changes: going from 2 to 3
        // series, block 1 is read from entry 2 and written from entry 3. The added series keeps
        // its default in each block.
        const size_t from = static_cast<size_t>(oldFaces == 1 ? 0 : block * oldSeries);
        const size_t to = static_cast<size_t>(block * series);
        for (int entry = 0; entry < kept; ++entry) {
            const size_t source = from + static_cast<size_t>(entry);
            if (source < old.size()) made[to + static_cast<size_t>(entry)] = old[source];
        }
    }
}

// ---- Type blocks ----

Chart3DData DefaultData(const Chart3DType& type) {
    // A field's index is its row's position in the type's block. Loading, saving and the options
    // use the same numbering, so reordering the rows changes both the stored form and the meaning
    // of an index given to Field3D.
    Chart3DData data;
    for (size_t at = 0; at < type.block.size(); ++at) data.fields[at] = type.block[at].initial;
    return data;
}

// A stored block read as far as its bytes go, in the document's byte order; the fields it lacks
// keep their defaults.
void LoadBlock(const SavedTypeBlock& saved, const Chart3DType& type, Chart3DData& data) {
    ByteWriter padded(saved.order);
    padded.Bytes(saved.bytes);
    size_t size = 0;
    for (const BlockFieldRow& row : type.block) size += row.width;
    // How many of the stored bytes count. The buffer is then brought to the full size with zeros,
    // so the reader can't run past its end, and bytes beyond the block are cut off.
    const size_t given = std::min(saved.bytes.size(), size);
    ByteVector bytes = padded.Take();
    bytes.resize(size, 0);
    ByteReader in(bytes, saved.order);
    size_t offset = 0;
    for (size_t at = 0; at < type.block.size(); ++at) {
        const BlockFieldRow& row = type.block[at];
        // A field of one byte is read unsigned: 200 stays 200 and does not become -56. The value
        // is read even when it will be dropped, which keeps the reader in step with `offset`.
        const int16_t value = row.width == 1 ? static_cast<int16_t>(in.U8()) : in.I16();
        // A field counts only when all its bytes were stored. With widths 2, 1 and 2 and four
        // bytes given, the fields end at 2, 3 and 5: the first two are taken and the third keeps
        // its default, though one of its bytes was there.
        if (offset + row.width <= given) data.fields[at] = value;
        offset += row.width;
    }
}

// Writes the rows in the order and widths that LoadBlock reads, spare ones included, so that later
// fields stay at their offsets. A field of one byte stores only the low eight bits of its value.
ByteVector SaveBlock(const Chart3DType& type, const Chart3DData& data, ByteOrder order) {
    ByteWriter out(order);
    for (size_t at = 0; at < type.block.size(); ++at) {
        if (type.block[at].width == 1) {
            out.U8(static_cast<uint8_t>(data.fields[at]));
        } else {
            out.I16(data.fields[at]);
        }
    }
    return out.Take();
}

GraphOptions OptionsOf(const Chart3DType& type, const Chart3DData& data) {
    GraphOptions options;
    for (size_t at = 0; at < type.block.size(); ++at) {
        // Spare rows are left out, so option numbers and field indexes can differ: for a flag, a
        // spare and a percentage, options 0 and 1 are fields 0 and 2. SetOptions counts the same
        // way.
        if (type.block[at].kind != BlockField3D::Spare) options.push_back(data.fields[at]);
    }
    return options;
}

// A negative value leaves its setting; a flag is set by any value above 0; a percentage is taken
// from 0 to 100 and a shape when 0 or 1.
void SetOptions(const Chart3DType& type, const GraphOptions& options, Chart3DData& data) {
    size_t given = 0;
    // A list shorter than the type's options is allowed; the settings it does not reach stay as
    // they are, and surplus values are ignored.
    for (size_t at = 0; at < type.block.size() && given < options.size(); ++at) {
        const BlockField3D kind = type.block[at].kind;
        if (kind == BlockField3D::Spare) continue;
        const int16_t value = options[given++];
        if (value < 0) continue;
        if (kind == BlockField3D::Flag) data.fields[at] = value > 0 ? 1 : 0;
        // A value out of range is dropped, not clamped: 150 for a percentage leaves the old one in
        // place.
        if (kind == BlockField3D::Percent && value <= kMostPercent) data.fields[at] = value;
        if (kind == BlockField3D::Shape && value <= 1) data.fields[at] = value;
    }
}

// Sets up a graph that brings no stored block. The counts are checked before anything is written,
// so a graph with too little data is refused unaltered.
ResultCode ApplyDefaults(ChartDocument* document, const Chart3DType& type, Graph& graph) {
    if (CategoryCount(graph) < type.fewestCategories) return kNotEnoughData;
    if (SeriesCount(graph) < type.fewestSeries) return kTooFewSeries;
    if (const ResultCode code = Resize3DAttributes(document, type.faces, graph); code != kNoError)
        return code;
    graph.version = kGraphVersion;
    Data3D(type, graph) = DefaultData(type);
    graph.categoriesOnTicks = type.categoriesOnTicks;
    graph.seriesOnTicks = type.seriesOnTicks;
    ComputeDataRange(StackingMode::None, graph);
    return kNoError;
}

// Two ways in: without stored bytes the graph gets the type's defaults and attribute lists of the
// right size; with them only the type's fields are read, and the graph's other settings stay as
// they came.
ResultCode Init(ChartDocument* document, const GraphArgument& argument, const Chart3DType& type,
                Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    if (saved == nullptr || saved->bytes.empty()) return ApplyDefaults(document, type, graph);
    Chart3DData& data = Data3D(type, graph);
    // The defaults go in first because LoadBlock writes only the fields that the stored bytes
    // cover in full.
    data = DefaultData(type);
    // The converter is chosen by version 0, so it has to run before the version is set below. Once
    // the version is 2, a graph that is stored and read again is not converted a second time.
    if (graph.version == 0 && type.convertOld != nullptr) type.convertOld(graph);
    LoadBlock(*saved, type, data);
    graph.version = kGraphVersion;
    return kNoError;
}

// ---- Attributes ----

// The part a block names: the selection, or the part in the language's numbers.
struct AddressedFaces {
    GraphPartKind kind = GraphPartKind::None;
    int index = 0;
    bool everyBlock = false;  // a data part given with face code 0 (a change sets every block)
};

// Turns an address into the numbers used inside the graph, where a data part is an entry of the
// attribute lists, counted from 1 through all face blocks.
AddressedFaces Address(const PartAddress& address, const Chart3DType& type, const Graph& graph) {
    // The selection is already kept in internal numbers, so it is neither decoded nor swapped, and
    // it names one face only.
    if (address.useSelection == 1) {
        return {PartKindOf(graph.selectedPart), PartIndexOf(graph.selectedPart), false};
    }
    const Decoded3DPart part = Decode3DPartCode(address.kind, address.index);
    if (part.kind != GraphPartKind::Series) return {part.kind, part.index, false};
    for (const FaceCodeRow& row : type.faceCodes) {
        if (row.code != part.faceCode) continue;
        // With 4 series, series 3 in block 2 is entry 2 * 4 + 3 = 11. Encode3DSelection does the
        // reverse.
        const int entry = row.block * SeriesCount(graph) + part.index;
        return {part.kind, entry, part.faceCode == 0 && type.setsEveryBlockForCode0};
    }
    // A face code that the type does not list names no part, and the kind is None.
    return {};
}

// Applies one change to one entry, or to the same series in each face block, and answers the flags
// that took effect anywhere.
template <typename Set, typename Value>
int16_t SetFaces(const AddressedFaces& part, int16_t flags, const Value& value,
                 const Chart3DType& type, Graph& graph, const Set& set) {
    if (!part.everyBlock) return set(part.kind, part.index, flags, value, graph);
    int16_t applied = 0;
    const int n = SeriesCount(graph);
    for (int block = 0; block < type.faces; ++block) {
        applied = static_cast<int16_t>(applied |
                                       set(part.kind, part.index + block * n, flags, value, graph));
    }
    return applied;
}

// Answers whether the part a query names has the attribute, which `get` reads into the query.
template <typename Query, typename Value, typename Get>
void AnswerPartQuery(const GraphArgument& argument, Value Query::*value, const Get& get,
                     GraphAnswer* answer, const Chart3DType& type, const Graph& graph) {
    // The value is read straight into the caller's query through the member pointer, so one
    // routine serves pens, fills and text styles. Without a query no answer is written, though the
    // message still counts as handled.
    Query* query = ArgumentAs<Query*>(argument);
    if (query == nullptr) return;
    const AddressedFaces part = Address(query->part, type, graph);
    Answer(answer, get(part.kind, part.index, query->*value, graph) ? 1 : 0);
}

// An empty result means that the message is not one of these queries, and AnswerMessage goes on to
// the next group; a part without the attribute gives the answer 0 and no error.
std::optional<ResultCode> AnswerQuery(GraphMessage message, const GraphArgument& argument,
                                      GraphAnswer* answer, const Chart3DType& type,
                                      const Graph& graph) {
    switch (message) {
        case GraphMsgGetPen:
            AnswerPartQuery(argument, &PenQuery::pen, Get3DPartPen, answer, type, graph);
            return kNoError;
        case GraphMsgGetFill:
            AnswerPartQuery(argument, &PaintQuery::paint, Get3DPartFill, answer, type, graph);
            return kNoError;
        case GraphMsgGetTextStyle:
            AnswerPartQuery(argument, &TextQuery::style, Get3DPartText, answer, type, graph);
            return kNoError;
        default: return std::nullopt;
    }
}

// Sets the pen or the fill of the faces a change names and answers the flags applied; the graph
// is drawn anew when any were.
template <typename Change, typename Value, typename Set>
void ChangeFaces(const GraphArgument& argument, Value Change::*value, const Set& set,
                 GraphAnswer* answer, const Chart3DType& type, Graph& graph) {
    // A pen or a fill only marks the graph for drawing. There is no `changed` to set here, so
    // unlike a text style it brings no new layout.
    Change* change = ArgumentAs<Change*>(argument);
    if (change == nullptr) return;
    const int16_t applied = SetFaces(Address(change->part, type, graph), change->flags,
                                     change->*value, type, graph, set);
    if (applied != 0) graph.dirty = 1;
    Answer(answer, applied);
}

std::optional<ResultCode> AnswerChange(ChartDocument* document, GraphMessage message,
                                       const GraphArgument& argument, GraphAnswer* answer,
                                       const Chart3DType& type, Graph& graph, bool& changed) {
    switch (message) {
        case GraphMsgSetPen:
            ChangeFaces(argument, &PenChange::pen, Set3DPartPen, answer, type, graph);
            return kNoError;
        case GraphMsgSetFill:
            ChangeFaces(argument, &PaintChange::paint, Set3DPartFill, answer, type, graph);
            return kNoError;
        case GraphMsgSetTextStyle:
            if (TextChange* change = ArgumentAs<TextChange*>(argument)) {
                const AddressedFaces part = Address(change->part, type, graph);
                const int16_t applied =
                    Set3DPartText(part.kind, part.index, change->flags, change->style, graph);
                if (applied != 0) {
                    // Another text style changes the room that labels and titles take, so the
                    // graph is measured again at the same plot size; `changed` then has the plot
                    // fitted to the bounds.
                    Relayout3DCurrent(document, graph);
                    changed = true;
                }
                Answer(answer, applied);
            }
            return kNoError;
        default: return std::nullopt;
    }
}

// ---- Messages ----

void Hilite3DPart(ChartDocument& document, const Chart3DType& type, Graph& graph) {
    // Marks the selected part by sending the drawing routines through their marking mode, so the
    // marks follow the same geometry as the picture. A kind not listed here gets no marks.
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int index = PartIndexOf(graph.selectedPart);
    const ScopedChartPen pen(document);
    switch (kind) {
        case GraphPartKind::Series: {
            DataItem3D item;
            // In this mode the routine is told the entry to mark; the point is empty and what
            // comes back in `item` is not used.
            type.data(document, DataMode3D::Mark, {}, index, item, graph);
            return;
        }
        case GraphPartKind::PlotArea:
            // Wall parts are numbered from 1 and Wall3D from 0, so part 3 is the floor.
            if (index >= 1 && index <= kWalls3D) {
                Hilite3DWall(document, static_cast<Wall3D>(index - 1), graph);
            }
            return;
        case GraphPartKind::Legend: MarkLegend(graph); return;
        case GraphPartKind::AxisLabels:
            if (index == kValueAxis) {
                // The value labels are marked as one rectangle, the other two axes label by label
                // through their own routines. HitTest3D makes the same distinction.
                PaintRectMarks(graph.axisLabels[kValueAxis].rect);
            } else if (index == kCategoryAxis) {
                Draw3DCategoryLabels(document, FrameMode::Hilite, {}, nullptr, graph);
            } else if (index == kDepthAxis) {
                Draw3DSeriesLabels(document, FrameMode::Hilite, {}, nullptr, graph);
            }
            return;
        case GraphPartKind::AxisTitle:
            if (index >= 0 && static_cast<size_t>(index) < graph.axisTitles.size()) {
                PaintRectMarks(graph.axisTitles[static_cast<size_t>(index)].labels.rect);
            }
            return;
        case GraphPartKind::MajorGrid:
            if (index == kCategoryAxis) Draw3DCategoryGrid(document, FrameMode::Hilite, {}, graph);
            if (index == kValueAxis) {
                Draw3DValueGrid(document, FrameMode::Hilite, GridStep::Major, {}, graph);
            }
            if (index == kDepthAxis) Draw3DSeriesGrid(document, FrameMode::Hilite, {}, graph);
            return;
        case GraphPartKind::MinorGrid:
            // Only the value axis has a minor grid in a 3D graph.
            if (index == kValueAxis) {
                Draw3DValueGrid(document, FrameMode::Hilite, GridStep::Minor, {}, graph);
            }
            return;
        default: return;
    }
}

// Finds the data item under the point with the type's own hit test and fills in the tip for it.
ResultCode Describe3DItem(ChartDocument& document, const Chart3DType& type, TipBlock* block,
                          Graph& graph) {
    if (!type.tips) return kGraphNotHandled;
    if (block == nullptr) return kNoError;
    DataItem3D item;
    {
        // The data routine gets the same pen and colour as in HitTest3D, so both find the same
        // item at a point. The inner block ends the pen's scope before the text is built.
        const ScopedChartPen pen(document);
        toolbox::ResetPen();
        SetChartForeColour(0);
        type.data(document, DataMode3D::Hit, block->point, 0, item, graph);
    }
    // Both numbers are written even when they are 0, which tells the caller that no item lies
    // under the point; the text is then empty.
    block->element = static_cast<int16_t>(item.category);
    block->series = static_cast<int16_t>(item.series);
    block->text.clear();
    if (item.category == 0 || item.series == 0) return kNoError;
    // An item that reports no area leaves the caller's rectangle as it was.
    if (!item.area.IsEmpty()) block->elementRect = item.area;
    block->text = BuildTipText(&document, graph, item.category, item.series);
    return kNoError;
}

// The type's options: asked, set and chosen in the dialog.
std::optional<ResultCode> AnswerOptionMessage(ChartDocument* document, GraphMessage message,
                                              const GraphArgument& argument, GraphAnswer* answer,
                                              const Chart3DType& type, Graph& graph,
                                              bool& changed) {
    switch (message) {
        case GraphMsgGetOptions:
            AnswerOptions(answer, OptionsOf(type, Data3D(type, graph)));
            return kNoError;
        case GraphMsgSetOptions:
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                SetOptions(type, *options, Data3D(type, graph));
            }
            Relayout3DCurrent(document, graph);
            changed = true;
            return kNoError;
        case GraphMsgOptionsDialog:
            // When the dialog reports no change there is no layout, and the answer is not written.
            if (!Run3DOptionsDialog(type, graph)) return kNoError;
            // For some types an option changes the range of the values. It has to be measured
            // before the layout, where the value axis is scaled.
            if (type.optionsRescale) ComputeDataRange(StackingMode::None, graph);
            Relayout3DCurrent(document, graph);
            changed = true;
            Answer(answer, 1);
            return kNoError;
        default: return std::nullopt;
    }
}

// New data, or data changed in place: the range is measured again and the graph laid out.
ResultCode Change3DData(ChartDocument* document, GraphMessage message,
                        const GraphArgument& argument, const Chart3DType& type, Graph& graph,
                        bool& changed) {
    // Data changed in place is already in the graph, so only its range is missing. Replace3DData
    // measures the range itself.
    if (message == GraphMsgDataChanged) {
        ComputeDataRange(StackingMode::None, graph);
    } else {
        GraphData* data = ArgumentAs<GraphData*>(argument);
        if (data == nullptr) return kNoError;
        const ResultCode result = Replace3DData(document, type, *data, graph);
        // A refusal leaves before the layout and before `changed` is set, so the graph keeps its
        // old data and its old picture.
        if (result != kNoError) return result;
    }
    Relayout3DCurrent(document, graph);
    changed = true;
    return kNoError;
}

// The messages about the graph as a whole: its life, drawing, options, data and layout.
std::optional<ResultCode> AnswerGraphMessage(ChartDocument* document, GraphMessage message,
                                             const GraphArgument& argument, GraphAnswer* answer,
                                             const Chart3DType& type, Graph& graph, bool& changed) {
    switch (message) {
        // Only the type's own block is released. Should a later message ask for it, Data3D makes a
        // new one with the defaults.
        case GraphMsgDispose: graph.typeData.data.reset(); return kNoError;
        case GraphMsgAcceptType:
            // Tests the same minimum counts as ApplyDefaults but changes nothing, so a type can be
            // tried before it is chosen.
            if (CategoryCount(graph) < type.fewestCategories) return kNotEnoughData;
            return SeriesCount(graph) < type.fewestSeries ? kTooFewSeries : kNoError;
        case GraphMsgDuplicate: CopyTypeDataFrom<Chart3DData>(argument, graph); return kNoError;
        case GraphMsgDraw:
            if (document != nullptr) Draw3DChart(*document, type, graph);
            return kNoError;
        case GraphMsgDrawSelection:
            if (document != nullptr) Hilite3DPart(*document, type, graph);
            return kNoError;
        // New bounds need no measuring here: the flag alone makes Handle3DMessage fit the plot to
        // them.
        case GraphMsgBoundsChanged: changed = true; return kNoError;
        case GraphMsgDataChanged:
        case GraphMsgSetData:
            return Change3DData(document, message, argument, type, graph, changed);
        case GraphMsgLayout:
            // Measures labels and titles around the plot at its present size and view; the box is
            // laid out again only if the fit that follows finds another size.
            Compute3DBounds(document, graph);
            changed = true;
            return kNoError;
        default:
            return AnswerOptionMessage(document, message, argument, answer, type, graph, changed);
    }
}

// The tips and their settings, for the types that show tips.
std::optional<ResultCode> AnswerTipMessage(ChartDocument* document, GraphMessage message,
                                           const GraphArgument& argument, const Chart3DType& type,
                                           Graph& graph) {
    switch (message) {
        case GraphMsgGetTip:
            // Without a document nothing can be hit, but the caller still learns from the result
            // whether the type shows tips.
            if (document == nullptr) return type.tips ? kNoError : kGraphNotHandled;
            return Describe3DItem(*document, type, ArgumentAs<TipBlock*>(argument), graph);
        case GraphMsgGetTipSettings:
            if (!type.tips) return kGraphNotHandled;
            if (TipSettingsBlock* block = ArgumentAs<TipSettingsBlock*>(argument)) {
                GetTipSettingsOut(graph.tipSettings, *block);
            }
            return kNoError;
        case GraphMsgSetTipSettings:
            if (!type.tips) return kGraphNotHandled;
            if (TipSettingsBlock* block = ArgumentAs<TipSettingsBlock*>(argument)) {
                SetTipSettingsIn(*block, graph);
            }
            return kNoError;
        default: return std::nullopt;
    }
}

// Undoes the last attribute change; a text style or a moved legend lays the graph out again.
void Undo3DChange(ChartDocument* document, GraphAnswer* answer, Graph& graph, bool& changed) {
    // The kind is read before the undo runs, because undoing writes a new record over this one.
    const GraphUndoKind kind = graph.undo.kind;
    if (!Undo3DPart(graph)) return;
    graph.dirty = 1;
    if (kind == GraphUndoKind::TextAttributes || kind == GraphUndoKind::LegendMove) {
        Relayout3DCurrent(document, graph);
        changed = true;
        Answer(answer, 1);
    }
}

// The messages of the editor: hit tests, dragging, the selection, undo, tips, what is stored.
std::optional<ResultCode> AnswerEditorMessage(ChartDocument* document, GraphMessage message,
                                              const GraphArgument& argument, GraphAnswer* answer,
                                              const Chart3DType& type, Graph& graph,
                                              bool& changed) {
    switch (message) {
        case GraphMsgIsTransposed: Answer(answer, 0); return kNoError;
        case GraphMsgHitPart:
            if (document != nullptr) {
                Answer(answer, HitTest3D(*document, type, ArgumentAs<Point>(argument), graph));
            }
            return kNoError;
        case GraphMsgTrackDrag:
            // Only the legend can be dragged. For another part the message counts as handled, but
            // no answer is written.
            if (document != nullptr && PartKindOf(graph.selectedPart) == GraphPartKind::Legend) {
                const bool moved = TrackLegendDrag(*document, ArgumentAs<Point>(argument), graph);
                // The legend's place decides how much room is left for the plot, so a move is
                // followed by a new layout.
                if (moved) Relayout3DCurrent(document, graph);
                Answer(answer, moved ? 1 : 0);
            }
            return kNoError;
        case GraphMsgGetSelection:
            if (SelectionBlock* block = ArgumentAs<SelectionBlock*>(argument)) {
                Encode3DSelection(block->kind, block->index, type, graph);
            }
            return kNoError;
        case GraphMsgGetSaveData:
            AnswerSaveData(answer, SaveBlock(type, Data3D(type, graph), SaveOrder(argument)));
            return kNoError;
        case GraphMsgAttributeMenus:
            Answer(answer, static_cast<int32_t>(AttributeMenus3D(graph)));
            return kNoError;
        case GraphMsgUndo: Undo3DChange(document, answer, graph, changed); return kNoError;
        default: return AnswerTipMessage(document, message, argument, type, graph);
    }
}

// Asks the groups in turn and stops at the first result. A result of kGraphNotHandled, as from a
// type without tips, is a result too and ends the search; only nullopt passes the message on.
std::optional<ResultCode> AnswerMessage(ChartDocument* document, GraphMessage message,
                                        const GraphArgument& argument, GraphAnswer* answer,
                                        const Chart3DType& type, Graph& graph, bool& changed) {
    if (auto result = AnswerGraphMessage(document, message, argument, answer, type, graph, changed))
        return result;
    if (auto result =
            AnswerEditorMessage(document, message, argument, answer, type, graph, changed))
        return result;
    if (auto result = AnswerQuery(message, argument, answer, type, graph)) return result;
    return AnswerChange(document, message, argument, answer, type, graph, changed);
}

// Lays the graph out again once with the plot that would fill the bounds; false when the frame
// fits them or the plot would not change.
bool FitPlotOnce(ChartDocument& document, Graph& graph) {
    // Only the sizes are compared, each direction on its own; the position of the frame plays no
    // part.
    if (graph.bounds.Width() == graph.frame.Width() &&
        graph.bounds.Height() == graph.frame.Height()) {
        return false;
    }
    int extraWidth = 0;
    int extraHeight = 0;
    Measure3DMargins(document, extraWidth, extraHeight, graph);
    const int plotWidth = graph.plotRect.Width();
    const int plotHeight = graph.plotRect.Height();
    // A direction that already fits keeps its plot side. Otherwise the plot gets what the margins
    // leave: bounds 400 wide with margins of 90 give 310.
    const int width = graph.bounds.Width() == graph.frame.Width()
                          ? plotWidth
                          : std::max(graph.bounds.Width() - extraWidth, kSmallestPlotSide);
    const int height = graph.bounds.Height() == graph.frame.Height()
                           ? plotHeight
                           : std::max(graph.bounds.Height() - extraHeight, kSmallestPlotSide);
    // Stops the passes once another layout would give the same plot, for instance when both sides
    // already stand at the smallest size.
    if (width == plotWidth && height == plotHeight) return false;
    Relayout3D(&document, width, height, graph);
    return true;
}

}  // namespace

// Makes the block with the type's defaults when the graph has none yet, so callers need not test
// for it. The graph owns it, and the reference ends with the block.
Chart3DData& Data3D(const Chart3DType& type, Graph& graph) {
    if (Chart3DData* data = TypeDataAs<Chart3DData>(graph)) return *data;
    Chart3DData& made = TakeTypeData<Chart3DData>(graph);
    made = DefaultData(type);
    return made;
}

// The graph is const here, so a missing block is not made: the answer is 0, as for an index out of
// range, and not the type's default.
int16_t Field3D(const Graph& graph, size_t index) {
    const Chart3DData* data = TypeDataAs<Chart3DData>(graph);
    return data != nullptr && index < data->fields.size() ? data->fields[index] : 0;
}

ResultCode Handle3DMessage(ChartDocument* document, GraphMessage message,
                           const GraphArgument& argument, GraphAnswer* answer, Graph& graph,
                           const Chart3DType& type) {
    // Initialising is answered apart from the others and brings neither a layout nor a fit.
    if (message == GraphMsgInit) return Init(document, argument, type, graph);
    bool changed = false;
    const std::optional<ResultCode> result =
        AnswerMessage(document, message, argument, answer, type, graph, changed);
    if (!result.has_value()) return kGraphNotHandled;
    // Fitting comes after the handler is done and once per message, whatever the handler changed.
    // It does not alter the result that is returned.
    if (changed) Fit3DToFrame(document, graph);
    return *result;
}

// ---- Layout ----

void Relayout3D(ChartDocument* document, int width, int height, Graph& graph) {
    graph.plotRect = Rect(0, 0, height, width);
    // The plot starts again at 0, 0 with a fresh view, so nothing of the former box is left when
    // Layout3DBox builds the new one.
    graph.view3D = View3D{};
    Layout3DBox(document, graph);
    // The scale needs the length of the new box's front edge, and the bounds need the labels of
    // the new scale, so these three calls can't change places. Without a document the value axis
    // is not scaled.
    if (document != nullptr) Measure3DValueLabels(*document, graph);
    Compute3DBounds(document, graph);
}

void Relayout3DCurrent(ChartDocument* document, Graph& graph) {
    Relayout3D(document, graph.plotRect.Width(), graph.plotRect.Height(), graph);
}

// Adds up the room needed around the plot, from the rectangles that the last Compute3DBounds
// stored; it measures nothing itself except the legend.
void Measure3DMargins(ChartDocument& document, int& width, int& height, Graph& graph) {
    Rect all = graph.plotRect;
    // The value labels may reach past the plot on several sides, so their whole rectangle counts.
    // The other labels and the titles widen only the side they stand on.
    if (Shown(graph.axisLabels[kValueAxis])) all = all.Union(graph.axisLabels[kValueAxis].rect);
    const auto lower = [&all](const Rect& rect) { all.bottom = std::max(all.bottom, rect.bottom); };
    const auto further = [&all](const Rect& rect) { all.right = std::max(all.right, rect.right); };
    if (Shown(graph.axisLabels[kCategoryAxis])) lower(graph.axisLabels[kCategoryAxis].rect);
    if (Shown(graph.axisLabels[kDepthAxis])) further(graph.axisLabels[kDepthAxis].rect);
    if (Shown(graph.axisTitles[kCategoryAxis].labels)) {
        lower(graph.axisTitles[kCategoryAxis].labels.rect);
    }
    if (Shown(graph.axisTitles[kValueAxis].labels)) {
        all.left = std::min(all.left, graph.axisTitles[kValueAxis].labels.rect.left);
    }
    if (Shown(graph.axisTitles[kDepthAxis].labels)) {
        further(graph.axisTitles[kDepthAxis].labels.rect);
    }
    // Both sides go into one sum: a plot from 0 to 300 with labels from -40 and a title up to 350
    // needs 390 - 300 = 90.
    width = all.Width() - graph.plotRect.Width();
    height = all.Height() - graph.plotRect.Height();
    if (graph.legend.visible == 1) {
        int legendWidth = 0;
        int legendHeight = 0;
        LegendMargins(document, legendWidth, legendHeight, graph);
        width += legendWidth;
        height += legendHeight;
    }
}

void Fit3DToFrame(ChartDocument* document, Graph& graph) {
    if (document == nullptr || graph.bounds.IsEmpty()) return;
    // The labels follow the turned box, so the room they take changes with the plot's size: a
    // few passes settle it.
    constexpr int kFitPasses = 4;
    // Ends early when a pass changes nothing. After the last pass the frame may still differ a
    // little from the bounds; the limit keeps two sizes that lead to each other from going on for
    // ever.
    for (int pass = 0; pass < kFitPasses && FitPlotOnce(*document, graph); ++pass) {
    }
}

// Measures everything around the plot and joins it into the graph's frame. The rectangles it
// stores on the way are what hit tests, marks and margins work with later.
void Compute3DBounds(ChartDocument* document, Graph& graph) {
    // Set first, so that a graph without a document, which can't be measured, stays marked.
    graph.dirty = 1;
    if (document == nullptr) return;
    Rect frame = graph.plotRect;
    Rect labels;
    const LabelWalk categories =
        Draw3DCategoryLabels(*document, FrameMode::Measure, {}, &labels, graph);
    frame = frame.Union(labels);
    // An automatic step is replaced by the one just measured, a fixed step stays. The largest
    // answer, 255 when no label fits, still goes into the byte.
    if (graph.autoLabelStep[0] != 0) graph.labelStep[0] = static_cast<uint8_t>(categories.step);
    Draw3DValueLabels(*document, LabelMode::Measure, nullptr, &labels, graph);
    frame = frame.Union(labels);
    const LabelWalk series = Draw3DSeriesLabels(*document, FrameMode::Measure, {}, &labels, graph);
    frame = frame.Union(labels);
    if (graph.autoLabelStep[1] != 0) graph.labelStep[1] = static_cast<uint8_t>(series.step);
    // The titles come last, because each is placed next to its axis's labels, whose rectangles
    // were stored just above.
    for (const int axis : {kCategoryAxis, kValueAxis, kDepthAxis}) {
        frame = frame.Union(PlaceTitle(*document, axis, graph));
    }
    graph.frame = FlatFrame(document, 0, frame, graph);
    // Everything is measured: drawing needs no new layout until something changes.
    graph.dirty = 0;
}

// Paints from back to front, each step over the one before: walls, grid lines, labels, titles,
// data and the legend on top. Another order would let the walls or the grid cover the data.
void Draw3DChart(ChartDocument& document, const Chart3DType& type, Graph& graph) {
    const GraphDrawingScope scope(document);
    ClipToRect(graph.frame, scope.SavedClip());
    for (const Wall3D wall : {Wall3D::Back, Wall3D::Left, Wall3D::Floor}) {
        Draw3DWall(document, wall, graph);
    }
    Draw3DSeriesGrid(document, FrameMode::Draw, {}, graph);
    Draw3DCategoryGrid(document, FrameMode::Draw, {}, graph);
    // Minor lines go first, so that a major line at the same value is painted over the minor one.
    Draw3DValueGrid(document, FrameMode::Draw, GridStep::Minor, {}, graph);
    Draw3DValueGrid(document, FrameMode::Draw, GridStep::Major, {}, graph);
    Draw3DCategoryLabels(document, FrameMode::Draw, {}, nullptr, graph);
    Draw3DValueLabels(document, LabelMode::Draw, nullptr, nullptr, graph);
    Draw3DSeriesLabels(document, FrameMode::Draw, {}, nullptr, graph);
    for (const int axis : {kCategoryAxis, kValueAxis, kDepthAxis}) {
        Draw3DTitle(document, DrawPass::Draw, axis, graph);
    }
    DataItem3D item;
    type.data(document, DataMode3D::Draw, {}, 0, item, graph);
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

// ---- Parts ----

int32_t HitTest3D(ChartDocument& document, const Chart3DType& type, Point point, Graph& graph) {
    // The legend is drawn last and covers what lies under it, so it is asked first.
    if (graph.legend.visible == 1 && HitLegend(point, graph)) {
        return MakePartCode(GraphPartKind::Legend, 0);
    }
    for (const int axis : {kCategoryAxis, kValueAxis, kDepthAxis}) {
        if (graph.axisTitles[static_cast<size_t>(axis)].labels.rect.Contains(point)) {
            return MakePartCode(GraphPartKind::AxisTitle, axis);
        }
    }
    // The quick rectangle test comes first. Labels along a slanting edge leave empty corners in
    // their common rectangle, so for categories and series the label routine must then find a
    // label at the point; for the value axis the rectangle is enough.
    const auto labelsHit = [&](int axis) {
        if (!graph.axisLabels[static_cast<size_t>(axis)].rect.Contains(point)) return false;
        if (axis == kValueAxis) return true;
        return axis == kCategoryAxis
                   ? Draw3DCategoryLabels(document, FrameMode::Hit, point, nullptr, graph).hit
                   : Draw3DSeriesLabels(document, FrameMode::Hit, point, nullptr, graph).hit;
    };
    for (const int axis : {kCategoryAxis, kValueAxis, kDepthAxis}) {
        if (labelsHit(axis)) return MakePartCode(GraphPartKind::AxisLabels, axis);
    }
    const ScopedChartPen pen(document);
    toolbox::ResetPen();
    SetChartForeColour(0);
    DataItem3D item;
    // The entry counts from 1 through all face blocks, so 0 is free to mean that no data was hit.
    if (const int entry = type.data(document, DataMode3D::Hit, point, 0, item, graph); entry != 0) {
        return MakePartCode(GraphPartKind::Series, entry);
    }
    // The grid is asked before the walls because its lines lie on them: a wall would otherwise
    // take each point of a line.
    if (const int32_t grid = HitTest3DGrid(document, point, graph); grid != 0) return grid;
    return HitTest3DWall(point, graph);
}

int32_t HitTest3DGrid(ChartDocument& document, Point point, const Graph& graph) {
    if (Draw3DCategoryGrid(document, FrameMode::Hit, point, graph)) {
        return MakePartCode(GraphPartKind::MajorGrid, kCategoryAxis);
    }
    if (Draw3DSeriesGrid(document, FrameMode::Hit, point, graph)) {
        return MakePartCode(GraphPartKind::MajorGrid, kDepthAxis);
    }
    // Major before minor, so where two lines lie within reach of the point the major grid is
    // chosen, as it is the one painted on top.
    if (Draw3DValueGrid(document, FrameMode::Hit, GridStep::Major, point, graph)) {
        return MakePartCode(GraphPartKind::MajorGrid, kValueAxis);
    }
    if (Draw3DValueGrid(document, FrameMode::Hit, GridStep::Minor, point, graph)) {
        return MakePartCode(GraphPartKind::MinorGrid, kValueAxis);
    }
    return 0;
}

// Where two walls share an edge the first in this order is chosen. The part number is the wall
// plus 1, so the back wall is 1.
int32_t HitTest3DWall(Point point, const Graph& graph) {
    for (const Wall3D wall : {Wall3D::Back, Wall3D::Left, Wall3D::Floor}) {
        if (Hit3DWall(wall, point, graph)) {
            return MakePartCode(GraphPartKind::PlotArea, static_cast<int>(wall) + 1);
        }
    }
    return 0;
}

bool Get3DPartText(GraphPartKind kind, int index, TextStyle& style, const Graph& graph) {
    if (kind == GraphPartKind::AxisTitle || !PartOf3D(kind)) return false;
    return GetPartText2D(kind, index, style, graph);
}

int16_t Set3DPartText(GraphPartKind kind, int index, int16_t flags, const TextStyle& style,
                      Graph& graph) {
    return PartOf3D(kind) ? SetPartText2D(kind, index, flags, style, graph) : 0;
}

void ConvertOldSurfaceAttributes(Graph& graph) {
    const size_t n = static_cast<size_t>(SeriesCount(graph));
    // Only lists with exactly one entry per series are in the old form. After the conversion they
    // are three times as long, so a second call leaves them alone.
    if (graph.seriesFills.size() != n || graph.seriesPens.size() != n) return;
    graph.seriesFills.resize(3 * n, EmptyPaint());
    graph.seriesPens.resize(3 * n, DefaultSeriesPen());
    for (size_t entry = 0; entry < n; ++entry) {
        // The old look goes to the first and the third block, the middle one gets the defaults.
        // With 2 series, entries 0 and 1 stay, 2 and 3 are new, and 4 and 5 repeat 0 and 1.
        graph.seriesFills[2 * n + entry] = graph.seriesFills[entry];
        graph.seriesPens[2 * n + entry] = graph.seriesPens[entry];
    }
}

// Takes the language's numbers apart and checks their range; an index out of range gives an empty
// part.
Decoded3DPart Decode3DPartCode(GraphPartKind kind, int32_t index) {
    if (kind == GraphPartKind::PlotArea) {
        if (index < 1 || index > kWalls3D) return {};
        return {kind, index, 0};
    }
    if (AxisPart(kind)) {
        if (index < kCategoryAxis || index > kDepthAxis) return {};
        return {kind, SwapValueAndSeriesAxis(index), 0};
    }
    if (kind == GraphPartKind::Series || kind == GraphPartKind::ValueLabels) {
        // 305 gives series 3 and face code 5. An index below 100, negative ones included, gives no
        // series and is refused.
        const int32_t series = index / kSeriesInLanguage;
        if (series < 1 || series > kMostSeries) return {};
        return {kind, series, index % kSeriesInLanguage};
    }
    return {kind, 0, 0};
}

void Encode3DSelection(GraphPartKind& kind, int32_t& index, const Chart3DType& type,
                       const Graph& graph) {
    kind = PartKindOf(graph.selectedPart);
    const int part = PartIndexOf(graph.selectedPart);
    // At least 1, since the count divides below and a graph may have no series.
    const int n = std::max(SeriesCount(graph), 1);
    if (AxisPart(kind)) {
        index = part >= 0 && part <= 2 ? SwapValueAndSeriesAxis(part) : part;
    } else if (kind == GraphPartKind::Series && part >= 1) {
        // Entry 11 of 4 series: 10 / 4 is block 2 and 10 % 4 + 1 is series 3, so the index is 300
        // plus the face code of block 2. The limit of 2 keeps the lookup within three blocks.
        const size_t block = std::min<size_t>(static_cast<size_t>((part - 1) / n), 2);
        index = ((part - 1) % n + 1) * kSeriesInLanguage + type.blockFaceCodes[block];
    } else {
        index = part;
    }
}

// The walls exist only in 3D graphs and are answered here; the other parts share the routines of
// the flat types.
bool Get3DPartPen(GraphPartKind kind, int index, ChartPen& pen, const Graph& graph) {
    if (kind == GraphPartKind::PlotArea) {
        if (index < 1 || index > kWalls3D) return false;
        pen = graph.walls[static_cast<size_t>(index - 1)].pen;
        return true;
    }
    return kind != GraphPartKind::Axis && GetPartPen2D(kind, index, pen, graph);
}

bool Get3DPartFill(GraphPartKind kind, int index, ChartPaint& paint, const Graph& graph) {
    if (kind == GraphPartKind::PlotArea) {
        if (index < 1 || index > kWalls3D) return false;
        paint = graph.walls[static_cast<size_t>(index - 1)].fill;
        return true;
    }
    return PartOf3D(kind) && GetPartPaint2D(kind, index, paint, graph);
}

int16_t Set3DPartPen(GraphPartKind kind, int index, int16_t flags, const ChartPen& pen,
                     Graph& graph) {
    if (kind != GraphPartKind::PlotArea) {
        return kind == GraphPartKind::Axis ? 0 : SetPartPen2D(kind, index, flags, pen, graph);
    }
    if (index < 1 || index > kWalls3D) return 0;
    ChartPen& wall = graph.walls[static_cast<size_t>(index - 1)].pen;
    // The old pen is saved before the new one is applied, as the wall is changed in place. The
    // index is kept as given, counted from 1, so Undo3DPart can pass it back unchanged.
    graph.undo = GraphUndo{GraphUndoKind::Pen, flags, static_cast<int16_t>(kind),
                           static_cast<int16_t>(index)};
    graph.undo.pen = wall;
    ApplyPenFlags(flags, pen, wall);
    return flags;
}

int16_t Set3DPartFill(GraphPartKind kind, int index, int16_t flags, const ChartPaint& paint,
                      Graph& graph) {
    if (kind != GraphPartKind::PlotArea) {
        return PartOf3D(kind) ? SetPartPaint2D(kind, index, flags, paint, graph) : 0;
    }
    if (index < 1 || index > kWalls3D) return 0;
    ChartPaint& wall = graph.walls[static_cast<size_t>(index - 1)].fill;
    // As with the pen, the record must hold the old fill before the flags are applied.
    graph.undo = GraphUndo{GraphUndoKind::Paint, flags, static_cast<int16_t>(kind),
                           static_cast<int16_t>(index)};
    graph.undo.paint = wall;
    ApplyPaintFlags(flags, paint, wall);
    return flags;
}

bool Undo3DPart(Graph& graph) {
    // A copy, because the setter called below writes the present pen or fill into the graph's undo
    // record. Undoing twice therefore brings the change back.
    const GraphUndo saved = graph.undo;
    if (static_cast<GraphPartKind>(saved.partKind) != GraphPartKind::PlotArea) {
        return UndoGraphAttribute(graph);
    }
    const auto kind = GraphPartKind::PlotArea;
    if (saved.kind == GraphUndoKind::Pen) {
        // The record holds the whole old pen, so all its settings are put back, whichever of them
        // the change had touched.
        return Set3DPartPen(kind, saved.partIndex, kChangePattern | kChangeColour | kChangeWidth,
                            saved.pen, graph) != 0;
    }
    if (saved.kind == GraphUndoKind::Paint) {
        return Set3DPartFill(kind, saved.partIndex, kChangePattern | kChangeColour, saved.paint,
                             graph) != 0;
    }
    return false;
}

ResultCode Resize3DAttributes(ChartDocument* document, int faces, Graph& graph) {
    const int n = SeriesCount(graph);
    // One entry per series and face: 4 series with 3 faces need 12.
    const size_t wanted = static_cast<size_t>(std::max(n, 0) * faces);
    if (graph.seriesFills.size() != wanted || graph.seriesPens.size() != wanted) {
        FillList fills = DefaultFills3D(document, n, wanted);
        PenList pens;
        SetPenListCount(static_cast<int>(wanted), pens);
        // The count still belongs to the old lists here and tells where their blocks start, so it
        // must not be updated before both copies are made.
        CopyFaceBlocks(graph.seriesFills, graph.attributeSeriesCount, fills, n);
        CopyFaceBlocks(graph.seriesPens, graph.attributeSeriesCount, pens, n);
        graph.seriesFills = std::move(fills);
        graph.seriesPens = std::move(pens);
    }
    UpdateLegendTexts(graph);
    SetLegendSwatches(graph);
    graph.attributeSeriesCount = static_cast<int16_t>(n);
    return kNoError;
}

ResultCode Replace3DData(ChartDocument* document, const Chart3DType& type, GraphData& data,
                         Graph& graph) {
    // The incoming data is checked before any of it is moved, so a refused set leaves both the
    // graph and the caller's data untouched.
    if (data.categories.count < type.fewestCategories) return kNotEnoughData;
    if (data.seriesNames.count < type.fewestSeries) return kTooFewSeries;
    graph.seriesList = std::move(data.seriesList);
    graph.categories = std::move(data.categories);
    graph.seriesNames = std::move(data.seriesNames);
    // The lists were moved out; this leaves the caller an empty set and no half-moved one.
    data = GraphData{};
    // Follows the moves because the number of series is taken from the graph, which must hold the
    // new data by now.
    if (const ResultCode code = Resize3DAttributes(document, type.faces, graph); code != kNoError)
        return code;
    // A logarithmic axis is kept through a change of data; any other kind is chosen again from the
    // new series.
    graph.valueKind = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic)
                          ? graph.valueKind
                          : GraphValueKindFor(graph.seriesList);
    ComputeDataRange(StackingMode::None, graph);
    return kNoError;
}

}  // namespace kz::chart
