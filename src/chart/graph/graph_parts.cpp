// The bodies of the part, undo, data, value-label and tip messages that the flat chart types
// share, and the selection marks.
#include <algorithm>

#include "chart/document/chart_document.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/value_labels.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/events.h"

namespace kz::chart {

namespace {

// The language numbers series in hundreds: series 3 is 300 there.
constexpr int32_t kSeriesInLanguage = 100;
constexpr int32_t kLanguageValueAxis = 2;
constexpr int kMarkBefore = 3;
constexpr int kMarkAfter = 4;
constexpr int16_t kLastPlacement = 10;
// Counted from 0, as the graph stores it; the block's content is one higher, so 5 is the last
// value accepted from outside.
constexpr int16_t kLastContent = 4;
constexpr int16_t kLastOption = 3;
constexpr int16_t kMostDepth = 100;
// Also the limit for a finished tip text, not just for number formats.
constexpr size_t kLongestFormat = 255;

// Both bases leave the low ten bits clear, so each part mask only adds to them. The legend's mask
// is the area and text masks joined, 0x3E0 | 0x00F = 0x3EF, as a legend has a pen, a fill and a
// text style.
constexpr uint32_t kMenus2DBase = 0x2F6D800;
constexpr uint32_t kMenus3DBase = 0x2BFF800;
constexpr uint32_t kAreaMenus = 0x3E0;
constexpr uint32_t kLegendMenus = 0x3EF;
constexpr uint32_t kLineMenus = 0x380;
constexpr uint32_t kTextMenus = 0x00F;
constexpr uint32_t kValueLabelMenus = 0x06F;

// A range test, so it rests on the order of the enum: any kind placed between Axis and MinorGrid
// is treated as an axis part by the language conversions below.
bool AxisKind(GraphPartKind kind) {
    return kind >= GraphPartKind::Axis && kind <= GraphPartKind::MinorGrid;
}

// Axes count from 0, unlike series, which count from 1.
bool ValidAxis(int index, const Graph& graph) {
    return index >= 0 && index < graph.AxisCount();
}

// The lower bound is tested before the cast, since a negative index would turn into a huge
// unsigned one.
bool ValidSeries(int index, size_t count) {
    return index >= 1 && static_cast<size_t>(index) <= count;
}

// Entry `index` (from 1) of a per-series list, or null; const when the list is.
template <typename List>
auto SeriesEntryOf(List& list, int index) -> decltype(&list[0]) {
    // Series 1 is entry 0. The pointer goes into the list itself, so it must not be kept across a
    // change of the list's length.
    return ValidSeries(index, list.size()) ? &list[static_cast<size_t>(index - 1)] : nullptr;
}

// The attribute of a part, or null; const when the graph is.
template <typename G>
auto PenOf(GraphPartKind kind, int index, G& graph) -> decltype(&graph.plotPen) {
    // Null means either that the part has no pen or that its index is out of range; the callers
    // treat both alike and change nothing.
    switch (kind) {
        case GraphPartKind::PlotArea: return &graph.plotPen;
        case GraphPartKind::Legend: return &graph.legend.pen;
        case GraphPartKind::Axis:
            return ValidAxis(index, graph) ? &graph.axes[static_cast<size_t>(index)].pen : nullptr;
        case GraphPartKind::MajorGrid:
            // Mind the names: major lines use penB and minor lines penA.
            return ValidAxis(index, graph) ? &graph.grids[static_cast<size_t>(index)].penB
                                           : nullptr;
        case GraphPartKind::MinorGrid:
            return ValidAxis(index, graph) ? &graph.grids[static_cast<size_t>(index)].penA
                                           : nullptr;
        case GraphPartKind::Series: return SeriesEntryOf(graph.seriesPens, index);
        default: return nullptr;
    }
}

// The fill counterpart of PenOf. For value labels the index is a series number, as it is for a
// series, and the list consulted is labelFills.
template <typename G>
auto PaintOf(GraphPartKind kind, int index, G& graph) -> decltype(&graph.plotFill) {
    switch (kind) {
        case GraphPartKind::PlotArea: return &graph.plotFill;
        case GraphPartKind::Legend: return &graph.legend.fill;
        case GraphPartKind::Series: return SeriesEntryOf(graph.seriesFills, index);
        case GraphPartKind::ValueLabels: return SeriesEntryOf(graph.labelFills, index);
        default: return nullptr;
    }
}

// Text attributes exist for the legend, axis labels, axis titles and value labels; other kinds
// give null. An axis title keeps its style inside its nested labels record.
template <typename G>
auto TextOf(GraphPartKind kind, int index, G& graph) -> decltype(&graph.legend.style) {
    switch (kind) {
        case GraphPartKind::Legend: return &graph.legend.style;
        case GraphPartKind::AxisLabels:
            return ValidAxis(index, graph) ? &graph.axisLabels[static_cast<size_t>(index)].style
                                           : nullptr;
        case GraphPartKind::AxisTitle:
            return ValidAxis(index, graph)
                       ? &graph.axisTitles[static_cast<size_t>(index)].labels.style
                       : nullptr;
        case GraphPartKind::ValueLabels: return SeriesEntryOf(graph.labelStyles, index);
        default: return nullptr;
    }
}

// Records which part is changed and how. The caller stores the replaced value beside it, and must
// do so before applying the change. There is one undo record, so the previous one is lost.
void SaveUndo(GraphUndoKind kind, int16_t flags, GraphPartKind part, int index, Graph& graph) {
    graph.undo.kind = kind;
    graph.undo.flags = flags;
    graph.undo.partKind = static_cast<int16_t>(part);
    graph.undo.partIndex = static_cast<int16_t>(index);
}

// The legend's rectangle is kept relative to the plot's top-left corner; this gives it in the
// coordinates of the other parts.
Rect LegendInGraph(const Graph& graph) {
    return graph.legend.rect.Moved(graph.plotRect.left, graph.plotRect.top);
}

// Widens 8 bits to 16 by repeating the byte: 0x80 * 257 = 0x8080 and 0xFF gives 0xFFFF, so full
// intensity stays full.
uint16_t Component(int32_t colour, int shift) {
    return static_cast<uint16_t>(((static_cast<uint32_t>(colour) >> shift) & 0xFF) * 257);
}

// The reverse of Component: the high byte of each value is kept, so 0x8080 goes back to 0x80. The
// components sit at bits 24, 16 and 8, and the low byte comes out 0.
int32_t PackedColour(const std::array<uint16_t, 3>& rgb) {
    return static_cast<int32_t>(static_cast<uint32_t>(rgb[0] >> 8) << 24 |
                                static_cast<uint32_t>(rgb[1] >> 8) << 16 |
                                static_cast<uint32_t>(rgb[2] >> 8) << 8);
}

}  // namespace

// ---- Part codes ----

int32_t PartToLanguage(int32_t part) {
    const GraphPartKind kind = PartKindOf(part);
    const int index = PartIndexOf(part);
    // Any axis other than the category axis is reported as 2.
    if (AxisKind(kind)) return index == kCategoryAxis ? 0 : kLanguageValueAxis;
    if (kind == GraphPartKind::Series) return index * kSeriesInLanguage;
    return index;
}

int32_t PartFromLanguage(GraphPartKind kind, int32_t value) {
    if (AxisKind(kind)) {
        if (value == 0) return MakePartCode(kind, kCategoryAxis);
        if (value == kLanguageValueAxis) return MakePartCode(kind, kValueAxis);
        // Only 0 and 2 name an axis; a value such as 1 gives part code 0.
        return 0;
    }
    if (kind == GraphPartKind::Series || kind == GraphPartKind::ValueLabels) {
        // The division drops the remainder, so 250 names series 2. Values from 0 to 99 give series
        // 0, which the attribute lookups refuse because series count from 1.
        const int32_t series = value / kSeriesInLanguage;
        // Keeps the index within 16 bits, the width in which the undo record stores it.
        if (series < 0 || series > INT16_MAX) return 0;
        return MakePartCode(kind, series);
    }
    return MakePartCode(kind, 0);
}

int32_t AddressedPart(const PartAddress& address, const Graph& graph) {
    // Only the exact value 1 picks the selection; otherwise kind and index are converted.
    if (address.useSelection == 1) return graph.selectedPart;
    return PartFromLanguage(address.kind, address.index);
}

// ---- Attributes ----

bool GetPartPen2D(GraphPartKind kind, int index, ChartPen& pen, const Graph& graph) {
    const ChartPen* found = PenOf(kind, index, graph);
    // On false the caller's pen is left untouched; the paint and text getters below do the same.
    if (found == nullptr) return false;
    pen = *found;
    return true;
}

bool GetPartPaint2D(GraphPartKind kind, int index, ChartPaint& paint, const Graph& graph) {
    const ChartPaint* found = PaintOf(kind, index, graph);
    if (found == nullptr) return false;
    paint = *found;
    return true;
}

bool GetPartText2D(GraphPartKind kind, int index, TextStyle& style, const Graph& graph) {
    const TextAttr* found = TextOf(kind, index, graph);
    if (found == nullptr) return false;
    // The graph stores packed colours while callers work with three 16-bit components, hence the
    // conversion instead of a plain copy.
    style = TextStyleFromAttr(*found);
    return true;
}

void ApplyPaintFlags(int16_t flags, const ChartPaint& from, ChartPaint& to) {
    if (flags & kChangePattern) {
        to.paintKind = from.paintKind;
        to.pattern = from.pattern;
    }
    // Runs after the pattern step, so with both flags set the paint ends as a shade whatever kind
    // `from` has.
    if (flags & kChangeShade) {
        to.paintKind = PaintKind::Shade;
        to.SetShade(from.Shade());
    }
    if (flags & kChangeColour) to.colour = from.colour;
}

void ApplyPenFlags(int16_t flags, const ChartPen& from, ChartPen& to) {
    // Pens and paints share the meaning of the first three flags; the width flag passes through
    // here without effect.
    ApplyPaintFlags(flags, from.paint, to.paint);
    if (flags & kChangeWidth) to.penWidth = from.penWidth;
}

void ApplyTextFlags(int16_t flags, const TextStyle& from, TextStyle& to) {
    if (flags & kChangeFont) to.font = from.font;
    if (flags & kChangeSize) to.size = from.size;
    if (flags & kChangeStyle) {
        // Toggling flips just the bits set in `from`: 3 ^ 1 = 2 clears bit 0 and keeps bit 1. The
        // toggle flag does nothing unless kChangeStyle is set too.
        to.style =
            (flags & kToggleStyle) ? static_cast<int16_t>(to.style ^ from.style) : from.style;
    }
    if (flags & kChangeTextColour) to.rgb = from.rgb;
}

TextStyle TextStyleFromAttr(const TextAttr& attr) {
    return {attr.font,
            attr.style,
            attr.size,
            {Component(attr.colour, 24), Component(attr.colour, 16), Component(attr.colour, 8)}};
}

// Takes the old attributes by value and overwrites only what a TextStyle carries, so anything else
// in them is kept. The style is cut to its low byte.
TextAttr TextAttrFromStyle(const TextStyle& style, TextAttr attr) {
    attr.font = style.font;
    attr.size = style.size;
    attr.style = static_cast<uint8_t>(style.style);
    attr.colour = PackedColour(style.rgb);
    return attr;
}

int16_t SetPartPen2D(GraphPartKind kind, int index, int16_t flags, const ChartPen& pen,
                     Graph& graph) {
    ChartPen* found = PenOf(kind, index, graph);
    // An unknown part returns before SaveUndo, so a failed change does not cost the user the
    // previous undo.
    if (found == nullptr) return 0;
    SaveUndo(GraphUndoKind::Pen, flags, kind, index, graph);
    graph.undo.pen = *found;
    ApplyPenFlags(flags, pen, *found);
    return flags;
}

int16_t SetPartPaint2D(GraphPartKind kind, int index, int16_t flags, const ChartPaint& paint,
                       Graph& graph) {
    ChartPaint* found = PaintOf(kind, index, graph);
    if (found == nullptr) return 0;
    SaveUndo(GraphUndoKind::Paint, flags, kind, index, graph);
    graph.undo.paint = *found;
    ApplyPaintFlags(flags, paint, *found);
    // The legend shows a series by its own copy of the fill, so the same flags go to the swatch.
    // Undo comes back through this function and so restores the swatch as well.
    if (kind == GraphPartKind::Series) {
        if (LegendItem* item = SeriesEntryOf(graph.legend.items, index)) {
            ApplyPaintFlags(flags, paint, item->swatch);
        }
    }
    return flags;
}

int16_t SetPartText2D(GraphPartKind kind, int index, int16_t flags, const TextStyle& style,
                      Graph& graph) {
    TextAttr* found = TextOf(kind, index, graph);
    if (found == nullptr) return 0;
    SaveUndo(GraphUndoKind::TextAttributes, flags, kind, index, graph);
    // The change is worked out on a TextStyle, the form the flags apply to and the undo record
    // keeps, and then packed back over the old attributes.
    graph.undo.text = TextStyleFromAttr(*found);
    TextStyle changed = graph.undo.text;
    ApplyTextFlags(flags, style, changed);
    *found = TextAttrFromStyle(changed, *found);
    return flags;
}

bool UndoGraphAttribute(Graph& graph) {
    // A copy is essential: the setters overwrite graph.undo with the current value before applying
    // the argument, so passing graph.undo's own paint or pen would put back what is already there.
    // That overwriting is also what makes a second undo a redo.
    const GraphUndo saved = graph.undo;
    const auto kind = static_cast<GraphPartKind>(saved.partKind);
    constexpr int16_t kEverything = 0xF;
    switch (saved.kind) {
        case GraphUndoKind::Paint:
            // The shade flag is left out, since applying it would force the kind to Shade even
            // when the saved paint had another kind.
            return SetPartPaint2D(kind, saved.partIndex, kChangePattern | kChangeColour,
                                  saved.paint, graph) != 0;
        case GraphUndoKind::Pen:
            return SetPartPen2D(kind, saved.partIndex,
                                kChangePattern | kChangeColour | kChangeWidth, saved.pen,
                                graph) != 0;
        case GraphUndoKind::TextAttributes:
            // Without the toggle flag the saved style replaces the current one; with it, the two
            // would be combined by exclusive or.
            return SetPartText2D(kind, saved.partIndex, kEverything & ~kToggleStyle, saved.text,
                                 graph) != 0;
        // The legend has no setter to go through, so the current place is exchanged with the saved
        // one by hand, leaving the kind as LegendMove for the next undo.
        case GraphUndoKind::LegendMove:
            graph.undo.placeH = graph.legend.placeH;
            graph.undo.placeV = graph.legend.placeV;
            graph.undo.legendRect = graph.legend.rect;
            graph.legend.placeH = saved.placeH;
            graph.legend.placeV = saved.placeV;
            graph.legend.rect = saved.legendRect;
            return true;
        default: return false;
    }
}

// ---- Data ----

ResultCode ReplaceGraphData(ChartDocument* document, int minimum, GraphData& data, Graph& graph) {
    // Tested before anything is moved, so on failure the caller still owns all of its data.
    if (data.categories.count < minimum) return kNotEnoughData;
    graph.seriesList = std::move(data.seriesList);
    graph.categories = std::move(data.categories);
    graph.seriesNames = std::move(data.seriesNames);
    // Moved-from members have unspecified contents; this leaves the caller a block that is empty
    // for certain.
    data = GraphData{};
    // Counted from the new data, so the lists below grow or shrink to match it. The legend is
    // refreshed only after the fills have their new length.
    const int series = SeriesCount(graph);
    SetFillListCount(document, FillDefaults::Document, series, graph.seriesFills);
    SetPenListCount(series, graph.seriesPens);
    // The value-label lists are kept in step for flat graphs only.
    if (graph.is2D == 1) {
        SetFillListCount(document, FillDefaults::Empty, series, graph.labelFills);
        SetTextAttrListCount(series, graph.labelStyles);
    }
    UpdateLegendTexts(graph);
    SetLegendSwatches(graph);
    // A logarithmic graph stays logarithmic with the new data; any other kind is chosen again from
    // the series.
    graph.valueKind = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic)
                          ? graph.valueKind
                          : GraphValueKindFor(graph.seriesList);
    graph.dirty = 1;
    return kNoError;
}

