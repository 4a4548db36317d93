// The chart's commands as methods call them on the real engine: documents made off screen, graphs
// made from arrays, from the fields of a table's selection and as cross tables, and what each
// answers when its arguments are wrong. Expected values are worked out by hand from the data.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "chart/chart_results.h"
#include "chart/commands/data_charts.h"
#include "chart/dialogs/graph_creation_user.h"
#include "chart/document/documents.h"
#include "chart/document/field_references.h"
#include "chart/editor/editor_menus.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "chart/package/area_events.h"
#include "chart/text/text_editing.h"
#include "language/code/tokenizer.h"
#include "language/runtime/methods.h"
#include "package_host_fixture.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/paths.h"
#include "support/event_log_lines.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: Sales
    fields:
      - {name: Month, type: alpha, length: 20}
      - {name: Amount, type: real}
      - {name: Region, type: alpha, length: 20}
      - {name: Note, type: text}
      - {name: Paid, type: boolean}
      - {name: Shot, type: picture}
  - name: Empty
    fields:
      - {name: Label, type: alpha, length: 20}
      - {name: Count, type: integer}
  - name: Heard
    fields:
      - {name: Call, type: alpha, length: 80}
  - name: Shops
    fields:
      - {name: Town, type: alpha, length: 20}
      - name: Weeks
        type: subtable
        fields:
          - {name: Week, type: alpha, length: 10}
          - {name: Sold, type: real}
          - {name: Kept, type: integer}
          - {name: Seen, type: date}
          - {name: Photo, type: picture}
)";

// Six sales: January 10 north and 5 south, February 7 north, March 1 north, 2 and 4 south.
std::string FillSales() {
    const struct {
        const char* month;
        int amount;
        const char* region;
    } sales[] = {{"Jan", 10, "North"}, {"Jan", 5, "South"}, {"Feb", 7, "North"},
                 {"Mar", 1, "North"},  {"Mar", 2, "South"}, {"Mar", 4, "South"}};
    std::string text;
    for (const auto& [month, amount, region] : sales) {
        text += "CreateRecord([Sales])\n[Sales]Month := \"" + std::string(month) +
                "\"\n[Sales]Amount := " + std::to_string(amount) + "\n[Sales]Region := \"" +
                region + "\"\nSaveRecord([Sales])\n";
    }
    return text + "AllRecords([Sales])\n";
}

// Three months of two regions: north 3, 5, 2 and south 4, 6, 1.
constexpr std::string_view kArrays = R"(
DeclareTextArray($months; 3)
$months{1} := "Jan"
$months{2} := "Feb"
$months{3} := "Mar"
DeclareTextArray($regions; 2)
$regions{1} := "North"
$regions{2} := "South"
DeclareRealArray($values; 6)
$values{1} := 3
$values{2} := 5
$values{3} := 2
$values{4} := 4
$values{5} := 6
$values{6} := 1
)";

// The method that a chart calls back: it keeps its parameters in a record of [Heard].
constexpr std::string_view kHeard = R"(CreateRecord([Heard])
[Heard]Call := ConvertToText($1) + " " + ConvertToText($2) + " " + ConvertToText($3)
SaveRecord([Heard])
)";

class ChartCommands : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        // As the program registers chart documents at its start.
        const FileTypeRow kChartDocuments[] = {{"CTDC"_code, "KCT", "Chart document"}};
        toolbox::SetFileTypeTable(kChartDocuments);
        ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kApplication)},
                                                    {"methods/Heard.txt", std::string(kHeard)}})),
                  "");
    }
    // Runs the body on a new off-screen chart held by $area; $0 is what the body leaves there.
    static std::string OnOffscreenChart(std::string_view body) {
        return RunMethodText("$area := Chart new offscreen\n$t := \"\"\n" + std::string(body));
    }
    // The graph of the object with that number in the off-screen chart of that reference.
    static const chart::Graph* GraphOf(int32_t reference, int32_t object) {
        const chart::ChartGlobals* globals = chart::CurrentGlobals();
        if (globals == nullptr) return nullptr;
        chart::ChartDocument* document = chart::DocumentFromReference(*globals, reference);
        if (document == nullptr) return nullptr;
        const chart::ChartObject* found =
            chart::FindObjectById(document->objectList, object, chart::SearchGroups::No);
        if (found == nullptr || found->kind != chart::ChartObjectKind::Graph) return nullptr;
        return found->As<chart::GraphContent>().graph.get();
    }
    static std::vector<double> Values(const chart::DataSeries& series) {
        std::vector<double> values;
        for (int index = 1; index <= series.count; ++index) {
            values.push_back(chart::SeriesValue(index, series).value_or(-1));
        }
        return values;
    }
    static std::vector<std::string> Texts(const chart::DataSeries& series) {
        std::vector<std::string> texts;
        for (int index = 1; index <= series.count; ++index) {
            texts.emplace_back(chart::SeriesText(index, series));
        }
        return texts;
    }
};

TEST_F(ChartCommands, AGraphFromArraysTakesOneSeriesPerName) {
    const std::string shown =
        OnOffscreenChart(std::string(kArrays) +
                         "$object := Chart from arrays($area; 2; 3; "
                         "$months; $regions; $values)\n"
                         "$0 := ConvertToText($area) + \" \" + ConvertToText($object) + "
                         "\" \" + ConvertToText(Chart last error($t))");
    const int32_t area = std::stoi(shown);
    ASSERT_NE(area, 0) << shown;
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), "1 0");
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->chartType, 2);
    EXPECT_EQ(Texts(graph->categories), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    EXPECT_EQ(Texts(graph->seriesNames), (std::vector<std::string>{"North", "South"}));
    ASSERT_EQ(graph->seriesList.size(), 2u);
    EXPECT_EQ(Values(graph->seriesList[0].values), (std::vector<double>{3, 5, 2}));
    EXPECT_EQ(Values(graph->seriesList[1].values), (std::vector<double>{4, 6, 1}));
    EXPECT_EQ(graph->legend.visible, 1);
    EXPECT_EQ(RunMethodText("$area := " + std::to_string(area) +
                            "\nChart dispose offscreen($area)\n$0 := $area"),
              "0");
    EXPECT_EQ(GraphOf(area, 1), nullptr);
}

TEST_F(ChartCommands, AGraphFromArraysRefusesWhatItCannotPlot) {
    const struct {
        const char* call;
        int code;
    } cases[] = {
        {"Chart from arrays(12345; 2; 3; $months; $regions; $values)", 1},
        {"Chart from arrays($area; 80; 3; $months; $regions; $values)", 31},
        {"Chart from arrays($area; 9; 3; $months; $regions; $values)", 31},
        {"Chart from arrays($area; 2; 4; $months; $regions; $values)", 32},
        {"Chart from arrays($area; 2; 0; $months; $regions; $values)", 32},
        {"Chart from arrays($area; 2; 3; $months; $regions; $short)", 29},
        {"Chart from arrays($area; 2; 3; $none; $regions; $values)", 27},
        {"Chart from arrays($area; 2; 3; $months; $none; $values)", 29},
        {"Chart from arrays($area; 2; 3; $months; $regions; $flags)", 35},
        {"Chart from arrays($area; 2; 3; $months; $regions; $months)", 35},
    };
    const std::string prepare = std::string(kArrays) +
                                "DeclareRealArray($short; 5)\nDeclareTextArray($none; 0)\n"
                                "DeclareBooleanArray($flags; 6)\n";
    for (const auto& [call, code] : cases) {
        EXPECT_EQ(OnOffscreenChart(prepare + "$object := " + call +
                                   "\n$0 := ConvertToText($object) + \" \" + "
                                   "ConvertToText(Chart last error($t))"),
                  (code == 1 ? "0 " : "-32000 ") + std::to_string(code))
            << call;
    }
}

TEST_F(ChartCommands, AGraphFromFieldsSumsTheSelectionByMonth) {
    const std::string shown =
        OnOffscreenChart(FillSales() +
                         "DeclareRealArray($fields; 1)\n$fields{1} := 2.0\n"
                         "$object := Chart from fields($area; 4; 3; 1; 1; 1; $fields)\n"
                         "$0 := ConvertToText($area) + \" \" + ConvertToText($object) + \" \" + "
                         "ConvertToText(Chart last error($t))");
    const int32_t area = std::stoi(shown);
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), "1 0");
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(Texts(graph->categories), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    ASSERT_EQ(graph->seriesList.size(), 1u);
    EXPECT_EQ(Values(graph->seriesList[0].values), (std::vector<double>{15, 7, 7}));
    EXPECT_EQ(Texts(graph->seriesNames), (std::vector<std::string>{"Amount"}));
    EXPECT_EQ(graph->createOption1, 1);
    EXPECT_EQ(graph->sourceArgs[0], 1);
    EXPECT_EQ(graph->sourceArgs[1], 1);
}

TEST_F(ChartCommands, AGraphFromFieldsChecksTheTableAndEachField) {
    const struct {
        const char* arguments;
        const char* field;
        int code;
    } cases[] = {
        {"1; 1; 0; 1; 1", "2", 0},  // one object per record without the sum
        {"1; 1; 0; 9; 1", "2", 6},  // no such table
        {"1; 1; 0; 0; 1", "2", 6},       {"1; 1; 0; 1; 0", "2", 7},  // no label field
        {"1; 1; 0; 1; 9", "2", 7},       {"1; 1; 0; 1; 2", "2", 0},  // reals label categories too
        {"1; 1; 0; 1; 1", "4", 34},                                  // a text gives no values
        {"1; 1; 0; 1; 1", "32768.5", 7},  // clamped to 32767, no such field
        {"1; 1; 0; 1; 1", "2.9", 0},      // truncated to field 2
        {"1; 1; 0; 1; 1", "0", 7},       {"80; 1; 0; 1; 1", "2", 31}, {"1; 5; 0; 1; 1", "2", 32},
    };
    for (const auto& [arguments, field, code] : cases) {
        EXPECT_EQ(
            OnOffscreenChart(FillSales() + "DeclareRealArray($fields; 1)\n" +
                             "$fields{1} := " + field + "\n$object := Chart from fields($area; " +
                             arguments + "; $fields)\n$0 := Chart last error($t)"),
            std::to_string(code))
            << arguments << " / " << field;
    }
    const struct {
        const char* prepare;
        int code;
    } arrays[] = {
        {"DeclareRealArray($fields; 0)", 29},
        {"DeclareTextArray($fields; 1)", 35},
        {"DeclareIntegerArray($fields; 2)\n$fields{1} := 2\n$fields{2} := 5", 34},
        {"DeclareLongintArray($fields; 1)\n$fields{1} := 2", 0},
    };
    for (const auto& [prepare, code] : arrays) {
        EXPECT_EQ(OnOffscreenChart(FillSales() + prepare +
                                   "\n$object := Chart from fields($area; 2; 1; 0; 1; 1; $fields)"
                                   "\n$0 := Chart last error($t)"),
                  std::to_string(code))
            << prepare;
    }
    EXPECT_EQ(OnOffscreenChart(
                  "DeclareIntegerArray($fields; 1)\n$fields{1} := 2\nAllRecords([Empty])"
                  "\n$object := Chart from fields($area; 2; 1; 0; 2; 1; $fields)"
                  "\n$0 := ConvertToText($object) + \" \" + ConvertToText(Chart last error($t))"),
              "-32000 65");
}

TEST_F(ChartCommands, ACrossTableAddsEachRecordIntoItsCell) {
    const std::string shown =
        OnOffscreenChart(FillSales() +
                         "$object := Chart from cross table($area; 2; 2; 1; 1; 1; 1; 3; 2)\n"
                         "$0 := ConvertToText($area) + \" \" + ConvertToText($object) + \" \" + "
                         "ConvertToText(Chart last error($t))");
    const int32_t area = std::stoi(shown);
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), "1 0");
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(Texts(graph->categories), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    EXPECT_EQ(Texts(graph->seriesNames), (std::vector<std::string>{"North", "South"}));
    ASSERT_EQ(graph->seriesList.size(), 2u);
    EXPECT_EQ(Values(graph->seriesList[0].values), (std::vector<double>{10, 7, 1}));
    EXPECT_EQ(Values(graph->seriesList[1].values), (std::vector<double>{5, 0, 6}));

    const struct {
        const char* arguments;
        int code;
    } cases[] = {
        {"2; 2; 1; 1; 1; 1; 3; 5", 34},  // a boolean gives no values
        {"2; 2; 1; 1; 1; 1; 9; 2", 7},
        {"2; 2; 1; 1; 7; 1; 3; 2", 6},
        {"2; 2; 1; 1; 1; 1; 3; 0", 7},
    };
    for (const auto& [arguments, code] : cases) {
        const std::string answer =
            OnOffscreenChart(FillSales() + "$object := Chart from cross table($area; " + arguments +
                             ")\n$0 := Chart last error($t)");
        EXPECT_EQ(answer, std::to_string(code)) << arguments;
    }
}

