// What every flat graph shares: a new graph's defaults, the messages that reach its type, part
// attributes and their undo, value labels, the legend, fitting the plot to the object, and the
// drawing calls of graphs.
#include <gtest/gtest.h>

#include "chart/document/chart_document.h"
#include "chart/graph/axes_2d.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_drawing.h"
#include "chart/graph/graph_messages.h"
#include "chart/graph/layout_2d.h"
#include "chart/graph/new_graph.h"
#include "chart/graph/value_labels.h"
#include "chart/graph/value_scale.h"
#include "chart/types/column_chart.h"
#include "chart/types/flat_type_messages.h"
#include "chart_package_fixture.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/text.h"
#include "support/drawing_samples.h"

namespace kz::chart {
namespace {

// Builds small flat graphs from number series and checks the parts they share: defaults, messages,
// attributes with undo, labels, legend, plot size, pens and fills. A graph is made through the
// creation call, changed through the graph functions and then read back from its fields or from
// the pixels of a small drawing world. Text and drawing work on the current port, so each fixture
// that measures or paints selects a world first. Style and pen settings persist in the port or the
// document, which is why they are set just before the step that depends on them. Later fixtures
// cover label strings, grid hits and the tip method.
class GraphParts : public ::testing::Test {
protected:
    // Needs one to four series: the first decides the number of categories, and there are only
    // four names to hand out. Type 2, a column chart, is the default.
    GraphPointer Column(std::vector<std::vector<double>> series, int chartType = 2) {
        SeriesList list;
        for (const auto& values : series) list.push_back({1, std::nullopt, RealSeries(values)});
        std::vector<int16_t> numbers(series.front().size(), 1);
        DataSeries categories = IntegerSeries(numbers);
        const std::vector<std::string_view> names = {"A", "B", "C", "D"};
        // Names are cut to the number of series, so two series are called A and B.
        DataSeries seriesNames = TextSeries(std::span(names).first(series.size()));
        ResultOr<GraphPointer> made =
            NewGraph(&document, {.chartType = chartType}, list, categories, seriesNames);
        EXPECT_TRUE(made.Ok());
        return std::move(made.value);
    }

    // The fixture holds the world for the whole test because text measuring and drawing use the
    // port it selects.
    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 50, 50});
    ChartDocument document;
};

TEST_F(GraphParts, ANewFlatGraphShowsOnlyTheValueGrid) {
    GraphPointer graph = Column({{1, 2}});
    EXPECT_EQ(graph->is2D, 1);
    EXPECT_EQ(graph->grids[kValueAxis].showB, 1);
    EXPECT_EQ(graph->grids[kValueAxis].showA, 0);
    // Adding the two flags checks both at once: the sum is zero only if neither category grid is
    // shown.
    EXPECT_EQ(graph->grids[kCategoryAxis].showA + graph->grids[kCategoryAxis].showB, 0);
    for (const int axis : {kCategoryAxis, kValueAxis}) {
        const AxisLabels& labels = graph->axisLabels[static_cast<size_t>(axis)];
        EXPECT_EQ(labels.placement, 1);
        EXPECT_EQ(labels.style, (TextAttr{1, 9, 0, 0, 0}));
        // Titles have placement 0 and so start hidden, while the axis labels above start at
        // placement 1.
        EXPECT_EQ(graph->axisTitles[static_cast<size_t>(axis)].labels.placement, 0);
    }
    EXPECT_EQ(graph->labelPlacement, 0);
    EXPECT_EQ(graph->legend.visible, 0);
    EXPECT_EQ(graph->legend.placeH, 3);
    EXPECT_EQ(graph->legend.placeV, 2);
    // One series: its tips do not name it.
    EXPECT_EQ(graph->tipSettings.contents & kTipSeriesName, 0);
    EXPECT_EQ(graph->seriesFills.size(), 1u);

    GraphPointer dates = Column({{1, 2}});
    // Only the values are replaced and nothing is laid out again, so the kind must be found from
    // the series themselves and not from what was noted at creation.
    dates->seriesList[0].values = DateSeries(std::vector<int32_t>{730501, 730600});
    EXPECT_EQ(GraphValueKindFor(dates->seriesList), static_cast<uint8_t>(ValueKind::Dates));
}

