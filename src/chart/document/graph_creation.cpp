/*
 * Makes graph objects from data, places them, applies the style chosen at creation and changes
 * chart types. MakeGraphObject builds an object whose bounds start at the origin, and
 * AddGraphObject inserts it at an offset; both work out the frame afresh, so they need the same
 * placement and an unchanged view to agree. ApplyNewGraphStyle sets options of the graph's current
 * type or moves it to another type. Menu choices pass through a lookup and a possible question to
 * ChangeChartTypeOfObject, which styles reach without the question. The document's series fills
 * are prepared before a graph is made or changes type.
 */
#include "chart/document/graph_creation.h"

#include <algorithm>
#include <span>

#include "chart/chart_results.h"
#include "chart/document/chart_globals.h"
#include "chart/document/insertion.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/coordinates.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"
#include "chart/objects/objects.h"
#include "chart/types/area_chart.h"
#include "chart/types/column_chart.h"
#include "chart/types/line_chart.h"
#include "chart/types/three_d/graph_3d.h"
#include "chart/types/xy_chart.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

constexpr int kFirst3DType = static_cast<int>(ChartType::Column3D);
constexpr int kLast3DType = static_cast<int>(ChartType::Spike3D);

// Items 1 to 7 of the 2D menu and 1 to 6 of the 3D menu.
constexpr ChartType kFlatMenuTypes[] = {ChartType::Area, ChartType::Column,  ChartType::Line,
                                        ChartType::Pie,  ChartType::Picture, ChartType::Polar,
                                        ChartType::XY};
constexpr ChartType k3DMenuTypes[] = {ChartType::Column3D,   ChartType::Line3D,
                                      ChartType::Area3D,     ChartType::Surface3D,
                                      ChartType::Triangle3D, ChartType::Spike3D};
// The question before a flat graph changes its type: an item of the package's notes.
constexpr int16_t kPackageNotes = 14510;
constexpr int16_t kConfirmTypeChangeItem = 8;

// A 3D graph changes type without a question, as does any graph of a document that does not
// want type changes confirmed. Yields while the question is shown.
bool TypeChangeConfirmed(const ChartDocument& document, const Graph& graph) {
    if (graph.is2D != 1 || document.settings.confirmTypeChange == 0) return true;
    return ChartEpConfirm(toolbox::GetIndexedString(kPackageNotes, kConfirmTypeChangeItem).View());
}

// Rectangles that do not meet give an inverted result, with bottom above top or right before left,
// which IsEmptyRect reports as empty.
Rect Intersection(const Rect& a, const Rect& b) {
    return {std::max(a.top, b.top), std::max(a.left, b.left), std::min(a.bottom, b.bottom),
            std::min(a.right, b.right)};
}

bool IsEmptyRect(const Rect& rect) {
    return rect.bottom <= rect.top || rect.right <= rect.left;
}

// The place a new graph fills before the inset.
Rect NewGraphPlace(const ChartDocument& document, GraphPlacement placement) {
    const Rect page = RectToPixels(document, document.settings.pageBounds);
    if (placement == GraphPlacement::FitPage) return page;
    const Rect inView = Intersection(page, document.drawRect);
    // With the page wholly out of view the whole drawing area is used, so the graph may then lie
    // outside the page.
    return IsEmptyRect(inView) ? document.drawRect : inView;
}

// How a style sets the options of a new graph; a style without a row leaves them.
constexpr int16_t kStyleDepth = 10;
constexpr int16_t kFullOverlap = 100;

// The options that a style sets, by the type's own data.
struct StyleOptions {
    uint8_t horizontal = 0;
    uint8_t stacking = 0;
};
// Area styles 2 to 6 and column styles 3 to 8; index = style - 2.
constexpr StyleOptions kAreaStyles[] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
// Styles 3 and 4 have equal rows because style 4 differs only by its crossing in the middle,
// listed in kCrossMiddleStyles.
constexpr StyleOptions kColumnStyles[] = {{0, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 2}};
constexpr int kFirstColumnStackStyle = 5;
constexpr int kCrossMiddleStyles[] = {2, 4};
// A crossing that the style sets stays where it is when the graph is scaled again, as one that
// the user types into the category axis's dialog.
constexpr uint8_t kCrossingKept = 5;
constexpr size_t kCategoryAxis = 0;
// The second style of these types is another type.
constexpr int kOtherTypeStyle = 2;
// The 3D types whose second style sets one field of their block: the field's index.
struct Field3DStyle {
    ChartType type;
    size_t field;
};
constexpr Field3DStyle k3DStyles[] = {{ChartType::Column3D, 4},
                                      {ChartType::Surface3D, 1},
                                      {ChartType::Triangle3D, 0},
                                      {ChartType::Spike3D, 0}};

