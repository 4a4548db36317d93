// The dialogs that change one side of the selected graph (its chart type, an axis's title or grid
// lines, the legend, the value labels, the tips) and the about box. Each runs its "ct_" form and,
// when accepted, writes the graph: the document is marked changed, the pending undo made final
// (a dialog's change cannot be undone), the object marked changed, and the graph drawn again. A
// cancel changes nothing. All of them yield while the form runs; the object must hold a graph.
#pragma once

#include <cstdint>

#include "chart/document/chart_document.h"

namespace kz::chart {

// The axes the titles and grid dialogs work on.
enum class GraphAxisIndex : uint8_t { Category = 0, Values = 1, Series = 2 };
// Whether the chart-type dialog offers the flat types or the 3D ones.
enum class TypeFamily : uint8_t { Flat, ThreeD };

// Offers the types of the family with `chartType` chosen; true when accepted, with `chartType`
// the type chosen (a points graph, shown as a line, comes back as a line). The caller changes
// the graph.
bool RunChartTypeDialog(ChartDocument& document, TypeFamily family, int& chartType);
void RunTitlesDialog(ChartDocument& document, GraphAxisIndex axis, ChartObject& object);
void RunGridLinesDialog(ChartDocument& document, GraphAxisIndex axis, ChartObject& object);
void RunLegendDialog(ChartDocument& document, ChartObject& object);
// The value labels of a flat graph.
void RunValuesDialog(ChartDocument& document, ChartObject& object);
// Tips change no drawing: the object is only marked changed.
void RunTipsDialog(ChartDocument& document, ChartObject& object);
void RunAboutDialog();

// The items and codes of the choice lists that only these dialogs have, as the tests see them.
int16_t LabelPlacementItem(int chartType, int placement);
int LabelPlacementCode(int chartType, int16_t item, int current);
// The legend's placement buttons 0 to 8; button 0 (by hand) for a pair of none of them.
int LegendButtonOfPlacement(uint8_t placeH, uint8_t placeV);

}  // namespace kz::chart
