// A chart printed once for each record of a selection shows that record: before each pass the
// field references of its text blocks show their values in the current record, and pictures
// linked to a field take the field's picture. Reaches the engine through the document host.
#pragma once

#include "chart/document/chart_document.h"

namespace kz::chart {

// Brings the objects (groups included) up to the current record; references change only while
// the document shows values rather than names. True when something changed.
bool RefreshForRecord(ChartDocument& document, ChartObjectList& objects);

}  // namespace kz::chart