TEST_F(GraphParts, MessagesToATypeWithoutAHandlerDoNothing) {
    GraphPointer graph = Column({{1, 2}});
    // Type 9 is written straight into the field, as this test needs a graph whose type has no
    // handler.
    graph->chartType = 9;
    GraphAnswer answer;
    // The answer starts at 77 to show that dispatch clears it. A caller asking a type without a
    // handler reads 0 and not a leftover value.
    answer.value = 77;
    EXPECT_EQ(GraphDispatch(&document, GraphMsgIsTransposed, {}, &answer, *graph), kNoError);
    EXPECT_EQ(answer.value, 0);
    EXPECT_EQ(ChangeGraphType(&document, 9, *graph), kNoError);
}

TEST_F(GraphParts, ATypeChangeKeepsTheDataOrIsRefusedWhole) {
    GraphPointer graph = Column({{1, 2}});
    // The selection is set beforehand as a witness: it must outlast both the change to the same
    // type and the refused change.
    graph->selectedPart = MakePartCode(GraphPartKind::Series, 1);
    // A copy, since comparing with a reference to the graph's own list would pass whatever
    // happened to it.
    const SeriesList before = graph->seriesList;
    EXPECT_EQ(ChangeGraphType(&document, 2, *graph), kNoError);
    // A surface needs two series: it refuses, and nothing changes.
    EXPECT_EQ(ChangeGraphType(&document, 103, *graph), kTooFewSeries);
    EXPECT_EQ(graph->chartType, 2);
    EXPECT_NE(TypeDataAs<ColumnChartData>(*graph), nullptr);
    EXPECT_EQ(graph->seriesList, before);
    EXPECT_NE(graph->selectedPart, 0);
}

TEST_F(GraphParts, PartsAreNamedInTheLanguagesForm) {
    GraphPointer graph = Column({{1, 2}, {3, 4}, {5, 6}});
    // Series are numbered in hundreds in the language's form, so series 3 is 300. The category
    // axis is 0 and the value axis is 2.
    const struct {
        int32_t part;
        GraphPartKind kind;
        int32_t index;
    } cases[] = {
        {MakePartCode(GraphPartKind::AxisTitle, kValueAxis), GraphPartKind::AxisTitle, 2},
        {MakePartCode(GraphPartKind::Axis, kCategoryAxis), GraphPartKind::Axis, 0},
        {MakePartCode(GraphPartKind::Series, 3), GraphPartKind::Series, 300},
        {MakePartCode(GraphPartKind::Legend, 0), GraphPartKind::Legend, 0},
    };
    for (const auto& [part, kind, index] : cases) {
        graph->selectedPart = part;
        // Both results are reset to values no case expects, so a call that leaves them untouched
        // is noticed.
        GraphPartKind found = GraphPartKind::None;
        int32_t language = -1;
        GetGraphSelection(&document, found, language, *graph);
        EXPECT_EQ(found, kind);
        EXPECT_EQ(language, index);
        // The way back must give the same part code, so a selection that was read can be used to
        // address the part again.
        EXPECT_EQ(PartFromLanguage(kind, index), part);
    }
    // A flat graph has no axis between 0 and 2, so index 1 gives 0, which means no part.
    EXPECT_EQ(PartFromLanguage(GraphPartKind::Axis, 1), 0);
}