TEST_F(ChartCommands, PageSizeBoundsAndOptionsOfADocument) {
    EXPECT_EQ(OnOffscreenChart(
                  "Chart set page size($area; 400; 300)\n"
                  "$w := 0\n$h := 0\nChart page size($area; $w; $h)\n"
                  "Chart document bounds($area; 0; $l; $top; $r; $b)\n"
                  "$0 := ConvertToText($w) + \" \" + ConvertToText($h) + \" \" + ConvertToText($l) "
                  "+ \" \" + "
                  "ConvertToText($top) + \" \" + ConvertToText($r) + \" \" + ConvertToText($b)"),
              "400 300 0 0 400 300");
    // 72 points is the smallest side, 3500 the largest; other sizes change nothing.
    const struct {
        const char* size;
        const char* expected;
    } sizes[] = {
        {"72; 72", "72 72"},
        {"71.99; 200", "400 300"},
        {"3500; 100", "3500 100"},
        {"3500.01; 100", "400 300"},
    };
    for (const auto& [size, expected] : sizes) {
        EXPECT_EQ(OnOffscreenChart(std::string("Chart set page size($area; 400; 300)\n") +
                                   "Chart set page size($area; " + size +
                                   ")\n"
                                   "Chart page size($area; $w; $h)\n"
                                   "$0 := ConvertToText($w) + \" \" + ConvertToText($h)"),
                  expected)
            << size;
    }
    EXPECT_EQ(OnOffscreenChart("Chart set document options($area; 0; 1; 6; 0)\n"
                               "Chart set document options($area; -1; -1; 80; -1)\n"
                               "Chart document options($area; $a; $b; $c; $d)\n"
                               "$0 := ConvertToText($a) + ConvertToText($b) + \" \" + "
                               "ConvertToText($c) + ConvertToText($d)"),
              "01 60");
    // A query of an area that is no chart answers -32000 in every output.
    EXPECT_EQ(OnOffscreenChart("Chart page size(12345; $w; $h)\n"
                               "Chart document options(12345; $a; $b; $c; $d)\n"
                               "Chart document bounds(12345; 1; $l; $top; $r; $b)\n"
                               "$0 := ConvertToText(Chart last error($t)) + \" \" + "
                               "ConvertToText($w) + \" \" + ConvertToText($h) + \" \" + "
                               "ConvertToText($a + $d) + \" \" + ConvertToText($l + $b)"),
              "1 -32000 -32000 -64000 -64000");
}

// A chart's picture carries its objects, and gives them back to another chart.
TEST_F(ChartCommands, AChartsPictureGivesItsGraphToAnotherChart) {
    const std::string shown =
        OnOffscreenChart(std::string(kArrays) +
                         "$object := Chart from arrays($area; 1; 3; $months; $regions; $values)\n"
                         "$picture := Chart document picture($area; -1)\n"
                         "$copy := Chart new offscreen\n"
                         "Chart insert picture($copy; $picture)\n"
                         "$0 := ConvertToText($copy) + \" \" + "
                         "ConvertToText(Chart last error($t))");
    const int32_t copy = std::stoi(shown);
    EXPECT_TRUE(shown.ends_with(" 0")) << shown;
    const chart::Graph* graph = GraphOf(copy, 1);
    ASSERT_NE(graph, nullptr) << shown;
    EXPECT_EQ(graph->chartType, 1);
    EXPECT_EQ(Values(graph->seriesList[1].values), (std::vector<double>{4, 6, 1}));

    EXPECT_EQ(OnOffscreenChart("Chart insert picture($area; $nothing)\n$0 := Chart last error($t)"),
              "8");
    EXPECT_EQ(OnOffscreenChart("$p := Chart document picture($area; 0)\n"
                               "$0 := ConvertToText(Chart last error($t))"),
              "15");
}

// A picture field keeps the chart data that a chart stores there, and a chart file its document;
// both give the graph back to another chart.
TEST_F(ChartCommands, AFieldAndAFileGiveTheGraphBack) {
    // Forward slashes, which a method's text takes as they are.
    std::string path = EnginePathOf((ScratchFolder() / "Sales.KCT").string());
    std::ranges::replace(path, '\\', '/');
    const std::string shown = OnOffscreenChart(
        std::string(kArrays) +
        "$object := Chart from arrays($area; 1; 3; $months; $regions; $values)\n"
        "CreateRecord([Sales])\n"
        "Chart store in field($area; 1; 6; 2; -1)\n"
        "$codes := ConvertToText(Chart last error($t))\n"
        "$fromField := Chart new offscreen\n"
        "Chart insert field picture($fromField; 1; 6)\n"
        "$codes := $codes + ConvertToText(Chart last error($t))\n"
        "Chart save file($area; \"" +
        path +
        "\"; \"CTDC\"; 0)\n"
        "$codes := $codes + ConvertToText(Chart last error($t))\n"
        "$fromFile := Chart new offscreen\n"
        "Chart open file($fromFile; \"" +
        path +
        "\"; 0)\n"
        "$codes := $codes + ConvertToText(Chart last error($t))\n"
        "Chart store in field($area; 1; 2; 1; -1)\n"
        "$codes := $codes + \" \" + ConvertToText(Chart last error($t))\n"
        "Chart insert field picture($fromField; 0; 6)\n"
        "$codes := $codes + \" \" + ConvertToText(Chart last error($t))\n"
        "Chart insert field picture($fromField; 1; 0)\n"
        "$codes := $codes + \" \" + ConvertToText(Chart last error($t))\n"
        "$0 := ConvertToText($fromField) + \" \" + ConvertToText($fromFile) + \" \" + $codes");
    const size_t second = shown.find(' ');
    ASSERT_NE(second, std::string::npos) << shown;
    const int32_t fromField = std::stoi(shown);
    const int32_t fromFile = std::stoi(shown.substr(second + 1));
    EXPECT_EQ(shown.substr(shown.find(' ', second + 1) + 1), "0000 54 6 7");
    for (const int32_t chart : {fromField, fromFile}) {
        const chart::Graph* graph = GraphOf(chart, 1);
        ASSERT_NE(graph, nullptr) << shown;
        EXPECT_EQ(graph->chartType, 1);
        EXPECT_EQ(Values(graph->seriesList[0].values), (std::vector<double>{3, 5, 2}));
    }
}

// A graph made from a table reads its data again from the table's selection as it was made; one
// whose selection is empty keeps what it has.
TEST_F(ChartCommands, AGraphReadsItsTableAgain) {
    const std::string shown =
        OnOffscreenChart(FillSales() +
                         "DeclareRealArray($fields; 1)\n$fields{1} := 2\n"
                         "$object := Chart from fields($area; 2; 3; 1; 1; 1; $fields)\n"
                         "CreateRecord([Sales])\n[Sales]Month := \"Feb\"\n[Sales]Amount := 3\n"
                         "SaveRecord([Sales])\nAllRecords([Sales])\n"
                         "$0 := ConvertToText($area)");
    const int32_t area = std::stoi(shown);
    chart::ChartDocument* document = chart::DocumentFromReference(*chart::CurrentGlobals(), area);
    ASSERT_NE(document, nullptr);
    chart::ChartObject& object = *document->objectList.entries.at(0);
    const chart::Graph& graph = *object.As<chart::GraphContent>().graph;
    ASSERT_EQ(Values(graph.seriesList.at(0).values), (std::vector<double>{15, 7, 7}));
    RunInProcess([&] {
        const OwnedValue none = ExecuteMethod(TokenizeMethod("AllRecords([Sales])").code, 0);
        EXPECT_EQ(chart::ReloadGraphData(*document, chart::AskFirst::No, object), kNoError);
    });
    EXPECT_EQ(Texts(graph.categories), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    EXPECT_EQ(Values(graph.seriesList.at(0).values), (std::vector<double>{15, 10, 7}));
    EXPECT_EQ(Texts(graph.seriesNames), (std::vector<std::string>{"Amount"}));

    RunInProcess([&] {
        const OwnedValue none =
            ExecuteMethod(TokenizeMethod("ReduceSelection([Sales]; 0)").code, 0);
        EXPECT_EQ(chart::ReloadGraphData(*document, chart::AskFirst::No, object),
                  chart::kNoRecords);
    });
    EXPECT_EQ(Values(graph.seriesList.at(0).values), (std::vector<double>{15, 10, 7}));
}

// The language's own chart commands on an off-screen chart: two regions' values of three months,
// north 3, 5, 2 and south 4, 6, 1.
constexpr std::string_view kRegions = R"(
DeclareTextArray($months; 3)
$months{1} := "Jan"
$months{2} := "Feb"
$months{3} := "Mar"
DeclareRealArray(North; 3)
North{1} := 3
North{2} := 5
North{3} := 2
DeclareIntegerArray(South; 3)
South{1} := 4
South{2} := 6
South{3} := 1
)";

// Two series of dates over three months: each month from now, and ten days after it.
constexpr std::string_view kDateSeries = R"(
DeclareDateArray(Start; 3)
DeclareDateArray(End; 3)
For ($i; 1; 3)
Start{$i} := AddToDate(GetCurrentDate; 0; $i; 0)
End{$i} := AddToDate(Start{$i}; 0; 0; 10)
EndFor
)";

TEST_F(ChartCommands, ChartFromValuesTakesSingleValuesOrArraysAndRefusesOtherSeries) {
    const std::string shown = OnOffscreenChart(
        std::string(kRegions) +
        "ChartFromValues($area; 1; $months; North; South)\n$0 := ConvertToText($area)");
    const int32_t area = std::stoi(shown);
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->chartType, 2);
    EXPECT_EQ(Texts(graph->categories), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    EXPECT_EQ(Texts(graph->seriesNames), (std::vector<std::string>{"North", "South"}));
    EXPECT_EQ(Values(graph->seriesList.at(1).values), (std::vector<double>{4, 6, 1}));

    // Single values: one category, labelled by the label variable, one value a series.
    const int32_t single = std::stoi(OnOffscreenChart(
        "$year := 2026\nNorth := 12\nSouth := 7.5\n"
        "ChartFromValues($area; 4; $year; North; South)\n$0 := ConvertToText($area)"));
    const chart::Graph* singles = GraphOf(single, 1);
    ASSERT_NE(singles, nullptr);
    EXPECT_EQ(singles->chartType, 4);
    EXPECT_EQ(Values(singles->categories), (std::vector<double>{2026}));
    ASSERT_EQ(singles->seriesList.size(), 2u);
    EXPECT_EQ(Values(singles->seriesList[0].values), (std::vector<double>{12}));
    EXPECT_EQ(Values(singles->seriesList[1].values), (std::vector<double>{7.5}));

    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"$none := 0\nChartFromValues($none; 1; $months; North)", "error 59"},
        {"ChartFromValues($area; 1; $months; North; \"text\")", "error 30"},
        {"ChartFromValues($area; 1; \"Jan\"; North)", "error 30"},
        {"ChartFromValues($area; 1; $months; North; $months)", "error 4"},
        {"$day := GetCurrentDate\nChartFromValues($area; 1; $day; North)", "error 4"},
        {"DeclareDateArray($days; 3)\nChartFromValues($area; 1; $months; $days; North)", "error 4"},
        {"DeclareBooleanArray($flags; 3)\nChartFromValues($area; 1; $flags; North)", "error 4"},
    };
    for (const auto& [call, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(std::string(kRegions) + call + "\n$0 := \"done\""), answer)
            << call;
    }
}

