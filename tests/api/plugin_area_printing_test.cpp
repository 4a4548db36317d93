// A plug-in area in a printed form prints what its package draws for it, on the page; an area
// whose routine no package provides prints nothing. An area that asks to grow prints all that it
// has, over as many pages as it takes.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "package_host_fixture.h"
#include "platform/toolbox/printing.h"
#include "print/print_job.h"
#include "support/event_log_lines.h"
#include "support/printed_pages.h"
#include "support/test_folders.h"

namespace kz::test {
namespace {

constexpr std::string_view kPeopleSheet = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
    forms: [forms/sheet.yaml]
    output form: Sheet
  - name: Reports
    fields:
      - {name: Title, type: alpha}
    forms: [forms/long.yaml]
    output form: Long
)";

// The detail holds an area of the package's and one that names no routine.
constexpr std::string_view kSheet = R"(name: Sheet
bands: [20, 140, 140]
objects:
  - {text: "People", rect: [2, 10, 18, 300], style: bold}
  - {field: Name, rect: [22, 10, 38, 200], framed: false}
  - {variable: vArea, type: plug-in area, format: ShowArea, rect: [40, 20, 130, 320]}
  - {variable: vNone, type: plug-in area, format: NoPackageDrawsThis, rect: [40, 340, 130, 560]}
)";

// The package's tall area sits below the title, 16 units high, and has 60 rows of 16 to print.
constexpr std::string_view kLong = R"(name: Long
bands: [20, 60, 60]
objects:
  - {text: "Reports", rect: [2, 10, 18, 300], style: bold}
  - {field: Title, rect: [22, 10, 38, 200], framed: false}
  - {variable: vTall, type: plug-in area, format: ShowTallArea, rect: [40, 20, 56, 320]}
)";
constexpr int kTallRows = 60;
constexpr int kAreaTop = 40;

class PluginAreaPrinting : public PackageHostTest {
protected:
    void SetUp() override {
        PackageHostTest::SetUp();
        InstallPackages({"Showcase"});
        ASSERT_EQ(WithoutDatabaseOpened(OpenLogged({{"application.yaml", std::string(kPeopleSheet)},
                                                    {"forms/sheet.yaml", std::string(kSheet)},
                                                    {"forms/long.yaml", std::string(kLong)}})),
                  "");
        std::filesystem::create_directories(pdf_.parent_path());
        toolbox::SetPrintDestination(pdf_.string());
        toolbox::SetDefaultPrintRecord(EnginePrintRecord());
        static_cast<void>(TakeJournal());
    }
    void TearDown() override {
        toolbox::SetPrintDestination({});
        PackageHostTest::TearDown();
    }

    const std::filesystem::path pdf_ = ScratchFolder() / "areas" / "printed.pdf";
};

TEST_F(PluginAreaPrinting, TheAreaPrintsWhatItsPackageDraws) {
    ASSERT_EQ(RunMethodText("CreateRecord([People])\n[People]Name := \"Ann\"\n"
                            "SaveRecord([People])\nAllRecords([People])\n"
                            "PrintSelection([People]; *)\n$0 := OK"),
              "1");
    const std::string journal = TakeJournalOfEvents();
    EXPECT_NE(journal.find("Showcase area load\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find("Showcase area release\n"), std::string::npos) << journal;

    const std::string text = PrintedText(pdf_);
    EXPECT_NE(text.find("Ann"), std::string::npos) << text;
    EXPECT_NE(text.find("clicks 0 keys"), std::string::npos) << "the package's text, on the page";
    const std::optional<Image> page = PrintedPage(pdf_, 1);
    ASSERT_TRUE(page);
    // The package frames its area in black; the other area stays blank.
    EXPECT_GT(DarkPixels(*page, {40, 20, 130, 320}), 600);
    EXPECT_EQ(DarkPixels(*page, {40, 340, 130, 560}), 0);
}

// The numbers of the rows printed on each page, in the order they print.
std::vector<std::vector<int>> RowsByPage(const std::string& text) {
    std::vector<std::vector<int>> pages(1);
    const std::regex row("row ([0-9]+)|\f");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), row);
         it != std::sregex_iterator(); ++it) {
        if ((*it)[0] == "\f") {
            pages.emplace_back();
        } else {
            pages.back().push_back(std::stoi((*it)[1]));
        }
    }
    if (pages.back().empty()) pages.pop_back();
    return pages;
}

