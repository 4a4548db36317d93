// A quick report of the sample's invoices by customer made into a chart: the arrays its breaks
// give, the graph the chart package makes of them, and that graph drawn into memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>

#include "chart/document/chart_document.h"
#include "chart/graph/array_graph.h"
#include "chart/graph/data_series.h"
#include "chart/graph/graph_messages.h"
#include "db/files/structure.h"
#include "platform/host/png_file.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/printing.h"
#include "print/quick/report_document.h"
#include "print/quick/report_outputs.h"
#include "support/application_text.h"
#include "support/drawing_samples.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// The invoices of the month of the latest one, each as a line of its customer and its total.
constexpr const char* kInvoicesOfAMonth = R"(If RecordsInTable([Invoices]) = 0
    FillSampleData
EndIf
AllRecords([Invoices])
OrderBy([Invoices]; [Invoices]Date; <)
$day := [Invoices]Date
$first := AddToDate($day; 0; 0; 1 - GetDay($day))
Query([Invoices]; ([Invoices]Date >= $first) & ([Invoices]Date < AddToDate($first; 0; 1; 0)))
$rows := ""
For ($i; 1; RecordsInSelection([Invoices]))
    GotoSelectedRecord([Invoices]; $i)
    $rows := $rows + [Invoices]Customer + MakeCharacter(9) + ConvertToText([Invoices]Total) + MakeCharacter(10)
EndFor
$0 := $rows
)";

constexpr Rect kPage{0, 0, 400, 600};

TableNumber TableNamed(std::string_view name) {
    for (TableNumber table = 1; table <= TableCount(); ++table) {
        if (TableName(table) == name) return table;
    }
    return 0;
}

FieldNumber FieldNamed(TableNumber table, std::string_view name) {
    const FieldArray& fields = TableFields(table);
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field) {
        if (fields.Field(field).name == name) return field;
    }
    return 0;
}

// Sorted by customer, with the sum of the totals and the count of the numbers for each customer:
// the count is the last total chosen in its cell, so that is what the chart shows of it.
QuickReportDefinition InvoicesByCustomer(TableNumber invoices) {
    QuickReportDefinition definition = InitQuickReportDefinition(invoices);
    definition.destination = ReportDestination::Chart;
    SetTotalRowCount(definition, 2);
    const auto column = [&](const char* field) {
        QuickReportColumn added = NewQuickReportColumn(definition);
        added.title = field;
        added.field = FieldNamed(invoices, field);
        definition.columns.push_back(added);
        return &definition.columns.back();
    };
    column("Customer");
    column("Total")->totals[0].kinds = total_kind::kSum;
    column("Number")->totals[0].kinds = total_kind::kSum | total_kind::kCount;
    definition.sortEntries = {1};
    return definition;
}

// The pixel row of a value along the upright value axis, as the scale maps it.
int ValueRow(const chart::Graph& graph, double value) {
    return graph.plotRect.bottom -
           static_cast<int>(std::trunc((value - graph.axisMin) * graph.valueScale));
}

struct Group {
    double sum = 0;
    int count = 0;
};

std::map<std::string, Group> GroupsOf(const std::string& rows) {
    std::map<std::string, Group> groups;
    std::istringstream lines(rows);
    for (std::string line; std::getline(lines, line);) {
        std::smatch parts;
        if (!std::regex_match(line, parts, std::regex("([^\t]*)\t(.*)"))) continue;
        Group& group = groups[parts[1]];
        group.sum += std::stod(parts[2]);
        ++group.count;
    }
    return groups;
}

class QuickReportChart : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    }

    // The rows of the invoices and the chart's arrays of the report over them.
    ReportChartOutcome Gather(QuickReportDefinition& definition, std::string& rows,
                              chart::ArrayChartData& data) {
        ReportChartOutcome outcome = ReportChartOutcome::Cancelled;
        RunInProcess([&] {
            rows = RunMethod(kInvoicesOfAMonth);
            QuickReportRun run(definition.table, definition);
            run.Prepare();
            outcome = GatherQuickReportChart(run, data);
        });
        return outcome;
    }
};

