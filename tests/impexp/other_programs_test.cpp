// Files of every format that this engine writes open in other programs with the same cells, and
// the files that those programs write import here with the same values. The programs are the
// spreadsheet converters of two office suites and a dBASE library of Python.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "db/engine/selections/current_selection.h"
#include "impexp/exchange_fixture.h"
#include "impexp/transfer_settings.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

using Cells = std::vector<std::vector<std::string>>;

// The cells of a comma-separated file in UTF-8, quotes and all.
// Numbers are the same cell whatever decimals a program shows them with.
bool SameCells(const Cells& shown, const Cells& expected) {
    // Row and cell counts are compared before anything is indexed, so a converter that adds or
    // drops a row or a column fails here and the loops below stay within both tables.
    if (shown.size() != expected.size()) return false;
    for (size_t row = 0; row < shown.size(); ++row) {
        if (shown[row].size() != expected[row].size()) return false;
        for (size_t column = 0; column < shown[row].size(); ++column) {
            const std::string& a = shown[row][column];
            const std::string& b = expected[row][column];
            char* endA = nullptr;
            char* endB = nullptr;
            const double numberA = std::strtod(a.c_str(), &endA);
            const double numberB = std::strtod(b.c_str(), &endB);
            // strtod stops at the terminator when the whole cell is a number, so "12.5" equals
            // "12.500000" while "Bob" is compared as text. An empty cell would pass the terminator
            // test too and read as 0, so without the emptiness checks it would equal "0".
            const bool numbers = !a.empty() && !b.empty() && *endA == 0 && *endB == 0;
            // The numbers must be equal to the last bit. That holds because the tests use scores
            // such as 12.5 and 624.75, which a double stores exactly whatever the number of
            // decimals written.
            if (numbers ? numberA != numberB : a != b) return false;
        }
    }
    return true;
}

