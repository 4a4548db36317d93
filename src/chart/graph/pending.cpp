// Stand-ins for the graph module's work that is not written yet.
#include "chart/graph/graph_messages.h"

namespace kz::chart {}  // namespace kz::chart
