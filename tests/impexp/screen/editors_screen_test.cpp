// The import and export editors on a real display, worked with a real mouse and keyboard from a
// method that gives them no settings: the files they read and write are checked with Python's csv
// module, which knows nothing of this engine.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/virtual_display.h"

namespace kz::test {
namespace {

// The file's rows as Python's csv module reads them in that character set, cells joined by "|".
std::vector<std::string> RowsByPython(const std::string& path, const std::string& encoding) {
    const std::string command =
        "python3 -c 'import csv,sys\n"
        "for row in csv.reader(open(sys.argv[1], newline=\"\", encoding=sys.argv[2])): "
        "print(\"|\".join(row))' " +
        Quoted(path) + " " + encoding;
    std::vector<std::string> rows;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string row(buffer);
            if (!row.empty() && row.back() == '\n') row.pop_back();
            rows.push_back(row);
        }
        pclose(pipe);
    }
    return rows;
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::istringstream parts(row);
    for (std::string cell; std::getline(parts, cell, '|');) cells.push_back(cell);
    return cells;
}

class EditorsOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("editor_trial");
    }

    // The editor's places, once its window is in front, with the tabs of its pages: those of the
    // format, in their order.
    void WaitForEditor(const std::string& name, const std::vector<std::string>& pages) {
        strip = PointAfter(trial->WaitForLine("item strip "), 2);
        fields = PointAfter(trial->WaitForLine("item fields "), 2);
        delimiter = PointAfter(trial->WaitForLine("item v_EndField "), 2);
        ok = PointAfter(trial->WaitForLine("item b_OK "), 2);
        cancel = PointAfter(trial->WaitForLine("item b_Cancel "), 2);
        create = PointAfter(trial->WaitForLine("item ck_Create "), 2);
        titles = PointAfter(trial->WaitForLine("item ck_ColumnTitle "), 2);
        tableName = PointAfter(trial->WaitForLine("item v_TableName "), 2);
        advanced = PointAfter(trial->WaitForLine("item ck_Advanced "), 2);
        tabs.clear();
        for (const std::string& page : pages)
            tabs[page] = PointAfter(trial->WaitForLine("item tab" + page + " "), 2);
        ASSERT_FALSE(trial->WaitForLine("editor " + name).empty()) << trial->Transcript();
    }

    // Each page of the editor in turn, looked at, then the first again.
    void ShowEachPage(const std::string& editor, const std::vector<std::string>& pages) {
        for (const std::string& page : pages) {
            Click(tabs[page]);
            Screenshot(editor + "_page_" + page);
        }
        Click(tabs[pages.front()]);
    }

    // The field delimiter typed as its decimal code on the page of delimiters, and the entry left
    // with Tab.
    void TypeFieldDelimiter(const std::string& code) {
        Click(tabs["Delimiters"]);
        Click(delimiter);
        Keys("End BackSpace BackSpace BackSpace " + code + " Tab");
    }

    static constexpr int kRowHeight = 15;
    // A header is never drawn narrower.
    static constexpr int kNarrowestHeader = 25;
    static constexpr int kMenuDrop = 64;
    static constexpr int kMenuRow = 22;
    static constexpr int kHeaderWidth = 100;
    // The strip's area, with the scroller's bars along its right and bottom.
    static constexpr int kStripWidth = 560;
    static constexpr int kStripHeight = 180;
    static constexpr int kBarThickness = 16;
    Point FieldRow(int row) const { return fields + Point(kRowHeight * (row - 1) + 7, 20); }
    Point InStrip(int h, int v) const { return strip + Point(v, h); }

    Point strip, fields, delimiter, ok, cancel, create, titles, tableName, advanced;
    std::map<std::string, Point> tabs;
};