TEST_F(GraphParts, AttributeChangesReachOnlyPartsThatExistAndUndoTwiceIsARedo) {
    GraphPointer graph = Column({{1, 2}, {3, 4}});
    const ChartPaint green = ShadePaint(kFullShade, 0x00FF0000);
    // With two series, 300 names a third that does not exist, and 0 and -100 name none. The result
    // is the set of changes made, so 0 says that nothing was touched.
    for (const int32_t series : {0, 300, -100}) {
        EXPECT_EQ(SetGraphPartPaint(&document, GraphPartKind::Series, series, kChangeColour, green,
                                    *graph),
                  0);
    }
    EXPECT_EQ(
        SetGraphPartPaint(&document, GraphPartKind::Series, 200, kChangeColour, green, *graph),
        kChangeColour);
    // Series 200 is the second one, at index 1. Its legend swatch has to follow, or the legend
    // would show a colour that the chart no longer uses.
    EXPECT_EQ(graph->seriesFills[1].colour, 0x00FF0000);
    EXPECT_EQ(graph->legend.items[1].swatch.colour, 0x00FF0000);

    const ChartPen thick{ShadePaint(kFullShade, 0), 3072};
    const ChartPen before = graph->axes[kValueAxis].pen;
    // Only the width is requested, so the paint in the pen passed here is not what is being
    // applied. Index 2 is the value axis in the language's form.
    ASSERT_EQ(SetGraphPartPen(&document, GraphPartKind::Axis, 2, kChangeWidth, thick, *graph),
              kChangeWidth);
    EXPECT_EQ(graph->axes[kValueAxis].pen.penWidth, 3072);
    EXPECT_FALSE(UndoGraphChange(&document, *graph));  // a pen change needs no new layout
    EXPECT_EQ(graph->axes[kValueAxis].pen, before);
    // Undo exchanges the saved state with the current one. The first call brings back the old pen,
    // and the second brings back the width of 3072 instead of reaching the earlier colour change.
    UndoGraphChange(&document, *graph);
    EXPECT_EQ(graph->axes[kValueAxis].pen.penWidth, 3072);

    TextStyle bold;
    bold.style = 1;
    // With the toggle flag, the bold bit is switched and not merely set: the style goes from 0 to
    // 1 here.
    ASSERT_NE(SetGraphPartText(&document, GraphPartKind::AxisLabels, 0, kChangeStyle | kToggleStyle,
                               bold, *graph),
              0);
    EXPECT_EQ(graph->axisLabels[kCategoryAxis].style.style, 1);
    // Bold text can change the size of the labels, so undoing it reports that a new layout is
    // needed, unlike the pen above.
    EXPECT_TRUE(UndoGraphChange(&document, *graph));
    EXPECT_EQ(graph->axisLabels[kCategoryAxis].style.style, 0);
}

TEST_F(GraphParts, DepthAndValueLabelsTakeOnlyValuesInRange) {
    GraphPointer graph = Column({{1, 2}});
    // The call succeeds although 150 is out of range. Only that value ends as 0, while -20 is
    // kept, so success does not mean that both were taken.
    ASSERT_EQ(SetGraphDepth(&document, 150, -20, *graph), kNoError);
    // Starting at 9 shows that the zero read below was written by the call.
    int16_t horizontal = 9;
    int16_t vertical = 9;
    ASSERT_EQ(GetGraphDepth(&document, horizontal, vertical, *graph), kNoError);
    EXPECT_EQ(horizontal, 0);
    EXPECT_EQ(vertical, -20);

    // Placement 11 and option 9 are out of range and read back as 0. Content 4 and the format are
    // kept, so each field is judged by itself.
    ValueLabelsBlock labels{.placement = 11, .content = 4, .option = 9, .format = "0.0"};
    ASSERT_EQ(SetGraphValueLabels(&document, labels, *graph), kNoError);
    ValueLabelsBlock read{.format = std::string()};
    ASSERT_EQ(GetGraphValueLabels(&document, read, *graph), kNoError);
    EXPECT_EQ(read.placement, 0);
    EXPECT_EQ(read.content, 4);
    EXPECT_EQ(read.option, 0);
    EXPECT_EQ(read.format, "0.0");
}

TEST_F(GraphParts, NewDataGrowsEveryPerSeriesList) {
    GraphPointer graph = Column({{1, 2}});
    GraphData data;
    // The graph starts with one series and gets three, so two entries must be added to each list
    // kept per series. Code that indexes those lists by series depends on their lengths matching.
    for (int series = 0; series < 3; ++series) {
        data.seriesList.push_back({1, std::nullopt, RealSeries(std::vector<double>{1, 2})});
    }
    data.categories = IntegerSeries(std::vector<int16_t>{1, 2});
    const std::vector<std::string_view> names = {"X", "Y", "Z"};
    data.seriesNames = TextSeries(names);
    ASSERT_EQ(SetGraphData(&document, data, *graph), kNoError);
    EXPECT_EQ(graph->seriesFills.size(), 3u);
    EXPECT_EQ(graph->seriesPens.size(), 3u);
    EXPECT_EQ(graph->labelFills.size(), 3u);
    EXPECT_EQ(graph->labelStyles.size(), 3u);
    EXPECT_EQ(graph->legend.items.size(), 3u);
    EXPECT_EQ(*graph->legend.items[2].text, ByteVector{'Z'});

    GraphData none;
    // A series without values is refused before the graph is altered, so the three series from the
    // accepted call remain.
    none.seriesList.push_back({1, std::nullopt, RealSeries(std::vector<double>{})});
    EXPECT_EQ(SetGraphData(&document, none, *graph), kNotEnoughData);
    EXPECT_EQ(SeriesCount(*graph), 3);
}