// ---- The legend dragged ----

bool TrackLegendDrag(ChartDocument& document, Point start, Graph& graph) {
    const ScopedChartPen pen(document);
    toolbox::ResetPen();
    // Drawing the same outline twice in this mode restores the pixels below, so every FrameRect
    // here has a partner that erases it.
    toolbox::SetPenMode(TransferMode::PatternXor);
    const Rect legend = LegendInGraph(graph);
    Point last = start;
    toolbox::FrameRect(legend);
    while (toolbox::StillDown()) {
        const Point now = toolbox::GetMouse();
        if (now == last) continue;
        // Erases at the old offset, which is why `last` may be updated only after this call.
        toolbox::FrameRect(legend.Moved(last.h - start.h, last.v - start.v));
        last = now;
        toolbox::FrameRect(legend.Moved(last.h - start.h, last.v - start.v));
    }
    // Removes the last outline, also when the mouse did not move at all.
    toolbox::FrameRect(legend.Moved(last.h - start.h, last.v - start.v));
    const int dh = last.h - start.h;
    const int dv = last.v - start.v;
    // A plain click, or a drag that ends where it began, leaves the layout and the undo record as
    // they were.
    if (dh == 0 && dv == 0) return false;
    graph.layoutFlag = static_cast<uint8_t>(1);
    // The emptied bounds no longer match the object's size, so PlaceGraph asks for a new layout at
    // the next drawing.
    graph.bounds = Rect{};
    // Has to be taken before the legend's rectangle and place are changed below.
    graph.undo = GraphUndo{.kind = GraphUndoKind::LegendMove,
                           .placeH = graph.legend.placeH,
                           .placeV = graph.legend.placeV,
                           .legendRect = graph.legend.rect};
    // The rectangle is relative to the plot, but a distance is the same in both systems, so the
    // offset can be added directly.
    graph.legend.rect = graph.legend.rect.Moved(dh, dv);
    graph.legend.placeH = 0;
    graph.legend.placeV = 0;
    return true;
}

