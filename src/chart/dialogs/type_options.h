// The options dialogs of the flat chart types: how the bars of a column or picture chart stack,
// overlap and leave room between categories (and how a picture fills its bar), how the layers of
// an area chart stack, whether a line chart draws lines, points or both, and where a pie's first
// slice starts, and how the points of an XY chart are marked and joined. Each is the form of its
// type, run through the chart's dialog sequence (chart_dialog.h) by the type's handler when it is
// sent GraphMsgOptionsDialog.
//
// When the user accepts, the choices are written into the graph's data of its type (a line chart
// may become a points chart, or back) and the call answers true; the handler then rescales the
// graph and lays it out again. A cancel changes nothing. The graph must hold its type's data;
// without it nothing is shown and the answer is false. Each call yields while its form runs.
#pragma once

#include "chart/graph/graph_record.h"

namespace kz::chart {

// "ct_ColumnOptions": stacking, overlap and gap (0 to 100) and horizontal bars.
bool RunColumnOptionsDialog(Graph& graph);
// "ct_PictureChartOptions": as the column chart's, and how each picture lies in its bar across
// and how it is sized across and down.
bool RunPictureOptionsDialog(Graph& graph);
// "ct_AreaChartOptions": stacking and categories up the side.
bool RunAreaOptionsDialog(Graph& graph);
// "ct_LineChartOptions": points, lines or lines with points; stacking and categories up the side.
bool RunLineChartOptionsDialog(Graph& graph);
// "ct_PieOptions": the angle, clockwise from 12 o'clock, at which the first slice starts.
bool RunPieOptionsDialog(Graph& graph);
// "CT_XYOptions": the points' marker, whether lines or arrows join them, and a regression line
// for each series. OK is offered only while the points are marked or joined.
bool RunXYOptionsDialog(Graph& graph);

}  // namespace kz::chart
