// Stand-ins for the chart types that are not built yet. Such a type keeps the block its graph was
// stored with, so that a document round-trips whole, draws nothing, and answers every request for
// real work with "not available in this engine". Taking a graph over from another type is refused
// the same way, so a graph never becomes a type that cannot draw it.
#include "chart/types/chart_types.h"

namespace kz::chart {

namespace {

ResultCode KeepSavedBlock(const GraphArgument& argument, Graph& graph) {
    const SavedTypeBlock* saved = ArgumentAs<const SavedTypeBlock*>(argument);
    if (saved == nullptr || saved->bytes.empty()) return kNoError;
    auto data = std::make_unique<SavedBlockData>();
    data->bytes.assign(saved->bytes.begin(), saved->bytes.end());
    graph.typeData.data = std::move(data);
    return kNoError;
}

ResultCode CopySavedBlock(const GraphArgument& argument, Graph& graph) {
    const Graph* source = ArgumentAs<const Graph*>(argument);
    const SavedBlockData* saved = source != nullptr ? TypeDataAs<SavedBlockData>(*source) : nullptr;
    if (saved != nullptr) graph.typeData.data = std::make_unique<SavedBlockData>(*saved);
    return kNoError;
}

ResultCode PendingChartType(ChartDocument*, GraphMessage message, const GraphArgument& argument,
                            GraphAnswer* answer, Graph& graph) {
    switch (message) {
        case GraphMsgInit: return KeepSavedBlock(argument, graph);
        case GraphMsgDispose: graph.typeData.data.reset(); return kNoError;
        case GraphMsgDuplicate: return CopySavedBlock(argument, graph);
        case GraphMsgIsTransposed: return kNoError;
        case GraphMsgGetSaveData:
            if (const SavedBlockData* saved = TypeDataAs<SavedBlockData>(graph);
                saved != nullptr && answer != nullptr) {
                answer->saveData = saved->bytes;
                answer->hasSaveData = true;
            }
            return kNoError;
        default: return kNotAvailable;
    }
}

}  // namespace

#define KZ_PENDING_CHART_TYPE(Handler)                                                     \
    ResultCode Handler(ChartDocument* document, GraphMessage message,                      \
                       const GraphArgument& argument, GraphAnswer* answer, Graph& graph) { \
        return PendingChartType(document, message, argument, answer, graph);               \
    }

KZ_PENDING_CHART_TYPE(Column3DChartHandler)
KZ_PENDING_CHART_TYPE(Line3DChartHandler)
KZ_PENDING_CHART_TYPE(Area3DChartHandler)
KZ_PENDING_CHART_TYPE(Surface3DChartHandler)
KZ_PENDING_CHART_TYPE(Triangle3DChartHandler)
KZ_PENDING_CHART_TYPE(Spike3DChartHandler)

#undef KZ_PENDING_CHART_TYPE

}  // namespace kz::chart
