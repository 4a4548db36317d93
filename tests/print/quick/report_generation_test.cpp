#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "db/engine/selections/current_selection.h"
#include "language/process_hooks.h"
#include "print/quick/report_run.h"
#include "support/application_text.h"
#include "support/desktop_fixture.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

class QuickReportGeneration : public test::LanguageTest {
protected:
    void SetUp() override {
        test::LanguageTest::SetUp();
        ASSERT_EQ(test::OpenTables(R"(  - name: Items
    fields:
      - {name: Name, type: alpha, length: 10}
      - {name: Amount, type: integer}
      - {name: Note, type: real})"),
                  "");
    }

    // The report of all records, through a text file whose lines end with line feeds.
    std::string TextOfReport(QuickReportDefinition& definition) {
        const fs::path file = test::ScratchFolder() / "items.txt";
        fs::remove(file);
        test::user::Type("C:" + file.string() + "\n");
        RunInProcess([&] {
            SelectAllRecords(1);
            SetImportExportDelimiters({.field = '\t', .record = '\n'});
            EXPECT_TRUE(GenerateQuickReport(1, definition, ReportDialogs::Skipped,
                                            ReportPreview::IfProcessAsks));
        });
        std::ostringstream text;
        text << std::ifstream(file, std::ios::binary).rdbuf();
        return text.str();
    }
};

// A name grouped by itself, an amount with its sum, minimum and count, and a hidden real last.
QuickReportDefinition ItemsByName() {
    QuickReportDefinition definition = InitQuickReportDefinition(1);
    definition.destination = ReportDestination::TextFile;
    SetTotalRowCount(definition, 2);
    for (const char* title : {"Name", "Amount", "Note"}) {
        QuickReportColumn column = NewQuickReportColumn(definition);
        column.title = title;
        column.field = static_cast<FieldNumber>(definition.columns.size() + 1);
        definition.columns.push_back(column);
    }
    definition.columns[0].totals[0].label = "Total #";
    for (QuickReportTotalCell& cell : definition.columns[1].totals) {
        cell.kinds = total_kind::kSum | total_kind::kMinimum | total_kind::kCount;
    }
    definition.columns[2].hidden = true;
    definition.sortEntries = {1};
    return definition;
}

// "A@" and "AB" are two groups: the query wildcard in a value stands for nothing else. An integer
// that holds its largest value has no number, so it is counted and nothing more, and a group with
// no number at all has no minimum either. The hidden last column still ends each line.
TEST_F(QuickReportGeneration, GroupsByTheTextsAsTheyAre) {
    AddRecord(1, {test::Alpha("AB"), int32_t{32767}, 1.0});
    AddRecord(1, {test::Alpha("A@"), int32_t{5}, 1.0});
    AddRecord(1, {test::Alpha("C"), int32_t{32767}, 1.0});
    AddRecord(1, {test::Alpha("AB"), int32_t{3}, 1.0});
    QuickReportDefinition definition = ItemsByName();
    EXPECT_EQ(TextOfReport(definition),
              "Name\tAmount\t\n"
              "A@\t5\t\n"
              "Total A@\t5\r5\r1\t\n"
              "AB\t32767\t\n"
              "\t3\t\n"
              "Total AB\t3\r3\r2\t\n"
              "C\t32767\t\n"
              "Total C\t\r\r1\t\n"
              "\t8\r3\r4\t\n");
}

// With one total row there are no subtotals, whatever the sort; a repeated sort column shows its
// value on every line.
TEST_F(QuickReportGeneration, OneTotalRowGivesTheGrandTotalAlone) {
    AddRecord(1, {test::Alpha("B"), int32_t{2}, 0.5});
    AddRecord(1, {test::Alpha("A"), int32_t{4}, 0.25});
    AddRecord(1, {test::Alpha("A"), int32_t{6}, 0.25});
    QuickReportDefinition definition = ItemsByName();
    SetTotalRowCount(definition, 1);
    definition.columns[0].repeatValues = true;
    definition.columns[1].totals[0].kinds = total_kind::kAverage | total_kind::kMaximum;
    definition.columns[2].hidden = false;
    definition.columns[2].totals[0].kinds = total_kind::kSum;
    definition.SetRowHidden(kTitleRow, true);
    EXPECT_EQ(TextOfReport(definition),
              "A\t4\t0.25\n"
              "A\t6\t0.25\n"
              "B\t2\t0.5\n"
              "Total \t4\r6\t1\n");
}

// The codes typed into the save dialog's delimiter fields (after the name; a Tab goes to the next
// field and takes its whole text) write the file and stay the process's export delimiters. A field
// left alone keeps the code it was shown with; only a code's low byte is written.
TEST_F(QuickReportGeneration, TheSaveDialogsDelimitersWriteTheFile) {
    const struct {
        const char* typed;
        Delimiters before;
        Delimiters after;
        const char* text;
    } cases[] = {
        {"", {}, {'\t', '\r'}, "Name\tAmount\rA\t4\rB\t6\r\t10\r"},
        {"", {';', '\n'}, {';', '\n'}, "Name;Amount\nA;4\nB;6\n;10\n"},
        {"\t44\t10", {}, {',', '\n'}, "Name,Amount\nA,4\nB,6\n,10\n"},
        {"\t\t10", {';', '\r'}, {';', '\n'}, "Name;Amount\nA;4\nB;6\n;10\n"},
        {"\t300", {}, {300, '\r'}, "Name,Amount\rA,4\rB,6\r,10\r"},
    };
    AddRecord(1, {test::Alpha("A"), int32_t{4}, 0.0});
    AddRecord(1, {test::Alpha("B"), int32_t{6}, 0.0});
    QuickReportDefinition definition = InitQuickReportDefinition(1);
    definition.destination = ReportDestination::TextFile;
    for (const char* title : {"Name", "Amount"}) {
        QuickReportColumn column = NewQuickReportColumn(definition);
        column.title = title;
        column.field = static_cast<FieldNumber>(definition.columns.size() + 1);
        definition.columns.push_back(column);
    }
    definition.columns[1].totals[0].kinds = total_kind::kSum;
    const fs::path file = test::ScratchFolder() / "delimited.txt";
    for (const auto& [typed, before, after, text] : cases) {
        fs::remove(file);
        test::user::Type("C:" + file.string() + typed + "\n");
        Delimiters left;
        RunInProcess([&] {
            SelectAllRecords(1);
            SetImportExportDelimiters(before);
            EXPECT_TRUE(GenerateQuickReport(1, definition, ReportDialogs::Skipped,
                                            ReportPreview::IfProcessAsks));
            left = GetImportExportDelimiters();
        });
        std::ostringstream written;
        written << std::ifstream(file, std::ios::binary).rdbuf();
        EXPECT_EQ(written.str(), text) << typed;
        EXPECT_EQ(left.field, after.field) << typed;
        EXPECT_EQ(left.record, after.record) << typed;
    }
}

}  // namespace
}  // namespace kz
