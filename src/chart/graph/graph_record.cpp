#include "chart/graph/graph_record.h"

#include <cstring>

#include "chart/graph/stored_graph.h"

namespace kz::chart {

namespace {

// Where the header, held in this machine's order, keeps the selected part (graph_layouts.h).
constexpr size_t kSelectedPartOffset = 4;

}  // namespace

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

void ClearSelectedPart(Graph& graph) {
    if (graph.stored == nullptr) return;
    ByteVector& header = graph.stored->header;
    if (header.size() < kSelectedPartOffset + sizeof(int32_t)) return;
    std::memset(header.data() + kSelectedPartOffset, 0, sizeof(int32_t));
}

int32_t SelectedPart(const Graph& graph) {
    if (graph.stored == nullptr) return 0;
    const ByteVector& header = graph.stored->header;
    if (header.size() < kSelectedPartOffset + sizeof(int32_t)) return 0;
    int32_t part = 0;
    std::memcpy(&part, header.data() + kSelectedPartOffset, sizeof(part));
    return part;
}

}  // namespace kz::chart