TEST_F(ChartCommands, ChartFromValuesStartsTheAreaAfresh) {
    const std::string shown = OnOffscreenChart(
        std::string(kRegions) +
        "ChartFromValues($area; 1; $months; North; South)\n"
        "ChartFromValues($area; 3; $months; North; South)\n$0 := ConvertToText($area)");
    const int32_t area = std::stoi(shown);
    const chart::ChartDocument* document =
        chart::DocumentFromReference(*chart::CurrentGlobals(), area);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(document->objectList.Count(), 1) << "the first chart went with the reset";
    EXPECT_EQ(document->settings.toolStripShown, 0);
    EXPECT_EQ(document->settings.rulersShown, (std::array<uint8_t, 2>{0, 0}));
    EXPECT_EQ(document->settings.scrollBarsShown, (std::array<uint8_t, 2>{0, 0}));
    const chart::ChartObject& object = *document->objectList.entries[0];
    EXPECT_FALSE(object.Has(chart::ObjectFlag::Selected));
    // Percentages: columns stacked, wholly overlapping.
    const chart::Graph& graph = *object.As<chart::GraphContent>().graph;
    chart::GraphOptions options;
    chart::GetGraphOptions(nullptr, options, const_cast<chart::Graph&>(graph));
    EXPECT_EQ(options, (chart::GraphOptions{0, 2, 100, 50}));
    // An empty label array draws nothing, and a chart type outside 1 to 8 neither.
    for (const char* call :
         {"DeclareTextArray($months; 0)\nChartFromValues($area; 1; $months; North)",
          "ChartFromValues($area; 9; $months; North)"}) {
        const int32_t other = std::stoi(
            OnOffscreenChart(std::string(kRegions) + call + "\n$0 := ConvertToText($area)"));
        const chart::ChartDocument* empty =
            chart::DocumentFromReference(*chart::CurrentGlobals(), other);
        ASSERT_NE(empty, nullptr);
        EXPECT_EQ(empty->objectList.Count(), 0) << call;
    }
}

TEST_F(ChartCommands, SetChartOptionsSetsScalesGridsAndLegendTexts) {
    // Lines over the numbers 1, 2 and 4.
    const std::string make = std::string(kRegions) +
                             "DeclareRealArray($x; 3)\n$x{1} := 1\n$x{2} := 2\n$x{3} := 4\n"
                             "ChartFromValues($area; 4; $x; North; South)\n";
    // Lines whose horizontal axis holds values become an XY chart drawn with lines; y from 0 to
    // 20 by hand, x from the values; the value grid, no category grid; two legend texts.
    int32_t area =
        std::stoi(OnOffscreenChart(
            make + "SetChartOptions($area; 0; 0; 0; 20; True; False; True; \"N\"; \"S\")\n"
                   "$0 := ConvertToText($area)"));
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->chartType, 8);
    EXPECT_EQ(graph->is2D, 1) << "by way of type 80, a flat type too";
    chart::GraphOptions options;
    chart::GetGraphOptions(nullptr, options, const_cast<chart::Graph&>(*graph));
    EXPECT_EQ(options.at(1), 1) << "drawn with lines";
    EXPECT_EQ(graph->autoMin, 0);
    EXPECT_EQ(graph->autoMax, 0);
    EXPECT_EQ(graph->axisMin, 0);
    EXPECT_EQ(graph->axisMax, 20);
    EXPECT_EQ(graph->grids[1].showB, 1);
    EXPECT_EQ(graph->grids[0].showB, 0);
    ASSERT_GE(graph->legend.items.size(), 1u);
    const auto text = [&](size_t item) {
        const auto& stored = graph->legend.items.at(item).text;
        return stored ? std::string(stored->begin(), stored->end()) : std::string();
    };
    EXPECT_EQ(text(0), "N");

    // The same lines with the horizontal axis of categories stay lines; all bounds 0 leave the
    // scale to the values.
    area =
        std::stoi(OnOffscreenChart(make + "SetChartOptions($area; 0; 0; 0; 0; False; True; False)\n"
                                          "$0 := ConvertToText($area)"));
    graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->chartType, 4);
    EXPECT_EQ(graph->autoMin, 1);
    EXPECT_EQ(graph->autoMax, 1);
    EXPECT_EQ(graph->grids[0].showB, 0) << "the category grid needs values along x";
    EXPECT_EQ(graph->grids[1].showB, 0);

    // An XY chart whose horizontal axis is to hold categories goes back to lines.
    area = std::stoi(OnOffscreenChart(make +
                                      "SetChartOptions($area; 0; 0; 0; 0; True; False; False)\n"
                                      "SetChartOptions($area; 0; 0; 0; 0; False; False; False)\n"
                                      "$0 := ConvertToText($area)"));
    graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->chartType, 4);
    // An area without a chart, and no area, change nothing and raise nothing.
    EXPECT_EQ(OnOffscreenChart("SetChartOptions($area; 0; 0; 0; 0; False; False; False)\n"
                               "$none := 0\nSetChartOptions($none; 0; 0; 0; 0; True; True; True)\n"
                               "$0 := \"done\""),
              "done");
}

// With the major step set by hand the bounds are the multiples of it around the values, and the
// minor step a fifth of it: -3, 17 and 8 by 5 run from -5 to 20 by 1; the stacked sums 7, 11 and 3
// of the regions by 2 run from 0 to 12 by 0.4, a stack of positive values starting at 0; the
// regions side by side, at most 6, by 4 from 0 to 8 by 0.8.
TEST_F(ChartCommands, BoundsOfAValueScaleAreTheMultiplesOfItsStepAroundTheValues) {
    const struct {
        const char* values;
        int type;
        double major, axisMin, axisMax, minor;
    } cases[] = {
        {"$v{1} := -3\n$v{2} := 17\n$v{3} := 8\nChartFromValues($area; 1; $months; $v)", 1, 5, -5,
         20, 1},
        {"ChartFromValues($area; 2; $months; North; South)", 2, 2, 0, 12, 0.4},
        {"ChartFromValues($area; 1; $months; North; South)", 1, 4, 0, 8, 0.8},
    };
    for (const auto& row : cases) {
        const std::string shown = OnOffscreenChart(
            std::string(kRegions) + "DeclareRealArray($v; 3)\n" + row.values +
            "\nChart set value scale($area; 1; 1; 1; 0; 1; 0; 0; " + std::to_string(row.major) +
            "; 1)\n$0 := ConvertToText($area) + \" \" + ConvertToText(Chart last error($t))");
        const int32_t area = std::stoi(shown);
        EXPECT_EQ(shown.substr(shown.find(' ') + 1), "0") << row.values;
        const chart::Graph* graph = GraphOf(area, 1);
        ASSERT_NE(graph, nullptr) << row.values;
        EXPECT_EQ(graph->autoMajor, 0);
        EXPECT_DOUBLE_EQ(graph->stepB, row.major) << row.values;
        EXPECT_DOUBLE_EQ(graph->axisMin, row.axisMin) << row.values;
        EXPECT_DOUBLE_EQ(graph->axisMax, row.axisMax) << row.values;
        EXPECT_NEAR(graph->stepA, row.minor, 1e-12) << row.values;
    }
    // A scale of no graph, and steps that would not move along it.
    const struct {
        const char* arguments;
        int code;
    } refused[] = {
        {"99; 1; 1; 0; 1; 0; 0; 5; 1", 12},
        {"1; 1; 1; 0; 1; 0; 0; 0; 1", 34},
        {"1; 1; 1; 0; 1; 0; 0; 5; -1", 34},
    };
    for (const auto& [arguments, code] : refused) {
        EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                                   "ChartFromValues($area; 1; $months; North)\n"
                                   "Chart set value scale($area; " +
                                   arguments + ")\n$0 := ConvertToText(Chart last error($t))"),
                  std::to_string(code))
            << arguments;
    }
}

// A second graph made in the same chart is its object 2; a graph asked for by a number that is no
// object of the chart answers the error of a missing object.
TEST_F(ChartCommands, ANewGraphTakesTheNextObjectNumber) {
    EXPECT_EQ(
        OnOffscreenChart(std::string(kArrays) +
                         "$one := Chart from arrays($area; 2; 3; $months; $regions; $values)\n"
                         "$two := Chart from arrays($area; 1; 3; $months; $regions; $values)\n"
                         "$0 := ConvertToText($one) + \" \" + ConvertToText($two)"),
        "1 2");
}

// A 3D graph is made seen turned by 25 degrees and from 10 above. Each angle is taken from 0 to 90
// degrees, the views the 3D drawing shows right and the 3D view dialog offers; any other leaves
// that angle as it was, and the other is still taken.
TEST_F(ChartCommands, A3DViewTakesEachAngleFrom0To90) {
    const struct {
        const char* call;    // on the 3D column chart $g
        const char* answer;  // its angles after, and the call's code
    } cases[] = {
        {"Chart set 3D view($area; $g; 40; 80)", "40 80 0"},
        {"Chart set 3D view($area; $g; 0; 0)", "0 0 0"},
        {"Chart set 3D view($area; $g; 90; 90)", "90 90 0"},
        {"Chart set 3D view($area; $g; 12.5; 67.25)", "12.5 67.25 0"},
        {"Chart set 3D view($area; $g; 90.5; 45)", "25 45 0"},
        {"Chart set 3D view($area; $g; 30; -0.5)", "30 10 0"},
        {"Chart set 3D view($area; $g; 180; -45)", "25 10 0"},
        {"Chart set 3D view($area; $g; -90; 360)", "25 10 0"},
        {"Chart set 3D view($area; 99; 40; 40)", "25 10 12"},
        {"Chart set 3D view($area; -5; 40; 40)", "25 10 11"},
        {"Chart set 3D view(12345; $g; 40; 40)", "25 10 1"},
        {"Chart set 3D view($area; $flat; 40; 40)", "25 10 55"},
        // A flat graph has no view to answer, nor a chart that is not there.
        {"Chart 3D view($area; $flat; $r; $v)", "-32000 -32000 55"},
        {"Chart 3D view(12345; $g; $r; $v)", "-32000 -32000 1"},
    };
    for (const auto& [call, answer] : cases) {
        const bool reads = std::string_view(call).starts_with("Chart 3D view");
        EXPECT_EQ(OnOffscreenChart(std::string(kArrays) +
                                   "$g := Chart from arrays($area; 100; 3; $months; $regions; "
                                   "$values)\n$flat := Chart from arrays($area; 2; 3; $months; "
                                   "$regions; $values)\n$r := 0.0\n$v := 0.0\n" +
                                   call + "\n$e := Chart last error($t)\n" +
                                   (reads ? "" : "Chart 3D view($area; $g; $r; $v)\n") +
                                   "$0 := ConvertToText($r) + \" \" + ConvertToText($v) + \" \" + "
                                   "ConvertToText($e)"),
                  answer)
            << call;
    }
}

TEST_F(ChartCommands, EachStepOfADateScaleFollowsItsOwnAutomaticFlag) {
    // Three months of dates as two series of days.
    const std::string make = std::string(kRegions) +
                             "DeclareDateArray(Start; 3)\nDeclareDateArray(End; 3)\n"
                             "For ($i; 1; 3)\nStart{$i} := AddToDate(GetCurrentDate; 0; $i; 0)\n"
                             "End{$i} := AddToDate(Start{$i}; 0; 0; 10)\nEndFor\n"
                             "ChartFromValues($area; 1; $months; Start; End)\n";
    // The major step left to the values, the minor one set by hand to 7 days; then the other
    // way round.
    const struct {
        const char* flags;
        int autoMajor, autoMinor;
        int16_t majorUnit, minorUnit;
        double majorStep, minorStep;
    } cases[] = {
        {"-1; -1; 1; 0", 1, 0, -1, 2, -1, 7},
        {"-1; -1; 0; 1", 0, 1, 4, -1, 3, -1},
    };
    for (const auto& step : cases) {
        const int32_t area = std::stoi(
            OnOffscreenChart(make + "Chart set date scale($area; 1; " + step.flags +
                             "; Start{1}; End{3}; 4; 3; 2; 7)\n$0 := ConvertToText($area)"));
        const chart::Graph* graph = GraphOf(area, 1);
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->valueKind, 2) << "dates";
        EXPECT_EQ(graph->autoMajor, step.autoMajor) << step.flags;
        EXPECT_EQ(graph->autoMinor, step.autoMinor) << step.flags;
        if (step.minorUnit > 0) {
            EXPECT_EQ(graph->unitA, step.minorUnit) << step.flags;
            EXPECT_EQ(graph->stepA, step.minorStep) << step.flags;
        }
        if (step.majorUnit > 0) {
            EXPECT_EQ(graph->unitB, step.majorUnit) << step.flags;
            EXPECT_EQ(graph->stepB, step.majorStep) << step.flags;
        }
    }
    // A scale of plain numbers has no date scale, and its steps must be above 0.
    EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                               "ChartFromValues($area; 1; $months; North; South)\n"
                               "Chart set date scale($area; 1; 0; 0; 0; 0; GetCurrentDate; "
                               "GetCurrentDate; 1; 1; 1; 1)\n$a := Chart last error($t)\n"
                               "Chart set value scale($area; 1; 0; 0; 0; 0; 0; 10; 0; 1)\n"
                               "$0 := ConvertToText($a) + \" \" + "
                               "ConvertToText(Chart last error($t))"),
              "55 34");
}