TEST_F(QuickReportChart, InvoicesByCustomerGiveAGroupForEachCustomer) {
    QuickReportDefinition definition = InvoicesByCustomer(TableNamed("Invoices"));
    std::string rows;
    chart::ArrayChartData data;
    ASSERT_EQ(Gather(definition, rows, data), ReportChartOutcome::Gathered) << rows;
    const std::map<std::string, Group> expected = GroupsOf(rows);
    ASSERT_GT(expected.size(), 2u) << rows;

    EXPECT_EQ(data.seriesNames, (std::vector<std::string>{"Total", "Number"}));
    ASSERT_EQ(data.groupLabels.size(), expected.size());
    ASSERT_EQ(data.values.size(), 2 * expected.size());
    for (size_t group = 0; group < data.groupLabels.size(); ++group) {
        const std::string& customer = data.groupLabels[group];
        ASSERT_EQ(expected.count(customer), 1u) << customer;
        EXPECT_NEAR(data.values[2 * group], expected.at(customer).sum, 0.005) << customer;
        EXPECT_EQ(data.values[2 * group + 1], expected.at(customer).count) << customer;
    }

    // The graph holds the same numbers, one series per value column, and draws them.
    // Laid out on a page, as a chart object of that size would be.
    std::unique_ptr<GraphicsWorld> page = test::SelectNewWorld(kPage);
    chart::ChartDocument document;
    ResultOr<chart::GraphPointer> made = chart::NewArrayGraph(&document, data, kPage);
    ASSERT_TRUE(made.Ok()) << made.code;
    chart::Graph& graph = *made.value;
    ASSERT_EQ(graph.seriesList.size(), 2u);
    for (size_t group = 0; group < data.groupLabels.size(); ++group) {
        const int item = static_cast<int>(group + 1);
        EXPECT_EQ(chart::SeriesText(item, graph.categories), data.groupLabels[group]);
        EXPECT_EQ(chart::SeriesValue(item, graph.seriesList[0].values), data.values[2 * group]);
        EXPECT_EQ(chart::SeriesValue(item, graph.seriesList[1].values), data.values[2 * group + 1]);
    }
    // Drawn whole, with the frame of everything it draws at the picture's top left.
    const Rect frame = graph.frame;
    std::unique_ptr<GraphicsWorld> picture =
        test::SelectNewWorld({0, 0, frame.Height(), frame.Width()});
    toolbox::EraseRect({0, 0, frame.Height(), frame.Width()});
    EXPECT_TRUE(chart::DrawGraph(document, false, -frame.left, -frame.top, graph));
    const char* folder = std::getenv("KZ_SCREENSHOTS");
    const std::filesystem::path path =
        (folder != nullptr ? std::filesystem::path(folder) : test::ScratchFolder()) /
        "quick-report-chart.png";
    EXPECT_TRUE(host::SavePng(picture->surface, path.string())) << path;
    // Just below the top of the tallest column, the largest sum, only that customer's slot has
    // anything drawn; just above it, nothing but a grid line may be.
    const std::vector<double>& sums = graph.seriesList[0].values.reals;
    const auto tallest =
        static_cast<size_t>(std::distance(sums.begin(), std::ranges::max_element(sums)));
    const Rect plot = graph.plotRect;
    const double slot =
        static_cast<double>(plot.Width()) / static_cast<double>(data.groupLabels.size());
    const auto drawnColumns = [&](int v) {
        std::vector<int> drawn;
        for (int h = plot.left + 1; h < plot.right; ++h) {
            if (picture->surface.ColorAt({v - frame.top, h - frame.left}) != kWhitePixel)
                drawn.push_back(h);
        }
        return drawn;
    };
    const int top = ValueRow(graph, data.values[2 * tallest]);
    // A grid line may run just below the top, broken only where a column stands in front of it;
    // the first row under it that is no grid line counts.
    const auto isGridLine = [&](const std::vector<int>& drawn) {
        return std::ssize(drawn) >= plot.Width() - static_cast<int>(slot) - 2;
    };
    std::vector<int> below = drawnColumns(top + 2);
    for (int v = top + 3; isGridLine(below) && v < top + 8; ++v) below = drawnColumns(v);
    ASSERT_FALSE(below.empty());
    EXPECT_GE(below.front(), plot.left + static_cast<int>(slot * static_cast<double>(tallest)));
    EXPECT_LE(below.back(),
              plot.left + static_cast<int>(slot * static_cast<double>(tallest + 1)) + 1);
    const std::vector<int> above = drawnColumns(top - 2);
    EXPECT_TRUE(above.empty() || isGridLine(above)) << above.size();
}

