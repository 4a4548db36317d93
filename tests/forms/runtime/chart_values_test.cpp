// ChartFromValues fills the chart area of a form from a method: the sample's product form shows,
// for each chart type of the language, three months of two regions, north 30, 50, 20 and south
// 40, 10, 60. The shapes drawn are checked against those values on the desktop in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "chart/document/document_stream.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/draw/coordinates.h"
#include "chart/editor/chart_window.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/types/column_chart.h"
#include "chart/types/line_chart.h"
#include "chart/types/pie_chart.h"
#include "form_application.h"
#include "forms/dialogs/dialog_user.h"
#include "forms/dialogs/dialog_variables.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/drawing/form_drawing.h"
#include "forms/runtime/windows/form_window.h"
#include "language/errors.h"
#include "language/runtime/methods.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/paths.h"
#include "platform/win32/frame_menu.h"
#include "shell/menus/process_menus.h"
#include "shell/processes/process_bodies.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/menu_bars.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kStock = R"(CreateRecord([Products])
[Products]Code := "PEN"
[Products]Name := "Pen"
[Products]Price := 10
SaveRecord([Products])
)";

// As the form opens, the chart of the type in <>Type fills its area; type 0 leaves it blank.
constexpr std::string_view kProductMethod = R"(If (GetFormEventCode = 1) & (<>Type > 0)
    DeclareTextArray($months; 3)
    $months{1} := "Jan"
    $months{2} := "Feb"
    $months{3} := "Mar"
    DeclareRealArray(North; 3)
    North{1} := 30
    North{2} := 50
    North{3} := 20
    DeclareRealArray(South; 3)
    South{1} := 40
    South{2} := 10
    South{3} := 60
    ChartFromValues(Sketch; <>Type; $months; North; South)
EndIf
<>Sketch := Sketch
)";

constexpr std::string_view kOpenProduct = R"(AllRecords([Products])
FirstRecord([Products])
PlaceWindow(520; 420; "Product")
ModifyRecordThroughForm([Products])
)";

constexpr double kNorth[] = {30, 50, 20};
constexpr double kSouth[] = {40, 10, 60};

class ChartValues : public FormApplicationTest {
protected:
    void SetUp() override {
        std::map<std::string, std::string> files = SampleSources();
        files["database/startup.txt"] = "// Nothing is made up.\n";
        files["methods/Stock.txt"] = kStock;
        files["methods/OpenProduct.txt"] = kOpenProduct;
        files["forms/product.txt"] = kProductMethod;
        files["methods/AddPad.txt"] =
            "CreateRecord([Products])\n[Products]Code := \"PAD\"\n[Products]Name := \"Pad\"\n"
            "[Products]Price := 25\nSaveRecord([Products])\n";
        files["methods/ChartPrices.txt"] =
            "AllRecords([Products])\nChartSelection([Products]; 1; [Products]Name; "
            "[Products]Price)\n";
        files["methods/QuitNow.txt"] = "Quit\n";
        files["methods/CountProducts.txt"] =
            "AllRecords([Products])\n<>Counted := "
            "RecordsInSelection([Products])\n";
        WriteApplication(files);
        ASSERT_EQ(CompileAndOpen(), "");
        RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("Stock")); });
        AttachDesktop();
    }
    static const FormWindow* Shown(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return record != nullptr ? FindFormWindowOf(record->ownWindow) : nullptr;
    }
    static bool Settled(ProcessNumber process) {
        const ProcessRecord* record = FindLiveProcess(process);
        return user::IsFinished() && record != nullptr && Shown(process) != nullptr &&
               IsAtRest(record->ownWindow);
    }
    // Opens the product form on a chart of the language's type; its document.
    chart::ChartDocument* OpenChart(int type) {
        RunInProcess([type] { SetVariableValue(PString31("Type"), OwnedValue::OfReal(type)); });
        product = StartWindowedProcess([&] {
            EXPECT_TRUE(RunProjectMethodByName("OpenProduct"));
            ErrorVariable = 0;
        });
        RunUntil([&] { return Settled(product); });
        const chart::ChartGlobals* globals = chart::CurrentGlobals();
        if (globals == nullptr) return nullptr;
        return chart::DocumentFromReference(*globals,
                                            std::stoi(Show(GetVariableValue(PString31("Sketch")))));
    }
    // The share of the rectangle's pixels (in the graph's coordinates) that differ from the
    // area's background.
    double DrawnShare(const chart::ChartDocument& document, const chart::ChartObject& object,
                      const chart::Graph& graph, const Rect& rect) const {
        const WindowRecord& window = *FindLiveProcess(product)->ownWindow;
        const Point origin = window.portRect.TopLeft();
        const Rect place = chart::RectToPixels(document, object.bounds);
        const int dv = place.top - graph.frame.top + origin.v;
        const int dh = place.left - graph.frame.left + origin.h;
        const Color background =
            window.surface.ColorAt({static_cast<int16_t>(place.top + origin.v + 1),
                                    static_cast<int16_t>(place.left + origin.h + 1)});
        int drawn = 0;
        int all = 0;
        for (int v = rect.top; v < rect.bottom; ++v) {
            for (int h = rect.left; h < rect.right; ++h) {
                ++all;
                drawn += window.surface.ColorAt({static_cast<int16_t>(v + dv),
                                                 static_cast<int16_t>(h + dh)}) != background;
            }
        }
        return all == 0 ? 0 : double(drawn) / all;
    }
    static std::vector<double> Values(const chart::DataSeries& series) {
        std::vector<double> values;
        for (int index = 1; index <= series.count; ++index) {
            values.push_back(chart::SeriesValue(index, series).value_or(-1));
        }
        return values;
    }

    ProcessNumber product = 0;
};