TEST_F(ChartCommands, ChartSelectionChecksItsFieldsBeforeItOpensAWindow) {
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"ChartSelection([Sales]; 1; [Sales]Month; [Sales]Amount)", "done"},
        {"ChartSelection([Sales]; 7; [Sales]Region; [Sales]Amount; [Sales]Amount)", "done"},
        {"ChartSelection([Sales]; 1; [Sales]Month; [Sales]Note)", "error 28"},
        {"ChartSelection([Sales]; 1; [Sales]Month; [Sales]Paid)", "error 28"},
        {"ChartSelection([Sales]; 1; [Sales]Shot; [Sales]Amount)", "error 47"},
        {"ChartSelection([Sales]; 1; [Empty]Label; [Sales]Amount)", "error 47"},
        {"ChartSelection([Sales]; 1; [Sales]Month; [Empty]Count)", "error 22"},
        {"ChartSelection([Sales]; 1; [Sales]Month)", "error 45"},
    };
    const size_t documents = chart::CurrentGlobals()->documentList.size();
    for (const auto& [call, answer] : cases) {
        EXPECT_EQ(RunMethodText(FillSales() + call + "\n$0 := \"done\""), answer) << call;
        EXPECT_EQ(chart::CurrentGlobals()->documentList.size(), documents)
            << "the window's chart is gone with the window";
    }
}

// A chart window leaves the editor's menus as its chart had them. The next structure's charts
// start from the menus as they are stored all the same, and find the items a method names by
// code.
TEST_F(ChartCommands, TheNextStructureFindsTheEditorsMenusAsStored) {
    const auto defaults = chart::CurrentGlobals()->menuEnableDefaults;
    const std::string doMenu =
        std::string(kRegions) +
        "Chart do menu($area; 1012)\n$0 := ConvertToText(Chart last error($t))";
    ASSERT_EQ(OnOffscreenChart(doMenu), "0");
    ASSERT_EQ(
        RunMethodText(FillSales() + "ChartSelection([Sales]; 1; [Sales]Month; [Sales]Amount)\n"
                                    "$0 := \"done\""),
        "done");
    ASSERT_EQ(WithoutDatabaseOpened(RestartLogged()), "");
    EXPECT_EQ(chart::CurrentGlobals()->menuEnableDefaults, defaults);
    EXPECT_EQ(OnOffscreenChart(doMenu), "0");
}

TEST_F(ChartCommands, ChartFromValuesReadsTheSubfieldsOfTheCurrentSubselection) {
    // One shop of three weeks: sold 12, 9, 15 and kept 4, 6, 2.
    const std::string shop = R"(CreateRecord([Shops])
[Shops]Town := "Lyon"
CreateSubrecord([Shops]Weeks)
[Shops]Weeks.Week := "W1"
[Shops]Weeks.Sold := 12
[Shops]Weeks.Kept := 4
CreateSubrecord([Shops]Weeks)
[Shops]Weeks.Week := "W2"
[Shops]Weeks.Sold := 9
[Shops]Weeks.Kept := 6
CreateSubrecord([Shops]Weeks)
[Shops]Weeks.Week := "W3"
[Shops]Weeks.Sold := 15
[Shops]Weeks.Kept := 2
AllSubrecords([Shops]Weeks)
)";
    const int32_t area = std::stoi(
        OnOffscreenChart(shop + "ChartFromValues($area; 1; [Shops]Weeks.Week; [Shops]Weeks.Sold; "
                                "[Shops]Weeks.Kept)\n$0 := ConvertToText($area)"));
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(Texts(graph->categories), (std::vector<std::string>{"W1", "W2", "W3"}));
    EXPECT_EQ(Texts(graph->seriesNames), (std::vector<std::string>{"Sold", "Kept"}));
    ASSERT_EQ(graph->seriesList.size(), 2u);
    EXPECT_EQ(Values(graph->seriesList[0].values), (std::vector<double>{12, 9, 15}));
    EXPECT_EQ(Values(graph->seriesList[1].values), (std::vector<double>{4, 6, 2}));

    const struct {
        const char* arguments;
        const char* answer;
    } cases[] = {
        {"[Shops]Weeks.Photo; [Shops]Weeks.Sold", "error 41"},
        {"[Shops]Town; [Shops]Weeks.Sold", "error 6"},
        {"[Shops]Weeks.Week; [Shops]Town", "error 22"},
        {"[Shops]Weeks.Week; $n", "error 22"},
        {"[Shops]Weeks.Week; [Shops]Weeks.Week", "error 18"},
        {"[Shops]Weeks.Week; [Shops]Weeks.Seen; [Shops]Weeks.Sold", "error 18"},
    };
    for (const auto& [arguments, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(shop + "$n := 1\nChartFromValues($area; 1; " + arguments +
                                   ")\n$0 := \"done\""),
                  answer)
            << arguments;
    }
}

TEST_F(ChartCommands, AxisLabelsTitlesStyleAndLegendAnswerWhatWasSet) {
    // A column chart: the category axis lies along the bottom (first side below, 3; second
    // above, 1), the value axis up the left (first side left, 2; second right, 4).
    const struct {
        const char* body;
        const char* answer;
    } cases[] = {
        {"Chart set axis labels($area; 1; 0; 1; 2; \"\"; -1)\n"
         "Chart axis labels($area; 1; 0; $s; $o; $f; $i)",
         "1 2 -1 0"},
        {"Chart set axis labels($area; 1; 0; 3; 9; \"\"; 0)\n"
         "Chart axis labels($area; 1; 0; $s; $o; $f; $i)",
         "3 0 1 0"},
        // A side that does not match how the axis lies leaves it as it was.
        {"Chart set axis labels($area; 1; 2; 1; 0; \"\"; 1)\n"
         "Chart axis labels($area; 1; 2; $s; $o; $f; $i)",
         "2 0 -32000 0"},
        {"Chart set axis labels($area; 1; 2; 4; 0; \"\"; 1)\n"
         "Chart axis labels($area; 1; 2; $s; $o; $f; $i)",
         "4 0 -32000 0"},
        {"Chart axis labels($area; 1; 1; $s; $o; $f; $i)", "-32000 -32000 -32000 47"},
        {"Chart set axis title($area; 1; 2; 4; 3; \"Sales\")\n"
         "Chart axis title($area; 1; 2; $s; $o; $f)\n$i := 0",
         "4 3 0 0"},
        {"Chart set axis style($area; 1; 2; 3; 9; 2; 1)\n"
         "Chart axis style($area; 1; 2; $s; $o; $r; $i)\n$f := \"\"",
         "3 3 1 0"},  // a major style of 9 leaves the value axis's own
        {"Chart set legend($area; 1; 1; 0; -1; 1; 8; 0; 0)\n"
         "Chart legend($area; 1; $s; $o; $r; $i; $p; $h; $v)\n$i := $p",
         "1 0 8 0"},
        {"Chart 3D view($area; 1; $r; $r)\n$s := 0\n$o := 0\n$i := 0", "0 0 0 55"},
    };
    for (const auto& [body, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                                   "ChartFromValues($area; 1; $months; North; South)\n"
                                   "$s := 0\n$o := 0\n$i := 0\n$r := 0.0\n$p := 0\n$h := 0\n"
                                   "$v := 0\n$f := \"\"\n" +
                                   body + "\n$e := Chart last error($t)\n" +
                                   "$0 := ConvertToText($s) + \" \" + ConvertToText($o) + \" \" + "
                                   "ConvertToText($i) + \" \" + ConvertToText($e)"),
                  answer)
            << body;
    }
    // The title's text, the crossing and the legend moved by hand 10 right and 20 down.
    const int32_t area = std::stoi(OnOffscreenChart(
        std::string(kRegions) + "ChartFromValues($area; 1; $months; North; South)\n" +
        "Chart set axis title($area; 1; 2; 2; 1; \"Sales\")\n"
        "Chart set axis style($area; 1; 2; -1; -1; 2.7; -1)\n"
        "Chart set legend($area; 1; -1; -1; -1; -1; 0; 10; 20)\n$0 := ConvertToText($area)"));
    const chart::Graph* graph = GraphOf(area, 1);
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->axisTitles[1].text.has_value());
    EXPECT_EQ(std::string(graph->axisTitles[1].text->begin(), graph->axisTitles[1].text->end()),
              "Sales");
    EXPECT_EQ(graph->crossMode, 2) << "truncated";
    EXPECT_EQ(graph->legend.placeH, 0);
    EXPECT_EQ(graph->legend.rect.left - graph->plotRect.left, 10);
    EXPECT_EQ(graph->legend.rect.top - graph->plotRect.top, 20);
}

TEST_F(ChartCommands, APartsPenFillAndTextTakeOnlyWhatIsGiven) {
    const std::string make = std::string(kRegions) +
                             "ChartFromValues($area; 1; $months; North; South)\n"
                             "$p := 0\n$c := 0\n$w := 0.0\n$f := 0\n$z := 0\n$s := 0\n";
    const auto answer = [&](const std::string& body) {
        return OnOffscreenChart(make + body + "\n$e := Chart last error($t)\n$0 := " +
                                "ConvertToText($p) + \" \" + ConvertToText($c) + \" \" + " +
                                "ConvertToText($w) + \" \" + ConvertToText($e)");
    };
    // The second series (part index 200: series count by hundreds) and its pen: a solid shade, its
    // colour and width as they were; then a colour (0x0000FF at the language is red) and a width of
    // 2 points; then nothing to set.
    EXPECT_EQ(answer("Chart set part pen($area; 1; 8; 200; 3; -1; -1)\n"
                     "Chart part pen($area; 1; 8; 200; $p; $c; $w)"),
              "3 0 0.25 0");
    EXPECT_EQ(answer("Chart set part pen($area; 1; 8; 200; 1; 255; 2)\n"
                     "Chart part pen($area; 1; 8; 200; $p; $c; $w)"),
              "1 255 2 0");
    EXPECT_EQ(answer("Chart set part pen($area; 1; 8; 200; 37; -1; 17)"), "0 0 0 45");
    EXPECT_EQ(answer("Chart set part fill($area; 1; 8; 100; 2; 65280)\n"
                     "Chart part fill($area; 1; 8; 100; $p; $c)"),
              "2 65280 0 0");
    EXPECT_EQ(answer("Chart set part text style($area; 1; 2; 0; 3; 14; 1; -1)\n"
                     "Chart part text style($area; 1; 2; 0; $p; $c; $f; $z)\n$w := $f"),
              "3 14 1 0");
    // A part that the chart has no pen for answers -32000 and changes nothing.
    EXPECT_EQ(answer("Chart part pen($area; 1; 99; 1; $p; $c; $w)"), "-32000 -32000 -32000 0");
    EXPECT_EQ(answer("Chart explode slice($area; 1; 0; 10)"), "0 0 0 55");
    EXPECT_EQ(answer("Chart set graph rectangle($area; 1; 5; 6; 205; 106)\n"
                     "Chart graph rectangle($area; 1; $p; $c; $f; $z)\n$w := $z"),
              "5 6 106 0");
    EXPECT_EQ(answer("Chart selected part($area; 1; $p; $c)"), "0 0 0 0");
}

TEST_F(ChartCommands, PropertiesOfObjectsAndOfTheDefaults) {
    const std::string make = std::string(kRegions) +
                             "ChartFromValues($area; 1; $months; North; South)\n"
                             "$p := 0\n$c := 0\n$w := 0.0\n";
    const struct {
        const char* body;
        const char* answer;
    } cases[] = {
        {"$0 := ConvertToText(Chart object type($area; 1))", "5"},
        {"Chart set user value($area; -1; 77)\n$0 := ConvertToText(Chart user value($area; 1))",
         "77"},
        {"Chart set user value($area; -2; 5)\n$0 := ConvertToText(Chart user value($area; -2))",
         "5"},
        {"Chart set user value($area; 1; -32000)\n$0 := ConvertToText(Chart last error($t))", "45"},
        // The defaults' pen: width 0.25 points is 256 units, a quarter point again.
        {"Chart set pen($area; -2; 3; 255; 0.25)\nChart pen($area; -2; $p; $c; $w)\n"
         "$0 := ConvertToText($p) + \" \" + ConvertToText($c) + \" \" + ConvertToText($w)",
         "3 255 0.25"},
        {"Chart set pen($area; -2; 37; -1; 17)\n$0 := ConvertToText(Chart last error($t))", "45"},
        {"Chart set fill($area; -2; 4; -1)\nChart fill($area; -2; $p; $c)\n"
         "$0 := ConvertToText($p)",
         "4"},
        // A graph has no pen of its own.
        {"Chart pen($area; 1; $p; $c; $w)\n$0 := ConvertToText(Chart last error($t)) + \" \" + "
         "ConvertToText($p)",
         "52 -32000"},
        {"DeclareIntegerArray($o; 1)\nDeclareIntegerArray($q; 2)\n"
         "Chart set pens($area; $o; $q; $o; $o)\n$0 := ConvertToText(Chart last error($t))",
         "35"},
        {"DeclareIntegerArray($o; 1)\nDeclareTextArray($q; 1)\n"
         "Chart set fills($area; $o; $q; $o)\n$0 := ConvertToText(Chart last error($t))",
         "35"},
    };
    for (const auto& [body, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(make + body), answer) << body;
    }
}

