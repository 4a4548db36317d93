#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "db/files/structure.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"
#include "print/quick/report_document.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/faulty_file_system.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

// The invoices of the month of the latest one, and each as a line of its status, its customer and
// its total, as the records hold them. The report of the document then runs on that selection,
// and OK follows the lines. A text file ends its lines with line feeds, since carriage returns
// separate the totals of one cell.
constexpr const char* kReportOfAMonth = R"(If RecordsInTable([Invoices]) = 0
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
    $rows := $rows + [Invoices]Status + MakeCharacter(9) + [Invoices]Customer + MakeCharacter(9) + ConvertToText([Invoices]Total) + MakeCharacter(10)
EndFor
RECdelimit := 10
PrintQuickReport([Invoices]; "invoices.report"; *)
$0 := $rows + ConvertToText(OK)
)";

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

// Grouped by status, then by customer, with a subtotal for each customer and each status and a
// grand total with the average and the count of invoices.
QuickReportDefinition InvoicesByStatusAndCustomer(ReportDestination destination) {
    const TableNumber invoices = TableNamed("Invoices");
    QuickReportDefinition definition = InitQuickReportDefinition(invoices);
    definition.destination = destination;
    SetTotalRowCount(definition, 3);
    const auto column = [&](const char* field, int16_t width) {
        QuickReportColumn added = NewQuickReportColumn(definition);
        added.title = field;
        added.field = FieldNamed(invoices, field);
        added.width = width;
        definition.columns.push_back(added);
        return &definition.columns.back();
    };
    column("Status", 110)->totals[1].label = "Status #";
    definition.columns[0].totals[2].label = "All invoices";
    column("Customer", 130)->totals[0].label = "Customer #";
    column("Number", 60);
    QuickReportColumn* total = column("Total", 110);
    total->displayFormat = "###,###,##0.00";
    total->totals[0].kinds = total_kind::kSum;
    total->totals[1].kinds = total_kind::kSum | total_kind::kCount;
    total->totals[2].kinds = total_kind::kSum | total_kind::kAverage | total_kind::kCount;
    definition.sortEntries = {1, 2};
    definition.headerTexts[1] = "Invoices by status, page #p";
    definition.documentName = "invoices.report";
    return definition;
}

struct Group {
    double sum = 0;
    int count = 0;
};

// What the invoices come to, worked out from their lines alone.
struct ExpectedTotals {
    std::map<std::string, Group> byStatus;
    std::map<std::pair<std::string, std::string>, Group> byCustomer;
    Group all;

    explicit ExpectedTotals(const std::string& rows) {
        std::istringstream lines(rows);
        std::string line;
        while (std::getline(lines, line)) {
            std::smatch parts;
            if (!std::regex_match(line, parts, std::regex("([^\t]*)\t([^\t]*)\t(.*)"))) continue;
            const double total = std::stod(parts[3]);
            for (Group* group : {&byStatus[parts[1]], &byCustomer[{parts[1], parts[2]}], &all}) {
                group->sum += total;
                ++group->count;
            }
        }
    }
};

// Two decimals, thousands grouped by commas.
std::string Amount(double number) {
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.2f", std::abs(number));
    std::string text = digits;
    for (auto at = static_cast<ptrdiff_t>(text.find('.')) - 3; at > 0; at -= 3) {
        text.insert(static_cast<size_t>(at), ",");
    }
    return number < 0 ? "-" + text : text;
}

std::string Escaped(const std::string& text) {
    return std::regex_replace(text, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
}

class SampleQuickReport : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    }

    // Saves the report as "invoices.report" and runs the method, which prints it; the rows and
    // whether OK was 1.
    std::pair<std::string, bool> SaveAndRun(ReportDestination destination) {
        QuickReportDefinition definition = InvoicesByStatusAndCustomer(destination);
        EXPECT_TRUE(SaveQuickReport(definition));
        const std::string answer = RunMethod(kReportOfAMonth);
        if (answer.empty()) return {};
        return {answer.substr(0, answer.size() - 1), answer.back() == '1'};
    }
};

// A save that fails at any step of the disk's says so and leaves the document whole: the one
// saved before, or, once the new one has taken its name, the new one.
TEST_F(SampleQuickReport, AFailedSaveLeavesTheDocumentWhole) {
    QuickReportDefinition definition = InvoicesByStatusAndCustomer(ReportDestination::Printer);
    const fs::path file = test::ScratchFolder() / "kept.report";
    fs::remove(file);
    definition.documentName = "C:" + file.string();
    ASSERT_TRUE(SaveQuickReport(definition));
    const ByteVector before = EncodeQuickReport(definition);
    definition.columns[0].title = "Changed";
    const ByteVector after = EncodeQuickReport(definition);
    int failures = 0;
    for (int nth = 1;; ++nth) {
        test::FaultyFileSystem disk;
        disk.FailNth(nth, test::FileOperations::Changes);
        const bool saved = SaveQuickReport(definition);
        const bool failed = disk.HasFailed();
        disk.StopFailing();
        std::ifstream stream(file, std::ios::binary);
        const ByteVector kept{std::istreambuf_iterator<char>(stream), {}};
        if (!failed) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(kept, after);
            break;
        }
        ++failures;
        EXPECT_FALSE(saved) << nth;
        EXPECT_TRUE(kept == before || kept == after) << nth << ": " << kept.size() << " bytes";
    }
    EXPECT_GT(failures, 2);
}

