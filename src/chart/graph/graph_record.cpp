#include "chart/graph/graph_record.h"

#include "chart/graph/stored_graph.h"

namespace kz::chart {

void GraphDeleter::operator()(Graph* graph) const {
    delete graph;
}

ResultOr<GraphPointer> CopyGraph(const Graph& graph) {
    GraphPointer copy(new Graph);
    if (graph.stored != nullptr) copy->stored = std::make_unique<StoredGraph>(*graph.stored);
    return copy;
}

bool GraphsEqual(const Graph& first, const Graph& second) {
    if (first.stored == nullptr || second.stored == nullptr) return first.stored == second.stored;
    return *first.stored == *second.stored;
}

}  // namespace kz::chart