struct TypeCase {
    int language;
    int package;
    chart::StackingMode stacking;
};

// Each bar is drawn, and its height follows its value: side by side and as pictures in
// proportion to the values, stacked one on the other, and as percentages filling each category.
void CheckColumns(const TypeCase& type, const chart::Graph& graph,
                  const std::function<double(const Rect&)>& drawnShare) {
    const std::vector<Rect>& bars = chart::ColumnBars(graph);
    ASSERT_EQ(bars.size(), 6u) << type.language;
    const auto bar = [&](int category, int series) { return bars[size_t(category * 2 + series)]; };
    const auto height = [&](double value) { return (value - graph.axisMin) * graph.valueScale; };
    for (int category = 0; category < 3; ++category) {
        const Rect north = bar(category, 0);
        const Rect south = bar(category, 1);
        const double total = kNorth[category] + kSouth[category];
        switch (type.stacking) {
            case chart::StackingMode::None:
                EXPECT_NEAR(north.Height(), height(kNorth[category]), 1.5);
                EXPECT_NEAR(south.Height(), height(kSouth[category]), 1.5);
                EXPECT_LE(north.right, south.left + 1) << "side by side";
                break;
            case chart::StackingMode::Stacked:
                EXPECT_NEAR(south.bottom, north.top, 1) << "south on north";
                EXPECT_NEAR(south.Height() / double(north.Height()),
                            kSouth[category] / kNorth[category], 0.1);
                break;
            case chart::StackingMode::Percent:
                EXPECT_NEAR(south.bottom, north.top, 1);
                EXPECT_NEAR(north.Height() + south.Height(),
                            bar(0, 0).Height() + bar(0, 1).Height(), 2)
                    << "every category fills the same height";
                EXPECT_NEAR(north.Height() / double(north.Height() + south.Height()),
                            kNorth[category] / total, 0.05);
                break;
        }
        // On this colour screen the series take the package palette's colours in turn, blue
        // and then black: every bar is solid. Pictures take no fills, and no picture is given
        // here: every bar is an outline.
        const bool picture = type.package == 3;
        for (const int series : {0, 1}) {
            const Rect rect = bar(category, series);
            if (rect.Height() < 4) continue;
            const Rect top(rect.top, rect.left + 1, rect.top + 1, rect.right - 1);
            const Rect inside(rect.top + 2, rect.left + 2, rect.bottom - 2, rect.right - 2);
            EXPECT_GT(drawnShare(top), 0.8) << type.language << " bar " << category;
            EXPECT_GT(drawnShare(Rect(rect.top, rect.left, rect.bottom, rect.left + 1)), 0.8);
            if (!picture) {
                EXPECT_GT(drawnShare(inside), 0.9) << type.language << " bar " << category;
            } else {
                EXPECT_LT(drawnShare(inside), 0.1) << type.language << " bar " << category;
            }
        }
    }
}

