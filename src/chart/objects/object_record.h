// The fixed record of an object as streams store it (chart_object.h gives the layout): the header,
// the kind part with its handle slots written 0 and its caches written empty, and the link.
#pragma once

#include "chart/objects/chart_object.h"
#include "platform/byte_io.h"

namespace kz::chart {

void WriteObjectRecord(ByteWriter& writer, const ChartObject& object);
// `record` holds exactly the stored length. Null when the bytes are not a sound record: a kind
// that does not exist, a length that does not match the kind and the link, a link whose name does
// not fill it.
[[nodiscard]] ChartObject* ReadObjectRecord(ByteSpan record, ByteOrder order);

}  // namespace kz::chart