// ---- Hits ----

bool HitAxisLabels2D(int& axis, Point point, const Graph& graph) {
    // The category axis is tried first and wins where the two rectangles overlap. `axis` is
    // written only on a hit.
    for (const int index : {kCategoryAxis, kValueAxis}) {
        if (graph.axisLabels[static_cast<size_t>(index)].rect.Contains(point)) {
            axis = index;
            return true;
        }
    }
    return false;
}

bool HitAxisTitle2D(int& axis, Point point, const Graph& graph) {
    for (const int index : {kCategoryAxis, kValueAxis}) {
        if (graph.axisTitles[static_cast<size_t>(index)].labels.rect.Contains(point)) {
            axis = index;
            return true;
        }
    }
    return false;
}

bool HitAxisLine2D(int& axis, Point point, const Graph& graph) {
    for (const int index : {kCategoryAxis, kValueAxis}) {
        // Tests the same rectangle that DrawPartMarks2D puts marks on for a selected axis.
        if (graph.axes[static_cast<size_t>(index)].lineRect.Contains(point)) {
            axis = index;
            return true;
        }
    }
    return false;
}

// ---- Marks ----

void PaintMark(int h, int v) {
    // Rectangles are given as top, left, bottom, right, with the last two exclusive: h = 10 covers
    // 7 to 13, seven pixels centred on the point.
    toolbox::PaintRect({v - kMarkBefore, h - kMarkBefore, v + kMarkAfter, h + kMarkAfter});
}