TEST_F(ChartCommands, MenuCodesToolsAndRestrictions) {
    const struct {
        const char* body;
        const char* answer;
    } cases[] = {
        {"Chart do menu($area; 99999)", "3"},
        {"Chart do menu($area; 0)", "3"},
        {"Chart do menu($area; 4)\n$0 := ConvertToText(Chart last error($t))", "0"},
        {"Chart enable menu item($area; 1; 1)", "3"},  // the pointer cannot be restricted
        {"$q := -1\nChart restrict menus($area; $q)\n$0 := ConvertToText($q)", "0"},
        {"Chart restrict menus($area; 1)\n$q := -1\nChart restrict menus($area; $q)\n"
         "$0 := ConvertToText($q)",
         "1"},
        {"Chart enable menu item($area; 3; 1)\n$q := -1\nChart enable menu item($area; 3; $q)\n"
         "$0 := ConvertToText($q)",
         "0"},
        {"$q := -1\nChart enable menu item($area; 3; $q)\n$0 := ConvertToText($q)", "1"},
        {"$c := 0\n$n := 0\n$s := \"\"\nChart menu item state($area; 4; $c; $n; $s)\n"
         "$0 := ConvertToText($c) + \" \" + ConvertToText($n)",
         "0 1"},  // the rectangle tool, enabled and not the current one
        {"ChartFromValues($area; 1; $months; North; South)\n"
         "$0 := ConvertToText(Chart last action($area))",
         "1024"},  // the selection changed, as the new chart was deselected
    };
    for (const auto& [body, answer] : cases) {
        std::string text = std::string(kRegions) + body;
        if (text.find("$0 :=") == std::string::npos) {
            text += "\n$0 := ConvertToText(Chart last error($t))";
        }
        EXPECT_EQ(OnOffscreenChart(text), answer) << body;
    }
}

TEST_F(ChartCommands, ShapesMadeMovedAndResizedAtPoints) {
    // A rectangle 100 by 50 points at (20, 30) from the rulers' zero point, moved to (40, 10)
    // and made 60 by 20; its bounds follow.
    const std::string shown = OnOffscreenChart(
        "$r := Chart new rectangle($area; 20; 30; 120; 80; 5)\n"
        "$l := $r\n$t := 0.0\n$w := 0.0\n$b := 0.0\n"
        "Chart objects bounds($area; $r; $l; $t; $w; $b)\n"
        "$before := ConvertToText($l) + \" \" + ConvertToText($t) + \" \" + ConvertToText($w) + "
        "\" \" + ConvertToText($b)\n"
        "Chart move objects($area; $r; 40; 10)\nChart resize objects($area; $r; 60; 20)\n"
        "Chart objects bounds($area; $r; $l; $t; $w; $b)\n"
        "$0 := ConvertToText($r) + \" | \" + $before + \" | \" + ConvertToText($l) + \" \" + "
        "ConvertToText($t) + \" \" + ConvertToText($w) + \" \" + ConvertToText($b) + \" \" + "
        "ConvertToText(Chart object type($area; $r))");
    EXPECT_EQ(shown, "1 | 20 30 120 80 | 40 10 100 30 6");
    const struct {
        const char* call;
        const char* answer;
    } cases[] = {
        {"Chart new line($area; 0; 0; 10; 10; 3)", "1 0"},
        {"Chart new oval($area; 0; 0; 10; 10)", "1 0"},
        {"Chart new oval($area; 0; 0; 0.5; 10)", "-32000 39"},  // under a point wide
        {"Chart new rectangle($area; 0; 0; 10; 10; 101)", "-32000 40"},
        {"Chart new rectangle($area; -9000; -9000; -8000; -8000; 0)", "-32000 39"},
        // A triangle closed by its fourth point, given in reals that are cut to whole points.
        {"DeclareRealArray($x; 4)\nDeclareRealArray($y; 4)\n$x{2} := 50.7\n$y{2} := 10\n"
         "$x{3} := 20\n$y{3} := 40\nChart new polygon($area; $x; $y)",
         "1 0"},
        {"DeclareRealArray($x; 2)\nChart new polygon($area; $x; $x)", "-32000 49"},
        {"DeclareTextArray($x; 3)\nChart new polygon($area; $x; $x)", "-32000 35"},
    };
    for (const auto& [call, answer] : cases) {
        // What comes before the last line prepares the call.
        const std::string text(call);
        const size_t last = text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1;
        EXPECT_EQ(OnOffscreenChart(text.substr(0, last) + "$o := " + text.substr(last) +
                                   "\n$0 := ConvertToText($o) + \" \" + "
                                   "ConvertToText(Chart last error($t))"),
                  answer)
            << call;
    }
    EXPECT_EQ(OnOffscreenChart("$r := Chart new rectangle($area; 20; 30; 120; 80; 0)\n"
                               "Chart move objects($area; $r; 90000; 0)\n"
                               "$0 := ConvertToText(Chart last error($t))"),
              "23");
}

TEST_F(ChartCommands, AGraphPartTakesAPictureAndGivesItBackWithItsTrailer) {
    // The picture chart's first series takes the chart's own picture (which ends with a
    // trailer); the part gives back the picture without it, then a trailer of its own.
    const std::string shown = OnOffscreenChart(
        std::string(kRegions) + "ChartFromValues($area; 8; $months; North; South)\n" +
        "$pic := Chart document picture($area; -1)\n"
        "Chart set part picture($area; 1; 8; 100; $pic)\n$e := Chart last error($t)\n"
        "$back := Chart part picture($area; 1; 8; 100)\n"
        "$0 := ConvertToText($e) + \" \" + "
        "ConvertToText(PictureByteSize($back) - PictureByteSize($pic))");
    EXPECT_EQ(shown, "0 0");
    EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                               "ChartFromValues($area; 8; $months; North; South)\n"
                               "Chart set part picture($area; 1; 8; 100; $nothing)\n"
                               "$0 := ConvertToText(Chart last error($t))"),
              "8");
}

TEST_F(ChartCommands, TextsMadeAtPointsTakeAttributesAndASelection) {
    // A text with no width is 216 points wide; its height follows its lines.
    EXPECT_EQ(OnOffscreenChart("$o := Chart new text($area; 10; 20; 10; 60; \"Sales\")\n"
                               "$l := 0.0\n$u := 0.0\n$r := 0.0\n$b := 0.0\n"
                               "Chart objects bounds($area; $o; $l; $u; $r; $b)\n"
                               "$0 := ConvertToText($o) + \" \" + ConvertToText($l) + \" \" + "
                               "ConvertToText($r) + \" \" + ConvertToText(Chart object type($area; "
                               "$o))"),
              "1 10 226 1");
    const std::string make =
        "$o := Chart new text($area; 10; 20; 200; 60; \"Sales\")\n"
        "$f := 0\n$z := 0\n$s := 0\n$c := 0\n$j := 0\n";
    const std::string attributes = "Chart text attributes($area; $o; $f; $z; $s; $c; $j)\n";
    const struct {
        const char* body;
        const char* answer;  // size, style, justification, then the last error
    } cases[] = {
        {"Chart set text attributes($area; $o; -1; 18; 1; -1; 2)\n", "18 1 2 0"},
        // Only the justification: right, then centre.
        {"Chart set text attributes($area; $o; 0; 0; -1; -1; 1)\n", "12 0 1 0"},
        {"Chart set text attributes($area; $o; 0; 0; 32; -1; 7)\n", "12 0 0 45"},
        // The defaults for new texts.
        {"Chart set text attributes($area; -2; -1; 24; 2; -1; 2)\n$o := -2\n", "24 2 2 0"},
        // No text is being edited until a selection is set in one.
        {"Chart set text attributes($area; -3; -1; 24; -1; -1; -1)\n$o := -3\n",
         "-32000 -32000 -32000 46"},
        {"Chart set text selection($area; $o; 0; 0)\n"
         "Chart set text attributes($area; -3; -1; 20; 4; -1; -1)\n$o := -3\n",
         "20 4 0 0"},
    };
    for (const auto& [body, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(make + body + "$e := Chart last error($t)\n" + attributes +
                                   "$0 := ConvertToText($z) + \" \" + ConvertToText($s) + \" \" + "
                                   "ConvertToText($j) + \" \" + ConvertToText($e)"),
                  answer)
            << body;
    }
    const struct {
        const char* body;
        const char* answer;  // start, end, then the last error
    } selections[] = {
        {"Chart text selection($area; $a; $z)\n", "-32000 -32000 46"},
        {"Chart set text selection($area; $o; 1; 3)\nChart text selection($area; $a; $z)\n",
         "1 3 0"},
        // The end is kept within the text, and -3 names the text being edited.
        {"Chart set text selection($area; $o; 0; 0)\nChart set text selection($area; -3; 2; 90)\n"
         "Chart text selection($area; $a; $z)\n",
         "2 5 0"},
        {"Chart set text selection($area; $o; 3; 1)\n$a := -1\n$z := -1\n", "-1 -1 58"},
        {"Chart set text selection($area; -3; 0; 1)\n$a := -1\n$z := -1\n", "-1 -1 46"},
    };
    for (const auto& [body, answer] : selections) {
        EXPECT_EQ(OnOffscreenChart(make + "$a := 0\n" + body + "$e := Chart last error($t)\n" +
                                   "$0 := ConvertToText($a) + \" \" + ConvertToText($z) + \" \" + "
                                   "ConvertToText($e)"),
                  answer)
            << body;
    }
    EXPECT_EQ(OnOffscreenChart("$o := Chart new text($area; 10; 20; 200; 60; \"\")\n"
                               "$0 := ConvertToText($o) + \" \" + "
                               "ConvertToText(Chart last error($t))"),
              "-32000 38");
}

TEST_F(ChartCommands, ObjectsAlignOnTheirCommonBoxAndAPictureIsPlacedAtAPoint) {
    // Rectangles 20-120 and 50-70 wide: aligned left, both start at 20; right, both end at 120;
    // centred vertically on 30-120, both centres lie at 75.
    const std::string make =
        "$a := Chart new rectangle($area; 20; 30; 120; 80; 0)\n"
        "$b := Chart new rectangle($area; 50; 100; 70; 120; 0)\n"
        "$l := 0.0\n$u := 0.0\n$r := 0.0\n$d := 0.0\n";
    const struct {
        const char* align;
        const char* answer;  // the second's left, top, right, bottom, then the last error
    } cases[] = {
        {"Chart align objects($area; -1; 1; 0)", "20 100 40 120 0"},
        {"Chart align objects($area; -1; 3; 0)", "100 100 120 120 0"},
        {"Chart align objects($area; -1; 0; 2)", "50 65 70 85 0"},
        {"Chart align objects($area; -1; 9; 9)", "50 100 70 120 0"},
        {"Chart align objects($area; 77; 1; 1)", "50 100 70 120 12"},
    };
    for (const auto& [align, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(make + align + "\n$e := Chart last error($t)\n" +
                                   "Chart objects bounds($area; $b; $l; $u; $r; $d)\n"
                                   "$0 := ConvertToText($l) + \" \" + ConvertToText($u) + \" \" + "
                                   "ConvertToText($r) + \" \" + ConvertToText($d) + \" \" + "
                                   "ConvertToText($e)"),
                  answer)
            << align;
    }
    // The chart's own picture, placed with its top left corner at (30, 40), is as large as its
    // frame.
    EXPECT_EQ(OnOffscreenChart("$a := Chart new rectangle($area; 20; 30; 120; 80; 0)\n"
                               "$pic := Chart document picture($area; -1)\n"
                               "$p := Chart new picture($area; $pic; 30; 40)\n"
                               "$l := 0.0\n$u := 0.0\n$r := 0.0\n$d := 0.0\n"
                               "$w := 0\n$h := 0\n$x := 0\n$y := 0\n$z := 0\n"
                               "GetPictureProperties($pic; $w; $h; $x; $y; $z)\n"
                               "Chart objects bounds($area; $p; $l; $u; $r; $d)\n"
                               "$0 := ConvertToText($p) + \" \" + "
                               "ConvertToText(Chart object type($area; $p)) + \" \" + "
                               "ConvertToText($l) + \" \" + ConvertToText($u) + \" \" + "
                               "ConvertToText(($r - $l) - $w) + \" \" + "
                               "ConvertToText(($d - $u) - $h)"),
              "2 3 30 40 0 0");
    EXPECT_EQ(OnOffscreenChart("$p := Chart new picture($area; $nothing; 30; 40)\n"
                               "$0 := ConvertToText($p) + \" \" + "
                               "ConvertToText(Chart last error($t))"),
              "-32000 8");
}