// Each point is drawn, higher for a larger value.
void CheckPoints(const TypeCase& type, const chart::Graph& graph,
                 const std::function<double(const Rect&)>& drawnShare) {
    const auto* data = chart::TypeDataAs<chart::LineChartData>(graph);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->pointRects.size(), 6u) << type.language;
    const auto point = [&](int category, int series) {
        return data->pointRects[size_t(category * 2 + series)];
    };
    for (int category = 0; category < 3; ++category) {
        const int northV = (point(category, 0).top + point(category, 0).bottom) / 2;
        const int southV = (point(category, 1).top + point(category, 1).bottom) / 2;
        EXPECT_EQ(northV<southV, kNorth[category]> kSouth[category]) << category;
        EXPECT_GT(drawnShare(point(category, 0)), 0.1) << type.language;
        EXPECT_GT(drawnShare(point(category, 1)), 0.1) << type.language;
    }
    EXPECT_LT(point(1, 0).top, point(0, 0).top) << "north rises from 30 to 50";
}

TEST_F(ChartValues, EachChartTypeOfTheLanguageDrawsTheTwoSeriesWhereTheirValuesPutThem) {
    const TypeCase cases[] = {
        {1, 2, chart::StackingMode::None},    {2, 2, chart::StackingMode::Stacked},
        {3, 2, chart::StackingMode::Percent}, {4, 4, chart::StackingMode::None},
        {5, 1, chart::StackingMode::None},    {6, 5, chart::StackingMode::None},
        {7, 6, chart::StackingMode::None},    {8, 3, chart::StackingMode::None},
    };
    for (const TypeCase& type : cases) {
        SCOPED_TRACE(type.language);
        chart::ChartDocument* document = OpenChart(type.language);
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->objectList.Count(), 1);
        chart::ChartObject& object = *document->objectList.entries[0];
        EXPECT_FALSE(object.Has(chart::ObjectFlag::Selected)) << "the build ends deselected";
        const chart::Graph& graph = *object.As<chart::GraphContent>().graph;
        EXPECT_EQ(graph.chartType, type.package);
        ASSERT_EQ(graph.seriesList.size(), 2u);
        EXPECT_EQ(Values(graph.seriesList[0].values), (std::vector<double>{30, 50, 20}));
        EXPECT_EQ(Values(graph.seriesList[1].values), (std::vector<double>{40, 10, 60}));
        EXPECT_EQ(chart::SeriesText(1, graph.seriesNames), "North");
        EXPECT_EQ(chart::SeriesText(2, graph.seriesNames), "South");
        EXPECT_EQ(document->settings.toolStripShown, 0);
        SaveScreenshot("chart_values_type_" + std::to_string(type.language));
        const auto drawnShare = [&](const Rect& rect) {
            return DrawnShare(*document, object, graph, rect);
        };
        EXPECT_GT(drawnShare(graph.plotRect), 0.03) << "something is drawn in the plot";
        if (type.package == 2 || type.package == 3) {
            const auto* columns = chart::TypeDataAs<chart::ColumnChartData>(graph);
            ASSERT_NE(columns, nullptr);
            EXPECT_EQ(columns->stacking, type.stacking);
            CheckColumns(type, graph, drawnShare);
        } else if (type.package == 4 || type.package == 5) {
            CheckPoints(type, graph, drawnShare);
        } else if (type.package == 6) {
            // A slice for each month, its share of the two regions' 210: 70, 60 and 80, each
            // labelled inside with its percentage.
            const auto* pie = chart::TypeDataAs<chart::PieChartData>(graph);
            ASSERT_NE(pie, nullptr);
            ASSERT_EQ(pie->slices.size(), 3u);
            EXPECT_NEAR(pie->slices[0].arc, 360 * 70 / 210.0, 1);
            EXPECT_NEAR(pie->slices[1].arc, 360 * 60 / 210.0, 1);
            EXPECT_NEAR(pie->slices[2].arc, 360 * 80 / 210.0, 1);
            EXPECT_EQ(graph.labelPlacement, 4) << "centred in the slice";
            EXPECT_EQ(graph.labelContent, 1) << "the percentage";
        }
        user::HitKey(VirtualKey::Escape);
        RunUntil([&] { return FindLiveProcess(product) == nullptr; });
    }
}