std::vector<int> Rows(int first, int last) {
    std::vector<int> rows;
    for (int row = first; row <= last; ++row) rows.push_back(row);
    return rows;
}

TEST_F(PluginAreaPrinting, AGrowingAreaGoesOnBelowTheHeaderOfTheNextPage) {
    ASSERT_EQ(RunMethodText("CreateRecord([Reports])\n[Reports]Title := \"First\"\n"
                            "SaveRecord([Reports])\nCreateRecord([Reports])\n"
                            "[Reports]Title := \"Second\"\nSaveRecord([Reports])\n"
                            "AllRecords([Reports])\nOrderBy([Reports]; [Reports]Title; >)\n"
                            "PrintSelection([Reports]; *)\n$0 := OK"),
              "1");
    // The first page holds the whole rows below the title; the next goes on below the header.
    const int pageHeight = ReadPrintRecord(EnginePrintRecord()).page.Height();
    const int firstRows = (pageHeight - kAreaTop) / 16;
    const int secondRows = kTallRows - firstRows;
    ASSERT_GT(secondRows, 0) << "the area is taller than a page";
    const std::string text = PrintedText(pdf_);
    // Each record's area takes more than a page, so the second record begins a page of its own.
    const std::vector<std::vector<int>> expected = {
        Rows(1, firstRows), Rows(firstRows + 1, kTallRows), Rows(1, firstRows),
        Rows(firstRows + 1, kTallRows)};
    EXPECT_EQ(RowsByPage(text), expected) << text;
    const std::optional<Image> second = PrintedPage(pdf_, 2);
    ASSERT_TRUE(second);
    EXPECT_GT(DarkPixels(*second, {2, 10, 18, 150}), 50) << "the header begins the page";
    EXPECT_GT(DarkPixels(*second, {20, 20, 36, 100}), 0) << "the rows go on below it";
}

// A package that shows the progress of print jobs is told when one opens, as its pages are made
// and when it closes, in place of the engine's window; it may cancel the job.
TEST_F(PluginAreaPrinting, APackageShowsTheProgressOfAJobAndMayCancelIt) {
    constexpr const char* kPrint =
        "CreateRecord([People])\n[People]Name := \"Ann\"\nSaveRecord([People])\n"
        "AllRecords([People])\nPrintSelection([People]; *)\n$0 := OK";
    ASSERT_EQ(RunMethodText(std::string("ShowPrintProgress(1)\n") + kPrint), "1");
    std::string journal = TakeJournalOfEvents();
    const size_t opens = journal.find("Showcase print 16 page 1 record 1 calls 0\n");
    const size_t pages = journal.find("Showcase print 18 page 1 record 1 calls 1\n");
    const size_t closes = journal.find("Showcase print 17 page 1 record 1");
    EXPECT_NE(opens, std::string::npos) << journal;
    EXPECT_NE(pages, std::string::npos) << journal;
    EXPECT_NE(closes, std::string::npos) << journal;
    EXPECT_LT(opens, pages);
    EXPECT_LT(pages, closes);
    EXPECT_TRUE(std::filesystem::exists(pdf_));

    std::filesystem::remove(pdf_);
    EXPECT_EQ(RunMethodText(std::string("ShowPrintProgress(2)\n") + kPrint), "0");
    journal = TakeJournalOfEvents();
    EXPECT_NE(journal.find("Showcase print 17"), std::string::npos) << "the cancelled job closes";
    EXPECT_FALSE(std::filesystem::exists(pdf_)) << "a cancelled job writes no file";
    ASSERT_EQ(RunMethodText("ShowPrintProgress(0)\n$0 := 1"), "1");
}

}  // namespace
}  // namespace kz::test
