/*
 * Turns picks from the chart menu and its submenus into dialogs and changes on the graph selected
 * alone. Each menu handler asks SelectedGraph for its object; with none it does nothing and
 * returns kNoError, except that the chart type item then makes a new graph. Flat and 3D graphs
 * number their axis items differently, so the axis handlers branch on IsFlat, directly or through
 * AxisOfItem. A result other than kNoError can come only from making a graph, changing its type or
 * reading its data again; how the other dialogs ended does not reach the caller.
 */
#include "chart/dialogs/chart_menu.h"

#include "chart/chart_results.h"
#include "chart/chart_services.h"
#include "chart/commands/data_charts.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/graph_objects.h"
#include "chart/objects/objects.h"
#include "chart/text/text_editing.h"

namespace kz::chart {
namespace {

// The bit of a graph's attribute menus that offers the options of its type.
constexpr uint32_t kOffersOptions = uint32_t{1} << 23;

// The graph object selected alone, or none.
ChartObject* SelectedGraph(ChartDocument& document) {
    ChartObject* object = SingleSelected(document, AllowGroup::No);
    if (object == nullptr || object->kind != ChartObjectKind::Graph) return nullptr;
    // A graph object may hold no graph. The handlers dereference `graph` without a test of their
    // own, so this check is what lets them.
    return object->As<GraphContent>().graph != nullptr ? object : nullptr;
}

// Only the value 1 counts as flat; any other is treated as 3D. The object must hold a graph.
bool IsFlat(const ChartObject& object) {
    return object.As<GraphContent>().graph->is2D == 1;
}

// Editing in place ends before a graph changes under it.
void EndEditing(ChartDocument& document) {
    if (document.editObject != nullptr) EndTextEditing(document, *document.editObject);
}

// The dialog starts from the graph's present type in a local variable, and
// ChangeChartTypeWhenConfirmed then applies the pick, so a cancelled dialog changes no type.
ResultCode ChangeTypeByDialog(ChartDocument& document, ChartObject& object) {
    const Graph& graph = *object.As<GraphContent>().graph;
    int chartType = graph.chartType;
    const TypeFamily family = graph.is2D == 1 ? TypeFamily::Flat : TypeFamily::ThreeD;
    if (!RunChartTypeDialog(document, family, chartType)) return kCancelled;
    return ChangeChartTypeWhenConfirmed(document, chartType, object);
}

// The axes of the titles and grid submenus: flat items 1 and 2, 3D items 1 to 3.
std::optional<GraphAxisIndex> AxisOfItem(const ChartObject& object, int16_t item) {
    // Item 1 is the category axis either way, but item 2 is the value axis of a flat graph and the
    // series axis of a 3D one. Item 3 on a flat graph gives no axis, and the callers then open
    // nothing.
    if (item == 1) return GraphAxisIndex::Category;
    if (IsFlat(object)) {
        if (item == 2) return GraphAxisIndex::Values;
        return std::nullopt;
    }
    if (item == 2) return GraphAxisIndex::Series;
    if (item == 3) return GraphAxisIndex::Values;
    return std::nullopt;
}

}  // namespace

ResultCode ChartMenuCommand(ChartDocument& document, int16_t item) {
    ChartObject* object = SelectedGraph(document);
    const auto chosen = static_cast<ChartMenuItem>(item);
    if (object == nullptr) {
        return chosen == ChartMenuItem::ChartType ? NewGraphFromDialog(document, 0) : kNoError;
    }
    // There is no default: an item without an enumerator, such as 2 or 10, falls through to
    // kNoError.
    switch (chosen) {
        case ChartMenuItem::ChartType: return ChangeTypeByDialog(document, *object);
        case ChartMenuItem::Legend: RunLegendDialog(document, *object); break;
        case ChartMenuItem::Depth:
            // One menu item serves both kinds: a flat graph has a depth to set, a 3D graph a view.
            if (IsFlat(*object)) {
                RunDepthDialog(document, *object);
            } else {
                Run3DViewDialog(document, *object);
            }
            break;
        case ChartMenuItem::Values: RunValuesDialog(document, *object); break;
        case ChartMenuItem::Tips: RunTipsDialog(document, *object); break;
        case ChartMenuItem::Options: GraphOptionsCommand(document, *object); break;
        case ChartMenuItem::ReadDataAgain: return ReloadGraphData(document, AskFirst::Yes, *object);
    }
    return kNoError;
}

ResultCode ChartTypeMenuCommand(ChartDocument& document, int16_t menu, int16_t item) {
    ChartObject* object = SelectedGraph(document);
    if (object == nullptr) return kNoError;
    return PickChartType(document, *object, menu, item);
}

ResultCode AxesMenuCommand(ChartDocument& document, int16_t item) {
    ChartObject* object = SelectedGraph(document);
    if (object == nullptr) return kNoError;
    const bool xy = object->As<GraphContent>().graph->Type() == ChartType::XY;
    if (IsFlat(*object)) {
        // An XY graph has a scale on its X axis too, so item 1 opens the values dialog for it in
        // place of the category dialog.
        if (item == 1 && xy) RunAxis2DValuesDialog(document, *object, FlatScaleAxis::XAxisOfXY);
        if (item == 1 && !xy) RunAxis2DCategoryDialog(document, *object);
        if (item == 2) RunAxis2DValuesDialog(document, *object, FlatScaleAxis::Values);
        return kNoError;
    }
    // The same item order as in AxisOfItem; a change to the submenus' order has to be made in both
    // places.
    if (item == 1) RunAxis3DCatSeriesDialog(document, GraphAxisIndex::Category, *object);
    if (item == 2) RunAxis3DCatSeriesDialog(document, GraphAxisIndex::Series, *object);
    if (item == 3) RunAxis3DValuesDialog(document, *object);
    return kNoError;
}

ResultCode GridMenuCommand(ChartDocument& document, int16_t item) {
    ChartObject* object = SelectedGraph(document);
    if (object == nullptr) return kNoError;
    if (const auto axis = AxisOfItem(*object, item)) RunGridLinesDialog(document, *axis, *object);
    return kNoError;
}

ResultCode TitlesMenuCommand(ChartDocument& document, int16_t item) {
    ChartObject* object = SelectedGraph(document);
    if (object == nullptr) return kNoError;
    if (const auto axis = AxisOfItem(*object, item)) RunTitlesDialog(document, *axis, *object);
    return kNoError;
}

ChartMenuItem GraphEditorItem(ChartDocument& document, Graph& graph) {
    const bool options = (GraphCapabilities(document, graph).capabilities & kOffersOptions) != 0;
    return options ? ChartMenuItem::Options : ChartMenuItem::ChartType;
}

void GraphOptionsCommand(ChartDocument& document, ChartObject& object) {
    Graph& graph = *object.As<GraphContent>().graph;
    // A dialog that is not accepted returns here, before the pending undo is made final and the
    // document marked changed.
    if (!RunGraphOptionsDialog(document, graph)) return;
    // As after every dialog that changes a graph, the change cannot be undone.
    BeginGraphChange(document, object);
    EndEditing(document);
    // Invalidated on both sides of the fitting: the first call covers the old extent, the second
    // the new one. If fitting shrinks the object, only the first reaches the strip it leaves.
    InvalObject(&document, object);
    FitObjectToGraph(object);
    InvalObject(&document, object);
}

}  // namespace kz::chart