// The chart that fills the area lies on the area's page, in the part of it that the area shows,
// so that dragging it moves it under the mouse and keeps it in sight.
TEST_F(ChartValues, TheFilledChartLiesOnThePageInViewAndADragMovesItThere) {
    chart::ChartDocument* document = OpenChart(1);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->objectList.Count(), 1);
    const chart::ChartObject& object = *document->objectList.entries[0];
    const chart::DocumentRect& page = document->settings.pageBounds;
    const auto onPage = [&] {
        const chart::DocumentRect bounds = object.bounds;
        return bounds.left >= page.left && bounds.right <= page.right && bounds.top <= page.top &&
               bounds.bottom >= page.bottom;
    };
    EXPECT_TRUE(onPage()) << "the graph's top " << object.bounds.top / 1024 << " and bottom "
                          << object.bounds.bottom / 1024 << " against the page's "
                          << page.top / 1024 << " and " << page.bottom / 1024;
    const Rect before = chart::RectToPixels(*document, object.bounds);
    EXPECT_EQ(before, document->drawRect.Inset(10, 10)) << "the area's view, inset";

    const Point grip{static_cast<int16_t>((before.top + before.bottom) / 2),
                     static_cast<int16_t>(before.left + 20)};
    const Rect content = FindLiveProcess(product)->ownWindow->contentRegion.Bounds();
    const auto at = [&](int dh, int dv) {
        return Point{static_cast<int16_t>(grip.v + content.top + dv),
                     static_cast<int16_t>(grip.h + content.left + dh)};
    };
    user::Drag({at(0, 0), at(4, 3), at(8, 6)});
    RunUntil([&] { return Settled(product); });
    SaveScreenshot("chart_values_dragged");
    EXPECT_EQ(chart::RectToPixels(*document, object.bounds), before.Moved(8, 6));
    EXPECT_TRUE(onPage());
    user::HitKey(VirtualKey::Escape);
    RunUntil([&] { return FindLiveProcess(product) == nullptr; });
}