// Plain numbers keep their significant digits at any size, and drop the noise of arithmetic.
TEST(PlainNumbers, KeepTheirSignificantDigits) {
    // Text is written without an exponent and without trailing zeros. The sum 0.1 + 0.2 is stored
    // slightly above 0.3 and must lose that excess, while 25000000000.5 needs all twelve of its
    // digits.
    const struct {
        double value;
        const char* text;
    } cases[] = {{2.5e-7, "0.00000025"},
                 {1.25e-6, "0.00000125"},
                 {0.1 + 0.2, "0.3"},
                 {-0.5, "-0.5"},
                 {1234.5, "1234.5"},
                 {3e9, "3000000000"},
                 {2.5e10 + 0.5, "25000000000.5"}};
    for (const auto& entry : cases) {
        EXPECT_EQ(FormatLabelValue(NumberFormat{}, entry.value, LabelValue::Number), entry.text)
            << entry.value;
    }
}

TEST_F(GraphParts, ValueLabelsShowValuesAndPercentages) {
    GraphPointer graph = Column({{25, 10}, {175, 0}});
    graph->labelContent = 3;
    // The share is taken across the series at one point: 25 of 25 + 175 is 12.5 percent. Content 3
    // puts the value first and the share in brackets on a new line.
    EXPECT_EQ(ValueLabelText(1, 1, *graph), "25\r (12.5%)");
    graph->labelContent = 1;
    EXPECT_EQ(ValueLabelText(1, 1, *graph), "12.5%");
    // Series 2 has 0 of a total of 10 at point 2, so this is a real zero share.
    EXPECT_EQ(ValueLabelText(2, 2, *graph), "0%");
    std::string text;
    // Here the total itself is zero. The share is written as 0% instead of dividing by it.
    AppendPercentage(PercentLine::Same, PercentBrackets::None, 5, 0, text);
    EXPECT_EQ(text, "0%");

    graph->labelPlacement = 7;
    CheckLabelSettings(*graph);
    // Placement 7 is kept for a pie but becomes 4 for columns, so the settings have to be checked
    // against the current type.
    EXPECT_EQ(graph->labelPlacement, 4);
    graph->chartType = static_cast<int8_t>(ChartType::Pie);
    graph->labelPlacement = 7;
    CheckLabelSettings(*graph);
    EXPECT_EQ(graph->labelPlacement, 7);

    // A bar pointing down puts a label placed "above" below its end.
    graph->chartType = static_cast<int8_t>(ChartType::Column);
    graph->labelPlacement = 1;
    ValueLabelRequest request{.pointRect = Rect(50, 10, 80, 30),
                              .direction = BarDirection::Negative};
    const Rect below = PlaceValueLabel(document, "7", request, *graph);
    // The bar runs from 50 down to 80. The label keeps 3 pixels away: its top is at 83 below a
    // negative bar, and its bottom at 47 above a positive one.
    EXPECT_EQ(below.top, 83);
    request.direction = BarDirection::Positive;
    EXPECT_EQ(PlaceValueLabel(document, "7", request, *graph).bottom, 47);
}

TEST_F(GraphParts, TheLegendSitsBesideThePlotAndSizesToItsItems) {
    GraphPointer graph = Column({{1}, {2}, {3}});
    GraphLegend& legend = graph->legend;
    legend.vertical = 0;
    legend.items = {{.text = ByteVector{'a'}},
                    {.text = ByteVector{'b', 'b'}},
                    {.text = ByteVector{'c', 'c', 'c'}}};
    // The legend's own style is set before measuring, because the widths and the ascent come from
    // the port's current font.
    ChartSetTextStyle(legend.style);
    const int ascent = toolbox::GetFontInfo().ascent;
    const int widths =
        toolbox::TextWidth("a") + toolbox::TextWidth("bb") + toolbox::TextWidth("ccc");
    // Measuring sets the legend's size, which has to be known before it is placed.
    DrawLegend(document, DrawPass::Measure, *graph);
    // Besides its text, each of the three items takes the ascent plus 8 pixels. Two gaps of 14
    // separate them, and a margin of 8 lies at either end.
    EXPECT_EQ(legend.rect.Width(), widths + 3 * (ascent + 8) + 2 * 14 + 2 * 8);
    EXPECT_EQ(legend.rect.Height(), ascent + 2 * 8);

    graph->plotRect = Rect(10, 20, 110, 220);
    PlaceLegend(Rect(0, 0, 120, 250), *graph);
    // The legend's rectangle is relative to the plot's corner, so the plot's position is added
    // back. It starts at 255, 5 pixels beyond the right edge of the area at 250.
    EXPECT_EQ(legend.rect.left + graph->plotRect.left, 255);
    EXPECT_EQ(legend.rect.top + graph->plotRect.top, 0);
    // Placed by hand: a new layout leaves it where it is.
    legend.placeH = legend.placeV = 0;
    const Rect kept = legend.rect;
    PlaceLegend(Rect(0, 0, 300, 300), *graph);
    EXPECT_EQ(legend.rect, kept);
}