TEST_F(ChartCommands, AGraphsTipsAnswerWhatWasSet) {
    const std::string make = std::string(kRegions) +
                             "ChartFromValues($area; 1; $months; North; South)\n"
                             "$c := 0\n$i := 0\n$m := 0\n$v := 0\n$f := \"x\"\n$g := \"x\"\n"
                             "$n := \"x\"\n";
    const std::string read =
        "Chart tips($area; 1; $c; $i; $m; $v; $f; $g; $n)\n"
        "$0 := ConvertToText($c) + \" \" + ConvertToText($i) + \" \" + "
        "ConvertToText($m) + \" \" + ConvertToText($v) + \" [\" + $f + "
        "\"] [\" + $g + \"] [\" + $n + \"] \" + ConvertToText($e)";
    const struct {
        const char* set;
        const char* answer;
    } cases[] = {
        // A new graph's tips show category, series and value, in no format and by no method.
        {"", "7 1 0 0 [] [] [] 0"},
        {"Chart set tips($area; 1; 3; 1; 1; 2; \"\"; \"\"; \"Show sales tip\")",
         "3 1 1 2 [] [] [Show sales tip] 0"},
        // Settings a graph cannot keep are brought back: contents past 7 show the value alone,
        // a mode past 2 shows none; the method's name keeps 15 characters.
        {"Chart set tips($area; 1; 9; 1; 5; 0; \"\"; \"\"; \"A very long method name\")",
         "4 1 0 0 [] [] [A very long met] 0"},
        {"Chart set tips($area; 5; 3; 1; 1; 0; \"\"; \"\"; \"\")", "7 1 0 0 [] [] [] 12"},
    };
    for (const auto& [set, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(make + set + "\n$e := Chart last error($t)\n" + read), answer)
            << set;
    }
}

TEST_F(ChartCommands, ReferencesToFieldsAndFormulasGoIntoATextInPlaceOfARange) {
    const std::string make = "$o := Chart new text($area; 10; 20; 200; 60; \"Sales of May\")\n";
    const struct {
        const char* call;
        ResultCode code;
    } refused[] = {
        {"Chart insert field reference($area; $o; 0; 5; 0; 2; \"\")", 6},
        {"Chart insert field reference($area; $o; 0; 5; 1; 0; \"\")", 7},
        {"Chart insert field reference($area; $o; 0; 5; 1; 6; \"\")", 54},  // a picture
        {"Chart insert field reference($area; $o; 5; 0; 1; 2; \"\")", 58},
        {"Chart insert field reference($area; -3; 0; 5; 1; 2; \"\")", 46},
        {"Chart insert reference($area; 99; 0; 5; \"[Sales]Amount\"; \"\")", 12},
    };
    for (const auto& [call, code] : refused) {
        EXPECT_EQ(OnOffscreenChart(make + call + "\n$0 := ConvertToText(Chart last error($t))"),
                  std::to_string(code))
            << call;
    }
    // "Sales" becomes the amount with the first date format; "May" a formula with a format of
    // its own. Both show their names between the reference marks.
    const int32_t area =
        std::stoi(OnOffscreenChart(
            make + "Chart insert reference($area; $o; 9; 12; \"Amount * 2\"; \"###.00\")\n"
                   "$a := Chart last error($t)\n"
                   "Chart insert field reference($area; $o; 0; 5; 1; 2; \"19\")\n"
                   "$b := Chart last error($t)\n"
                   "Chart insert reference($area; $o; 0; 0; \"[Sales]Region\"; \"\")\n"
                   "$0 := ConvertToText($area) + \" \" + ConvertToText($a + $b + Chart last "
                   "error($t))"));
    const chart::ChartGlobals* globals = chart::CurrentGlobals();
    ASSERT_NE(globals, nullptr);
    chart::ChartDocument* document = chart::DocumentFromReference(*globals, area);
    ASSERT_NE(document, nullptr);
    const chart::ChartObject* text =
        chart::FindObjectById(document->objectList, 1, chart::SearchGroups::No);
    ASSERT_NE(text, nullptr);
    if (document->editObject != nullptr) chart::CloseTextEditing(*document, *document->editObject);
    const auto& content = text->As<chart::TextContent>();
    ASSERT_EQ(content.references.size(), 3U);
    const std::string open(1, static_cast<char>(0xC7));
    const std::string close(1, static_cast<char>(0xC8));
    const chart::FieldReference& region = content.references[0];
    const chart::FieldReference& amount = content.references[1];
    const chart::FieldReference& formula = content.references[2];
    EXPECT_EQ(std::make_pair(region.table, region.field), std::make_pair(int16_t{1}, int16_t{3}));
    EXPECT_EQ(std::make_pair(amount.table, amount.field), std::make_pair(int16_t{1}, int16_t{2}));
    EXPECT_EQ(amount.formatKind, 1) << "the first date format";
    EXPECT_TRUE(formula.IsFormula());
    EXPECT_EQ(formula.formatKind, 0);
    EXPECT_EQ(formula.formatName, "###.00");
    // An off-screen chart shows the values of its references: none without a current record.
    EXPECT_EQ(content.textBlock.text, "   of  ");
    EXPECT_EQ(chart::ReferenceText(*globals, region), open + "[Sales]Region" + close);
    EXPECT_EQ(chart::ReferenceText(*globals, amount), open + "[Sales]Amount;Short date" + close)
        << "format 19 takes the text of the format list's item";
    EXPECT_EQ((std::vector<int16_t>{region.start, amount.start, formula.start}),
              (std::vector<int16_t>{1, 2, 7}));
}

// The commands that read and set a graph's depth, grids and type, a document's view options, the
// members of a set of objects and the package's palette, each with its arguments and its errors,
// on a 3D column chart $g (object 1) and a flat one $flat (object 2). Each row answers its outputs
// and its code; -32000 is the answer that could not be read. Object set -1 is all the chart's
// objects.
TEST_F(ChartCommands, DepthGridsTypeViewOptionsMembersAndPaletteAnswerAsTheirPartsSay) {
    const struct {
        const char* calls;
        const char* answer;
    } cases[] = {
        {"Chart set depth($area; $flat; 8; -6)\n$e := Chart last error($t)\n"
         "Chart depth($area; $flat; $h; $v)",
         "8 -6 0"},
        // A chart that is not there answers no depth.
        {"Chart depth(12345; $flat; $h; $v)\n$e := Chart last error($t)", "-32000 -32000 1"},
        {"Chart depth($area; 99; $h; $v)\n$e := Chart last error($t)", "-32000 -32000 12"},
        {"Chart show grid($area; $flat; 2; 1; 1)\n$e := Chart last error($t)\n"
         "$h := Chart type($area; $flat)\n$v := Chart type($area; $g)",
         "2 100 0"},
        {"Chart show grid($area; $flat; 2; 2; 1)\n$e := Chart last error($t)", "0 0 48"},
        {"Chart show grid($area; $flat; 1; 1; 1)\n$e := Chart last error($t)", "0 0 47"},
        {"Chart show grid($area; $g; 1; 1; 1)\n$e := Chart last error($t)", "0 0 0"},
        {"Chart set view option($area; 2; 1)\n$e := Chart last error($t)\n"
         "$h := Chart view option($area; 2)\nChart set view option($area; 2; 2)\n"
         "$v := Chart view option($area; 2)",
         "1 0 0"},
        {"Chart set view option($area; 5; 1)\n$e := Chart last error($t)", "0 0 62"},
        {"$h := Chart view option($area; 10)\n$e := Chart last error($t)", "-32000 0 62"},
        {"$h := Chart group member($area; -1; 2)\n$e := Chart last error($t)", "2 0 0"},
        {"$h := Chart group member($area; -1; 3)\n$e := Chart last error($t)", "-32000 0 14"},
        {"$h := Chart group member($area; 1; 1)\n$e := Chart last error($t)", "-32000 0 13"},
        {"$h := Chart group member($area; 99; 1)\n$e := Chart last error($t)", "-32000 0 12"},
        {"Chart set value labels($area; $flat; 1; 2; 0; \"\")\n$e := Chart last error($t)\n"
         "Chart value labels($area; $flat; $h; $v; $o; $s)",
         "1 2 0"},
        {"$h := Chart nearest palette index(Chart palette colour(5))\n"
         "$e := Chart last error($t)",
         "5 0 0"},
    };
    for (const auto& [calls, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(std::string(kArrays) +
                                   "$g := Chart from arrays($area; 100; 3; $months; $regions; "
                                   "$values)\n$flat := Chart from arrays($area; 2; 3; $months; "
                                   "$regions; $values)\n$h := 0\n$v := 0\n$o := 0\n$s := \"\"\n" +
                                   calls +
                                   "\n$0 := ConvertToText($h) + \" \" + ConvertToText($v) + "
                                   "\" \" + ConvertToText($e)"),
                  answer)
            << calls;
    }
}

// The scale getters answer the four automatic flags, the bounds and the steps (the major before
// the minor); the horizontal scale of an XY chart answers the same way. Columns of the regions
// (at most 6) with the major step 4 by hand run from 0 to 8, the minor step a fifth of it.
TEST_F(ChartCommands, ScalesAnswerTheirFlagsBoundsAndSteps) {
    const std::string numbers =
        std::string(kRegions) + "ChartFromValues($area; 1; $months; North; South)\n";
    // The x values 1, 2 and 4 along the horizontal axis of an XY chart.
    const std::string xy = std::string(kRegions) +
                           "DeclareRealArray($x; 3)\n$x{1} := 1\n$x{2} := 2\n$x{3} := 4\n"
                           "ChartFromValues($area; 4; $x; North; South)\n"
                           "Chart set type($area; 1; 8)\n";
    const std::string dates = std::string(kRegions) + std::string(kDateSeries) +
                              "ChartFromValues($area; 1; $months; Start; End)\n";
    constexpr const char* kNone = "-32000 -32000 -32000 -32000 -32000 -32000 -32000 -32000 ";
    constexpr const char* kGet = "($area; $g; $f1; $f2; $f3; $f4; $n1; $n2; $n3; $n4)\n";
    const struct {
        const std::string& make;
        std::string calls;  // on graph $g; the getter's outputs go to $f1..$f4 and $n1..$n4
        std::string answer;
    } cases[] = {
        {numbers,
         "Chart set value scale($area; $g; 1; 1; 0; 1; 0; 0; 4; 1)\nChart value scale" +
             std::string(kGet),
         "1 1 0 1 0 8 4 0.8 0"},
        {numbers,
         "Chart set value scale($area; $g; 0; 0; 0; 0; -5; 20; 5; 2)\nChart value scale" +
             std::string(kGet),
         "0 0 0 0 -5 20 5 2 0"},
        // Negative flags and bounds of -32000 keep what was there; a step not above 0 changes
        // nothing.
        {numbers,
         "Chart set value scale($area; $g; 0; 0; 0; 0; -5; 20; 5; 2)\n"
         "Chart set value scale($area; $g; -1; -1; -1; -1; -32000; -32000; 3; 1)\n"
         "Chart set value scale($area; $g; 1; 1; 1; 1; 0; 0; 3; 0)\n$b := Chart last error($t)\n"
         "Chart value scale" +
             std::string(kGet) + "$n1 := $n1 * 100 + $b",
         "0 0 0 0 -466 20 3 1 0"},
        {numbers, "$g := 99\nChart value scale" + std::string(kGet), std::string(kNone) + "12"},
        {numbers, "$g := -5\nChart value scale" + std::string(kGet), std::string(kNone) + "11"},
        {numbers,
         "$g := Chart new rectangle($area; 10; 10; 50; 50; 0)\nChart value scale" +
             std::string(kGet),
         std::string(kNone) + "13"},
        {dates, "Chart value scale" + std::string(kGet), std::string(kNone) + "55"},
        // The horizontal scale is an XY chart's alone.
        {numbers, "Chart XY scale" + std::string(kGet), std::string(kNone) + "31"},
        {numbers, "Chart set XY scale($area; $g; 0; 0; 0; 0; 0; 5; 1; 0.5)", "0 0 0 0 0 0 0 0 31"},
        {xy,
         "Chart set XY scale($area; $g; 0; 0; 0; 0; 0; 5; 1; 0.5)\nChart XY scale" +
             std::string(kGet),
         "0 0 0 0 0 5 1 0.5 0"},
        {xy,
         "Chart set XY scale($area; $g; 0; 0; 0; 0; 0; 5; 1; 0.5)\n"
         "Chart set XY scale($area; $g; 0; 0; 0; 0; 2; 9; 0; 0.5)\n$b := Chart last error($t)\n"
         "Chart XY scale" +
             std::string(kGet) + "$n1 := $n1 * 100 + $b",
         "0 0 0 0 34 5 1 0.5 0"},
        {xy, "Chart XY date scale($area; $g; $f1; $f2; $f3; $f4; $d1; $d2; $f1; $f2; $f3; $f4)",
         "-32000 -32000 -32000 -32000 0 0 0 0 55"},
    };
    for (const auto& [make, calls, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(make +
                                   "$g := 1\n$f1 := 0\n$f2 := 0\n$f3 := 0\n$f4 := 0\n$n1 := 0.0\n"
                                   "$n2 := 0.0\n$n3 := 0.0\n$n4 := 0.0\n$d1 := GetCurrentDate\n"
                                   "$d2 := $d1\n" +
                                   calls + "\n$e := Chart last error($t)\n$0 := " +
                                   "ConvertToText($f1) + \" \" + ConvertToText($f2) + \" \" + "
                                   "ConvertToText($f3) + \" \" + ConvertToText($f4) + \" \" + "
                                   "ConvertToText($n1) + \" \" + ConvertToText($n2) + \" \" + "
                                   "ConvertToText($n3) + \" \" + ConvertToText($n4) + \" \" + "
                                   "ConvertToText($e)"),
                  answer)
            << calls;
    }
}