void PaintMarks(std::span<const Point> points) {
    for (const Point point : points) PaintMark(point.h, point.v);
}

void PaintRectMarks(const Rect& rect) {
    const int middleH = (rect.left + rect.right) / 2;
    const int middleV = (rect.top + rect.bottom) / 2;
    // Points are {v, h}. The eight marks run clockwise from the top-left corner, taking in the
    // middle of each side.
    const Point marks[] = {{rect.top, rect.left},     {rect.top, middleH},
                           {rect.top, rect.right},    {middleV, rect.right},
                           {rect.bottom, rect.right}, {rect.bottom, middleH},
                           {rect.bottom, rect.left},  {middleV, rect.left}};
    PaintMarks(marks);
}

void PaintLineMarks(const Rect& rect) {
    const int middleH = (rect.left + rect.right) / 2;
    const int middleV = (rect.top + rect.bottom) / 2;
    // The rectangle is taken as a line along its longer side and marked at both ends; with equal
    // sides it counts as vertical.
    if (rect.Width() > rect.Height()) {
        PaintMark(rect.left, middleV);
        PaintMark(rect.right, middleV);
    } else {
        PaintMark(middleH, rect.top);
        PaintMark(middleH, rect.bottom);
    }
}

void DrawPartMarks2D(ChartDocument& document, GraphOrientation orientation, Graph& graph) {
    const GraphPartKind kind = PartKindOf(graph.selectedPart);
    const int index = PartIndexOf(graph.selectedPart);
    // Meaningful only for the axis kinds; for the others the index means something else and the
    // result is not used.
    const bool axis = ValidAxis(index, graph);
    switch (kind) {
        case GraphPartKind::PlotArea: PaintRectMarks(graph.plotRect); return;
        case GraphPartKind::Legend: PaintRectMarks(LegendInGraph(graph)); return;
        case GraphPartKind::Axis:
            if (axis) PaintLineMarks(graph.axes[static_cast<size_t>(index)].lineRect);
            return;
        case GraphPartKind::AxisLabels:
            if (axis) PaintRectMarks(graph.axisLabels[static_cast<size_t>(index)].rect);
            return;
        case GraphPartKind::AxisTitle:
            if (axis) PaintRectMarks(graph.axisTitles[static_cast<size_t>(index)].labels.rect);
            return;
        case GraphPartKind::MajorGrid:
        case GraphPartKind::MinorGrid:
            if (axis) {
                // Grid lines have no single rectangle to mark, so the orientation and the axis are
                // handed on with the step to be marked.
                MarkGrid(document, orientation, index == kValueAxis,
                         kind == GraphPartKind::MajorGrid ? GridStep::Major : GridStep::Minor,
                         graph);
            }
            return;
        default: return;
    }
}