template <size_t N>
const StyleOptions* StyleRow(const StyleOptions (&rows)[N], int style) {
    const int index = style - 2;
    // Style 1 gives index -1 and a style past the end gives too large an index; both have no row.
    // Area style 4 gives index 2, the row {1, 0}.
    return index >= 0 && index < static_cast<int>(N) ? &rows[index] : nullptr;
}

bool StyleArea(int style, Graph& graph) {
    // The depth is set for any style, with or without a row, which is why this answers true in
    // every case.
    graph.depthH = -kStyleDepth;
    graph.depthV = kStyleDepth;
    AreaChartData* data = TypeDataAs<AreaChartData>(graph);
    const StyleOptions* row = StyleRow(kAreaStyles, style);
    if (data != nullptr && row != nullptr) {
        data->horizontal = row->horizontal;
        data->stacking = static_cast<AreaStacking>(row->stacking);
    }
    return true;
}

bool StyleColumns(int style, Graph& graph) {
    graph.depthH = -kStyleDepth;
    graph.depthV = kStyleDepth;
    if (std::ranges::count(kCrossMiddleStyles, style) != 0) {
        // The midpoint comes from the axis range as it stands now: a range of 0 to 80 puts the
        // crossing at 40. The graph must therefore be scaled to its data before the style is
        // applied.
        graph.crossValue = (graph.axisMin + graph.axisMax) * 0.5;
        graph.axes[kCategoryAxis].fixedCross = kCrossingKept;
    }
    ColumnChartData* data = TypeDataAs<ColumnChartData>(graph);
    const StyleOptions* row = StyleRow(kColumnStyles, style);
    if (data != nullptr && row != nullptr) {
        data->horizontal = row->horizontal;
        data->stacking = static_cast<StackingMode>(row->stacking);
        // Styles 5 to 8 are the ones with a non-zero stacking in their row. Full overlap puts the
        // series of a category in one column instead of side by side.
        if (style >= kFirstColumnStackStyle) data->overlap = kFullOverlap;
    }
    return true;
}

bool StyleLines(int style, Graph& graph) {
    constexpr int kWithoutMarkers = 3;
    LineChartData* data = TypeDataAs<LineChartData>(graph);
    // Style 2 is left alone here because TypeOfStyle turns it into points.
    if (style != kWithoutMarkers || data == nullptr) return false;
    data->showMarkers = 0;
    return true;
}

bool StyleXY(int style, Graph& graph) {
    XYChartData* data = TypeDataAs<XYChartData>(graph);
    // Style 2 is not handled here, since TypeOfStyle makes it a polar graph.
    if (style != 1 || data == nullptr) return false;
    data->markerShape = XYMarker::Circle;
    data->lineMode = XYLines::None;
    data->showRegression = 0;
    return true;
}

bool Style3D(int style, Graph& graph) {
    const auto found = std::ranges::find(k3DStyles, graph.Type(), &Field3DStyle::type);
    Chart3DData* data = TypeDataAs<Chart3DData>(graph);
    // Line3D and Area3D have no row and answer false. Column3D in style 2 sets fields[4],
    // Surface3D fields[1].
    if (style != kOtherTypeStyle || found == std::end(k3DStyles) || data == nullptr) return false;
    data->fields[found->field] = 1;
    return true;
}

// Whether the style set any of the graph's options.
bool SetStyleOptions(int style, Graph& graph) {
    switch (graph.Type()) {
        case ChartType::Area: return StyleArea(style, graph);
        case ChartType::Column: return StyleColumns(style, graph);
        case ChartType::Line: return StyleLines(style, graph);
        case ChartType::XY: return StyleXY(style, graph);
        // Flat types without a case of their own, such as Pie, stop at the is2D test and never
        // reach the 3D block.
        default: return !graph.is2D && Style3D(style, graph);
    }
}

}  // namespace

ChartType TypeOfStyle(ChartType type, int style) {
    if (style != kOtherTypeStyle) return type;
    if (type == ChartType::Line) return ChartType::Points;
    if (type == ChartType::XY) return ChartType::Polar;
    return type;
}

