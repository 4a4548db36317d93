// The pie chart handler.
#include "chart/types/pie_chart.h"

#include "chart/dialogs/type_options.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/value_labels.h"
#include "chart/types/chart_types.h"
#include "chart/types/flat_type_messages.h"
#include "chart/types/polar_geometry.h"
#include "chart/types/type_drawing.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/events.h"

namespace kz::chart {

namespace {

// Fourteen bytes of the block carry fields: two 32-bit integers, then three 16-bit ones. The
// current form pads them with six zero bytes, while the old form ends right after them.
constexpr size_t kPieBlockSize = 20;
constexpr size_t kOldPieBlockSize = 14;
// One stored slice: a 32-bit explode, then a 16-bit start and a 16-bit arc. PieSaveData and
// PieDataFromStored must both keep to this size.
constexpr size_t kSliceSize = 8;
// The slice table opens with its count.
constexpr int32_t kSliceCountSize = 2;
constexpr int16_t kFullCircle = 360;
// The box around a label's point that the shared placement centres it in.
constexpr int kLabelBox = 1000;
constexpr uint32_t kPieMenus = 0xFFD927FF;
// PieRelayoutCheck never lays out a plot narrower or lower than this, since the pen and legend
// taken off small bounds can leave a negative size.
constexpr int kSmallestPlotSide = 10;

PieChartData& TakeData(Graph& graph) {
    return TakeTypeData<PieChartData>(graph);
}
const PieChartData* DataOf(const Graph& graph) {
    return TypeDataAs<PieChartData>(graph);
}

// After these the frame may no longer fit the object's bounds.
constexpr GraphMessage kPieCheckedAfter[] = {GraphMsgSetOptions, GraphMsgBoundsChanged,
                                             GraphMsgDataChanged, GraphMsgLayout,
                                             GraphMsgSetLabels};
// Declared ahead because kPieLayout holds a pointer to it, while its body needs LayoutPieChart.
void PieRelayoutCheck(ChartDocument* document, Graph& graph);
const FlatTypeLayout kPieLayout{LayoutPieChart, UprightOrientation, kPieCheckedAfter,
                                PieRelayoutCheck};

// Points are written v first, then h, as rectangles are written top first, so the centre's two
// fields must not be swapped here.
PieDisc DiscOf(const PieChartData& data) {
    return {{data.centreV, data.centreH}, data.radius};
}

// The slices come from the category totals alone, so nothing held in the earlier slices, such as
// their explode, is carried over. A negative category count is taken as none.
std::vector<PieSlice> BuildPieSlices(const Graph& graph) {
    const size_t categories = static_cast<size_t>(std::max(CategoryCount(graph), 0));
    return PieSlicesFromTotals(PieCategoryTotals(GraphPlotValues(graph), categories));
}

bool IsDateGraph(const Graph& graph) {
    return graph.valueKind == static_cast<uint8_t>(ValueKind::Dates);
}

// The legend of a pie names its categories; texts the user set stay.
void LegendTextsFromCategories(Graph& graph) {
    const int count = std::max(CategoryCount(graph), 0);
    ResizeLegendItemList(count, graph.legend.items);
    const NumberFormat& format = graph.axisLabels[kCategoryAxis].format;
    for (int index = 0; index < count; ++index) {
        LegendItem& item = graph.legend.items[static_cast<size_t>(index)];
        if (item.customText == 1) continue;
        // List entries count from 0 but categories from 1, hence the index + 1.
        const std::string text = SeriesItemText(graph.categories, index + 1, format);
        item.text = ByteVector(text.begin(), text.end());
    }
}

// Every list indexed by slice follows the category count.
void SizeSliceLists(ChartDocument* document, Graph& graph) {
    const int count = std::max(CategoryCount(graph), 0);
    SetFillListCount(document, FillDefaults::Document, count, graph.seriesFills);
    SetPenListCount(count, graph.seriesPens);
    SetFillListCount(document, FillDefaults::Empty, count, graph.labelFills);
    SetTextAttrListCount(count, graph.labelStyles);
    LegendTextsFromCategories(graph);
    SetLegendSwatches(graph);
}

ResultCode InitPieChartDefaults(ChartDocument* document, Graph& graph) {
    // Dates are refused before anything in the graph is touched, so a failed start leaves it as it
    // was. GraphMsgAcceptType makes the same test.
    if (IsDateGraph(graph)) return kCannotBePlotted;
    PieChartData& data = TakeData(graph);
    data.slices = BuildPieSlices(graph);
    SizeSliceLists(document, graph);
    graph.version = 2;
    // FindPieTip gives series 1 for every slice, so a series name in the tip would not tell one
    // slice from another.
    graph.tipSettings.contents &= ~kTipSeriesName;
    data.startAngle = 0;
    return kNoError;
}

ResultCode InitPieChart(ChartDocument* document, const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    if (saved == nullptr || saved->bytes.empty()) return InitPieChartDefaults(document, graph);
    // The stored version has to be read before it is overwritten: PieDataFromStored needs it to
    // tell the 14-byte block (version 0) from the 20-byte one. From here on the graph counts as
    // version 2, which is the form PieSaveData writes.
    const int32_t version = graph.version;
    graph.version = 2;
    TakeData(graph) = PieDataFromStored(saved->bytes, saved->order, version);
    return kNoError;
}

// ---- Layout ----

enum class LabelPass : uint8_t { Draw, Mark, Hit, Unite };
// The slice counts from 1, and 0 means that no label was hit. The union covers the labels placed
// in the pass, and is what the layout needs from LabelPass::Unite.
struct LabelResult {
    int slice = 0;
    Rect united;
};
// Declared ahead because the layout has to measure the labels before it can settle the frame.
LabelResult PieLabels(ChartDocument& document, LabelPass pass, Point point, Graph& graph);

// Joins the boxes of the slices where they are really drawn, so an exploded slice or a thick
// outline widens the result beyond the plain disc. A missing pen, or one that paints nothing, adds
// no width.
Rect SlicesBox(const PieChartData& data, const Graph& graph) {
    Rect box;
    for (size_t index = 0; index < data.slices.size(); ++index) {
        const ChartPen* pen = ListEntry(graph.seriesPens, index);
        const int penPixels = pen != nullptr && pen->paint.paintKind != PaintKind::None
                                  ? PenPixels(pen->penWidth)
                                  : 0;
        box = box.Union(PieSliceBox(DiscOf(data), data.startAngle, data.slices[index], penPixels));
    }
    return box;
}

}  // namespace

// Lays the pie out from the origin in a plot of the given size, then sets the frame around
// everything drawn. The plot is a square on the shorter side: 300 by 200 gives a plotRect of 200
// by 200. The slices' angles are not touched, only the disc's radius and centre.
void LayoutPieChart(ChartDocument* document, int width, int height, Graph& graph) {
    PieChartData& data = TakeData(graph);
    const PieDisc disc = PieDiscFor(static_cast<int16_t>(width), static_cast<int16_t>(height));
    data.radius = disc.radius;
    data.centreH = disc.centre.h;
    data.centreV = disc.centre.v;
    const int16_t diameter = static_cast<int16_t>(std::min(width, height));
    graph.plotRect = {0, 0, diameter, diameter};
    // The radius and the centre must already be stored: SlicesBox and PieLabels both read the disc
    // back from the graph's data, and would otherwise measure the previous layout.
    Rect drawn = graph.plotRect.Union(SlicesBox(data, graph));
    if (document != nullptr && graph.labelPlacement != 0) {
        drawn = drawn.Union(PieLabels(*document, LabelPass::Unite, {}, graph).united);
    }
    graph.frame = FlatFrame(document, 0, drawn, graph);
    // Without a document nothing was measured: the layout stays due.
    graph.dirty = document != nullptr ? 0 : 1;
}

namespace {

// Lays the pie out again when its frame's size no longer matches the bounds. The plot gets what
// the pen and the legend leave: bounds of 300 by 200 with an inset of 2 and legend margins of 80
// and 0 give 218 by 198. Labels and exploded slices are not allowed for in that sum, so
// ShrinkPlotIntoBounds follows with the same layout function.
void PieRelayoutCheck(ChartDocument* document, Graph& graph) {
    if (document == nullptr || !FrameSizeDiffers(graph)) return;
    const int inset = PenInset(graph.plotPen);
    int width = graph.bounds.Width() - inset;
    int height = graph.bounds.Height() - inset;
    if (graph.legend.visible == 1) {
        int legendWidth = 0;
        int legendHeight = 0;
        LegendMargins(*document, legendWidth, legendHeight, graph);
        width -= legendWidth;
        height -= legendHeight;
    }
    // With bounds 60 wide, an inset of 2 and a legend margin of 80, the width would be -22; the
    // plot is then laid out 10 wide.
    LayoutPieChart(document, std::max(width, kSmallestPlotSide),
                   std::max(height, kSmallestPlotSide), graph);
    ShrinkPlotIntoBounds(*document, LayoutPieChart, graph);
}

// ---- Drawing ----

Point SliceCentre(const PieChartData& data, size_t index) {
    // This is the tip of the slice, which is the disc's centre moved outwards by the slice's
    // explode.
    return PieSliceOffset(DiscOf(data), data.startAngle, data.slices[index]);
}

// The one outline of a slice for filling, stroking, hit testing and marking, so that a click meets
// the shape that was drawn. A slice's own start is relative to the graph's start angle, and the
// two are added only when the shape is traced; turning the pie therefore changes no slice.
std::vector<Point> SliceWedge(const PieChartData& data, size_t index) {
    const PieSlice& slice = data.slices[index];
    return TracePieWedge(SliceCentre(data, index), data.radius, data.startAngle + slice.start,
                         slice.arc);
}

void DrawPieSlices(ChartDocument& document, const Graph& graph) {
    const PieChartData* data = DataOf(graph);
    if (data == nullptr) return;
    for (size_t index = 0; index < data->slices.size(); ++index) {
        const std::vector<Point> wedge = SliceWedge(*data, index);
        // The fill goes first so that the slice's outline stays visible over it. A slice without
        // an entry in either list simply skips that step.
        if (const ChartPaint* paint = ListEntry(graph.seriesFills, index)) {
            FillOutline(document, wedge, *paint);
        }
        if (const ChartPen* pen = ListEntry(graph.seriesPens, index)) {
            StrokeOutline(document, wedge, *pen);
        }
    }
}

double SliceTotal(const Graph& graph, size_t index) {
    return SumAbsValues(static_cast<int>(index) + 1, graph);
}

// Builds the label in two steps: the value or the category first, then the percentage after it. A
// content that is none of the listed kinds gives an empty text.
std::string PieLabelText(const Graph& graph, size_t index) {
    const auto content = static_cast<LabelContent>(graph.labelContent);
    std::string text;
    using enum LabelContent;
    if (content == Value || content == ValueAndPercentage) {
        text = FormatLabelValue(graph.labelFormat, SliceTotal(graph, index), LabelValue::Number);
    } else if (content == Category || content == CategoryAndPercentage) {
        text = SeriesItemText(graph.categories, static_cast<int>(index) + 1, graph.labelFormat);
    }
    if (content == Percentage || content == ValueAndPercentage ||
        content == CategoryAndPercentage) {
        // The share is taken of the sum over all categories: with totals of 30, 50 and 40, the
        // first slice is 30 of 120.
        double total = 0;
        for (int category = 1; category <= CategoryCount(graph); ++category) {
            total += SumAbsValues(category, graph);
        }
        // A percentage on its own has no text before it, so it never starts a new line and takes
        // no brackets, whatever the label option says.
        const PercentLine line =
            graph.labelOption == 0 && content != Percentage ? PercentLine::New : PercentLine::Same;
        const PercentBrackets brackets =
            content == Percentage ? PercentBrackets::None : PercentBrackets::Parentheses;
        AppendPercentage(line, brackets, SliceTotal(graph, index), total, text);
    }
    return text;
}

// Drawing, marking, hitting and measuring share this loop, so all four agree on where a label
// lies. Only LabelPass::Draw asks for drawing; the other passes use just the rectangle that the
// placement returns.
LabelResult PieLabels(ChartDocument& document, LabelPass pass, Point point, Graph& graph) {
    LabelResult result;
    const PieChartData* data = DataOf(graph);
    if (data == nullptr || graph.labelPlacement == label_placement::kNoLabels) return result;
    const uint8_t placement = graph.labelPlacement;
    const int selected = PartIndexOf(graph.selectedPart);
    for (size_t index = 0; index < data->slices.size(); ++index) {
        // The selected part counts slices from 1, so nothing is marked when its index is 0 or
        // beyond the last slice.
        if (pass == LabelPass::Mark && static_cast<int>(index) + 1 != selected) continue;
        const Point centre =
            PieLabelPoint(DiscOf(*data), data->startAngle, data->slices[index], placement);
        ValueLabelRequest request;
        // Centring in a large box around the point puts the label's middle on the point, whatever
        // the label's size. A point at v 120, h 80 gives the box -880, -920, 1120, 1080 in the
        // order top, left, bottom, right.
        request.pointRect = {centre.v - kLabelBox, centre.h - kLabelBox, centre.v + kLabelBox,
                             centre.h + kLabelBox};
        request.draw = pass == LabelPass::Draw;
        request.background = ListEntry(graph.labelFills, index);
        // The request carries no text style, so the style has to be set before the label is
        // placed.
        if (const TextAttr* style = ListEntry(graph.labelStyles, index)) ChartSetTextStyle(*style);
        // PieLabelPoint has already used the real placement to choose the point, so the shared
        // code is only asked to centre the label there. The graph's setting is put back straight
        // after the call, before the early return for a hit; left as centred, it would move the
        // labels at the next layout and be reported by GetPieLabels.
        graph.labelPlacement = label_placement::kCentred;
        const Rect placed = PlaceValueLabel(document, PieLabelText(graph, index), request, graph);
        graph.labelPlacement = placement;
        if (pass == LabelPass::Mark) PaintRectMarks(placed);
        if (pass == LabelPass::Hit && placed.Contains(point)) {
            result.slice = static_cast<int>(index) + 1;
            return result;
        }
        result.united = result.united.Union(placed);
    }
    return result;
}

// Labels are drawn over the slices and the legend over both. HitTestPieChart asks in the opposite
// order, so the part on top wins the click; a change of order here needs the same change there.
void DrawPieChart(ChartDocument& document, Graph& graph) {
    GraphDrawingScope scope(document);
    ClipToRect(graph.frame, scope.SavedClip());
    DrawPieSlices(document, graph);
    if (graph.labelPlacement != 0) PieLabels(document, LabelPass::Draw, {}, graph);
    if (graph.legend.visible == 1) DrawLegend(document, DrawPass::Draw, graph);
}

// ---- Hit testing, selection and dragging ----

int SliceAt(Point point, const Graph& graph) {
    const PieChartData* data = DataOf(graph);
    if (data == nullptr) return 0;
    for (size_t index = 0; index < data->slices.size(); ++index) {
        // Slice numbers start at 1, which leaves 0 to mean that the point is on no slice.
        if (OutlineHolds(SliceWedge(*data, index), point)) return static_cast<int>(index) + 1;
    }
    return 0;
}

int32_t HitTestPieChart(ChartDocument& document, Point point, Graph& graph) {
    if (graph.legend.visible == 1 && HitLegend(point, graph)) {
        return MakePartCode(GraphPartKind::Legend, 0);
    }
    if (graph.labelPlacement != 0) {
        if (const int slice = PieLabels(document, LabelPass::Hit, point, graph).slice) {
            return MakePartCode(GraphPartKind::ValueLabels, slice);
        }
    }
    if (const int slice = SliceAt(point, graph)) return MakePartCode(GraphPartKind::Series, slice);
    return 0;
}

void DrawPieSelection(ChartDocument& document, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int slice = PartIndexOf(graph.selectedPart);
    const PieChartData* data = DataOf(graph);
    if (kind == GraphPartKind::Legend) {
        MarkLegend(graph);
    } else if (kind == GraphPartKind::Series && data != nullptr && slice >= 1 &&
               static_cast<size_t>(slice) <= data->slices.size()) {
        // The range test above guards this index, as the selected part is kept apart from the
        // slice list.
        const std::vector<Point> wedge = SliceWedge(*data, static_cast<size_t>(slice - 1));
        const Point centre = SliceCentre(*data, static_cast<size_t>(slice - 1));
        PaintMark(centre.h, centre.v);
        // The marks sit on the slice's tip and on the outline's second and next to last points.
        // Both indexes rely on the outline having at least two points.
        PaintMark(wedge[1].h, wedge[1].v);
        PaintMark(wedge[wedge.size() - 2].h, wedge[wedge.size() - 2].v);
    } else if (kind == GraphPartKind::ValueLabels) {
        PieLabels(document, LabelPass::Mark, {}, graph);
    }
}

// Follows the mouse along the slice's middle direction; true when its explode changed.
bool DragPieSlice(ChartDocument& document, Point start, Graph& graph) {
    PieChartData& data = TakeData(graph);
    const int slice = PartIndexOf(graph.selectedPart);
    // The explode is kept as a fraction of the radius, so a pie without a radius has nothing to
    // measure the drag against.
    if (slice < 1 || static_cast<size_t>(slice) > data.slices.size() || data.radius <= 0) {
        return false;
    }
    PieSlice& dragged = data.slices[static_cast<size_t>(slice - 1)];
    const int32_t middle = data.startAngle + dragged.start + dragged.arc / 2;
    // The length of 100 has no meaning of its own; only the signs and the relative size of the two
    // parts are used.
    const Point direction = PolarOffset(middle, toolbox::IntegerToFixed(100));
    // The mouse is followed along one axis only, the one the slice's direction leans to, and a tie
    // goes to the vertical. With a direction of h -87, v 50, moving the mouse 10 pixels left gives
    // a movement of +10.
    const bool alongH = std::abs(direction.v) < std::abs(direction.h);
    const int sign = (alongH ? direction.h : direction.v) < 0 ? -1 : 1;
    // From fraction to distance: a radius of 80 and an explode of 0.25 start the drag at 20
    // pixels.
    const Fixed initial = toolbox::MultiplyFixed(data.radius, dragged.explode);
    const auto trace = [&](Fixed distance) {
        const Point centre = DiscOf(data).centre + PolarOffset(middle, distance);
        const std::vector<Point> wedge =
            TracePieWedge(centre, data.radius, data.startAngle + dragged.start, dragged.arc);
        toolbox::MoveTo(wedge.front().h, wedge.front().v);
        for (const Point point : wedge) toolbox::LineTo(point.h, point.v);
    };
    // In this mode, drawing the same outline a second time removes it, so each trace must be
    // paired with another at the same distance.
    toolbox::SetPenMode(TransferMode::PatternXor);
    Fixed drawn = initial;
    trace(drawn);
    while (toolbox::StillDown()) {
        const Point mouse = toolbox::GetMouse();
        const int moved = sign * (alongH ? mouse.h - start.h : mouse.v - start.v);
        // The slice stops at the disc's centre: starting at 20 pixels, a movement of -35 gives 0
        // and not -15.
        const Fixed distance = std::max(initial + toolbox::IntegerToFixed(moved), 0);
        // Without this test a resting mouse would erase and redraw the outline over and over,
        // which flickers.
        if (distance == drawn) continue;
        // Erases the outline at the old distance; the trace after the assignment draws it at the
        // new one.
        trace(drawn);
        drawn = distance;
        trace(drawn);
    }
    // Takes the last outline off the screen before the pen goes back to copying.
    trace(drawn);
    toolbox::SetPenMode(TransferMode::PatternCopy);
    dragged.explode = PieExplodeFor(drawn, data.radius);
    (void)document;
    return drawn != initial;
}

// The argument is the point where the drag began. A pie that changed is laid out again, because a
// moved slice can widen the drawn area. The answer is 1 for a change and 0 otherwise; without a
// document no answer is written.
ResultCode AnswerPieDrag(ChartDocument* document, const GraphArgument& argument,
                         GraphAnswer* answer, Graph& graph, bool& laidOut) {
    if (document == nullptr) return kNoError;
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    bool changed = false;
    if (kind == GraphPartKind::Legend) {
        changed = TrackLegendDrag(*document, ArgumentAs<Point>(argument), graph);
    } else if (kind == GraphPartKind::Series) {
        changed = DragPieSlice(*document, ArgumentAs<Point>(argument), graph);
    }
    if (changed) {
        RelayoutFlat(document, kPieLayout, graph);
        laidOut = true;
    }
    Answer(answer, changed ? 1 : 0);
    return kNoError;
}

// ---- Data, labels and tips ----

ResultCode SetPieData(ChartDocument* document, GraphData& data, Graph& graph) {
    // The counts have to be compared before the swap, while the graph still holds its old
    // categories. The swap then leaves the old lists with the caller, and the steps after it work
    // on the new ones.
    const bool recount = data.categories.count != graph.categories.count;
    std::swap(graph.seriesList, data.seriesList);
    std::swap(graph.categories, data.categories);
    std::swap(graph.seriesNames, data.seriesNames);
    if (recount) SizeSliceLists(document, graph);
    TakeData(graph).slices = BuildPieSlices(graph);
    return kNoError;
}

// The language's placements 0, 1 and 2 are the graph's none, centred (inside) and above (outside).
constexpr uint8_t kGraphPlacements[] = {label_placement::kNoLabels, label_placement::kCentred,
                                        label_placement::kAbove};

void GetPieLabels(ValueLabelsBlock& block, const Graph& graph) {
    for (size_t placement = 0; placement < std::size(kGraphPlacements); ++placement) {
        // A placement that the table lacks matches no entry and leaves the block's field as the
        // caller set it.
        if (graph.labelPlacement == kGraphPlacements[placement])
            block.placement = static_cast<int16_t>(placement);
    }
    // The block's content numbers are one higher than the graph's.
    block.content = static_cast<int16_t>(graph.labelContent + 1);
    block.option = graph.labelOption;
    // The format is given only to a caller that put a text in the block, and is cut to 255 bytes.
    if (block.format.has_value() && graph.labelFormat.text.has_value()) {
        const ByteVector& text = *graph.labelFormat.text;
        block.format = std::string(text.begin(), text.end()).substr(0, 255);
    }
}

void SetPieLabels(ChartDocument* document, ValueLabelsBlock& block, Graph& graph) {
    // The block's placement uses the pie's own numbering, so it is hidden behind 0 during the
    // shared call and restored afterwards for the caller. The graph's placement is then set here,
    // whatever the shared call left: 2 becomes kAbove, while 5 or -1 keeps the earlier placement.
    const int16_t placement = block.placement;
    block.placement = 0;
    const uint8_t kept = graph.labelPlacement;
    SetValueLabels2D(block, graph);
    graph.labelPlacement =
        placement >= 0 && static_cast<size_t>(placement) < std::size(kGraphPlacements)
            ? kGraphPlacements[placement]
            : kept;
    block.placement = placement;
    RelayoutFlat(document, kPieLayout, graph);
}

void FindPieTip(ChartDocument* document, TipBlock& block, const Graph& graph) {
    const int slice = SliceAt(block.point, graph);
    // Off the slices the block stays untouched, so the caller's initial values show that there is
    // no tip.
    if (slice == 0) return;
    block.element = static_cast<int16_t>(slice);
    block.series = 1;
    block.text = BuildTipText(document, graph, slice, 1);
}

// The start angle: asked, set, chosen in the dialog, and saved with the graph.
std::optional<ResultCode> AnswerPieOptionMessage(ChartDocument* document, GraphMessage message,
                                                 const GraphArgument& argument, GraphAnswer* answer,
                                                 Graph& graph, bool& laidOut) {
    switch (message) {
        case GraphMsgGetOptions:
            AnswerOptions(answer, {TakeData(graph).startAngle});
            return kNoError;
        case GraphMsgSetOptions:
            if (const GraphOptions* options = ArgumentAs<const GraphOptions*>(argument)) {
                // Angles from 0 to 359 are taken; 360 or a negative one leaves the old angle,
                // though the layout still runs.
                if (!options->empty() && (*options)[0] >= 0 && (*options)[0] < kFullCircle) {
                    TakeData(graph).startAngle = (*options)[0];
                }
            }
            RelayoutFlat(document, kPieLayout, graph);
            // This must come after the relayout, because LayoutPieChart clears the flag when it
            // has a document.
            graph.dirty = 1;
            return kNoError;
        case GraphMsgOptionsDialog:
            // When the dialog reports no change, no answer is written and the layout stays as it
            // is.
            if (RunPieOptionsDialog(graph)) {
                RelayoutFlat(document, kPieLayout, graph);
                graph.dirty = 1;
                laidOut = true;
                Answer(answer, 1);
            }
            return kNoError;
        case GraphMsgGetSaveData:
            AnswerSaveData(answer, PieSaveData(TakeData(graph), SaveOrder(argument)));
            return kNoError;
        // No value means that the message is not among those handled here, which differs from
        // returning a result code.
        default: return std::nullopt;
    }
}

// The value labels and the tips of the slices.
std::optional<ResultCode> AnswerPieLabelMessage(ChartDocument* document, GraphMessage message,
                                                const GraphArgument& argument, Graph& graph) {
    switch (message) {
        case GraphMsgGetLabels:
            if (ValueLabelsBlock* block = ArgumentAs<ValueLabelsBlock*>(argument)) {
                GetPieLabels(*block, graph);
            }
            return kNoError;
        case GraphMsgSetLabels:
            if (ValueLabelsBlock* block = ArgumentAs<ValueLabelsBlock*>(argument)) {
                SetPieLabels(document, *block, graph);
            }
            return kNoError;
        case GraphMsgGetTip:
            if (TipBlock* block = ArgumentAs<TipBlock*>(argument)) {
                FindPieTip(document, *block, graph);
            }
            return kNoError;
        default: return std::nullopt;
    }
}

// The centre follows the graph when it moves.
void MovePie(const GraphArgument& argument, Graph& graph) {
    const Point offset = ArgumentAs<Point>(argument);
    PieChartData& data = TakeData(graph);
    // Radius and angles do not depend on the position, so a move needs no new layout: a centre at
    // h 100 moved by 15 is simply at 115.
    data.centreH = static_cast<int16_t>(data.centreH + offset.h);
    data.centreV = static_cast<int16_t>(data.centreV + offset.v);
}

// New data, or data changed in place: the graph is laid out again.
ResultCode ChangePieData(ChartDocument* document, GraphMessage message,
                         const GraphArgument& argument, Graph& graph, bool& laidOut) {
    if (message == GraphMsgSetData) {
        if (GraphData* data = ArgumentAs<GraphData*>(argument)) {
            const ResultCode result = SetPieData(document, *data, graph);
            if (result != kNoError) return result;
        }
    }
    RelayoutFlat(document, kPieLayout, graph);
    laidOut = true;
    return kNoError;
}

// Answers the messages in which a pie differs from other flat graphs. The label messages and the
// option messages have their own functions, and the latter gives no value for whatever is left
// over.
std::optional<ResultCode> AnswerPieMessage(ChartDocument* document, GraphMessage message,
                                           const GraphArgument& argument, GraphAnswer* answer,
                                           Graph& graph, bool& laidOut) {
    switch (message) {
        case GraphMsgDispose: TakeData(graph).slices.clear(); return kNoError;
        case GraphMsgAcceptType:
            if (IsDateGraph(graph)) return kCannotBePlotted;
            CheckLabelSettings(graph);
            NormalizeTipSettings(graph);
            return kNoError;
        case GraphMsgDuplicate: CopyTypeDataFrom<PieChartData>(argument, graph); return kNoError;
        case GraphMsgDraw:
            if (document != nullptr) DrawPieChart(*document, graph);
            return kNoError;
        case GraphMsgMoved: MovePie(argument, graph); return kNoError;
        case GraphMsgDrawSelection:
            if (document != nullptr) DrawPieSelection(*document, graph);
            return kNoError;
        // Nothing is done at this point, as the message is listed in kPieCheckedAfter, where
        // PieRelayoutCheck compares the frame with the new bounds.
        case GraphMsgBoundsChanged: return kNoError;
        case GraphMsgSetData:
        case GraphMsgDataChanged: return ChangePieData(document, message, argument, graph, laidOut);
        case GraphMsgLayout: RelayoutFlat(document, kPieLayout, graph); return kNoError;
        case GraphMsgIsTransposed: Answer(answer, 0); return kNoError;
        case GraphMsgHitPart:
            if (document != nullptr) {
                Answer(answer, HitTestPieChart(*document, ArgumentAs<Point>(argument), graph));
            }
            return kNoError;
        case GraphMsgTrackDrag: return AnswerPieDrag(document, argument, answer, graph, laidOut);
        case GraphMsgAttributeMenus:
            // The mask can only take menus away from those of the shared 2D graphs, never add one.
            Answer(answer, static_cast<int32_t>(AttributeMenus2D(graph) & kPieMenus));
            return kNoError;
        case GraphMsgGetLabels:
        case GraphMsgSetLabels:
        case GraphMsgGetTip: return AnswerPieLabelMessage(document, message, argument, graph);
        case GraphMsgGetBarOffsets:
        case GraphMsgSetBarOffsets: return kGraphNotHandled;
        default: return AnswerPieOptionMessage(document, message, argument, answer, graph, laidOut);
    }
}

}  // namespace

ResultCode PieChartHandler(ChartDocument* document, GraphMessage message,
                           const GraphArgument& argument, GraphAnswer* answer, Graph& graph) {
    // Init is answered apart from the rest because it fills the type's data, from the saved block
    // if there is one and from the graph's values if not.
    if (message == GraphMsgInit) return InitPieChart(document, argument, graph);
    return HandleFlatMessage(document, message, argument, answer, graph, kPieLayout,
                             AnswerPieMessage);
}

// Sets the explode of one slice, counted from 1, or of all slices when the number is 0. A percent
// of 25 is stored as 0.25 of the radius. Numbers out of range change nothing and still return
// kNoError; the upper limit on the percent keeps the 16-bit cast below exact.
ResultCode SetPieExplode(ChartDocument* document, int slice, int percent, Graph& graph) {
    PieChartData& data = TakeData(graph);
    const int count = static_cast<int>(data.slices.size());
    if (slice < 0 || slice > count || percent < 0 || percent > INT16_MAX) return kNoError;
    const Fixed explode = toolbox::FixedRatio(static_cast<int16_t>(percent), 100);
    for (int index = 0; index < count; ++index) {
        if (slice == 0 || slice == index + 1)
            data.slices[static_cast<size_t>(index)].explode = explode;
    }
    RelayoutFlat(document, kPieLayout, graph);
    // This call does not come in as a message to PieChartHandler, so the check of the frame
    // against the bounds is made here.
    PieRelayoutCheck(document, graph);
    return kNoError;
}

// Writes the 20-byte block, the table's length, the slice count and the slices. Three slices take
// 20 + 4 + 2 + 24 = 50 bytes. The order of the fields must match PieDataFromStored.
ByteVector PieSaveData(const PieChartData& data, ByteOrder order) {
    ByteWriter writer(order);
    writer.I32(0);
    writer.I32(data.radius);
    writer.I16(data.centreH);
    writer.I16(data.centreV);
    writer.I16(data.startAngle);
    writer.Zeros(kPieBlockSize - 14);
    // The length covers the count as well as the slices, so three slices give 26.
    writer.I32(static_cast<int32_t>(2 + kSliceSize * data.slices.size()));
    writer.I16(static_cast<int16_t>(data.slices.size()));
    for (const PieSlice& slice : data.slices) {
        writer.I32(slice.explode);
        writer.I16(slice.start);
        writer.I16(slice.arc);
    }
    return writer.Take();
}

// Reads the block and the slice table, and stops early when bytes are lacking: the slices then
// stay empty. Only version 0 has the short block; taking one form for the other would read the
// table's length from the wrong place.
PieChartData PieDataFromStored(ByteSpan stored, ByteOrder order, int32_t version) {
    PieChartData data;
    ByteReader reader(stored, order);
    reader.I32();
    data.radius = reader.I32();
    data.centreH = reader.I16();
    data.centreV = reader.I16();
    data.startAngle = reader.I16();
    reader.Skip(
        std::min(reader.Remaining(), (version == 0 ? kOldPieBlockSize : kPieBlockSize) - 14));
    const int32_t length = reader.I32();
    // A length below 2 has no room even for the count.
    if (!reader.Ok() || length < kSliceCountSize) return data;
    // The table is read from its own bytes: its length and its count are held to what is there.
    ByteReader table(
        reader.Bytes(std::min<size_t>(static_cast<size_t>(length), reader.Remaining())), order);
    const int16_t count = table.I16();
    // The count is believed only as far as whole slices are there: a table of 26 bytes that claims
    // 5 slices has 24 bytes after its count, so 3 are read. A negative count gives none.
    const size_t fits = table.Remaining() / kSliceSize;
    const size_t slices = std::min(static_cast<size_t>(std::max<int16_t>(count, 0)), fits);
    data.slices.resize(slices);
    for (PieSlice& slice : data.slices) {
        slice.explode = table.I32();
        slice.start = table.I16();
        slice.arc = table.I16();
    }
    return data;
}

}  // namespace kz::chart