// ---- Depth and value labels ----

void GetGraphDepth2D(DepthBlock& block, const Graph& graph) {
    block.horizontal = graph.depthH;
    block.vertical = graph.depthV;
}

void SetGraphDepth2D(const DepthBlock& block, Graph& graph) {
    // Each number is judged on its own: with 150 and 20 the horizontal depth stays as it was and
    // the vertical one becomes 20. The graph is marked dirty either way.
    if (block.horizontal >= -kMostDepth && block.horizontal <= kMostDepth) {
        graph.depthH = block.horizontal;
    }
    if (block.vertical >= -kMostDepth && block.vertical <= kMostDepth)
        graph.depthV = block.vertical;
    graph.dirty = 1;
}

void GetValueLabels2D(ValueLabelsBlock& block, const Graph& graph) {
    block.placement = graph.labelPlacement;
    block.content = static_cast<int16_t>(graph.labelContent + 1);
    block.option = graph.labelOption;
    // The caller asks for the format by putting any string in the block; it is overwritten here,
    // cut to 255 characters, and is empty when the graph has no format.
    if (block.format.has_value()) {
        const StoredHandle& text = graph.labelFormat.text;
        block.format = text.has_value() ? std::string(text->begin(), text->end()) : std::string();
        if (block.format->size() > kLongestFormat) block.format->resize(kLongestFormat);
    }
}