ResultCode ApplyNewGraphStyle(ChartDocument& document, int style, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    if (graph == nullptr) return kNoError;
    // Worked out from the type the graph has before anything is changed, as a style number only
    // has a meaning within its type.
    const ChartType type = TypeOfStyle(graph->Type(), style);
    if (SetStyleOptions(style, *graph)) {
        TouchObject(document, object);
        RefreshGraphObject(document, object);
    }
    // No style both sets options and changes the type: StyleLines and StyleXY answer false for
    // style 2, the one that TypeOfStyle maps to another type.
    if (type == graph->Type()) return kNoError;
    return ChangeChartTypeOfObject(document, static_cast<int>(type), object);
}

void PrepareSeriesFills(ChartDocument& document) {
    const ChartGlobals* globals = CurrentGlobals();
    // Without globals there is no palette to read, so that case is treated like a screen of few
    // colours and passes an empty palette.
    const bool colours = globals != nullptr && globals->screenColors >= kFewestColourScreen;
    SetDefaultSeriesFills(document, document.settings.fillPatterns,
                          colours ? globals->palette : std::span<const int32_t>{});
}

ValueFieldKind ValueFieldClass(int32_t fieldType) {
    // The number comes from outside the enum's control, so a value that matches no case ends in
    // the default and gives None.
    switch (static_cast<SeriesValueType>(fieldType)) {
        case SeriesValueType::Real:
        case SeriesValueType::Integer:
        case SeriesValueType::LongInteger: return ValueFieldKind::Number;
        case SeriesValueType::Date: return ValueFieldKind::Date;
        default: return ValueFieldKind::None;
    }
}

bool CategoryFieldAllowed(int32_t fieldType) {
    switch (static_cast<SeriesValueType>(fieldType)) {
        case SeriesValueType::FixedText:
        case SeriesValueType::Real:
        case SeriesValueType::Text:
        case SeriesValueType::Date:
        case SeriesValueType::Boolean:
        case SeriesValueType::Integer:
        case SeriesValueType::LongInteger:
        case SeriesValueType::Long: return true;
        default: return false;
    }
}

bool IsCreatableChartType(int chartType) {
    // The types form two separate ranges, and a number in the gap between them is refused.
    return (chartType >= static_cast<int>(ChartType::Area) &&
            chartType <= static_cast<int>(ChartType::XY)) ||
           (chartType >= kFirst3DType && chartType <= kLast3DType);
}

Rect NewGraphFrame(const ChartDocument& document, GraphPlacement placement) {
    Rect frame = NewGraphPlace(document, placement);
    // The inset takes 20 pixels off each dimension. A place 15 pixels high ends up inverted and is
    // answered as the zero rectangle, so callers never get a negative size.
    frame = {static_cast<int16_t>(frame.top + kNewGraphInset),
             static_cast<int16_t>(frame.left + kNewGraphInset),
             static_cast<int16_t>(frame.bottom - kNewGraphInset),
             static_cast<int16_t>(frame.right - kNewGraphInset)};
    return IsEmptyRect(frame) ? Rect{} : frame;
}

DocumentPoint NewGraphOffset(const ChartDocument& document, GraphPlacement placement) {
    const Rect frame = NewGraphFrame(document, placement);
    // Tested here because an empty frame would otherwise be converted to a real offset, measured
    // from the window's origin.
    if (IsEmptyRect(frame)) return {kNoPosition, kNoPosition};
    const DocumentRect place = PixelsToRect(document, frame);
    const DocumentRect& page = document.settings.pageBounds;
    // Vertical document coordinates grow upwards, so the distance down is the page's top minus the
    // frame's: a page top of 0 and a frame top of -50 give 50.
    return {page.top - place.top, place.left - page.left};
}