// In an area left as the form made it, a rectangle drawn with the area's own tool shows its
// handles at once, and its whole frame once it is deselected.
TEST_F(ChartValues, AShapeDrawnInAPlainAreaShowsItsHandlesAndLeavesNoHoles) {
    chart::ChartDocument* document = OpenChart(0);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->settings.toolStripShown, 1);
    const WindowRecord& window = *FindLiveProcess(product)->ownWindow;
    const Rect content = window.contentRegion.Bounds();
    const auto global = [&](Point local) {
        return Point{static_cast<int16_t>(local.v + content.top),
                     static_cast<int16_t>(local.h + content.left)};
    };
    const auto middle = [](const Rect& rect) {
        return Point{static_cast<int16_t>((rect.top + rect.bottom) / 2),
                     static_cast<int16_t>((rect.left + rect.right) / 2)};
    };
    const Rect& view = document->drawRect;
    const Point from{static_cast<int16_t>(view.top + 20), static_cast<int16_t>(view.left + 40)};
    const Point to{static_cast<int16_t>(from.v + 60), static_cast<int16_t>(from.h + 100)};
    const Point halfway{static_cast<int16_t>(from.v + 30), static_cast<int16_t>(from.h + 50)};
    user::Click(global(middle(view)));
    user::Click(global(middle(document->toolRects[size_t(chart::Tool::Rectangle)])));
    user::Drag({global(from), global(halfway), global(to)});
    RunUntil([&] { return Settled(product) && document->objectList.Count() == 1; });
    ASSERT_EQ(document->objectList.Count(), 1);
    const chart::ChartObject& shape = *document->objectList.entries[0];
    EXPECT_TRUE(shape.Has(chart::ObjectFlag::Selected));
    const Rect frame = chart::RectToPixels(*document, shape.bounds);
    SaveScreenshot("chart_area_new_rectangle");
    const auto at = [&](int v, int h) {
        return window.surface.ColorAt({static_cast<int16_t>(v + window.portRect.top),
                                       static_cast<int16_t>(h + window.portRect.left)});
    };
    // A handle is a square of 5 pixels about its point; its corners lie off the frame.
    const int centre = (frame.left + frame.right) / 2;
    EXPECT_EQ(at(frame.top - 2, frame.left - 2), kBlackPixel) << "the top left handle";
    EXPECT_EQ(at(frame.top - 2, centre - 2), kBlackPixel) << "the top handle";

    user::Click(
        global({static_cast<int16_t>(view.bottom - 5), static_cast<int16_t>(view.right - 5)}));
    RunUntil([&] { return Settled(product) && !shape.Has(chart::ObjectFlag::Selected); });
    SaveScreenshot("chart_area_rectangle_deselected");
    for (int h = frame.left; h < frame.right; ++h) {
        ASSERT_EQ(at(frame.top, h), kBlackPixel) << "the frame's top at " << h - frame.left;
    }
    EXPECT_NE(at(frame.top - 2, centre - 2), kBlackPixel) << "no handle is left behind";
    user::HitKey(VirtualKey::Escape);
    RunUntil([&] { return FindLiveProcess(product) == nullptr; });
}

// Copy and paste typed while the form's chart area has the focus go through the program's Edit
// menu to the area, which copies its selected shape and pastes a second one.
TEST_F(ChartValues, CopyAndPasteTypedInAChartAreaCopyItsSelection) {
    chart::ChartDocument* document = OpenChart(0);
    ASSERT_NE(document, nullptr);
    const Rect content = FindLiveProcess(product)->ownWindow->contentRegion.Bounds();
    const auto global = [&](int v, int h) {
        return Point{static_cast<int16_t>(v + content.top), static_cast<int16_t>(h + content.left)};
    };
    const Rect& view = document->drawRect;
    const Rect& tool = document->toolRects[size_t(chart::Tool::Rectangle)];
    // The process's bar, with the program's Edit menu, as the program puts it in place.
    user::Then([] {
        BuildEnvironmentMenuBars();
        InstallProcessMenus();
    });
    user::Click(global((view.top + view.bottom) / 2, (view.left + view.right) / 2));
    user::Click(global((tool.top + tool.bottom) / 2, (tool.left + tool.right) / 2));
    user::Drag({global(view.top + 20, view.left + 40), global(view.top + 50, view.left + 90),
                global(view.top + 80, view.left + 140)});
    RunUntil([&] { return Settled(product) && document->objectList.Count() == 1; });
    ASSERT_EQ(document->objectList.Count(), 1);
    ASSERT_TRUE(document->objectList.entries[0]->Has(chart::ObjectFlag::Selected));

    user::Shortcut('c');
    user::Shortcut('v');
    RunUntil([&] { return Settled(product) && document->objectList.Count() == 2; });
    ASSERT_EQ(document->objectList.Count(), 2) << "the copy was pasted";
    const chart::ChartObject& first = *document->objectList.entries[0];
    const chart::ChartObject& pasted = *document->objectList.entries[1];
    EXPECT_EQ(pasted.kind, chart::ChartObjectKind::Rectangle);
    EXPECT_EQ(pasted.bounds.Width(), first.bounds.Width());
    EXPECT_TRUE(pasted.Has(chart::ObjectFlag::Selected));
    EXPECT_FALSE(first.Has(chart::ObjectFlag::Selected));
    user::HitKey(VirtualKey::Escape);
    RunUntil([&] { return FindLiveProcess(product) == nullptr; });
    ReleaseEnvironmentMenuBars();
}