// A date scale answers its bounds as the dates given and its steps as units and counts; the
// plain numbers of a column chart have none.
TEST_F(ChartCommands, ADateScaleAnswersItsDatesUnitsAndSteps) {
    const std::string dates = std::string(kRegions) + std::string(kDateSeries) +
                              "ChartFromValues($area; 1; $months; Start; End)\n"
                              "$f1 := 0\n$f2 := 0\n$f3 := 0\n$f4 := 0\n$u1 := 0\n$s1 := 0\n"
                              "$u2 := 0\n$s2 := 0\n$d1 := GetCurrentDate\n$d2 := $d1\n";
    // The outputs, the dates compared with those given.
    constexpr const char* kAnswer =
        "\n$e := Chart last error($t)\n$b1 := \"False\"\n$b2 := \"False\"\n"
        "If ($d1 = Start{1})\n$b1 := \"True\"\nEndIf\nIf ($d2 = End{3})\n$b2 := \"True\"\nEndIf\n"
        "$0 := ConvertToText($f1) + \" \" + ConvertToText($f2) + "
        "\" \" + ConvertToText($f3) + \" \" + ConvertToText($f4) + \" \" + ConvertToText($u1) + "
        "\" \" + ConvertToText($s1) + \" \" + ConvertToText($u2) + \" \" + ConvertToText($s2) + "
        "\" \" + $b1 + \" \" + $b2 + \" \" + "
        "ConvertToText($e)";
    const struct {
        const char* calls;
        const char* answer;
    } cases[] = {
        {"Chart set date scale($area; 1; 0; 0; 0; 0; Start{1}; End{3}; 4; 3; 2; 7)\n"
         "Chart date scale($area; 1; $f1; $f2; $f3; $f4; $d1; $d2; $u1; $s1; $u2; $s2)",
         "0 0 0 0 4 3 2 7 True True 0"},
        {"Chart date scale($area; 99; $f1; $f2; $f3; $f4; $d1; $d2; $u1; $s1; $u2; $s2)",
         "-32000 -32000 -32000 -32000 -32000 -32000 -32000 -32000 False False 12"},
        {"Chart XY date scale($area; 1; $f1; $f2; $f3; $f4; $d1; $d2; $u1; $s1; $u2; $s2)",
         "-32000 -32000 -32000 -32000 -32000 -32000 -32000 -32000 False False 31"},
        {"Chart set XY date scale($area; 1; 0; 0; 0; 0; Start{1}; End{3}; 4; 3; 2; 7)",
         "0 0 0 0 0 0 0 0 False False 31"},
    };
    for (const auto& [calls, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(dates + calls + kAnswer), answer) << calls;
    }
    // The dates along the horizontal axis of an XY chart.
    EXPECT_EQ(OnOffscreenChart(dates +
                               "Chart set type($area; 1; 8)\n"
                               "Chart set XY date scale($area; 1; 0; 0; 0; 0; Start{1}; End{3}; 4; "
                               "3; 2; 7)\nChart XY date scale($area; 1; $f1; $f2; $f3; $f4; $d1; "
                               "$d2; $u1; $s1; $u2; $s2)" +
                               kAnswer),
              "0 0 0 0 4 3 2 7 True True 0");
    EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                               "ChartFromValues($area; 1; $months; North; South)\n"
                               "$f1 := 0\n$f2 := 0\n$f3 := 0\n$f4 := 0\n$u1 := 0\n$s1 := 0\n"
                               "$u2 := 0\n$s2 := 0\n$d1 := GetCurrentDate\n$d2 := $d1\n"
                               "DeclareDateArray(Start; 3)\nDeclareDateArray(End; 3)\n"
                               "Chart date scale($area; 1; $f1; $f2; $f3; $f4; $d1; $d2; $u1; "
                               "$s1; $u2; $s2)" +
                               std::string(kAnswer)),
              "-32000 -32000 -32000 -32000 -32000 -32000 -32000 -32000 False False 55");
}

// A line chart's options are whether it lies horizontally, whether its lines are stacked and
// its markers; an array of fewer elements sets the first ones only, and an element that is no
// option value keeps the option it stands for.
TEST_F(ChartCommands, TheOptionsOfALineChartGoThroughArraysOfNumbers) {
    const struct {
        const char* calls;  // $o is a real array of three, $w of what the case declares
        const char* answer;
    } cases[] = {
        {"$o{1} := 1\n$o{2} := 1\n$o{3} := 0\nChart set options($area; 1; $o)", "3 1 1 0 0"},
        {"Chart set options($area; 1; $o)\nDeclareRealArray($w; 2)\n"
         "Chart set options($area; 1; $w)",
         "3 0 0 1 0"},
        // A stacking of 5 is none; 70000 fits no option.
        {"Chart set options($area; 1; $o)\nDeclareIntegerArray($w; 3)\n$w{2} := 5\n"
         "Chart set options($area; 1; $w)",
         "3 0 1 0 0"},
        {"Chart set options($area; 1; $o)\nDeclareLongintArray($w; 3)\n$w{1} := 70000\n"
         "$w{3} := 2\nChart set options($area; 1; $w)",
         "3 1 0 2 0"},
        {"DeclareTextArray($w; 3)\nChart set options($area; 1; $w)", "3 1 1 1 35"},
        {"DeclareBooleanArray($w; 3)\nChart set options($area; 1; $w)", "3 1 1 1 35"},
        {"Chart set options($area; 99; $o)", "3 1 1 1 12"},
        {"$r := Chart new rectangle($area; 10; 10; 50; 50; 0)\nChart set options($area; $r; $o)",
         "3 1 1 1 13"},
        {"Chart set options(12345; 1; $o)", "3 1 1 1 1"},
    };
    for (const auto& [calls, answer] : cases) {
        EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                                   "ChartFromValues($area; 4; $months; North; South)\n"
                                   "DeclareRealArray($o; 3)\n$o{1} := 1\n$o{2} := 1\n$o{3} := 1\n"
                                   "Chart set options($area; 1; $o)\n" +
                                   calls +
                                   "\n$e := Chart last error($t)\nDeclareRealArray($got; 0)\n"
                                   "Chart options($area; 1; $got)\n"
                                   "$0 := ConvertToText(CountArrayElements($got)) + \" \" + "
                                   "ConvertToText($got{1}) + \" \" + ConvertToText($got{2}) + "
                                   "\" \" + ConvertToText($got{3}) + \" \" + ConvertToText($e)"),
                  answer)
            << calls;
    }
    // The list goes into integers and long integers as well; into no other kind of array, and
    // from no graph.
    const struct {
        const char* array;
        const char* answer;
    } getters[] = {
        {"DeclareIntegerArray($got; 9)\nChart options($area; $g; $got)", "3 1 0"},
        {"DeclareLongintArray($got; 1)\nChart options($area; $g; $got)", "3 1 0"},
        {"DeclareTextArray($got; 1)\nChart options($area; $g; $got)", "1 35"},
        {"DeclareRealArray($got; 1)\n$g := 99\nChart options($area; $g; $got)", "1 12"},
    };
    for (const auto& [array, answer] : getters) {
        EXPECT_EQ(OnOffscreenChart(std::string(kRegions) +
                                   "ChartFromValues($area; 4; $months; North; South)\n$g := 1\n"
                                   "DeclareRealArray($o; 3)\n$o{1} := 0\n$o{2} := 1\n$o{3} := 0\n"
                                   "Chart set options($area; 1; $o)\n" +
                                   array +
                                   "\n$e := Chart last error($t)\n$n := CountArrayElements($got)\n"
                                   "$0 := ConvertToText($n) + \" \"\nIf ($n = 3)\n"
                                   "$0 := $0 + ConvertToText($got{2}) + \" \"\nEndIf\n"
                                   "$0 := $0 + ConvertToText($e)"),
                  answer)
            << array;
    }
}

// A legend item's text is read and replaced by its number from 1; a number outside the legend
// answers the empty text and replaces nothing.
TEST_F(ChartCommands, LegendItemTextsAreReadAndReplacedByNumber) {
    const std::string make = std::string(kRegions) +
                             "ChartFromValues($area; 1; $months; North; South)\n"
                             "Chart set legend text($area; 1; 1; \"Nord\")\n"
                             "Chart set legend text($area; 1; 2; \"Ouest\")\n$s := \"x\"\n";
    const struct {
        const char* call;
        const char* answer;  // the texts of items 1 and 2 after it, then its code
    } setters[] = {
        {"Chart set legend text($area; 1; 2; \"Sud\")", "Nord|Sud|0"},
        {"Chart set legend text($area; 1; 3; \"Est\")", "Nord|Ouest|0"},
        {"Chart set legend text($area; 1; 0; \"Est\")", "Nord|Ouest|0"},
        {"Chart set legend text($area; 1; 1; \"\")", "|Ouest|0"},
        {"Chart set legend text($area; 99; 1; \"Est\")", "Nord|Ouest|12"},
        {"Chart set legend text(12345; 1; 1; \"Est\")", "Nord|Ouest|1"},
    };
    for (const auto& [call, answer] : setters) {
        EXPECT_EQ(OnOffscreenChart(make + call +
                                   "\n$e := Chart last error($t)\n"
                                   "Chart legend text($area; 1; 1; $one)\n"
                                   "Chart legend text($area; 1; 2; $two)\n"
                                   "$0 := $one + \"|\" + $two + \"|\" + ConvertToText($e)"),
                  answer)
            << call;
    }
    const struct {
        const char* call;
        const char* answer;  // the text read, then the code
    } getters[] = {
        {"Chart legend text($area; 1; 2; $s)", "Ouest|0"},
        {"Chart legend text($area; 1; 0; $s)", "|0"},
        {"Chart legend text($area; 1; 3; $s)", "|0"},
        {"Chart legend text($area; 99; 1; $s)", "|12"},
    };
    for (const auto& [call, answer] : getters) {
        EXPECT_EQ(OnOffscreenChart(make + call +
                                   "\n$0 := $s + \"|\" + ConvertToText(Chart last error($t))"),
                  answer)
            << call;
    }
}

