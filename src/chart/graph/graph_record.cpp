/*
 * Builds, copies, retypes and frees graph records. What belongs to one chart type sits in
 * `Graph::typeData`, so these operations change the common fields themselves and send the rest
 * through GraphDispatch as messages to the type's handler. That fixes their order: a graph must
 * carry the right `chartType` when a message goes out, and the dispose message precedes the
 * freeing of the data. Small helpers count series and categories, choose default fills and answer
 * the editor's questions about the selection.
 */
#include "chart/graph/graph_record.h"

#include "chart/document/chart_document.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/new_graph.h"

namespace kz::chart {

namespace {

// Equals ChartType::XY, the end of the unbroken run that starts at Area.
constexpr int kLastFlatType = 8;

// The three sample series of previews: 50 15 10, 60 25 20, 70 35 30, over categories 1 2 3.
constexpr int16_t kSampleValues[3][3] = {{50, 15, 10}, {60, 25, 20}, {70, 35, 30}};

// Packs the values low byte first, two bytes each: 50 15 10 becomes the six bytes 50 0 15 0 10 0,
// with a count of 3 and an item size of 2.
DataSeries SmallIntegers(std::span<const int16_t> values) {
    DataSeries series;
    series.valueType = static_cast<int16_t>(SeriesValueType::Integer);
    series.itemSize = sizeof(int16_t);
    series.count = static_cast<int32_t>(values.size());
    for (const int16_t value : values) {
        series.items.push_back(static_cast<uint8_t>(value & 0xFF));
        series.items.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
    }
    return series;
}

}  // namespace

// Frees the record and the type data it owns but sends no GraphMsgDispose; DisposeGraph does that
// first.
void GraphDeleter::operator()(Graph* graph) const {
    delete graph;
}

// Type 0 and unknown numbers answer false, so TakeAxesOfType gives them 3D axes.
bool IsFlatChartType(int chartType) {
    return (chartType >= static_cast<int>(ChartType::Area) && chartType <= kLastFlatType) ||
           chartType == static_cast<int>(ChartType::XYAgainstCategories);
}

// The count is a signed field, so a negative one is taken as no categories.
int32_t CategoryCount(const Graph& graph) {
    return std::max(graph.categories.count, 0);
}

int32_t SeriesCount(const Graph& graph) {
    return static_cast<int32_t>(graph.seriesList.size());
}

void Init3DAxes(ChartDocument*, Graph& graph) {
    constexpr Fixed1616 kRotation = 25 * kFixedOne;
    constexpr Fixed1616 kElevation = 10 * kFixedOne;
    graph.viewRotation = kRotation;
    graph.viewElevation = kElevation;
    for (size_t axis = 0; axis < graph.axes.size(); ++axis) {
        // Assigning whole records also resets whatever is not named here, such as position,
        // reversal and label formats.
        graph.axes[axis] = GraphAxis{.tickStyleB = 3, .pen = DefaultSeriesPen()};
        graph.grids[axis] =
            GraphGrid{.penA = DefaultSeriesPen(), .showB = 1, .penB = DefaultSeriesPen()};
        graph.axisLabels[axis] = AxisLabels{};
        graph.axisTitles[axis] = AxisTitle{};
        // AxisTitle places its labels at 1 by default; 0 keeps the titles hidden while the tick
        // labels stay shown.
        graph.axisTitles[axis].labels.placement = 0;
    }
    for (GraphWall& wall : graph.walls) wall = {DefaultSeriesPen(), EmptyPaint()};
}

// The copied record starts with an empty `typeData`, so the message goes to the copy, with the
// original as its argument for the handler to copy from. On failure the copy is freed on return.
ResultOr<GraphPointer> DuplicateGraph(ChartDocument* document, const Graph& graph) {
    GraphPointer copy(new Graph(graph));
    const ResultCode code =
        GraphDispatch(document, GraphMsgDuplicate, GraphArgument{&graph}, nullptr, *copy);
    if (code != kNoError) return {Failure{code}};
    return copy;
}

ResultOr<GraphPointer> CopyGraph(const Graph& graph) {
    return DuplicateGraph(nullptr, graph);
}

// The handler needs the record intact, so the message comes before the reset. The pointer is null
// afterwards, which makes a second call harmless.
void DisposeGraph(ChartDocument* document, GraphPointer& graph) {
    if (graph == nullptr) return;
    DiscardResult(GraphDispatch(document, GraphMsgDispose, {}, nullptr, *graph),
                  "disposing of a graph cannot be refused");
    graph.reset();
}

namespace {

// Between a flat and a 3D type the axes start again; the series' attributes are kept, one for
// each series, and a 3D type spreads them over its faces.
void TakeAxesOfType(ChartDocument* document, Graph& graph) {
    const uint8_t flat = IsFlatChartType(graph.chartType) ? 1 : 0;
    // A change within one family, such as Column to Line, keeps the axes as the user set them.
    if (flat == graph.is2D) return;
    graph.is2D = flat;
    if (flat == 1) {
        Init2DAxes(graph);
        return;
    }
    Init3DAxes(document, graph);
    graph.view3D = View3D{};
    graph.attributeSeriesCount = static_cast<int16_t>(SeriesCount(graph));
}

}  // namespace

ResultCode ChangeGraphType(ChartDocument* document, int newType, Graph& graph) {
    const int8_t oldType = graph.chartType;
    if (newType == oldType) return kNoError;
    // The new type is set only for this question, so that its handler answers; the old one returns
    // at once, because the old handler must dispose of its own data.
    graph.chartType = static_cast<int8_t>(newType);
    const ResultCode accepted = GraphDispatch(document, GraphMsgAcceptType, {}, nullptr, graph);
    graph.chartType = oldType;
    if (accepted != kNoError) return accepted;
    DiscardResult(GraphDispatch(document, GraphMsgDispose, {}, nullptr, graph),
                  "disposing of the old type's data cannot be refused");
    graph.typeData.data.reset();
    graph.chartType = static_cast<int8_t>(newType);
    // A part code may name something the new type lacks, such as the depth axis (3 << 16 | 2) on a
    // flat graph.
    graph.selectedPart = 0;
    TakeAxesOfType(document, graph);
    // An empty block, as there are no stored settings of the new type to take up.
    const SavedTypeBlock none;
    const ResultCode made =
        GraphDispatch(document, GraphMsgInit, GraphArgument{&none}, nullptr, graph);
    if (made == kNoError) return kNoError;
    // The old type takes the graph back with its defaults, so that it stays one that draws.
    DiscardResult(GraphDispatch(document, GraphMsgDispose, {}, nullptr, graph),
                  "disposing of what the failed set-up made cannot be refused");
    graph.typeData.data.reset();
    graph.chartType = oldType;
    DiscardResult(GraphDispatch(document, GraphMsgInit, GraphArgument{&none}, nullptr, graph),
                  "the failure reported is the new type's");
    return made;
}

// Only the first series decides, and an empty list must be caught before front(). Logarithmic is
// never answered here.
uint8_t GraphValueKindFor(const SeriesList& seriesList) {
    if (seriesList.empty()) return static_cast<uint8_t>(ValueKind::Numbers);
    if (seriesList.front().values.Type() != SeriesValueType::Date) {
        return static_cast<uint8_t>(ValueKind::Numbers);
    }
    return static_cast<uint8_t>(ValueKind::Dates);
}

void SetDefaultSeriesFills(ChartDocument& document, std::span<const Pattern> patterns,
                           std::span<const int32_t> paletteColours) {
    document.defaultSeriesFills.clear();
    if (!paletteColours.empty()) {
        // The palette's first entry is white and is skipped; black comes second, so the first
        // series takes the palette's third colour and the second takes black.
        const size_t count = paletteColours.size() - 1;
        // Five colours give four fills, from entries 2, 1, 3, 4. A palette of two gives one fill,
        // whose entry 2 is out of range and falls back to colour 0; a palette of one gives none.
        for (size_t index = 0; index < count; ++index) {
            const size_t entry = index == 0 ? 2 : index == 1 ? 1 : index + 1;
            const int32_t colour = entry < paletteColours.size() ? paletteColours[entry] : 0;
            document.defaultSeriesFills.push_back(ShadePaint(kFullShade, colour));
        }
        return;
    }
    for (const Pattern& pattern : patterns) {
        ChartPaint paint;
        paint.paintKind = PaintKind::Pattern;
        paint.pattern = pattern;
        document.defaultSeriesFills.push_back(paint);
    }
}

// The numbers 1 2 3 serve as both category labels and series names. A failure of NewGraph is
// passed on before the record is touched.
ResultOr<GraphPointer> CreateSampleGraph(ChartDocument* document, int chartType,
                                         const Rect& bounds) {
    SeriesList series;
    for (const auto& values : kSampleValues)
        series.push_back({1, std::nullopt, SmallIntegers(values)});
    constexpr int16_t kNumbers[] = {1, 2, 3};
    DataSeries categories = SmallIntegers(kNumbers);
    DataSeries names = SmallIntegers(kNumbers);
    const NewGraphRequest request{.chartType = chartType, .bounds = bounds};
    ResultOr<GraphPointer> made = NewGraph(document, request, series, categories, names);
    if (!made.Ok()) return made;
    Graph& graph = *made.value;
    // AxisCount follows the type made, so the depth axis is included only on a 3D graph. Tick
    // labels and minor grid lines are switched off; the major grid is left alone.
    for (int axis = 0; axis < graph.AxisCount(); ++axis) {
        graph.axisLabels[static_cast<size_t>(axis)].placement = 0;
        graph.grids[static_cast<size_t>(axis)].showA = 0;
    }
    GraphDataChanged(document, graph);
    return made;
}

GraphCapabilitySet GraphCapabilities(ChartDocument& document, Graph& graph) {
    return {GetGraphAttributeMenus(&document, graph), graph.is2D == 1,
            static_cast<int16_t>(graph.chartType)};
}

void ClearSelectedPart(Graph& graph) {
    graph.selectedPart = 0;
}

// The value axis, for example, is 3 << 16 | 1 = 196609; PartKindOf and PartIndexOf take it apart.
int32_t SelectedPart(const Graph& graph) {
    return graph.selectedPart;
}

}  // namespace kz::chart