// ChartSelection shows the products' prices, one column for each name, in a chart window of its
// own, and the chart goes with the window.
TEST_F(ChartValues, ChartSelectionShowsTheSelectionInAWindowOfItsOwn) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPad")); });
    const auto shown = []() -> chart::ChartDocument* {
        const chart::ChartGlobals* globals = chart::CurrentGlobals();
        if (globals == nullptr) return nullptr;
        for (const auto& document : globals->documentList) {
            if (document->hostKind == chart::HostKind::OwnWindow) return document.get();
        }
        return nullptr;
    };
    // The window waits for the user, who clicks beside the chart and then leaves it: the test
    // ends the window's loop as its close box does.
    std::vector<double> values;
    std::vector<std::string> names;
    int chartType = 0;
    std::pair<chart::DocumentUnit, chart::DocumentUnit> graphSize;
    std::pair<chart::DocumentUnit, chart::DocumentUnit> viewSize{-1, -1};
    std::string title;
    std::string untitled;
    user::Click({760, 1015});
    user::Then([&] {
        chart::ChartDocument* document = shown();
        ASSERT_NE(document, nullptr);
        ASSERT_EQ(document->objectList.Count(), 1);
        const chart::Graph& graph =
            *document->objectList.entries[0]->As<chart::GraphContent>().graph;
        chartType = graph.chartType;
        names = {std::string(chart::SeriesText(1, graph.categories)),
                 std::string(chart::SeriesText(2, graph.categories))};
        if (!graph.seriesList.empty()) values = Values(graph.seriesList[0].values);
        // The graph fills the part of the page that the window shows.
        const Rect view = chart::NewGraphFrame(*document, chart::GraphPlacement::FitView);
        graphSize = {document->objectList.entries[0]->bounds.Width(),
                     document->objectList.entries[0]->bounds.Height()};
        viewSize = {chart::PixelsToLength(*document, view.Width()),
                    chart::PixelsToLength(*document, view.Height())};
        title = std::string(toolbox::GetWindowTitle(document->window).View());
        untitled = "Chart " + std::to_string(chart::CurrentGlobals()->untitledCount);
        SaveScreenshot("chart_selection_window");
        document->running = 0;
    });
    user::Click({760, 1015});
    const size_t documents = chart::CurrentGlobals()->documentList.size();
    const ProcessNumber charting = StartWindowedProcess([] {
        EXPECT_TRUE(RunProjectMethodByName("ChartPrices"));
        EXPECT_EQ(ErrorVariable, 0);
    });
    RunUntil([&] { return FindLiveProcess(charting) == nullptr; });
    EXPECT_EQ(chartType, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"Pen", "Pad"}));
    EXPECT_EQ(values, (std::vector<double>{10, 25}));
    EXPECT_EQ(graphSize, viewSize);
    EXPECT_EQ(title, untitled + " (CT)") << "a new untitled name and the chart's suffix";
    EXPECT_EQ(chart::CurrentGlobals()->documentList.size(), documents)
        << "the chart went with its window";
    EXPECT_EQ(shown(), nullptr);
}

