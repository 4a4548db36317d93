// Stand-ins for the object geometry that the drawing code brings.
#include "chart/objects/objects.h"

namespace kz::chart {

// Until the geometry is here, objects read alone from a field stay where they were stored.
void MoveObjects(DocumentUnit, DocumentUnit, ChartObjectList&) {}

}  // namespace kz::chart
