// The new-chart dialog ("ct_GraphCreation"): the user picks one of twelve chart types, a style of
// it, and the data, fields of a table or the columns of a text table on the clipboard, dragged or
// double-clicked into the targets of the type's data page. On accept the data are read: from the
// records of the table's current selection, or from the clipboard's text.
//
//   int16_t table = 0;                 // the first table shown
//   GraphCreationChoice choice;
//   if (RunGraphCreationDialog(document, table, choice) == kNoError) ...make the graph...
//
// The twelve buttons cover all fourteen types that graphs are made of: points are the second
// style of lines, and polar charts the second style of XY charts.
#pragma once

#include <array>
#include <cstdint>

#include "chart/document/graph_creation.h"

namespace kz::chart {

// What the dialog hands to the making of the graph. For a flat type the series are read into
// `data` (categories, one series a value, their names); for a 3D type the three columns (X the
// categories, Y the series, Z the values) into `source`, to be cross-tabulated.
struct GraphCreationChoice {
    int chartType = 0;
    int style = 1;
    uint8_t option1 = 1;  // "vGCat": equal categories summed, or merged in 3D
    uint8_t option2 = 1;  // "vGSer": equal series merged in 3D
    bool fromClipboard = false;
    int16_t table = 0;
    std::array<int16_t, 3> fields{};  // X, Y, Z; -1 a formula
    GraphFromData data;
    std::array<DataSeries, 3> source;
};

// Runs the dialog. `table` proposes the table shown first (0: the first table shown) and comes
// back as the one chosen. kCancelled when the user cancels, else the code of reading the data
// (kNoRecords for an empty selection, kNotATable or kColumnNotNumeric for a clipboard table
// that cannot be read), with nothing read on failure. Yields.
[[nodiscard]] ResultCode RunGraphCreationDialog(ChartDocument& document, int16_t& table,
                                                GraphCreationChoice& choice);

}  // namespace kz::chart