ResultOr<ChartObject*> MakeGraphObject(ChartDocument& document, GraphFromData& data) {
    const Rect frame = NewGraphFrame(document, data.placement);
    // Only the size of the frame is used here; its position reaches the document through the
    // offset in AddGraphObject. An empty frame is not refused and gives a graph of zero size.
    const Rect bounds(0, 0, frame.Height(), frame.Width());
    // Has to come before NewGraph, because new series take their fills from the document's
    // defaults.
    PrepareSeriesFills(document);
    NewGraphRequest request{.chartType = data.chartType,
                            .placement = data.placement,
                            .bounds = bounds,
                            .sourceArgs = data.sourceArgs};
    ResultOr<GraphPointer> made =
        NewGraph(&document, request, data.series, data.categories, data.seriesNames);
    if (!made.Ok()) return {Failure{made.code}};
    GraphPointer graph = std::move(made.value);
    graph->createOption1 = data.option1;
    graph->createOption2 = data.option2;
    ShowGraphLegend(&document, true, *graph);
    // Follows the legend, so that the bounds are applied to a graph that already has it.
    if (data.placement == GraphPlacement::Once) SetGraphBounds(&document, bounds, *graph);
    ChartObject* object = NewObject(document, ChartObjectKind::Graph);
    if (object == nullptr) {
        // No object owns the graph yet, so this path has to release it itself.
        DisposeGraph(&document, graph);
        return {Failure{kMemoryFull}};
    }
    // The bottom is negative because document units grow upwards from the top at 0.
    object->bounds = {0, 0, -PixelsToLength(document, frame.Height()),
                      PixelsToLength(document, frame.Width())};
    // From here on the object owns the graph, and whoever receives the object is responsible for
    // both.
    object->As<GraphContent>().graph = std::move(graph);
    return object;
}

ResultCode AddGraphObject(ChartDocument& document, GraphPlacement placement, ChartObject* object) {
    const DocumentPoint offset = NewGraphOffset(document, placement);
    InsertOptions options;
    options.h = offset.h;
    options.v = offset.v;
    if (const ResultCode code = InsertObject(document, options, object); code != kNoError) {
        return code;
    }
    // Recorded only after the insertion succeeds, so this function does not claim an action for an
    // object that was not inserted.
    document.lastAction = static_cast<uint16_t>(DocumentAction::Pasted);
    return kNoError;
}

ResultCode ChangeChartTypeOfObject(ChartDocument& document, int chartType, ChartObject& object) {
    Graph* graph = object.As<GraphContent>().graph.get();
    if (graph == nullptr || graph->chartType == chartType) return kNoError;
    // The object is invalidated before and after the change: first for what the old type drew,
    // then for what the new one covers. When the change is refused, this only causes a redraw of
    // the same graph.
    InvalObject(&document, object);
    PrepareSeriesFills(document);
    // A refusal returns before the document is marked modified, so a failed change leaves no trace
    // of an edit.
    if (const ResultCode code = ChangeGraphType(&document, chartType, *graph); code != kNoError) {
        return code;
    }
    MarkModified(document);
    TouchObject(document, object);
    GraphDataChanged(&document, *graph);
    InvalObject(&document, object);
    return kNoError;
}

int ChartTypeOfMenuItem(int16_t menu, int16_t item) {
    // An unknown menu gets an empty span, which makes any item out of range. Item 3 of the flat
    // menu gives Line, while item 8 gives 0, as that menu has seven types.
    const std::span<const ChartType> types = menu == kFlatTypeMenu ? std::span(kFlatMenuTypes)
                                             : menu == k3DTypeMenu ? std::span(k3DMenuTypes)
                                                                   : std::span<const ChartType>{};
    if (item < 1 || static_cast<size_t>(item) > types.size()) return 0;
    return static_cast<int>(types[static_cast<size_t>(item - 1)]);
}

ResultCode ChangeChartTypeWhenConfirmed(ChartDocument& document, int chartType,
                                        ChartObject& object) {
    const Graph* graph = object.As<GraphContent>().graph.get();
    // Compared before asking, so that choosing the current type shows no question and is not taken
    // for a cancelled change.
    if (graph == nullptr || chartType == graph->chartType) return kNoError;
    // The question yields, and the object is used again afterwards, so it has to stay alive while
    // the question is shown.
    if (!TypeChangeConfirmed(document, *graph)) return kCancelled;
    return ChangeChartTypeOfObject(document, chartType, object);
}

ResultCode PickChartType(ChartDocument& document, ChartObject& object, int16_t menu, int16_t item) {
    const int chartType = ChartTypeOfMenuItem(menu, item);
    // 0 stands for no type and must not get further, or the user could be asked to confirm a
    // change to nothing.
    if (chartType == 0) return kNoError;
    return ChangeChartTypeWhenConfirmed(document, chartType, object);
}

}  // namespace kz::chart
