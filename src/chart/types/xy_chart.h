// XY charts (type 8): points whose horizontal and vertical positions are both values. The
// vertical axis is the graph's own value axis; the horizontal one lives in the type's data and is
// scaled, drawn and hit by the same shared value-axis routines. Points carry markers, can be
// joined by lines (with arrowheads) and get a least-squares regression line per series.
//
// The series come in pairs (X1, Y1, X2, Y2 ...; an odd last series is not plotted), or, for a
// graph made as type 80, every series is a Y series against the category values: the handler
// keeps such a graph as type 8 with `sharedX` set.
//
// The type's stored block (110 bytes): byte xKind, byte 0, s16 X crossing mode, the four
// automatic X flags, reals (10-byte extended, big-endian) X data minimum and maximum, X axis
// minimum and maximum, s16 unit and real first step, s16 unit and real second step, reals X scale
// and X crossing value, s32 slot (0), byte sharedX, 9 bytes 0, bytes markerShape, lineMode,
// showRegression, 0. The s16 fields are in the writer's byte order.
#pragma once

#include <optional>

#include "chart/graph/graph_record.h"
#include "chart/graph/value_scale.h"
#include "chart/types/xy_geometry.h"

namespace kz::chart {

constexpr size_t kXYBlockSize = 110;

enum class XYMarker : uint8_t { None = 0, Circle = 1, Square = 2, Star = 3 };
enum class XYLines : uint8_t { None = 0, Lines = 1, Arrows = 2 };

// The horizontal value axis: the fields of the graph's value axis, for X.
struct XAxisScale {
    uint8_t kind = 0;  // a ValueKind
    int16_t crossMode = 1;
    uint8_t autoMin = 1;
    uint8_t autoMax = 1;
    uint8_t autoMinor = 1;
    uint8_t autoMajor = 1;
    double dataMin = 0;
    double dataMax = 0;
    double axisMin = 0;
    double axisMax = 0;
    int16_t unitA = 1;
    double stepA = 0;
    int16_t unitB = 1;
    double stepB = 0;
    double scale = 0;  // pixels per X unit
    double crossValue = 0;
};

struct XYChartData : ChartTypeData {
    XAxisScale x;
    // One line a plotted series while regression lines are shown.
    std::optional<std::vector<RegressionLine>> regression;
    uint8_t sharedX = 0;
    XYMarker markerShape = XYMarker::Circle;
    XYLines lineMode = XYLines::None;
    uint8_t showRegression = 0;
};

void LayoutXYChart(ChartDocument* document, int width, int height, Graph& graph);

// The legend of `pairs` plotted pairs: each item whose text the user did not set is named after
// its two series, "first-second", or the one of them that has a name.
void MakeXYPairNames(int pairs, Graph& graph);

// The stored block, and back; a short block reads as zeros where it ends.
ByteVector XYSaveData(const XYChartData& data, ByteOrder order);
XYChartData XYDataFromStored(ByteSpan stored, ByteOrder order);

}  // namespace kz::chart
