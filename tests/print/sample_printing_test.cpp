/*
 * Runs a script inside the sample application that prints the invoices of the latest invoice's
 * month to a PDF, then checks that PDF against figures the script took from the records. The
 * script answers with one line of printed count, selected records and formatted sum, which
 * supplies the expected values for the later checks on the page's text and pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "platform/toolbox/printing.h"
#include "support/application_text.h"
#include "support/language_fixture.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

class SamplePrinting : public test::LanguageTest {};

TEST_F(SamplePrinting, AMonthsInvoicesPrintByCustomerWithTheirTotals) {
    ASSERT_EQ(test::OpenApplication(test::SampleApplicationFiles()), "");
    const fs::path pdf = test::ScratchFolder() / "printed" / "month.pdf";
    fs::create_directories(pdf.parent_path());
    toolbox::SetPrintDestination(pdf.string());
    // The month of the latest invoice, and what its invoices come to by the records themselves.
    const std::string answer = RunMethod(R"(If RecordsInTable([Invoices]) = 0
    FillSampleData
EndIf
AllRecords([Invoices])
OrderBy([Invoices]; [Invoices]Date; <)
$day := [Invoices]Date
$first := AddToDate($day; 0; 0; 1 - GetDay($day))
Query([Invoices]; ([Invoices]Date >= $first) & ([Invoices]Date < AddToDate($first; 0; 1; 0)))
$sum := ConvertToText(ComputeSum([Invoices]Total); "###,###,##0.00")
$count := PrintInvoicesOfMonth($day)
$0 := ConvertToText($count) + " " + ConvertToText(RecordsInSelection([Invoices])) + " " + $sum
)");
    // Reset before the first assertion on the answer, since a failing ASSERT leaves the test at
    // once and would keep the destination set.
    toolbox::SetPrintDestination({});
    std::smatch parts;
    // An answer of "12 12 4,310.00" splits into 12 printed, 12 selected and the sum 4,310.00.
    ASSERT_TRUE(std::regex_match(answer, parts, std::regex(R"((\d+) (\d+) (.+))"))) << answer;
    // Without this, an empty month would pass the next check as 0 equals 0.
    EXPECT_GT(std::stoi(parts[1]), 0);
    EXPECT_EQ(parts[1], parts[2]) << "every invoice of the month printed";

    const std::string text = test::PrintedText(pdf);
    EXPECT_NE(text.find("Invoices of "), std::string::npos) << text;
    EXPECT_TRUE(std::regex_search(text, std::regex("Total of the month: +" + parts[3].str())))
        << text;
    // A customer's total is written after the customer's last invoice, with the customer's name.
    std::smatch invoice;
    EXPECT_TRUE(std::regex_search(
        text, invoice,
        std::regex(
            R"(C\d+ +([A-Z][a-z]+ [A-Za-z]+) +[\d,.]+\n +Total of ([A-Z][a-z]+ [A-Za-z]+):)")))
        << text;
    // The pattern accepts any two names, so only this comparison ties the total to the customer
    // above it.
    EXPECT_EQ(invoice[1], invoice[2]);
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    const std::optional<Image> page = test::PrintedPage(pdf, 1);
    ASSERT_TRUE(page);
    // Top, left, bottom, right: a strip 20 high and 190 wide.
    EXPECT_GT(test::DarkPixels(*page, {4, 10, 24, 200}), 100) << "the title in bold";
}

}  // namespace
}  // namespace kz
