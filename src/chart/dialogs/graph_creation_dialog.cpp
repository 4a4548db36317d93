// Running the new-chart dialog and making a graph from its choices. The dialog's state lives in
// `Creation` (graph_creation_state.h) for the time the dialog runs: the filter procedure, which the
// engine calls with the double clicks and drops of the form, reaches it through `RunningCreation`.
#include "chart/dialogs/graph_creation_dialog.h"

#include <string_view>

#include "chart/chart_results.h"
#include "chart/commands/data_charts.h"
#include "chart/dialogs/chart_dialog.h"
#include "chart/dialogs/chart_menu.h"
#include "chart/dialogs/graph_creation_state.h"
#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/text_tables.h"
#include "platform/pstring.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/scrap.h"

namespace kz::chart {
namespace {

using creation::Creation;

Creation* RunningCreation = nullptr;

int32_t KZ_CALL GraphCreationFilter(int32_t, KZEventRecord*, const uint8_t* object,
                                    int32_t formEvent) {
    if (RunningCreation == nullptr || object == nullptr) return 0;
    const PStringView name = PStringView::At(object);
    return RunningCreation->Filter(name, formEvent) ? 1 : 0;
}

// The dialog's state is the package's while it runs.
class RunningScope {
public:
    explicit RunningScope(Creation& creation) : outer_(RunningCreation) {
        RunningCreation = &creation;
    }
    ~RunningScope() { RunningCreation = outer_; }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;

private:
    Creation* outer_;
};

DialogFilter FilterAddress() {
    return static_cast<DialogFilter>(
        Ref32<void>(reinterpret_cast<void*>(&GraphCreationFilter)).Value());
}

// ---- Making the graph ----

ResultCode GatherGraphData(GraphCreationChoice& choice) {
    GraphFromData& data = choice.data;
    data.chartType = choice.chartType;
    data.placement = GraphPlacement::FitView;
    const int16_t table = choice.fromClipboard ? int16_t{-1} : choice.table;
    if (IsFlatChartType(choice.chartType)) {
        data.option1 = choice.option1;
        data.option2 = choice.option2;
        data.sourceArgs = {table, choice.fields[0], 0, 0};
        return SumCategoriesOfArrays(choice.option1 != 0, data);
    }
    // Equal dates make one category, and equal series values one series, as for any other type:
    // left apart, each record would be a series of its own with one value on the diagonal.
    data.option1 = choice.option1;
    data.option2 = choice.option2;
    data.sourceArgs = {table, choice.fields[0], choice.fields[1], choice.fields[2]};
    return CrossTabulateSource({choice.fields[2], choice.option1, choice.option2}, choice.source,
                               data);
}

}  // namespace

ResultCode RunGraphCreationDialog(ChartDocument&, int16_t& table, GraphCreationChoice& choice) {
    ChartDialog dialog;
    Creation creation(dialog, table);
    const RunningScope running(creation);
    creation.Fill();
    if (!dialog.Open("ct_GraphCreation", DialogTitle::GraphCreation)) return kCancelled;
    creation.AfterOpening();
    const bool accepted =
        dialog.Run([&](std::string_view object) { creation.React(object); }, FilterAddress());
    table = creation.Table();
    if (!accepted) return kCancelled;
    return creation.Read(choice);
}

ResultCode NewGraphFromDialog(ChartDocument& document, int16_t firstTable) {
    int16_t table = firstTable;
    GraphCreationChoice choice;
    if (const ResultCode code = RunGraphCreationDialog(document, table, choice); code != kNoError) {
        return code;
    }
    if (const ResultCode code = GatherGraphData(choice); code != kNoError) return code;
    ResultOr<ChartObject*> object = MakeGraphObject(document, choice.data);
    if (!object.Ok()) return object.code;
    if (const ResultCode code = AddGraphObject(document, GraphPlacement::FitView, object.value);
        code != kNoError) {
        return code;
    }
    return ApplyNewGraphStyle(document, choice.style, *object.value);
}

}  // namespace kz::chart