// While a chart window waits for its user, the program's other processes go on: one started from
// within the window's loop runs to its end and saves its record with the window still open.
TEST_F(ChartValues, OtherProcessesRunWhileAChartWindowWaits) {
    ProcessNumber adding = 0;
    bool endedWithWindowOpen = false;
    chart::ChartDocument* window = nullptr;
    // The user moves the pointer now and then until the other process has ended.
    std::function<void()> wait = [&] {
        if (FindLiveProcess(adding) != nullptr) {
            user::MoveTo({700, 1000});
            user::Then(wait);
            return;
        }
        endedWithWindowOpen = window->window != nullptr && window->running != 0;
        window->running = 0;
    };
    user::MoveTo({700, 1000});
    user::Then([&] {
        for (const auto& document : chart::CurrentGlobals()->documentList) {
            if (document->hostKind == chart::HostKind::OwnWindow) window = document.get();
        }
        ASSERT_NE(window, nullptr);
        adding = StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPad")); });
        wait();
    });
    const ProcessNumber charting =
        StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("ChartPrices")); });
    RunUntil([&] { return FindLiveProcess(charting) == nullptr; });
    EXPECT_NE(adding, 0);
    EXPECT_TRUE(endedWithWindowOpen);
    std::string count;
    RunInProcess([&] {
        EXPECT_TRUE(RunProjectMethodByName("CountProducts"));
        count = Show(GetVariableValue(PString31("Counted")));
    });
    EXPECT_EQ(count, "2") << "the other process saved its record";
}

// A menu item's process has a bar of its own, and another process's window is in front before the
// chart's: while its chart window is in front, the bar holds the chart editor's menus, which go
// when the window closes.
TEST_F(ChartValues, TheChartWindowOfAMenusProcessShowsTheChartMenus) {
    RunInProcess([] { EXPECT_TRUE(RunProjectMethodByName("AddPad")); });
    // The bar as the screen shows it, by its titles.
    const auto inBar = [](std::string_view title) {
        const std::vector<MenuRow> titles = win32::BarTitles();
        return std::ranges::find(titles, title, &MenuRow::text) != titles.end();
    };
    // The user clicks beside the chart twice, as the window has come to the front and once the
    // processes have taken that in, and then leaves it.
    bool chartMenuShown = false;
    user::Click({760, 1015});
    user::Then([&] { chartMenuShown = inBar("Chart"); });
    user::Click({760, 1015});
    user::Then([&] {
        chartMenuShown = chartMenuShown && inBar("Chart");
        for (const auto& document : chart::CurrentGlobals()->documentList) {
            if (document->hostKind == chart::HostKind::OwnWindow) document->running = 0;
        }
    });
    user::Click({760, 1015});
    // The first process keeps a window in front, as the program's own, until the chart is done.
    bool charted = false;
    const ProcessNumber first = StartWindowedProcess([&] {
        while (!charted) {
            EventRecord event;
            toolbox::WaitNextEvent(kEveryEvent, event, 6);
        }
    });
    bool chartMenuGone = false;
    const ProcessNumber charting = StartProcess(MethodProcessBody([&] {
        EXPECT_TRUE(RunProjectMethodByName("ChartPrices"));
        chartMenuGone = !inBar("Chart");
    }));
    RunUntil([&] { return FindLiveProcess(charting) == nullptr; });
    charted = true;
    RunUntilEnded(first);
    EXPECT_NE(charting, kFirstProcess);
    EXPECT_TRUE(chartMenuShown) << "the chart menu is in the bar";
    EXPECT_TRUE(chartMenuGone) << "the chart menu goes with the window";
}

// Acts once the condition holds, as the script plays: a later input could reach a window that is
// not up yet.
void WhenTrue(const std::function<bool()>& condition, const std::function<void()>& act,
              int polls = 0) {
    user::Then([=] {
        if (!condition() && polls < 100000) return WhenTrue(condition, act, polls + 1);
        act();
    });
}

const chart::ChartDocument* ShownChart() {
    const chart::ChartGlobals* globals = chart::CurrentGlobals();
    if (globals == nullptr) return nullptr;
    for (const auto& document : globals->documentList) {
        if (document->hostKind == chart::HostKind::OwnWindow) return document.get();
    }
    return nullptr;
}