// The file holds ages first, then names, then a column left out; the user splits it at commas,
// binds Name and Age the wrong way round, swaps them by dragging a title, and widens a column.
// The export then writes Age after Name, moved into first place by its title.
TEST_F(EditorsOnScreen, TheImportEditorReadsAndTheExportEditorWritesWhatTheUserArranged) {
    const std::string input = trial->WaitForLine("file import ").substr(12);
    ASSERT_FALSE(input.empty()) << trial->Transcript();
    WaitForEditor("ImportView", {"General", "Delimiters", "Values"});
    FindHostWindow("KZ");
    Screenshot("import_editor_opened");
    ShowEachPage("import", {"General", "Delimiters", "Values"});
    // Without further options only the first page shows, and no tabs; with them the tabs are back.
    Click(advanced);
    Screenshot("import_editor_no_options");
    Click(advanced);

    TypeFieldDelimiter("4 4");
    // Three columns now, each with its rule down the preview.
    ScreenshotShowing("import_editor_split", {{InStrip(199, 120), "C0C0C0", "the second rule"},
                                              {InStrip(299, 120), "C0C0C0", "the third rule"}});
    Click(InStrip(50, 10));
    // Row 1 is the table, its fields below it.
    Click(FieldRow(2), 2);  // Name, into the first column
    Click(FieldRow(3), 2);  // Age, into the second
    Drag(InStrip(50, 10), Point(0, 100));
    Drag(InStrip(99, 10), Point(0, 40));
    // The rule between the first two columns of the preview follows the edge.
    ScreenshotShowing("import_editor_arranged", {{InStrip(99, 120), "FFFFFF", "the old rule"},
                                                 {InStrip(139, 120), "C0C0C0", "the new rule"}});
    Click(ok);
    EXPECT_EQ(trial->WaitForLine("imported "), "imported 1") << trial->Transcript();

    const std::vector<std::string> file = RowsByPython(input, "utf-8");
    ASSERT_EQ(file.size(), 3u);
    for (const std::string& row : file) {
        const std::vector<std::string> cells = Cells(row);
        ASSERT_EQ(cells.size(), 3u) << row;
        EXPECT_EQ(trial->WaitForLine("record "), "record " + cells[1] + "|" + cells[0]);
    }

    const std::string output = trial->WaitForLine("file export ").substr(12);
    WaitForEditor("ExportView", {"General", "Delimiters", "Formats", "Titles"});
    ShowEachPage("export", {"General", "Delimiters", "Formats", "Titles"});
    TypeFieldDelimiter("4 4");
    Click(FieldRow(2), 2);  // Name
    Click(FieldRow(3), 2);  // Age, after it
    Drag(InStrip(150, 10), Point(0, -100));
    Drag(InStrip(99, 10), Point(0, 30));
    ScreenshotShowing("export_editor_arranged", {{InStrip(129, 120), "C0C0C0", "the new rule"}});
    // Resting on Name's title brings its tip.
    Run("xdotool mousemove " + At(InStrip(180, 12)) + " sleep 1.5");
    Screenshot("export_editor_tip");
    // The right button on Age's header opens the formats of numbers: Default, a line, then the
    // pop-up's formats, of which the fourth row is the one with two decimals.
    Run("xdotool mousemove " + At(InStrip(40, 10)) + " mousedown 3 mousemove " +
        At(InStrip(40, 40)) + " sleep 0.5");
    Screenshot("export_editor_format_menu");
    Run("xdotool mousemove " + At(InStrip(40, 10 + kMenuDrop)) + " sleep 0.3 mouseup 3");
    Click(ok);
    EXPECT_EQ(trial->WaitForLine("exported "), "exported 1") << trial->Transcript();
    std::vector<std::string> expected;
    for (const std::string& row : file) {
        const std::vector<std::string> cells = Cells(row);
        expected.push_back(cells[0] + ".00|" + cells[1]);
    }
    EXPECT_EQ(RowsByPython(output, "cp1252"), expected);

    // The third editor makes a table of the file's columns, named by its line of titles; the user
    // renames one of the new fields in the list.
    ASSERT_FALSE(trial->WaitForLine("file import ").empty()) << trial->Transcript();
    WaitForEditor("ImportView", {"General", "Delimiters", "Values"});
    TypeFieldDelimiter("5 9");
    Click(tabs["General"]);
    Click(create);
    // The check box of titles shows once a table is to be made.
    titles = PointAfter(trial->WaitForLine("item ck_ColumnTitle "), 2);
    Click(titles);
    // A double click opens the Years row for typing, over its whole name.
    Click(FieldRow(2), 2);
    Keys("A g e s");
    Screenshot("import_editor_renaming");
    Keys("Return");
    // The mark of the Years header offers the types of the new field, with the one the file's
    // numbers suggest, real, under the mouse; two rows lower is longint.
    const Point years = InStrip(2 * kHeaderWidth - 12, 5);
    Run("xdotool mousemove " + At(years) + " mousedown 1 sleep 0.3 mousemove " +
        At(years + Point(2 * kMenuRow + kMenuRow / 2, 0)) + " sleep 0.3");
    Screenshot("import_editor_type_menu");
    Run("xdotool mouseup 1 sleep 0.3");
    Click(tableName);
    Keys(
        "End BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace "
        "V i s i t o r s Tab");
    Screenshot("import_editor_new_table");
    Click(ok);
    EXPECT_EQ(trial->WaitForLine("imported "), "imported 1") << trial->Transcript();
    // An alpha of the usual length, and the longint chosen, under the name typed.
    EXPECT_EQ(trial->WaitForLine("table "), "table Visitors Who:0:80,Ages:9:0 2")
        << trial->Transcript();

    // The fourth cuts a fixed-width file a letter short of the names, the letter in a column of its
    // own; the names' right edge dragged past that column closes it, and the names take the letter.
    ASSERT_FALSE(trial->WaitForLine("file import ").empty()) << trial->Transcript();
    WaitForEditor("ImportView", {"General", "FillCharacters", "Values"});
    ShowEachPage("fixed_import", {"General", "FillCharacters", "Values"});
    const int character = std::stoi(trial->WaitForLine("character ").substr(10));
    Screenshot("fixed_import_opened");
    const int nameWidth = std::max(kNarrowestHeader, character * 3 + 8);
    Drag(InStrip(nameWidth - 2, 10), Point(0, 3 * character));
    // The names' rule moves out a character, over the closed column's place.
    const int widened = std::max(kNarrowestHeader, character * 4 + 8);
    ScreenshotShowing("fixed_import_closed",
                      {{InStrip(nameWidth - 1, 120), "FFFFFF", "the old rule"},
                       {InStrip(widened - 1, 120), "C0C0C0", "the new rule"}});
    Click(ok);
    EXPECT_EQ(trial->WaitForLine("imported "), "imported 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("record "), "record Anne|41") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("record "), "record Bobs|7") << trial->Transcript();

    // The fifth reads sixty lines of twelve columns: the bar beside the preview pages it down, and
    // the bar under it takes the preview and the headers sideways together.
    ASSERT_FALSE(trial->WaitForLine("file import ").empty()) << trial->Transcript();
    WaitForEditor("ImportView", {"General", "Delimiters", "Values"});
    TypeFieldDelimiter("4 4");
    Screenshot("wide_import_opened");
    Click(InStrip(kStripWidth - kBarThickness / 2, kStripHeight - 2 * kBarThickness - 4));
    Click(InStrip(kStripWidth - kBarThickness / 2, kStripHeight - 2 * kBarThickness - 4));
    Screenshot("wide_import_scrolled_down");
    Click(InStrip(kStripWidth - kBarThickness - 40, kStripHeight - kBarThickness / 2));
    Click(InStrip(kStripWidth - kBarThickness - 40, kStripHeight - kBarThickness / 2));
    Screenshot("wide_import_scrolled_sideways");
    // The bar's top arrow, held, brings the first lines back.
    Run("xdotool mousemove " + At(InStrip(kStripWidth - kBarThickness / 2, kBarThickness / 2)) +
        " mousedown 1 sleep 1.5 mouseup 1 sleep 0.3");
    Screenshot("wide_import_scrolled_back_up");
    // The wheel over the preview scrolls it down, as far as its fiftieth line, and back up.
    const std::string overPreview = "xdotool mousemove " + At(InStrip(200, 100));
    Run(overPreview + " click --repeat 3 --delay 80 5 sleep 0.4");
    Screenshot("wide_import_wheel_down");
    Run(overPreview + " click --repeat 40 --delay 30 5 sleep 0.4");
    Screenshot("wide_import_wheel_to_the_end");
    Run(overPreview + " click --repeat 60 --delay 30 4 sleep 0.4");
    Screenshot("wide_import_wheel_back_up");
    Click(cancel);
    EXPECT_EQ(trial->WaitForLine("imported "), "imported 0") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();
}

class StoppedOnScreen : public VirtualDisplayTest {
protected:
    void SetUp() override {
        VirtualDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        StartProgram("editor_trial", {"stopped"});
    }

    // The user waits for the thermometer and clicks its Stop button.
    void StopAtTheThermometer(const std::string& shot) {
        const std::string stop = trial->WaitForLine("item stop ");
        ASSERT_FALSE(stop.empty()) << "no thermometer came up\n" << trial->Transcript();
        Screenshot(shot);
        Click(PointAfter(stop, 2));
    }

    static constexpr int kRecords = 30000;
};

std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream parts(line);
    for (std::string word; parts >> word;) words.push_back(word);
    return words;
}