void SetValueLabels2D(const ValueLabelsBlock& block, Graph& graph) {
    if (block.placement >= 0 && block.placement <= kLastPlacement) {
        graph.labelPlacement = static_cast<uint8_t>(block.placement);
    }
    // Shifts the range 1 to 5 to the stored 0 to 4. Values outside a range are skipped without an
    // error, and the other settings still apply.
    if (block.content - 1 >= 0 && block.content - 1 <= kLastContent) {
        graph.labelContent = static_cast<uint8_t>(block.content - 1);
    }
    if (block.option >= 0 && block.option <= kLastOption) {
        graph.labelOption = static_cast<uint8_t>(block.option);
    }
    if (block.format.has_value()) {
        const std::string& text = *block.format;
        // An empty format is stored as no handle at all, which GetValueLabels2D reads back as an
        // empty string.
        graph.labelFormat.text =
            text.empty() ? StoredHandle() : ByteVector(text.begin(), text.end());
    }
    graph.dirty = 1;
}

uint32_t AttributeMenus2D(const Graph& graph) {
    switch (PartKindOf(graph.selectedPart)) {
        case GraphPartKind::PlotArea:
        case GraphPartKind::Series: return kMenus2DBase | kAreaMenus;
        case GraphPartKind::Legend: return kMenus2DBase | kLegendMenus;
        case GraphPartKind::Axis:
        case GraphPartKind::MajorGrid:
        case GraphPartKind::MinorGrid: return kMenus2DBase | kLineMenus;
        case GraphPartKind::AxisLabels:
        case GraphPartKind::AxisTitle: return kMenus2DBase | kTextMenus;
        case GraphPartKind::ValueLabels: return kMenus2DBase | kValueLabelMenus;
        default: return kMenus2DBase;
    }
}