// The report printed and the same report sent to a chart come to the same totals: each customer's
// printed sum is the chart's value for that customer, and no customer is in one and not the other.
TEST_F(QuickReportChart, TheChartHoldsTheTotalsThatTheReportPrints) {
    QuickReportDefinition definition = InvoicesByCustomer(TableNamed("Invoices"));
    definition.columns[0].totals[0].label = "Customer #";
    definition.columns[1].displayFormat = "########0.00";
    // Wide enough for what they print.
    for (QuickReportColumn& column : definition.columns) column.width = 130;
    std::string rows;
    chart::ArrayChartData data;
    ASSERT_EQ(Gather(definition, rows, data), ReportChartOutcome::Gathered) << rows;
    ASSERT_GT(data.groupLabels.size(), 2u) << rows;

    definition.destination = ReportDestination::Printer;
    definition.documentName = "printed.report";
    ASSERT_TRUE(SaveQuickReport(definition));
    const std::filesystem::path pdf = test::ScratchFolder() / "printed" / "customers.pdf";
    std::filesystem::create_directories(pdf.parent_path());
    toolbox::SetPrintDestination(pdf.string());
    std::string printed;
    RunInProcess([&] {
        printed = RunMethod(std::string(kInvoicesOfAMonth) +
                            "PrintQuickReport([Invoices]; \"printed.report\"; *)\n$0 := OK\n");
    });
    toolbox::SetPrintDestination({});
    ASSERT_EQ(printed, "1");
    const std::string text = test::PrintedText(pdf);
    const std::regex sum("Customer (\\S+) +(-?\\d+\\.\\d\\d)");
    std::map<std::string, std::string> sums;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), sum);
         match != std::sregex_iterator(); ++match) {
        sums[(*match)[1]] = (*match)[2];
    }
    ASSERT_EQ(sums.size(), data.groupLabels.size()) << text;
    for (size_t group = 0; group < data.groupLabels.size(); ++group) {
        const std::string& customer = data.groupLabels[group];
        ASSERT_EQ(sums.count(customer), 1u) << customer << "\n" << text;
        char charted[32];
        std::snprintf(charted, sizeof charted, "%.2f", data.values[2 * group]);
        EXPECT_EQ(sums.at(customer), charted) << customer;
    }
}

// A report gathered for a chart shows it in a chart window; with nobody at the screen to use it,
// the window closes again at once and the report counts as made.
TEST_F(QuickReportChart, TheLanguageCommandShowsTheChartAndReportsItMade) {
    QuickReportDefinition definition = InvoicesByCustomer(TableNamed("Invoices"));
    definition.documentName = "customers.report";
    ASSERT_TRUE(SaveQuickReport(definition));
    std::string answer;
    RunInProcess([&] {
        answer = RunMethod(std::string(kInvoicesOfAMonth) +
                           "PrintQuickReport([Invoices]; \"customers.report\"; *)\n$0 := OK\n");
    });
    EXPECT_EQ(answer, "1");
}

// Each report that lacks what a chart needs is refused with the reason, before anything is sorted.
TEST_F(QuickReportChart, AReportWithoutWhatAChartNeedsIsRefusedWithTheReason) {
    const TableNumber invoices = TableNamed("Invoices");
    const struct {
        const char* lacking;
        void (*change)(QuickReportDefinition&);
        const char* reason;
    } cases[] = {
        {"a break total row", [](QuickReportDefinition& d) { SetTotalRowCount(d, 1); },
         "a total row for at least one break"},
        {"a value column",
         [](QuickReportDefinition& d) {
             for (QuickReportColumn& column : d.columns) column.totals[0].kinds = 0;
         },
         "a column with a total"},
        {"a sort entry", [](QuickReportDefinition& d) { d.sortEntries.clear(); }, "a sort order"},
        {"a label column", [](QuickReportDefinition& d) { d.columns[0].hidden = true; },
         "a column of text, dates or times"},
    };
    for (const auto& [lacking, change, reason] : cases) {
        QuickReportDefinition definition = InvoicesByCustomer(invoices);
        change(definition);
        std::string rows;
        chart::ArrayChartData data;
        testing::internal::CaptureStderr();
        const ReportChartOutcome outcome = Gather(definition, rows, data);
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_EQ(outcome, ReportChartOutcome::Refused) << lacking;
        EXPECT_NE(told.find(reason), std::string::npos) << lacking << ": " << told;
        EXPECT_TRUE(data.groupLabels.empty() && data.values.empty()) << lacking;
    }
}

}  // namespace
}  // namespace kz
