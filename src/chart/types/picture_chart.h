// Picture charts (type 3): column charts whose bars show a picture a series, placed, stretched or
// repeated inside each bar (picture_tiling.h), with the pictures as the legend's swatches. The
// bar layout, hit test, value labels, tips and attributes are the column chart's; a picture graph
// has no depth.
//
// The type's stored form: the 18-byte block {s32 slot (0), byte horizontal, byte stacking, s16
// overlap, s16 gap, bytes alignH, alignV, fitH, fitV, s32 slot (0)}, then an s16 picture count
// and for each picture an s32 length and its bytes (the picture's ten header bytes in the
// writer's order), every integer in the writer's byte order.
#pragma once

#include "chart/types/column_chart.h"
#include "chart/types/picture_tiling.h"

namespace kz::chart {

struct PictureChartData : ColumnChartData {
    PictureInBar placement;
    // One picture a series, in the form pictures take in memory; empty: that series' bars are
    // only framed.
    std::vector<ByteVector> pictures;
};

ByteVector PictureSaveData(const PictureChartData& data, ByteOrder order);
// Reads what the bytes hold: a count or a length beyond them ends the pictures there.
PictureChartData PictureDataFromStored(ByteSpan stored, ByteOrder order);

// Sizes the legend for the pictures, whose swatches are as tall as a line of its text: the column
// layout makes room for it with this in place of the shared legend's size. Draws nothing.
void MeasurePictureLegend(ChartDocument& document, Graph& graph);

}  // namespace kz::chart