// One pass over the bytes: the last row of cells is the one being filled, cell is the text
// gathered so far, and quoted tells whether commas and line ends are plain text. A file that is
// missing or empty gives no rows, which a comparison with expected rows then reports.
Cells ReadCsv(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream stream;
    stream << file.rdbuf();
    const std::string text = stream.str();
    Cells cells(1);
    std::string cell;
    bool quoted = false;
    for (size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        if (quoted) {
            // Within quotes, two quotes in a row stand for one: "a""b" in the file gives a"b. The
            // second is skipped so that it does not close the cell.
            if (c == '"' && index + 1 < text.size() && text[index + 1] == '"') {
                cell += '"';
                ++index;
            } else if (c == '"') {
                quoted = false;
            } else {
                cell += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            cells.back().push_back(std::move(cell));
            // A string that was moved from has no promised content, so it is emptied before the
            // next cell is gathered.
            cell.clear();
        } else if (c == '\n' || c == '\r') {
            // A carriage return with its line feed is one line end. Taken apart, the pair would
            // add a row holding one empty cell after every line.
            if (c == '\r' && index + 1 < text.size() && text[index + 1] == '\n') ++index;
            cells.back().push_back(std::move(cell));
            cell.clear();
            cells.emplace_back();
        } else {
            cell += c;
        }
    }
    // The last line may lack a line end. Its cell still counts when it is empty but follows a
    // comma: "a," gives two cells.
    if (!cell.empty() || !cells.back().empty()) cells.back().push_back(std::move(cell));
    // Each line end opens a new row, so a file that ends with one leaves a row without cells,
    // which is dropped here.
    if (cells.back().empty()) cells.pop_back();
    return cells;
}

// For the shell: within single quotes, spaces and dollar signs in the path are taken literally.
// The path must hold no single quote itself.
std::string Quoted(const std::filesystem::path& path) {
    return "'" + path.string() + "'";
}

// Gives 0 when the command succeeded, which is the one value the callers test for. Its output is
// thrown away, and the redirection covers just the last command of a line that chains several.
int RunCommand(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
}

// The office suite keeps its profile in a home of its own.
int RunOffice(const std::string& arguments) {
    const std::filesystem::path home = test::ScratchFolder() / "office";
    return RunCommand("HOME=" + Quoted(home) + " soffice --headless " + arguments);
}

class OtherPrograms : public ExchangeCommands {
protected:
    // "\x8E" is e acute and "\x91" e diaeresis in the engine's character set.
    static void AddPeople() {
        // A hex escape takes in every hex digit after it; here the l ends "\x8E". If a digit or a
        // letter from a to f had to follow, the literal would need splitting.
        AddRecord(people_,
                  {test::Alpha("Ad\x8Ele \"A\"; B"), int32_t{41}, Date{31, 12, 1983}, true, 12.5});
        AddRecord(people_, {test::Alpha("Bob"), int32_t{0}, Date{1, 2, 2003}, false, -0.25});
        AddRecord(people_,
                  {test::Alpha("Zo\x91, Ltd"), int32_t{7}, Date{9, 9, 1999}, false, 1000000.5});
    }

    // The cells the other programs must show of the three records: name, age and score.
    static Cells Expected() {
        // The rows stand in the order in which AddPeople adds the records, and a change to either
        // must be made in both. The accents are UTF-8 here, two bytes each, where the records hold
        // one.
        return {{"Ad\xC3\xA9le \"A\"; B", "41", "12.5"},
                {"Bob", "0", "-0.25"},
                {"Zo\xC3\xAB, Ltd", "7", "1000000.5"}};
    }

    // Name, age and score of People, in the format.
    static void Export(FormatKind kind, const std::string& name) {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.formatKind = kind;
        // The order here is the order of the cells in the file. Fields count from 1 as AddRecord
        // lists the values, so the score is 5, after the date and the boolean, which are left out.
        settings.exportColumns = {
            {.table = people_, .fieldNumber = 1, .type = FieldType::Alpha, .width = 20},
            {.table = people_, .fieldNumber = 2, .type = FieldType::Longint, .width = 11},
            {.table = people_, .fieldNumber = 5, .type = FieldType::Real, .width = 16}};
        RunInProcess([&] {
            PutSettings(settings, TransferDirection::Export);
            EXPECT_EQ(RunMethod("AllRecords([People])\nExportWithSettings(" + PathLiteral(name) +
                                "; vSettings)\n$0 := OK"),
                      "1")
                << name;
        });
    }

    // The file's records into Copy: its columns to the fields named, from a line of titles on.
    static std::vector<std::string> Import(const std::string& name,
                                           const std::vector<FieldNumber>& fields) {
        // Gives one string for each record, with a bar after every value: fields 1, 5 and 6 give
        // "Bob|0|a,b|", and an empty last value shows as two bars together. Unlike Export, it sets
        // no format kind, whichever file it is given.
        ImportExportSession settings(false);
        settings.tableNumber = copy_;
        settings.columnTitles = true;
        for (const FieldNumber field : fields)
            settings.importColumns.push_back(
                {.table = field ? copy_ : TableNumber{0}, .fieldNumber = field});
        std::vector<std::string> rows;
        RunInProcess([&] {
            // Copy is emptied first because one test imports five files in turn, and each result
            // is compared with the records of its own file alone.
            RunMethod("AllRecords([Copy])\nDeleteSelection([Copy])");
            PutSettings(settings, TransferDirection::Import);
            EXPECT_EQ(
                RunMethod("ImportWithSettings(" + PathLiteral(name) + "; vSettings)\n$0 := OK"),
                "1")
                << name;
            for (const RecordNumber record : Selected(copy_)) {
                std::string row;
                for (const FieldNumber field : fields)
                    if (field != 0) row += StoredValue(copy_, record, field) + "|";
                rows.push_back(row);
            }
        });
        return rows;
    }

    // People's records, exported in each format, show the cells there in both converters.
    static void ExpectTheSameCellsThere(const Cells& expected) {
        // The options go into the command line unquoted, so one that holds spaces or parentheses
        // brings its own shell quotes, as the office filter for text does.
        const struct {
            FormatKind kind;
            const char* file;
            // How the converters are told what the file is.
            const char* gnumericImport;
            const char* officeFilter;
        } formats[] = {
            {FormatKind::FormatTextDelimited, "ours.txt",
             "--import-encoding=WINDOWS-1252 -I Gnumeric_stf:stf_csvtab",
             "'--infilter=Text - txt - csv (StarCalc):9,34,1'"},
            {FormatKind::FormatDif, "ours.dif", "--import-encoding=WINDOWS-1252",
             "--infilter=DIF:1"},
            {FormatKind::FormatSylk, "ours.slk", "", ""},
            {FormatKind::FormatDbase, "ours.dbf", "", "--infilter=dBase:1"},
        };
        for (const auto& [kind, file, gnumericImport, officeFilter] : formats) {
            Export(kind, file);
            const std::filesystem::path exported = FileNamed(file);
            const std::filesystem::path csv = FileNamed(std::string(file) + ".csv");
            // A failed ASSERT leaves just this helper: the formats after it are not tried, but the
            // calling test goes on.
            ASSERT_EQ(
                RunCommand(std::string("ssconvert ") + gnumericImport +
                           " -T Gnumeric_stf:stf_csv " + Quoted(exported) + " " + Quoted(csv)),
                0)
                << file;
            Cells shown = ReadCsv(csv);
            // A dBASE table names its fields in the first row.
            if (kind == FormatKind::FormatDbase && !shown.empty()) shown.erase(shown.begin());
            EXPECT_TRUE(SameCells(shown, expected))
                << "gnumeric " << file << ": " << testing::PrintToString(shown);
            const std::filesystem::path office = FileNamed("office");
            ASSERT_EQ(
                RunOffice(std::string(officeFilter) +
                          " --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' --outdir " +
                          Quoted(office) + " " + Quoted(exported)),
                0)
                << file;
            // The office suite names its result after the source, so all four formats end up in
            // office/ours.csv. Each must be read before the next conversion replaces it.
            shown = ReadCsv(office / (exported.stem().string() + ".csv"));
            if (kind == FormatKind::FormatDbase && !shown.empty()) shown.erase(shown.begin());
            EXPECT_TRUE(SameCells(shown, expected))
                << "office " << file << ": " << testing::PrintToString(shown);
        }
    }
};

TEST_F(OtherPrograms, OurFilesShowTheSameCellsThere) {
    AddPeople();
    ExpectTheSameCellsThere(Expected());
    // The dBASE library reads the same values and the field names.
    const std::filesystem::path listing = FileNamed("dbf.txt");
    // This needs the ours.dbf that the helper above has just exported. The script sits in double
    // quotes for the shell and so uses single quotes inside; strip removes the blanks that pad
    // dBASE text.
    ASSERT_EQ(
        RunCommand("/usr/bin/python3 -c \"import dbf, sys; t = dbf.Table(sys.argv[1]); t.open(); "
                   "out = open(sys.argv[2], 'w', encoding='utf-8'); "
                   "print('|'.join(t.field_names), file=out); "
                   "[print('|'.join(str(v).strip() for v in r), file=out) for r in t]\" " +
                   Quoted(FileNamed("ours.dbf")) + " " + Quoted(listing)),
        0);
    std::ifstream read(listing);
    std::stringstream lines;
    lines << read.rdbuf();
    EXPECT_EQ(lines.str(),
              "name|age|score\nAd\xC3\xA9le \"A\"; B|41|12.5\nBob|0|-0.25\n"
              "Zo\xC3\xAB, Ltd|7|1000000.5\n");
}

// Every name differs, so a lost or displaced record shows. Ages reach 2499 * 37 = 92463, beyond 16
// bits, and scores go up in quarters to 624.75.
TEST_F(OtherPrograms, ThousandsOfOurRecordsShowTheSameCellsThere) {
    Cells expected;
    for (int index = 0; index < 2500; ++index) {
        const std::string name = "Caf\x8E " + std::to_string(index);
        AddRecord(people_, {test::Alpha(name), int32_t{index * 37}, Date{}, false, index / 4.0});
        expected.push_back({"Caf\xC3\xA9 " + std::to_string(index), std::to_string(index * 37),
                            std::to_string(index / 4.0)});
    }
    ExpectTheSameCellsThere(expected);
}

TEST_F(OtherPrograms, TheirFilesImportHereWithTheSameValues) {
    // A header line, quotes, delimiters and a line end inside cells, an empty cell, accents.
    std::ofstream(FileNamed("theirs.csv"), std::ios::binary)
        << "Name,Score,Note\n\"Ad\xC3\xA9le \"\"A\"\"; B\",41,\"two\nlines\"\nBob,,\"a,b\"\n"
           "Zo\xC3\xAB,7.5,\n";
    const std::filesystem::path source = FileNamed("theirs.csv");
    // The line feed inside the quoted note arrives as a carriage return. Bob's empty score is
    // stored as 0, while an empty note stays empty.
    const std::vector<std::string> expected{"Ad\x8Ele \"A\"; B|41|two\rlines|", "Bob|0|a,b|",
                                            "Zo\x91|7.5||"};
    // Name, score and notes.
    const std::vector<FieldNumber> fields{1, 5, 6};
    ASSERT_EQ(RunCommand("ssconvert -T Gnumeric_dif:dif " + Quoted(source) + " " +
                         Quoted(FileNamed("gnumeric.dif"))),
              0);
    EXPECT_EQ(Import("gnumeric.dif", fields), expected);
    const std::filesystem::path office = FileNamed("office");
    for (const char* format : {"dif", "slk"}) {
        ASSERT_EQ(RunOffice("--infilter=CSV:44,34,76 --convert-to " + std::string(format) +
                            " --outdir " + Quoted(office) + " " + Quoted(source)),
                  0);
        // The converter's file is copied to the place and name that Import looks for. copy_file
        // throws when the target exists, so each name is used once.
        std::filesystem::copy_file(office / (std::string("theirs.") + format),
                                   FileNamed(std::string("office.") + format));
        EXPECT_EQ(Import(std::string("office.") + format, fields), expected) << format;
    }
    // Tab-separated text without quotes: no cell may hold a tab or a line end.
    std::ofstream(FileNamed("plain.csv"), std::ios::binary)
        << "Name,Score,Note\n\"Ad\xC3\xA9le \"\"A\"\"; B\",41,\"a,b\"\nBob,,x\n";
    ASSERT_EQ(
        RunOffice("--infilter=CSV:44,34,76 --convert-to 'txt:Text - txt - csv (StarCalc):9,,76' "
                  "--outdir " +
                  Quoted(office) + " " + Quoted(FileNamed("plain.csv"))),
        0);
    std::filesystem::copy_file(office / "plain.txt", FileNamed("office.txt"));
    EXPECT_EQ(Import("office.txt", fields),
              (std::vector<std::string>{"Ad\x8Ele \"A\"; B|41|a,b|", "Bob|0|x|"}));
    // A dBASE table of the library, in the Windows character set.
    ASSERT_EQ(
        RunCommand(
            "/usr/bin/python3 -c \"import dbf, sys; "
            "t = dbf.Table(sys.argv[1], 'NAME C(20); SCORE N(6,1); NOTES C(30); OK L; "
            "BORN D', codepage='cp1252'); t.open(dbf.READ_WRITE); "
            "t.append(('Ad\xC3\xA9le \\\"A\\\"; B', 41, 'a,b', True, dbf.Date(1983, 12, 31))); "
            "t.append(('Bob', None, '', False, None)); t.close()\" " +
            Quoted(FileNamed("library.dbf"))),
        0);
    // The fields follow the table's own columns: NAME, SCORE, NOTES, OK, BORN. Bob's None values
    // come in as the score 0 and the empty date 0-0-0, and the logical values as 1 and 0.
    EXPECT_EQ(
        Import("library.dbf", {1, 5, 6, 4, 3}),
        (std::vector<std::string>{"Ad\x8Ele \"A\"; B|41|a,b|1|1983-12-31|", "Bob|0||0|0-0-0|"}));
}

}  // namespace
}  // namespace kz