bool AsksToSaveChanges() {
    DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow());
    return dialog != nullptr && !GetDialogVariableObjectRect(*dialog, "vDiscard").IsEmpty();
}

// A method quits while a chart window shows the products' chart. A chart the user changed asks
// whether to keep its changes before any process is asked to stop, with no Cancel since the quit
// goes on: Save writes it where the user says, Don't Save writes nothing. An unchanged chart asks
// nothing. Each quit ends its program, so each runs in a program of its own, which tells on its
// error output what the question offered.
TEST_F(ChartValues, QuittingAsksEachChangedChartWindowWhetherToKeepItsChanges) {
    const struct {
        const char* name;
        bool changed;
        const char* answer;  // the button the user clicks
        bool saved;
    } cases[] = {
        {"Kept", true, "vOk", true},
        {"Dropped", true, "vDiscard", false},
        {"Unchanged", false, nullptr, false},
    };
    for (const auto& [name, changed, answer, saved] : cases) {
        const std::filesystem::path file = ScratchFolder() / (std::string(name) + ".KCT");
        std::filesystem::remove(file);
        const auto quitWithChartWindow = [&, name = name, changed = changed, answer = answer] {
            bool chartShown = false;
            WhenTrue(
                [] {
                    const WindowRecord* front = toolbox::FrontWindow();
                    return front != nullptr && front->kind == chart::kChartWindowKind;
                },
                [&] {
                    chartShown = true;
                    if (!changed) return;
                    // Everything selected and cleared.
                    user::Shortcut('a');
                    user::HitKey(VirtualKey::Backspace);
                });
            // The quit comes once the chart window has taken the change.
            bool quitting = false;
            WhenTrue(
                [&] {
                    const chart::ChartDocument* shown = ShownChart();
                    return shown != nullptr && shown->modified == (changed ? 1 : 0);
                },
                [&] { quitting = chartShown; });
            if (answer != nullptr) {
                WhenTrue(AsksToSaveChanges, [&, answer] {
                    DialogContext& dialog = *DialogOfWindow(toolbox::FrontWindow());
                    std::fprintf(
                        stderr, "asked \"%s\", cancel %s\n",
                        std::string(GetDialogVariableString(dialog, "vMessage").View()).c_str(),
                        IsDialogVariableEnabled(dialog, "vCancel") ? "on" : "off");
                    user::Click(CentreOfDialogObject(answer));
                    if (std::string_view(answer) == "vOk") {
                        user::Type(EnginePathOf(file.string()) + "\n");
                    }
                });
            }
            StartWindowedProcess([] { EXPECT_TRUE(RunProjectMethodByName("ChartPrices")); });
            StartProcess(MethodProcessBody([&] {
                WaitUntil([&] { return quitting; });
                std::fprintf(stderr, "quits %s\n", name);
                RunProjectMethodByName("QuitNow");
            }));
            RunUntil([] { return false; });
            std::exit(3);
        };
        const std::string question =
            answer != nullptr
                ? "asked \"Save the changes to the chart .+Chart [0-9]+.+\\?\", cancel off\n"
                : "";
        EXPECT_EXIT(quitWithChartWindow(), testing::ExitedWithCode(0),
                    "quits " + std::string(name) + "\n" + question)
            << name;
        EXPECT_EQ(std::filesystem::exists(file), saved) << name;
        if (!saved || !std::filesystem::exists(file)) continue;
        // The file holds the chart as the user left it, cleared.
        RunInProcess([&] {
            chart::ChartGlobals& globals = *chart::CurrentGlobals();
            chart::ChartDocument* document = chart::NewOffscreenDocument(globals).value;
            ASSERT_NE(document, nullptr);
            EXPECT_EQ(chart::ReadDocumentFile(*document, file.string()), kNoError);
            EXPECT_EQ(document->objectList.Count(), 0);
            chart::CloseDocumentRecord(globals, document);
        });
    }
}

}  // namespace
}  // namespace kz::test
