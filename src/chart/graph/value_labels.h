// Value labels beside bars, points and slices, and the label strings of axes and titles; the plot
// area's background, frame and clip with its depth faces.
//
// Placement of a value label (`Graph::labelPlacement`), told for an upright bar: 0 none; 1 above
// it, 2 below it (both 3 pixels off), 3 inside at its top, 4 centred, 5 inside at its bottom, 6 on
// the category axis line, 7 at a given position, 8 ending at its left edge, 9 starting at its
// right edge, 10 starting at its bottom. A bar pointing the other way exchanges 1 and 2, 3 and 5.
// None of these yields.
#pragma once

#include <cstdint>
#include <string>

#include "chart/document/chart_document.h"
#include "chart/graph/graph_record.h"
#include "platform/graphics/region.h"

namespace kz::chart {

// `Graph::labelPlacement`, as told above.
namespace label_placement {
enum : uint8_t {
    kNoLabels = 0,
    kAbove = 1,
    kBelow = 2,
    kInsideTop = 3,
    kCentred = 4,
    kInsideBottom = 5,
    kOnCategoryAxis = 6,
    kGivenPosition = 7,
    kEndingLeft = 8,
    kStartingRight = 9,
    kFromBottom = 10,
};
}  // namespace label_placement

// `Graph::labelContent`: what a value label shows.
enum class LabelContent : uint8_t {
    Value = 0,
    Percentage = 1,
    Category = 2,
    ValueAndPercentage = 3,
    CategoryAndPercentage = 4,
};

// The sum over every series of the absolute values of their index-th items (from 1).
double SumAbsValues(int index, const Graph& graph);
// The value in the format: dates and times by their format, numbers by the format text.
std::string FormatLabelValue(const NumberFormat& format, double value, bool date);
// The item of a data series as label text (numbers and dates formatted, texts as they are).
std::string SeriesItemText(const DataSeries& series, int index, const NumberFormat& format);
// "12.5%" (the package's decimal point, trailing zeros dropped), "0%" for a total not above 0,
// after a line break or in parentheses as asked.
enum class PercentLine : uint8_t { Same, New };
enum class PercentBrackets : uint8_t { None, Parentheses };
void AppendPercentage(PercentLine line, PercentBrackets brackets, double value, double total,
                      std::string& text);
// The label of a point (from 1) of a series (from 1), as `Graph::labelContent` asks.
std::string ValueLabelText(int series, int point, const Graph& graph);

enum class BarDirection : uint8_t { Positive, Negative };
enum class BarLayout : uint8_t { Upright, Horizontal };
struct ValueLabelRequest {
    Rect pointRect;
    BarDirection direction = BarDirection::Positive;
    BarLayout layout = BarLayout::Upright;
    bool draw = false;
    int lineHeight = 12;
    int ascent = 9;
    const ChartPaint* background = nullptr;
    Point givenPosition;  // placement 7 and others outside the list
};
// Where the label goes, drawn when asked; answers its rectangle.
Rect PlaceValueLabel(ChartDocument& document, const std::string& text,
                     const ValueLabelRequest& request, const Graph& graph);

// Keeps the label content and placement valid for the chart type.
void CheckLabelSettings(Graph& graph);

// A label string measured and, with `draw`, drawn: orientation 1 stacked, 2 and 3 turned, 5
// wrapped at the width limit, 0 and 4 on one line; above 5 nothing. A centre of kAutomatic
// places it by the rectangle. Answers the label's extent; empty for an empty text.
constexpr Fixed1616 kAutomaticPosition = static_cast<Fixed1616>(0x80000000);
struct LabelStringRequest {
    bool draw = false;
    uint8_t alignRight = 0;  // automatic horizontal position: at the rectangle's right edge
    uint8_t orientation = 0;
    Rect rect;
    int widthLimit = 0;
    Fixed1616 centreH = kAutomaticPosition;
    Fixed1616 centreV = kAutomaticPosition;
    int ascent = 9;
    int lineHeight = 12;
};
Rect LabelString(ChartDocument& document, const LabelStringRequest& request,
                 const std::string& text);
// The widest line and the height of text broken at its own line breaks and at the width limit.
void MeasureWrappedText(int widthLimit, const std::string& text, int lineHeight, int& width,
                        int& height);
enum class TextJustification : uint8_t { Left, Centre, Right };
void DrawWrappedText(const std::string& text, const Rect& rect, int ascent, int lineHeight,
                     TextJustification justification);

// The axis's title measured and, on the drawing pass, drawn; answers its extent.
enum class TitleCentring : uint8_t { Along, Across };
Rect DrawAxisTitle(ChartDocument& document, TitleCentring across, DrawPass pass, int axis,
                   Graph& graph);

void PaintPlotArea(ChartDocument& document, const Graph& graph);
void FramePlotArea(ChartDocument& document, GraphOrientation orientation, const Graph& graph);
// The clip becomes the plot area with its depth faces, within `saved`.
void ClipToPlotArea(const Region& saved, const Graph& graph);

}  // namespace kz::chart
