/*
 * Turns the items of a graph's series into label text, places that text against a bar, point or
 * slice, and draws it. ValueLabelText builds the string; PlaceValueLabel then measures, places
 * and, when asked, draws it, so a call without drawing answers the same rectangle. LabelString
 * takes the same three steps for free-standing strings such as axis titles, and both share the
 * line breaking. Widths come from the port's current text style, which must be set beforehand;
 * only DrawAxisTitle sets it itself. The last functions fill, frame and clip the plot area.
 */
#include "chart/graph/value_labels.h"

#include <algorithm>
#include <cmath>

#include "chart/document/chart_globals.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/value_scale.h"
#include "chart/support/chart_text.h"
#include "platform/handle.h"
#include "platform/toolbox/drawing/coordinates.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"

namespace kz::chart {

using namespace label_placement;

namespace {

constexpr char kCarriageReturn = '\r';
// Pixels between a bar's end and a label placed outside it.
constexpr int kLabelGap = 3;
// Wrapped value labels break only at their own line breaks: the limit is far beyond the point.
constexpr int kValueLabelWrapRoom = 994;
// Taken off the width limit once a string has to wrap; the test whether it must wrap uses the full
// limit.
constexpr int kTitleWrapInset = 6;
constexpr size_t kLongestLabel = 255;
constexpr int kPercentDecimals = 2;
// The fewest decimals PlainNumber asks for, however large the number; kMostDecimals caps the other
// end.
constexpr int kPlainDecimals = 6;
constexpr int kSignificantDigits = 12;
constexpr int kMostDecimals = 20;

// Value labels treat 0, 4 and 5 alike when measuring and drawing, as text broken at its own line
// breaks; only 0 makes ValueLabelText put a percentage on a new line. For label strings 5 alone
// wraps at the width limit.
enum Orientation : uint8_t {
    kOneLine = 0,
    kStacked = 1,
    kTurnedUp = 2,
    kTurnedDown = 3,
    kOneLineToo = 4,
    kWrapped = 5,
};

// Falls back to a full stop while there are no current globals.
char DecimalPoint() {
    const ChartGlobals* globals = CurrentGlobals();
    return globals != nullptr ? static_cast<char>(globals->decimalPoint) : '.';
}

std::string PlainNumber(double value) {
    if (!std::isfinite(value)) return "0";
    // Whole numbers below 1e15 fit a long long, so the cast cannot overflow. Zero also leaves
    // here, which keeps it away from the logarithm below, where it would give minus infinity.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        return std::to_string(static_cast<long long>(value));
    }
    // Enough decimals for the number's significant digits, so that a scale of millionths does not
    // round its steps to one label.
    const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // 0.000025 has magnitude -5 and gets 11 + 5 = 16 decimals; 1234.5 has magnitude 3 and gets 8;
    // 12345678.5 would get 4 and is raised to 6; 1.5e-12 would get 23 and is held at 20.
    // TrimFraction then drops the zeros this leaves at the end.
    const int decimals =
        std::clamp(kSignificantDigits - 1 - magnitude, kPlainDecimals, kMostDecimals);
    std::string text = ChartRealToText(value, decimals);
    TrimFraction(text);
    return text;
}

// A fixed month/day/year order, independent of the user's settings.
std::string PlainDate(int32_t dayNumber) {
    const CalendarDate date = DayNumberToDate(dayNumber);
    return std::to_string(date.month) + "/" + std::to_string(date.day) + "/" +
           std::to_string(date.year);
}

// Through the engine, which knows the user's formats; its plain form when it cannot.
std::string EngineFormatted(const NumberFormat& format, double value, bool date) {
    ChartValue cell;
    if (date) {
        // The cast drops the fraction of a day, so only the calendar date reaches the engine.
        const CalendarDate calendar = DayNumberToDate(static_cast<int32_t>(value));
        cell.type = ChartValueType::Date;
        cell.date = {calendar.day, calendar.month, calendar.year};
    } else {
        cell.type = ChartValueType::Real;
        cell.real = value;
    }
    std::string text;
    // Stays null when the format has no text, which tells the engine call apart from a text that
    // is present but empty. When set, it points at the local copy, which must live until the call
    // returns.
    const std::string* formatText = nullptr;
    if (format.text.has_value()) {
        text.assign(format.text->begin(), format.text->end());
        formatText = &text;
    }
    Handle formatted = nullptr;
    const ResultCode code =
        ChartEpFormatValue(cell, format.dateFormat, format.timeFormat, formatText, formatted);
    // Takes ownership before the result is checked, so the handle is released on the failure path
    // as well as after the text is read.
    const OwnedHandle owned(formatted);
    if (code != kNoError || formatted == nullptr)
        return date ? PlainDate(static_cast<int32_t>(value)) : PlainNumber(value);
    return TextFromHandle(formatted);
}

bool BarLabelsHorizontal(const ValueLabelRequest& request) {
    return request.layout == BarLayout::Horizontal;
}

// Mirrors the placements that depend on which end of the bar is its tip: for a negative bar
// "above" becomes "below" and "inside top" becomes "inside bottom". The others do not depend on
// the direction and pass unchanged.
uint8_t FacingPlacement(uint8_t placement, BarDirection direction) {
    if (direction != BarDirection::Negative) return placement;
    switch (placement) {
        case kAbove: return kBelow;
        case kBelow: return kAbove;
        case kInsideTop: return kInsideBottom;
        case kInsideBottom: return kInsideTop;
        default: return placement;
    }
}

struct LabelSize {
    int width = 0;
    int height = 0;
};

// The size must be taken with the same option that DrawLabelText later gets, because the drawing
// relies on the rectangle made from it.
LabelSize MeasureValueLabel(const std::string& text, const ValueLabelRequest& request,
                            uint8_t option) {
    LabelSize size;
    switch (option) {
        case kStacked:
            // One line per character, all as wide as an 'M': "12.5%" at a line height of 12 is 5 *
            // 12 = 60 high.
            size.width = toolbox::CharacterWidth('M');
            size.height = static_cast<int>(text.size()) * request.lineHeight;
            return size;
        case kTurnedUp:
        case kTurnedDown:
            // Turned text exchanges its sides: the line height becomes the width and the text's
            // length the height.
            size.width = request.lineHeight;
            size.height = toolbox::TextWidth(text);
            return size;
        default:
            MeasureWrappedText(request.pointRect.Width() + kValueLabelWrapRoom, text,
                               request.lineHeight, size.width, size.height);
            return size;
    }
}

// The upright names are read along a bar lying on its side, so "above" means past its right end.
// For a bar from 10 to 110 and a label 30 wide: above starts at 113, below at -23, inside top at
// 80, centred at 45.
int LabelLeftHorizontal(uint8_t placement, const Rect& bar, const LabelSize& size,
                        const ValueLabelRequest& request, const Graph& graph) {
    switch (placement) {
        case kAbove: return bar.right + kLabelGap;
        case kBelow: return bar.left - kLabelGap - size.width;
        case kInsideTop: return bar.right - size.width;
        case kCentred: return (bar.left + bar.right - size.width) / 2;
        case kInsideBottom: return bar.left;
        case kOnCategoryAxis: return graph.axes[kCategoryAxis].position - size.width / 2;
        // Placement 7 and any value not listed centre the label on the given point.
        default: return request.givenPosition.h - size.width / 2;
    }
}

// Gives the vertical position only; LabelLeftUpright gives the horizontal one. Placements 8 and 9
// fall to the default and are centred vertically, since they move the label sideways.
int LabelTopUpright(uint8_t placement, const Rect& bar, const LabelSize& size,
                    const ValueLabelRequest& request, const Graph& graph) {
    switch (placement) {
        case kAbove: return bar.top - kLabelGap - size.height;
        case kBelow: return bar.bottom + kLabelGap;
        case kInsideTop: return bar.top;
        case kInsideBottom: return bar.bottom - size.height;
        case kOnCategoryAxis: return graph.axes[kCategoryAxis].position - size.height / 2;
        case kGivenPosition: return request.givenPosition.v - size.height / 2;
        case kFromBottom: return bar.bottom;
        default: return (bar.top + bar.bottom - size.height) / 2;
    }
}

// Only placements 8 and 9 leave the bar's middle; they touch its edge with no gap.
int LabelLeftUpright(uint8_t placement, const Rect& bar, const LabelSize& size) {
    if (placement == kEndingLeft) return bar.left - size.width;
    if (placement == kStartingRight) return bar.right;
    return (bar.left + bar.right - size.width) / 2;
}

void DrawLabelText(ChartDocument& document, const std::string& text, const Rect& rect,
                   uint8_t option, uint8_t placement, const ValueLabelRequest& request) {
    switch (option) {
        case kStacked:
            // The centre is passed in 16.16 fixed point. Shifting before halving keeps the half
            // pixel: edges 10 and 21 give 15.5, not 15.
            DrawStackedText(rect.top, ((rect.left + rect.right) << 16) / 2, request.ascent,
                            request.lineHeight, text);
            return;
        case kTurnedUp:
        case kTurnedDown:
            DrawTurnedText(document,
                           option == kTurnedUp ? TurnDirection::Upward : TurnDirection::Downward,
                           (rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2,
                           request.ascent, rect.Height(), request.lineHeight, text);
            return;
        default: {
            // Lines of unequal width line up on the side that touches the point: right-justified
            // when the label ends at the left edge, left-justified when it starts at the right
            // edge.
            const TextJustification justification =
                placement == kEndingLeft      ? TextJustification::Right
                : placement == kStartingRight ? TextJustification::Left
                                              : TextJustification::Centre;
            DrawWrappedText(text, rect, request.ascent, request.lineHeight, justification);
            return;
        }
    }
}

// The lines of a text broken at its own line breaks.
std::vector<std::string_view> LinesOf(std::string_view text) {
    // The views point into the caller's text, which must outlive them.
    std::vector<std::string_view> lines;
    size_t begin = 0;
    // Runs one step past the last character so that the final line is kept without a closing
    // carriage return. "a\rb" gives two lines, "a\r" gives "a" and an empty line, and an empty
    // text gives one empty line.
    for (size_t at = 0; at <= text.size(); ++at) {
        if (at == text.size() || text[at] == kCarriageReturn) {
            lines.push_back(text.substr(begin, at - begin));
            begin = at + 1;
        }
    }
    return lines;
}

// Lines broken at spaces so that none is wider than the limit (a single word may be).
std::vector<std::string> WrappedLines(int widthLimit, std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string_view own : LinesOf(text)) {
        std::string line;
        size_t begin = 0;
        // The comparison includes the end, so an empty line still passes once and yields an empty
        // line, keeping its height in the measurement.
        while (begin <= own.size()) {
            size_t end = own.find(' ', begin);
            if (end == std::string_view::npos) end = own.size();
            const std::string_view word = own.substr(begin, end - begin);
            std::string tried = line.empty() ? std::string(word) : line + " " + std::string(word);
            // Words are added while the line still fits. The test for an empty line lets a word
            // wider than the limit stand alone instead of pushing an empty line before it. The
            // space at a break is dropped, because the next line starts with the word itself.
            if (!line.empty() && toolbox::TextWidth(tried) > widthLimit) {
                lines.push_back(line);
                line = std::string(word);
            } else {
                line = std::move(tried);
            }
            begin = end + 1;
        }
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

// The total against which ValueLabelText sets a percentage. Signs are ignored: items of -10 and 30
// add up to 40, so the first is 25% and the second 75%.
double SumAbsValues(int index, const Graph& graph) {
    const bool logarithmic = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
    double sum = 0;
    for (const SeriesEntry& entry : graph.seriesList) {
        sum += std::fabs(SeriesValueAsReal(LogarithmicIf(logarithmic), index, entry.values));
    }
    return sum;
}

std::string FormatLabelValue(const NumberFormat& format, double value, LabelValue kind) {
    const bool date = kind == LabelValue::Date;
    // The engine is asked only when some format is set; with no text and both format numbers 0 the
    // plain forms serve.
    const bool plain = !format.text.has_value() && format.dateFormat == 0 && format.timeFormat == 0;
    if (plain) return date ? PlainDate(static_cast<int32_t>(value)) : PlainNumber(value);
    return EngineFormatted(format, value, date);
}

std::string SeriesItemText(const DataSeries& series, int index, const NumberFormat& format) {
    if (series.Type() == SeriesValueType::Text || series.Type() == SeriesValueType::FixedText) {
        return std::string(SeriesText(index, series).substr(0, kLongestLabel));
    }
    const std::optional<double> value = SeriesValue(index, series);
    // An item without a value gives an empty text rather than a zero.
    if (!value.has_value()) return {};
    return FormatLabelValue(format, *value, DateIf(series.Type() == SeriesValueType::Date));
}

void AppendPercentage(PercentLine line, PercentBrackets brackets, double value, double total,
                      std::string& text) {
    std::string percent = "0";
    // Guards the division; a total that is not a number also fails the test and leaves "0".
    if (total > 0) {
        // 1 of 8 is 12.5 and 1 of 3 is rounded to 33.33. The decimal point is exchanged before the
        // trailing zeros are dropped.
        percent = ChartRealToText(value / total * 100, kPercentDecimals);
        std::replace(percent.begin(), percent.end(), '.', DecimalPoint());
        TrimFraction(percent);
    }
    if (line == PercentLine::New) AppendChar(text, kCarriageReturn);
    if (brackets == PercentBrackets::Parentheses) AppendText(text, " (");
    AppendText(text, percent);
    AppendChar(text, '%');
    if (brackets == PercentBrackets::Parentheses) AppendChar(text, ')');
}

std::string ValueLabelText(int series, int point, const Graph& graph) {
    // Series count from 1 while the list counts from 0, so an index outside it must be stopped
    // before the subtraction below.
    if (series < 1 || series > SeriesCount(graph)) return {};
    const DataSeries& values = graph.seriesList[static_cast<size_t>(series - 1)].values;
    const auto content = static_cast<LabelContent>(graph.labelContent);
    std::string text;
    if (content == LabelContent::Value || content == LabelContent::ValueAndPercentage) {
        text = SeriesItemText(values, point, graph.labelFormat);
    } else if (content == LabelContent::Category ||
               content == LabelContent::CategoryAndPercentage) {
        text = SeriesItemText(graph.categories, point, graph.labelFormat);
    }
    if (content == LabelContent::Percentage || content == LabelContent::ValueAndPercentage ||
        content == LabelContent::CategoryAndPercentage) {
        // Must follow the same rule as SumAbsValues; otherwise the value and its total would be on
        // different scales.
        const bool logarithmic = graph.valueKind == static_cast<uint8_t>(ValueKind::Logarithmic);
        const double value =
            std::fabs(SeriesValueAsReal(LogarithmicIf(logarithmic), point, values));
        const bool alone = content == LabelContent::Percentage;
        // A percentage shown alone gets neither a line break nor parentheses. For a value of 25 in
        // a total of 200, stacked or turned labels read "25 (12.5%)", while option 0 puts the
        // parenthesised part on a second line, which the default way of measuring and drawing then
        // honours.
        AppendPercentage(
            graph.labelOption == kOneLine && !alone ? PercentLine::New : PercentLine::Same,
            alone ? PercentBrackets::None : PercentBrackets::Parentheses, value,
            SumAbsValues(point, graph), text);
    }
    return text;
}

Rect PlaceValueLabel(ChartDocument& document, const std::string& text,
                     const ValueLabelRequest& request, const Graph& graph) {
    const uint8_t option = graph.labelOption;
    const LabelSize size = MeasureValueLabel(text, request, option);
    const uint8_t placement = FacingPlacement(graph.labelPlacement, request.direction);
    const Rect& bar = request.pointRect;
    int left = 0;
    int top = 0;
    if (BarLabelsHorizontal(request)) {
        left = LabelLeftHorizontal(placement, bar, size, request, graph);
        // Across a horizontal bar the label is centred whatever the placement; the placement moves
        // it only along the bar.
        top = (bar.top + bar.bottom - size.height) / 2;
    } else {
        left = LabelLeftUpright(placement, bar, size);
        top = LabelTopUpright(placement, bar, size, request, graph);
    }
    const Rect label(top, left, top + size.height, left + size.width);
    if (request.draw) {
        // The background covers the label's rectangle and has to go down before the text, or it
        // would hide it.
        if (request.background != nullptr && request.background->paintKind != PaintKind::None) {
            ChartFillRect(document, label, *request.background);
        }
        DrawLabelText(document, text, label, option, placement, request);
    }
    return label;
}

// Changes the graph itself. The placement tests run one after another on the same field, and a
// placement once set to centred passes the later ones untouched.
void CheckLabelSettings(Graph& graph) {
    const ChartType type = graph.Type();
    const bool xy = type == ChartType::XY || type == ChartType::XYAgainstCategories;
    const bool pie = type == ChartType::Pie;
    // For XY charts the three percentage contents become the category; contents above the known
    // range are left as they are.
    if (xy && graph.labelContent != static_cast<uint8_t>(LabelContent::Value) &&
        graph.labelContent <= static_cast<uint8_t>(LabelContent::CategoryAndPercentage)) {
        graph.labelContent = static_cast<uint8_t>(LabelContent::Category);
    }
    uint8_t& placement = graph.labelPlacement;
    const bool besideOnly = placement == kBelow || placement == kInsideTop ||
                            placement == kInsideBottom || placement == kOnCategoryAxis;
    if (besideOnly && (xy || pie)) placement = kCentred;
    // A given position is kept for pies only, and the edge placements 8 to 10 for XY charts only.
    if (placement == kGivenPosition && !pie) placement = kCentred;
    if (placement >= kEndingLeft && placement <= kFromBottom && !xy) placement = kCentred;
    if (placement > kFromBottom) placement = kCentred;
}

// The width is that of the widest line, which exceeds the limit when a single word does. Three
// lines at a line height of 12 are 36 high; an empty text still counts as one line.
void MeasureWrappedText(int widthLimit, const std::string& text, int lineHeight, int& width,
                        int& height) {
    const std::vector<std::string> lines = WrappedLines(widthLimit, text);
    width = 0;
    for (const std::string& line : lines) width = std::max(width, toolbox::TextWidth(line));
    height = static_cast<int>(lines.size()) * lineHeight;
}

void DrawWrappedText(const std::string& text, const Rect& rect, int ascent, int lineHeight,
                     TextJustification justification) {
    int baseline = rect.top + ascent;
    // Breaks the text again, to the rectangle's width. A rectangle as wide as the widest measured
    // line gives the same breaks as the measurement, provided no single word was wider than the
    // limit then. The rectangle's bottom is not consulted, so lines may run past it.
    for (const std::string& line : WrappedLines(std::max(rect.Width(), 1), text)) {
        const int width = toolbox::TextWidth(line);
        int left = rect.left;
        if (justification == TextJustification::Centre) left = (rect.left + rect.right - width) / 2;
        if (justification == TextJustification::Right) left = rect.right - width;
        toolbox::MoveTo(left, baseline);
        toolbox::DrawText(line);
        baseline += lineHeight;
    }
}

namespace {

// `wrapped` carries the measuring step's decision to the drawing step, which would otherwise draw
// one long line.
struct LabelShape {
    int width = 0;
    int height = 0;
    bool wrapped = false;
};

LabelShape MeasureLabelString(const LabelStringRequest& request, const std::string& text) {
    LabelShape shape{0, request.lineHeight, false};
    switch (request.orientation) {
        case kStacked:
            shape.width = toolbox::CharacterWidth('M');
            shape.height = static_cast<int>(text.size()) * request.lineHeight;
            return shape;
        case kTurnedUp:
        case kTurnedDown:
            shape.width = request.lineHeight;
            // Two pixels of extra length, which DrawLabelString takes off again before drawing the
            // turned text.
            shape.height = toolbox::TextWidth(text) + 2;
            return shape;
        default:
            shape.width = toolbox::TextWidth(text);
            // With a limit of 100 a text 100 wide stays on one line, while one 101 wide is wrapped
            // at 94.
            if (request.orientation == kWrapped && shape.width > request.widthLimit) {
                MeasureWrappedText(request.widthLimit - kTitleWrapInset, text, request.lineHeight,
                                   shape.width, shape.height);
                shape.wrapped = true;
            }
            return shape;
    }
}

// Stacked and turned strings, which are centred in the rectangle when no horizontal centre is
// given.
bool CentredKind(uint8_t orientation) {
    return orientation >= kStacked && orientation <= kTurnedDown;
}

Rect PlaceLabelString(const LabelStringRequest& request, const LabelShape& shape) {
    int left = 0;
    if (request.centreH != kAutomaticPosition) {
        // The centre's fraction is dropped first: 100.5 counts as 100, and a shape 31 wide starts
        // at (200 - 31) / 2 = 84.
        left = ((request.centreH >> 16) * 2 - shape.width) / 2;
    } else if (CentredKind(request.orientation)) {
        left = (request.rect.left + request.rect.right - shape.width) / 2;
    } else {
        left = request.alignRight == 1 ? request.rect.right - shape.width : request.rect.left;
    }
    // Without a vertical centre the string starts at the rectangle's top, whatever its
    // orientation.
    const int top = request.centreV != kAutomaticPosition
                        ? ((request.centreV >> 16) * 2 - shape.height) / 2
                        : request.rect.top;
    return Rect(top, left, top + shape.height, left + shape.width);
}

void DrawLabelString(ChartDocument& document, const LabelStringRequest& request,
                     const LabelShape& shape, const Rect& extent, const std::string& text) {
    if (shape.wrapped) {
        DrawWrappedText(text, extent, request.ascent, request.lineHeight,
                        TextJustification::Centre);
    } else if (request.orientation == kStacked) {
        // The horizontal centre in 16.16 fixed point: left 10 and width 15 give 17.5.
        DrawStackedText(extent.top, (extent.left << 16) + (extent.Width() << 16) / 2,
                        request.ascent, request.lineHeight, text);
    } else if (CentredKind(request.orientation)) {
        DrawTurnedText(
            document,
            request.orientation == kTurnedUp ? TurnDirection::Upward : TurnDirection::Downward,
            (extent.left + extent.right) / 2, (extent.top + extent.bottom) / 2, request.ascent,
            extent.Height() - 2, request.lineHeight, text);
    } else {
        toolbox::MoveTo(extent.left, extent.top + request.ascent);
        toolbox::DrawText(text);
    }
}

}  // namespace

Rect LabelString(ChartDocument& document, const LabelStringRequest& request,
                 const std::string& text) {
    // An orientation above 5 answers an empty rectangle, as an empty text does, and nothing is
    // drawn.
    if (text.empty() || request.orientation > kWrapped) return {};
    const LabelShape shape = MeasureLabelString(request, text);
    const Rect extent = PlaceLabelString(request, shape);
    if (request.draw) DrawLabelString(document, request, shape, extent, text);
    return extent;
}

Rect DrawAxisTitle(ChartDocument& document, TitleCentring across, DrawPass pass, int axis,
                   Graph& graph) {
    const AxisTitle& title = graph.axisTitles[static_cast<size_t>(axis)];
    if (title.labels.placement == static_cast<uint8_t>(LabelSide::None)) return {};
    if (!title.text.has_value() || title.text->empty()) return {};
    // The style has to be set before the font's measures are read, as these and all later text
    // widths depend on it.
    ChartSetTextStyle(title.labels.style);
    const FontInfo font = toolbox::GetFontInfo();
    const std::string text(
        title.text->begin(),
        title.text->begin() + static_cast<ptrdiff_t>(std::min(title.text->size(), kLongestLabel)));
    LabelStringRequest request;
    request.draw = pass == DrawPass::Draw;
    request.orientation = title.labels.orientation;
    request.rect = title.labels.rect;
    request.widthLimit = title.labels.rect.Width();
    request.ascent = font.ascent;
    request.lineHeight = font.ascent + font.descent;
    // True for the category axis centred along, and for any other axis centred across; both centre
    // the title horizontally. The other two cases centre it vertically. The direction not chosen
    // stays automatic and follows the title's rectangle.
    const bool centreAlong = (axis == kCategoryAxis) != (across == TitleCentring::Across);
    if (centreAlong) {
        request.centreH = ((request.rect.left + request.rect.right) << 16) / 2;
    } else {
        request.centreV = ((request.rect.top + request.rect.bottom) << 16) / 2;
    }
    return LabelString(document, request, text);
}

void PaintPlotArea(ChartDocument& document, const Graph& graph) {
    if (graph.plotFill.paintKind == PaintKind::None) return;
    const Rect& plot = graph.plotRect;
    // The plot rectangle includes its last row and column, while a filled rectangle leaves out its
    // right and bottom edges; hence the added 1.
    ChartFillRect(document, Rect(plot.top, plot.left, plot.bottom + 1, plot.right + 1),
                  graph.plotFill);
    if (graph.depthH == 0 && graph.depthV == 0) return;
    kz::Pattern pattern;
    if (!ChartSetFillPattern(document, graph.plotFill, pattern)) return;
    const int dh = graph.depthH;
    const int dv = graph.depthV;
    // The top and the right side, each running from an edge of the front to that edge moved by the
    // depth. Points are vertical first: a plot from 0,0 to 100,200 with depth 10 across and -10
    // down has the top face (0,0), (0,200), (-10,210), (-10,10).
    const Point faces[2][4] = {
        {{plot.top, plot.left},
         {plot.top, plot.right},
         {plot.top + dv, plot.right + dh},
         {plot.top + dv, plot.left + dh}},
        {{plot.top, plot.right},
         {plot.bottom, plot.right},
         {plot.bottom + dv, plot.right + dh},
         {plot.top + dv, plot.right + dh}},
    };
    for (const auto& face : faces) {
        // The lines drawn until ClosePolygon are collected into the polygon instead of appearing
        // on screen, so every face must be closed before the next is opened.
        Polygon* polygon = toolbox::OpenPolygon();
        toolbox::MoveTo(face[0].h, face[0].v);
        for (const Point corner : {face[1], face[2], face[3], face[0]})
            toolbox::LineTo(corner.h, corner.v);
        toolbox::ClosePolygon();
        if (polygon != nullptr) toolbox::FillPolygon(*polygon, pattern);
        toolbox::KillPolygon(polygon);
    }
}

void FramePlotArea(ChartDocument& document, GraphOrientation orientation, const Graph& graph) {
    if (graph.plotPen.paint.paintKind == PaintKind::None) return;
    const Rect& plot = graph.plotRect;
    // The pixels the axis range really covers, cut to a whole number: 0 to 50 at 3.9 pixels a unit
    // is 195. The frame follows this length, which may differ from the plot rectangle's side.
    const int length = static_cast<int>((graph.axisMax - graph.axisMin) * graph.valueScale);
    const bool reversed = graph.axes[kValueAxis].reversed != 0;
    Rect frame(plot.top, plot.left, plot.bottom + 1, plot.right + 1);
    // The frame keeps the edge where the axis starts and moves the opposite one. With a plot from
    // 20 to 220 and a length of 195, an upright axis sets the top to 25; a reversed one sets the
    // bottom to 20 + 195 + 1 = 216. The extra 1 appears only where the moved edge is an excluded
    // one.
    if (orientation == GraphOrientation::Upright) {
        if (reversed) {
            frame.bottom = static_cast<int16_t>(plot.top + length + 1);
        } else {
            frame.top = static_cast<int16_t>(plot.bottom - length);
        }
    } else if (reversed) {
        frame.left = static_cast<int16_t>(plot.right - length);
    } else {
        frame.right = static_cast<int16_t>(plot.left + length + 1);
    }
    ChartFrameRect(document, frame, graph.plotPen);
}

void ClipToPlotArea(const Region& saved, const Graph& graph) {
    const Rect& plot = graph.plotRect;
    const Rect area(plot.top, plot.left, plot.bottom + 1, plot.right + 1);
    Region clip(area);
    // Adds the plot area moved by the depth, so that drawing at the back is let through as well as
    // at the front.
    if (graph.depthH != 0 || graph.depthV != 0)
        clip |= Region(area.Moved(graph.depthH, graph.depthV));
    // Intersecting with `saved` keeps the new clip from reaching outside the one the caller had.
    toolbox::SetClip(clip & saved);
}

}  // namespace kz::chart