TEST_F(GraphParts, APlotFollowsTheObjectsSizeButNotBelowTenPixels) {
    GraphPointer graph = Column({{1, 2}});
    LayoutColumnChart(&document, 200, 100, *graph);
    // A copy, because the call below changes the graph's own frame along with the plot.
    const Rect frame = graph->frame;
    // The height stays as it is and the width grows by 40. The room around the plot is kept, so
    // the plot takes the whole gain and goes from 200 to 240.
    SetGraphBounds(&document, Rect(0, 0, frame.Height(), frame.Width() + 40), *graph);
    EXPECT_EQ(graph->plotRect.Width(), 240);
    EXPECT_EQ(graph->plotRect.Height(), 100);
    // An object of 5 by 5 has no room left for a plot, which stops at 10 pixels each way and so
    // never turns inside out.
    SetGraphBounds(&document, Rect(0, 0, 5, 5), *graph);
    EXPECT_EQ(graph->plotRect.Width(), 10);
    EXPECT_EQ(graph->plotRect.Height(), 10);
}

// Widths are in units of 1024 to a pixel and are rounded: 1800 is 1.76 pixels and gives 2, 2816 is
// 2.75 and gives 3. A pen never gets thinner than one pixel, so 256 and even 0 give 1.
TEST_F(GraphParts, PensKeepLinesCentredAndLinesAreHitWithinThreePixels) {
    const struct {
        int16_t width;
        int pixels;
    } widths[] = {{256, 1}, {1024, 1}, {1800, 2}, {2816, 3}, {0, 1}};
    for (const auto& [width, pixels] : widths) {
        EXPECT_EQ(ChartSetPen(document, {ShadePaint(kFullShade, 0), width}), pixels) << width;
    }
    ChartPenSize(document, 3, 3);
    // A pen hangs down and to the right of its position. Shifting a 3-pixel pen by -1 centres it,
    // so moving to 10, 10 leaves the port's pen at 9, 9.
    EXPECT_EQ(document.penOffsetH, -1);
    EXPECT_EQ(document.penOffsetV, -1);
    ChartMoveTo(document, 10, 10);
    EXPECT_EQ(CurrentPort().pen.location, Point(9, 9));

    EXPECT_TRUE(HitSegment({5, 5}, {0, 0}, {10, 10}));
    // This point is only about 2.8 pixels from the diagonal when measured square to it, yet 4
    // along either axis, and it misses. The distance is therefore counted along an axis.
    EXPECT_FALSE(HitSegment({9, 5}, {0, 0}, {10, 10}));
    EXPECT_TRUE(HitSegment({2, 40}, {0, 0}, {0, 100}));
    // Besides being 5 pixels off the line, this point lies 20 past its end.
    EXPECT_FALSE(HitSegment({5, 120}, {0, 0}, {0, 100}));

    // An empty shade fills with nothing.
    ChartFillRect(document, Rect(0, 0, 50, 50), ShadePaint(kEmptyShade, 0));
    EXPECT_EQ(world->surface.ColorAt({20, 20}), kWhitePixel);
    ChartFillRect(document, Rect(0, 0, 50, 50), ShadePaint(kFullShade, 0));
    EXPECT_EQ(world->surface.ColorAt({20, 20}), kBlackPixel);
}