uint32_t AttributeMenus3D(const Graph& graph) {
    switch (PartKindOf(graph.selectedPart)) {
        case GraphPartKind::PlotArea:
        case GraphPartKind::Series: return kMenus3DBase | kAreaMenus;
        case GraphPartKind::Legend: return kMenus3DBase | kLegendMenus;
        case GraphPartKind::Axis:
        case GraphPartKind::MajorGrid:
        case GraphPartKind::MinorGrid: return kMenus3DBase | kLineMenus;
        case GraphPartKind::AxisLabels:
        case GraphPartKind::AxisTitle: return kMenus3DBase | kTextMenus;
        // Value labels have no case of their own here, unlike in the flat version, and get the
        // base menus.
        default: return kMenus3DBase;
    }
}

// ---- Tip text ----

std::string BuildTipText(ChartDocument*, const Graph& graph, int element, int series) {
    const TipSettings& tips = graph.tipSettings;
    std::string text;
    if (tips.contents & kTipCategory) {
        text = SeriesItemText(graph.categories, element, NumberFormat{});
    }
    if (tips.contents & kTipSeriesName) {
        // Separators go in only when text precedes them. With all three contents on, category
        // East, series Sales and value 12 read "East / Sales : 12".
        if (!text.empty()) text += " / ";
        if (const LegendItem* item = SeriesEntryOf(graph.legend.items, series);
            item != nullptr && item->text.has_value()) {
            text.append(item->text->begin(), item->text->end());
        }
    }
    // The series number is checked because it indexes the list directly; out of range, the value
    // part is left out and the rest still shown.
    if ((tips.contents & kTipValue) && ValidSeries(series, graph.seriesList.size())) {
        if (!text.empty()) text += " : ";
        const DataSeries& values = graph.seriesList[static_cast<size_t>(series - 1)].values;
        constexpr uint8_t kPercentOnly = 1;
        if (tips.valueMode != kPercentOnly)
            text += SeriesItemText(values, element, tips.valueFormat);
        // Mode 0 gives the value alone, 1 the percentage alone, and any other mode both, with the
        // percentage in parentheses.
        if (tips.valueMode != 0) {
            const bool logarithmic =
                graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
            // The share is taken from magnitudes: fabs turns -30 into 30 before it is set against
            // the element's sum.
            AppendPercentage(
                PercentLine::Same,
                tips.valueMode == kPercentOnly ? PercentBrackets::None
                                               : PercentBrackets::Parentheses,
                std::fabs(SeriesValueAsReal(LogarithmicIf(logarithmic), element, values)),
                SumAbsValues(element, graph), text);
        }
    }
    if (text.size() > kLongestFormat) text.resize(kLongestFormat);
    return text;
}

}  // namespace kz::chart
