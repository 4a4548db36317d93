// A graph in the form the document file carries it (graph_record.h gives the layout): its fixed
// blocks as bytes in this machine's order with reals as doubles in their 10-byte slots, its lists
// and handles as values. Handle slots inside the blocks are 0.
#pragma once

#include <optional>
#include <vector>

#include "chart/objects/chart_paint.h"
#include "platform/byte_io.h"

namespace kz::chart {

// A handle of the stream: none, or its bytes.
using StoredHandle = std::optional<ByteVector>;

struct StoredGraph {
    uint8_t is2D = 1;
    ByteVector header;  // the stored header bytes
    bool operator==(const StoredGraph&) const = default;
};

}  // namespace kz::chart