TEST_F(GraphParts, DefaultFillsComeFromThePaletteOrThePatterns) {
    const std::vector<int32_t> palette = {0,     0x100, 0x200, 0x300, 0x400,
                                          0x500, 0x600, 0x700, 0x800};
    // The first two defaults are palette entries 2 and 1, and the others follow in order from
    // entry 3. Eight defaults therefore need nine palette entries.
    SetDefaultSeriesFills(document, {}, palette);
    ASSERT_EQ(document.defaultSeriesFills.size(), 8u);
    const int32_t expected[] = {0x200, 0x100, 0x300, 0x400, 0x500, 0x600, 0x700, 0x800};
    for (size_t index = 0; index < 8; ++index) {
        EXPECT_EQ(document.defaultSeriesFills[index].colour, expected[index]);
    }
    // Growing a list of 2 to 5 with 4 defaults gives entries 3, 4 and 5 defaults 3, 4 and 1.
    document.defaultSeriesFills.resize(4);
    FillList list(2);
    // New entries take the default at their index modulo the number of defaults, so index 4 with
    // four defaults returns to the first, 0x200.
    SetFillListCount(&document, FillDefaults::Document, 5, list);
    EXPECT_EQ(list[2].colour, 0x300);
    EXPECT_EQ(list[3].colour, 0x400);
    EXPECT_EQ(list[4].colour, 0x200);
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart {
namespace {

// Uses a larger world than the fixture above, with room for a turned line of text, and judges
// drawing by the pixels it leaves.
class GraphLabels : public ::testing::Test {
protected:
    // Counts the pixels that are not white. Bottom and right are excluded, so the rectangle must
    // lie within the world's 200 by 300 pixels.
    int InkIn(const Rect& rect) const {
        int ink = 0;
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                ink += world->surface.ColorAt({v, h}) != kWhitePixel;
            }
        }
        return ink;
    }

    std::unique_ptr<GraphicsWorld> world = test::SelectNewWorld({0, 0, 200, 300});
    ChartDocument document;
};

TEST_F(GraphLabels, LabelStringsTakeTheShapeOfTheirOrientation) {
    ChartSetTextStyle(TextAttr{});
    const FontInfo font = toolbox::GetFontInfo();
    const int lineHeight = font.ascent + font.descent;
    // The centre is in fixed point with 16 fraction bits, so 150 << 16 means pixel 150. Ascent and
    // line height come from the font set just above and must match the style in use.
    LabelStringRequest request{.draw = true,
                               .rect = Rect(20, 20, 20, 20),
                               .widthLimit = 60,
                               .centreH = 150 << 16,
                               .centreV = 100 << 16,
                               .ascent = font.ascent,
                               .lineHeight = lineHeight};
    const std::string text = "Sales of the north";
    const int width = toolbox::TextWidth(text);

    request.orientation = 0;
    const Rect flat = LabelString(document, request, text);
    EXPECT_EQ(flat.Width(), width);
    EXPECT_EQ(flat.Height(), lineHeight);
    EXPECT_GT(InkIn(flat), 0);
    // Equal counts for the whole world and for the returned rectangle show that nothing was drawn
    // outside it. Callers can rely on that rectangle for erasing or hit tests.
    EXPECT_EQ(InkIn(Rect(0, 0, 200, 300)), InkIn(flat));

    // Wrapped at the limit, less a margin, and centred where it was asked.
    request.orientation = 5;
    const Rect wrapped = LabelString(document,
                                     {.draw = false,
                                      .orientation = 5,
                                      .rect = request.rect,
                                      .widthLimit = 60,
                                      .centreH = request.centreH,
                                      .centreV = request.centreV,
                                      .ascent = font.ascent,
                                      .lineHeight = lineHeight},
                                     text);
    // The 6 pixels are the margin taken off the limit of 60.
    EXPECT_LE(wrapped.Width(), 60 - 6);
    EXPECT_GT(wrapped.Height(), lineHeight);
    // An odd width cannot be centred on a whole pixel and falls half a pixel to the left: a width
    // of 51 runs from 124 to 175, which adds up to 299.
    EXPECT_EQ(wrapped.left + wrapped.right, 2 * 150 - (wrapped.Width() % 2));

    // Turned a quarter: as tall as the text is wide, one line wide; the ink stays inside.
    world = test::SelectNewWorld({0, 0, 200, 300});
    ChartSetTextStyle(TextAttr{});
    request.orientation = 2;
    const Rect turned = LabelString(document, request, text);
    EXPECT_EQ(turned.Height(), width + 2);
    EXPECT_EQ(turned.Width(), lineHeight);
    EXPECT_GT(InkIn(turned), 0);
    EXPECT_EQ(InkIn(Rect(0, 0, 200, 300)), InkIn(turned));

    request.orientation = 1;
    const Rect stacked =
        LabelString(document, {.draw = false, .orientation = 1, .lineHeight = lineHeight}, "abc");
    // Orientation 1 puts one letter on each line, so three letters take three line heights.
    EXPECT_EQ(stacked.Height(), 3 * lineHeight);
    EXPECT_TRUE(LabelString(document, request, "").IsEmpty());
}

TEST_F(GraphLabels, VisibleValueLabelsChooseAStepWhoseLabelsDoNotMeet) {
    Graph graph;
    graph.seriesList.push_back({1, std::nullopt, RealSeries(std::vector<double>{0, 1000})});
    graph.plotRect = Rect(0, 0, 60, 100);
    // The data range has to be found before scaling, which picks its step from it.
    ComputeDataRange(StackingMode::None, graph);
    graph.axisLabels[kValueAxis].rect = Rect(0, 0, 0, 0);
    ScaleValueAxis(document, ValueLabels2D, nullptr, 60, 16, graph);
    // Eleven labels of 100 would need 11 lines on 60 pixels; 0, 500 and 1000 fit.
    ChartSetTextStyle(graph.axisLabels[kValueAxis].style);
    const FontInfo font = toolbox::GetFontInfo();
    const double lines = (graph.axisMax - graph.axisMin) / graph.stepB + 1;
    // The labels at the two ends are centred on the ends of the axis and stick out by half a line
    // each, so one extra line height is allowed. With 12-pixel labels, a step of 200 gives 6
    // labels and 72 pixels, just the limit.
    EXPECT_LE(lines * (font.ascent + font.descent), 60 + font.ascent + font.descent);
    EXPECT_GE(graph.stepB, 200);
}

TEST_F(GraphLabels, AThickerGridPenLeavesANarrowerTolerance) {
    Graph graph;
    graph.plotRect = Rect(0, 0, 100, 100);
    graph.axisMin = 0;
    graph.axisMax = 10;
    // The line under test stands at value 5. At 10 pixels a unit that is 50 pixels up a plot 100
    // high, so at vertical position 50.
    graph.stepB = 5;
    graph.valueScale = 10;
    graph.grids[kValueAxis] = {.showB = 1};
    GraphPartKind kind = GraphPartKind::None;
    int axis = -1;
    ChartPenSize(document, 1, 1);
    EXPECT_TRUE(HitGrid(document, GraphOrientation::Upright, kind, axis, {48, 50}, graph));
    EXPECT_EQ(kind, GraphPartKind::MajorGrid);
    EXPECT_EQ(axis, kValueAxis);
    // The pen size alone changes here. Two pixels away from the line was a hit with a pen of 1 but
    // is a miss with a pen of 3, while one pixel away still hits.
    ChartPenSize(document, 3, 3);
    EXPECT_FALSE(HitGrid(document, GraphOrientation::Upright, kind, axis, {48, 50}, graph));
    EXPECT_TRUE(HitGrid(document, GraphOrientation::Upright, kind, axis, {49, 50}, graph));
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart {
namespace {

// Takes the package fixture because the tip method is called through the engine, whose calls it
// records.
class GraphTips : public ChartPackage {};

TEST_F(GraphTips, TheTipMethodHearsOfTheElementWhenOneIsNamed) {
    ResultOr<ChartDocument*> document = NewOffscreenDocument(*globals);
    ASSERT_TRUE(document.Ok());
    Graph graph;
    // The engine has a method number ready from the start, so the missing call below can only be
    // due to the empty method name.
    engine.methodNumber = 5;
    CallTipMethod(*document.value, graph, 12, 3, 2);
    EXPECT_EQ(engine.Count(KZEpCallMethod), 0);
    graph.tipSettings.methodName = "OnTip";
    CallTipMethod(*document.value, graph, 12, 3, 2);
    // The count is asserted before the last call is read, since there would be nothing to point at
    // without one.
    ASSERT_EQ(engine.Count(KZEpCallMethod), 1);
    const EntryParamBlock& call = engine.Last(KZEpCallMethod)->block;
    // The number that the engine gave for the method is the one passed on in the call.
    EXPECT_EQ(call.number1, 5);
    EXPECT_EQ(call.number2, 4);
}

}  // namespace
}  // namespace kz::chart