TEST_F(SampleQuickReport, AMonthsInvoicesPrintWithTheTotalsOfTwoLevels) {
    const fs::path pdf = test::ScratchFolder() / "printed" / "report.pdf";
    fs::create_directories(pdf.parent_path());
    toolbox::SetPrintDestination(pdf.string());
    const auto [rows, ok] = SaveAndRun(ReportDestination::Printer);
    toolbox::SetPrintDestination({});
    ASSERT_TRUE(ok) << rows;
    const ExpectedTotals expected(rows);
    ASSERT_GT(expected.all.count, 1);
    ASSERT_GT(expected.byStatus.size(), 1u);

    const std::string text = test::PrintedText(pdf);
    EXPECT_NE(text.find("Invoices by status, page 1"), std::string::npos) << text;
    for (const auto& [status, group] : expected.byStatus) {
        // The sum beside the label, the count on the line below it.
        EXPECT_TRUE(std::regex_search(
            text, std::regex("Status " + Escaped(status) + " +" + Escaped(Amount(group.sum)) +
                             "\n +" + std::to_string(group.count) + "\n")))
            << status << " " << Amount(group.sum) << "\n"
            << text;
    }
    for (const auto& [key, group] : expected.byCustomer) {
        EXPECT_TRUE(std::regex_search(text, std::regex("Customer " + Escaped(key.second) + " +" +
                                                       Escaped(Amount(group.sum)))))
            << key.first << " " << key.second << " " << Amount(group.sum);
    }
    const auto labels = [&](const char* label) {
        const std::regex pattern(label);
        return std::distance(std::sregex_iterator(text.begin(), text.end(), pattern),
                             std::sregex_iterator());
    };
    EXPECT_EQ(labels("Customer [^ ]+ "), std::ssize(expected.byCustomer));
    EXPECT_EQ(labels("Status [A-Za-z]+ "), std::ssize(expected.byStatus));
    EXPECT_TRUE(std::regex_search(
        text, std::regex("All invoices +" + Escaped(Amount(expected.all.sum)) + "\n +" +
                         Escaped(Amount(expected.all.sum / expected.all.count)) + "\n +" +
                         std::to_string(expected.all.count) + "\n")))
        << text;
    // Within a status its customers' subtotals come first, the status's after the last of them.
    std::smatch first;
    ASSERT_TRUE(std::regex_search(text, first, std::regex("Customer [^ ]+ ")));
    const std::string firstStatus = "Status " + expected.byStatus.begin()->first + " ";
    EXPECT_LT(first.position(), text.find(firstStatus)) << text;
}

std::vector<std::string> SplitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::istringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
    return parts;
}

TEST_F(SampleQuickReport, TheSameReportGoesToATextFile) {
    // A file left by an earlier test of the program would stop the save dialog to ask.
    const fs::path file = test::ScratchFolder() / "report.txt";
    fs::remove(file);
    test::user::Type("C:" + file.string() + "\n");
    const auto [rows, ok] = SaveAndRun(ReportDestination::TextFile);
    ASSERT_TRUE(ok) << rows;
    const ExpectedTotals expected(rows);
    std::ostringstream read;
    read << std::ifstream(file, std::ios::binary).rdbuf();
    const std::vector<std::string> lines = SplitAt(read.str(), '\n');
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "Status\tCustomer\tNumber\tTotal");
    const auto has = [&](const std::string& line) {
        return std::ranges::find(lines, line) != lines.end();
    };
    for (const auto& [status, group] : expected.byStatus) {
        EXPECT_TRUE(has("Status " + status + "\t\t\t" + Amount(group.sum) + "\r" +
                        std::to_string(group.count)))
            << status;
    }
    for (const auto& [key, group] : expected.byCustomer) {
        EXPECT_TRUE(has("\tCustomer " + key.second + "\t\t" + Amount(group.sum))) << key.second;
    }
    EXPECT_EQ(lines.back(), "All invoices\t\t\t" + Amount(expected.all.sum) + "\r" +
                                Amount(expected.all.sum / expected.all.count) + "\r" +
                                std::to_string(expected.all.count));
    const int64_t details = std::ranges::count_if(lines, [](const std::string& line) {
        return std::regex_search(line, std::regex("\t\\d+\t[\\d,.]+$"));
    });
    EXPECT_EQ(details, expected.all.count);
    EXPECT_EQ(std::ssize(lines),
              1 + details + std::ssize(expected.byCustomer) + std::ssize(expected.byStatus) + 1);
}

}  // namespace
}  // namespace kz