// The methods that hear of a chart's user actions and menu choices, called as the editor calls
// them: an action whose bit is in the mask goes to the action method with the chart, the action's
// bit and the table and field of its area (none off screen); a menu choice of the user goes to the
// menu method with its code in place of the editor's own handler, one run by a method does not.
TEST_F(ChartCommands, ActionsAndMenuChoicesGoToTheMethodsNamed) {
    const int32_t area = std::stoi(
        RunMethodText("$area := Chart new offscreen\nChart set action mask($area; 2048)\n"
                      "Chart action method(\"Heard\")\nChart menu method($area; \"Heard\")\n"
                      "$0 := ConvertToText($area)"));
    chart::ChartGlobals& globals = *chart::CurrentGlobals();
    chart::ChartDocument* document = chart::DocumentFromReference(globals, area);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->actionMask, 2048u);
    const auto heard = [] {
        return RunMethodText(
            "AllRecords([Heard])\n$0 := \"\"\nFor ($i; 1; RecordsInSelection([Heard]))\n"
            "$0 := $0 + [Heard]Call + \"|\"\nNextRecord([Heard])\nEndFor\n"
            "AllRecords([Heard])\nDeleteSelection([Heard])");
    };
    const std::string reference = std::to_string(area);
    bool reported = false;
    RunInProcess([&] {
        document->lastAction = 12;  // a double click on an object
        reported = chart::NotifyAreaEvent(globals, *document);
    });
    EXPECT_TRUE(reported);
    EXPECT_EQ(heard(), reference + " 2048 0|");
    RunInProcess([&] {
        document->lastAction = 11;  // the selection changed, not in the mask
        reported = chart::NotifyAreaEvent(globals, *document);
    });
    EXPECT_FALSE(reported);
    EXPECT_EQ(heard(), "");

    // Item 14 of the editor's second menu is the language's code 1012.
    RunInProcess([&] {
        globals.commandOrigin = chart::CommandOrigin::MenuWithMouse;
        EXPECT_EQ(chart::RunMenuCommand(*document, 2, 14), kNoError);
    });
    EXPECT_EQ(heard(), reference + " 1012 0|");
    // A menu command that a method runs is the editor's own.
    RunInProcess([&] {
        globals.commandOrigin = chart::CommandOrigin::Language;
        EXPECT_EQ(chart::RunMenuCommand(*document, 2, 14), kNoError);
    });
    EXPECT_EQ(heard(), "");

    // Names are kept to 31 characters; an empty one calls nobody.
    const std::string longName(40, 'm');
    EXPECT_EQ(RunMethodText("$area := " + reference + "\nChart action method(\"" + longName +
                            "\")\nChart menu method($area; \"" + longName +
                            "\")\n$0 := ConvertToText(Chart last error($t))"),
              "0");
    EXPECT_EQ(globals.actionMethod, longName.substr(0, 31));
    EXPECT_EQ(document->menuMethod, longName.substr(0, 31));
    EXPECT_EQ(RunMethodText("Chart set action mask(12345; 1)\n$a := Chart last error($t)\n"
                            "Chart menu method(12345; \"Heard\")\n$m := Chart last error($t)\n"
                            "Chart event flags(12345; 1; 1)\n"
                            "$0 := ConvertToText($a) + \" \" + ConvertToText($m) + \" \" + "
                            "ConvertToText(Chart last error($t))"),
              "1 1 1");
}

// The event flags: whether an area goes on handling events while drawn off screen, and the
// release of a form area's own host kind; a chart that was never shown keeps its kind.
TEST_F(ChartCommands, EventFlagsSetTheOffscreenEventsOfAnArea) {
    const int32_t area =
        std::stoi(RunMethodText("$area := Chart new offscreen\nChart event flags($area; 5; 1)\n$0 "
                                ":= ConvertToText($area)"));
    chart::ChartDocument* document = chart::DocumentFromReference(*chart::CurrentGlobals(), area);
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->eventsOffscreen, 1);
    EXPECT_EQ(document->hostKind, chart::HostKind::Unshown);
    document->hostKind = chart::HostKind::HostKeepKind;
    EXPECT_EQ(RunMethodText("$area := " + std::to_string(area) +
                            "\nChart event flags($area; 0; 0)\n$0 := \"\""),
              "");
    EXPECT_EQ(document->eventsOffscreen, 0);
    EXPECT_EQ(document->hostKind, chart::HostKind::HostKeepKind);
    EXPECT_EQ(RunMethodText("$area := " + std::to_string(area) +
                            "\nChart event flags($area; 0; -1)\n$0 := \"\""),
              "");
    EXPECT_EQ(document->hostKind, chart::HostKind::Host);
    document->hostKind = chart::HostKind::Unshown;
}

// Copying parts of one chart into another: its format (the page), its objects, or both; the
// objects copied take the destination's next numbers.
TEST_F(ChartCommands, CopyPartsGivesTheFormatTheObjectsOrBoth) {
    const std::string make =
        std::string(kRegions) +
        "$from := Chart new offscreen\nChartFromValues($from; 1; $months; North; South)\n"
        "$r := Chart new rectangle($from; 10; 10; 50; 50; 0)\n"
        "Chart set page size($from; 400; 300)\n"
        "$to := Chart new offscreen\n$o := Chart new oval($to; 5; 5; 20; 20)\n"
        "$w := 0.0\n$h := 0.0\nChart page size($to; $w; $h)\n$own := ConvertToText($w) + \" \" + "
        "ConvertToText($h)\n";
    const struct {
        const char* call;
        const char* answer;  // the destination's objects, page ("own" as it was), next object
                             // number and the code
    } cases[] = {
        {"Chart copy parts($from; $to; 1)", "1 400 300 2 0"},
        {"Chart copy parts($from; $to; 2)", "3 own 4 0"},
        {"Chart copy parts($from; $to; 3)", "3 400 300 4 0"},
        {"Chart copy parts($from; $to; 4)", "1 own 2 1"},
        {"Chart copy parts($from; 12345; 2)", "1 own 2 1"},
        {"Chart copy parts(12345; $to; 2)", "1 own 2 1"},
    };
    for (const auto& [call, answer] : cases) {
        EXPECT_EQ(RunMethodText(make + call +
                                "\n$e := Chart last error($t)\nChart page size($to; $w; $h)\n"
                                "$page := ConvertToText($w) + \" \" + ConvertToText($h)\n"
                                "If ($page = $own)\n$page := \"own\"\nEndIf\n"
                                "$n := Chart count objects($to; -1)\n"
                                "$next := Chart new line($to; 1; 1; 9; 9; 0)\n"
                                "$0 := ConvertToText($n) + \" \" + $page + \" \" + "
                                "ConvertToText($next) + \" \" + ConvertToText($e)"),
                  answer)
            << call;
    }
}

// A graph made through the new-chart dialog from a method: the result is what the dialog made of
// it (0 made, 20 cancelled) and the command itself succeeds. The table proposed is the one chosen
// in the dialog's list; the new graph takes the chart's next object number, after an oval.
TEST_F(ChartCommands, ANewGraphByTheDialogAnswersWhatTheDialogMade) {
    RunMethodText(FillSales());
    const auto make = [](int table) {
        return RunMethodText(
            "AllRecords([Sales])\n$area := Chart new offscreen\n$t := \"\"\n"
            "$o := Chart new oval($area; 5; 5; 20; 20)\n"
            "$r := Chart new graph by dialog($area; " +
            std::to_string(table) +
            ")\n$e := Chart last error($t)\n"
            "$0 := ConvertToText($area) + \" \" + ConvertToText($r) + \" \" + "
            "ConvertToText($e) + \" \" + ConvertToText(Chart count objects($area; "
            "-1))");
    };
    int32_t proposed = 0;
    ShowTab(3);
    user::Then([&] { proposed = GetDialogVariableLong(FrontDialog(), "vListT"); });
    ClickDialogObjectWhenShown("vCancel");
    std::string shown = make(2);
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), "20 0 1");
    EXPECT_EQ(proposed, 2);

    // The months and their amounts double-clicked into a column chart.
    ShowTab(3);
    DoubleClickField(1);
    DoubleClickField(2);
    ClickDialogObjectWhenShown("vOK");
    shown = make(1);
    EXPECT_EQ(shown.substr(shown.find(' ') + 1), "0 0 2");
    const chart::Graph* graph = GraphOf(std::stoi(shown), 2);
    ASSERT_NE(graph, nullptr) << shown;
    EXPECT_EQ(Texts(graph->categories), (std::vector<std::string>{"Jan", "Feb", "Mar"}));
    ASSERT_EQ(graph->seriesList.size(), 1u);
    EXPECT_EQ(Values(graph->seriesList[0].values), (std::vector<double>{15, 7, 7}));
}

// Selecting objects: 0 deselects, 1 selects and 2 toggles each object of the set named.
TEST_F(ChartCommands, SelectTakesToggleOrDropsEachObjectOfTheSet) {
    const struct {
        const char* calls;
        const char* answer;  // whether the graph and the rectangle are selected, then the code
    } cases[] = {
        {"Chart select($area; 1; 1)", "10 0"},
        {"Chart select($area; -1; 1)", "11 0"},
        {"Chart select($area; 1; 1)\nChart select($area; -1; 2)", "01 0"},
        {"Chart select($area; 2; 1)\nChart select($area; 2; 1)", "01 0"},
        {"Chart select($area; -1; 1)\nChart select($area; 2; 0)", "10 0"},
        {"Chart select($area; 99; 1)", "00 12"},
        {"Chart select($area; -5; 1)", "00 11"},
        {"Chart select(12345; -1; 1)", "00 1"},
    };
    for (const auto& [calls, answer] : cases) {
        const std::string shown = OnOffscreenChart(
            std::string(kRegions) + "ChartFromValues($area; 1; $months; North; South)\n" +
            "$r := Chart new rectangle($area; 10; 10; 50; 50; 0)\nChart select($area; -1; 0)\n" +
            calls + "\n$0 := ConvertToText($area) + \" \" + ConvertToText(Chart last error($t))");
        chart::ChartDocument* document =
            chart::DocumentFromReference(*chart::CurrentGlobals(), std::stoi(shown));
        ASSERT_NE(document, nullptr) << calls;
        std::string selected;
        for (const int32_t number : {1, 2}) {
            const chart::ChartObject* object =
                chart::FindObjectById(document->objectList, number, chart::SearchGroups::No);
            ASSERT_NE(object, nullptr) << calls;
            selected += object->Has(chart::ObjectFlag::Selected) ? "1" : "0";
        }
        EXPECT_EQ(selected + shown.substr(shown.find(' ')), answer) << calls;
    }
}

// Queries of a chart that is not there answer 1 and -32000 in what they answer.
TEST_F(ChartCommands, QueriesOfNoChartAnswerTheErrorAndNoValue) {
    const struct {
        const char* call;  // the outputs are $a, $b and $c
        const char* answer;
    } cases[] = {
        {"$a := Chart last action(12345)", "-32000 0 0 1"},
        {"$a := Chart view option(12345; 1)", "-32000 0 0 1"},
        {"$a := -1\nChart restrict menus(12345; $a)", "-32000 0 0 1"},
        {"$a := -1\nChart enable menu item(12345; 3; $a)", "-32000 0 0 1"},
        {"Chart menu item state(12345; 4; $a; $b; $s)", "-32000 -32000 0 1"},
        {"$a := Chart type(12345; 1)", "-32000 0 0 1"},
        {"Chart document options(12345; $a; $b; $c; $d)", "-32000 -32000 -32000 1"},
        {"Chart axis labels(12345; 1; 0; $a; $b; $s; $c)", "-32000 -32000 -32000 1"},
        {"Chart axis style(12345; 1; 0; $a; $b; $r; $c)", "-32000 -32000 -32000 1"},
        {"Chart axis title(12345; 1; 0; $a; $b; $s)", "-32000 -32000 0 1"},
        {"Chart legend(12345; 1; $a; $b; $d; $d; $d; $d; $c)", "-32000 -32000 -32000 1"},
        {"Chart value scale(12345; 1; $a; $b; $c; $d; $r; $r; $r; $r)", "-32000 -32000 -32000 1"},
        {"Chart XY scale(12345; 1; $a; $b; $c; $d; $r; $r; $r; $r)", "-32000 -32000 -32000 1"},
        {"Chart date scale(12345; 1; $a; $b; $d; $d; $x; $x; $d; $d; $d; $c)",
         "-32000 -32000 -32000 1"},
        {"Chart XY date scale(12345; 1; $a; $b; $d; $d; $x; $x; $d; $d; $d; $c)",
         "-32000 -32000 -32000 1"},
        {"Chart 3D view(12345; 1; $r; $r)\n$a := $r", "-32000 0 0 1"},
        // A setting is no query: its argument stays.
        {"$a := 1\nChart restrict menus(12345; $a)", "1 0 0 1"},
    };
    for (const auto& [call, answer] : cases) {
        EXPECT_EQ(RunMethodText("$t := \"\"\n$a := 0\n$b := 0\n$c := 0\n$d := 0\n$s := \"\"\n"
                                "$r := 0.0\n$x := GetCurrentDate\n" +
                                std::string(call) +
                                "\n$e := Chart last error($t)\n$0 := ConvertToText($a) + \" \" + "
                                "ConvertToText($b) + \" \" + ConvertToText($c) + \" \" + "
                                "ConvertToText($e)"),
                  answer)
            << call;
    }
}

}  // namespace
}  // namespace kz::test