std::vector<std::string> LinesOf(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        if (line.ends_with('\r')) line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Thousands of records go in and out under a thermometer whose Stop button the user clicks: the
// transfer ends there with OK at 0, what it did whole, and nothing of it left in the process. Run
// again, each does all its records.
TEST_F(StoppedOnScreen, AnImportAndAnExportStoppedFromTheirThermometerRunAgainInFull) {
    ASSERT_FALSE(trial->WaitForLine("file import ").empty()) << trial->Transcript();
    FindHostWindow("KZ");
    StopAtTheThermometer("import_thermometer");
    EXPECT_EQ(trial->WaitForLine("left "), "left nothing") << trial->Transcript();
    const std::vector<std::string> stopped = Words(trial->WaitForLine("imported "));
    ASSERT_EQ(stopped.size(), 4u) << trial->Transcript();
    EXPECT_EQ(stopped[1], "0") << "a stopped import is not done";
    const int kept = std::stoi(stopped[2]);
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, kRecords);
    EXPECT_EQ(stopped[3], "0") << "a record that is not the file's line";
    EXPECT_EQ(trial->WaitForLine("left "), "left nothing") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("imported "), "imported 1 " + std::to_string(kRecords) + " 0");

    const std::string output = trial->WaitForLine("file export ").substr(12);
    StopAtTheThermometer("export_thermometer");
    EXPECT_EQ(trial->WaitForLine("left "), "left nothing") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("exported "), "exported 0") << trial->Transcript();
    const std::vector<std::string> part = LinesOf(trial->WaitForLine("file stopped ").substr(13));
    EXPECT_EQ(trial->WaitForLine("left "), "left nothing") << trial->Transcript();
    EXPECT_EQ(trial->WaitForLine("exported "), "exported 1") << trial->Transcript();
    EXPECT_EQ(trial->WaitForExit(), 0) << trial->Transcript();

    // Both imports' records: those the first kept, then the whole file again.
    const std::vector<std::string> whole = LinesOf(output);
    ASSERT_EQ(whole.size(), static_cast<size_t>(kept + kRecords));
    ASSERT_GT(part.size(), 0u);
    ASSERT_LT(part.size(), whole.size());
    for (size_t line = 0; line < whole.size(); ++line) {
        const size_t number = line < static_cast<size_t>(kept) ? line + 1 : line + 1 - kept;
        // The output form has the name and the age.
        ASSERT_EQ(whole[line], "Person " + std::to_string(number) + "\t" + std::to_string(number))
            << line;
        if (line < part.size()) {
            ASSERT_EQ(part[line], whole[line]) << line;
        }
    }
}

}  // namespace
}  // namespace kz::test
