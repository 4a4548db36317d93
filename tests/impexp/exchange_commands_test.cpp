#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "commands/documents/document_choosers.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "impexp/exchange_fixture.h"
#include "impexp/transfer_files.h"
#include "language/formats/date_formats.h"
#include "language/formats/file_types.h"
#include "platform/toolbox/files.h"
#include "shell/startup/program.h"
#include "support/application_text.h"

namespace kz {
namespace {

TEST_F(ExchangeCommands, AnExportedSelectionImportsIntoAnotherTableEqual) {
    // "\x8E" is e acute in the engine's character set.
    AddRecord(people_, {test::Alpha("Ad\x8Ele \"A\"; B"), int32_t{41}, Date{31, 12, 1983}, true,
                        12.5, ByteSpan(), int32_t{-3}, int32_t{45000}, int64_t{9000000000}});
    AddRecord(people_, {test::Alpha("Bob"), int32_t{0}, Date{}, false, -0.25});
    AddRecord(people_, {test::Alpha("Cy\tCo")});
    for (const char* format : {"Text", "Dif", "Sylk"}) {
        const std::string file = PathLiteral(std::string("people.") + format);
        RunInProcess([&] {
            EXPECT_EQ(RunMethod(std::string("AllRecords([People])\nExport") + format +
                                "([People]; " + file + ")\n$0 := OK"),
                      "1")
                << format;
            EXPECT_EQ(
                RunMethod(std::string("Import") + format + "([Copy]; " + file + ")\n$0 := OK"), "1")
                << format;
            // The imported records are the selection.
            const std::vector<RecordNumber> imported = Selected(copy_);
            ASSERT_EQ(imported.size(), 3u) << format;
            EXPECT_EQ(Row(copy_, imported[0]), Row(people_, 0)) << format;
            EXPECT_EQ(Row(copy_, imported[1]), Row(people_, 1)) << format;
            // Text has no quoting: a tab inside a value is written as a space.
            EXPECT_EQ(StoredValue(copy_, imported[2], 1),
                      format == std::string("Text") ? "Cy Co" : "Cy\tCo")
                << format;
        });
    }
}

TEST_F(ExchangeCommands, ThousandsOfRecordsGoAndComeBackInEveryFormat) {
    constexpr int kRecords = 2500;
    for (int index = 0; index < kRecords; ++index) {
        AddRecord(people_,
                  {test::Alpha("P" + std::to_string(index)), int32_t{index},
                   Date{static_cast<int16_t>(1 + index % 28), 2, 2000}, index % 3 == 0, index / 8.0,
                   ByteSpan(), int32_t(-index), int32_t{index * 7}, int64_t{index} * 1000000007});
    }
    for (const char* format : {"Text", "Dif", "Sylk"}) {
        const std::string file = PathLiteral(std::string("many.") + format);
        RunInProcess([&] {
            EXPECT_EQ(
                RunMethod(std::string("AllRecords([People])\nExport") + format + "([People]; " +
                          file +
                          ")\nAllRecords([Copy])\n"
                          "DeleteSelection([Copy])\nImport" +
                          format + "([Copy]; " + file + ")\n$0 := RecordsInSelection([Copy])"),
                std::to_string(kRecords))
                << format;
            const std::vector<RecordNumber> imported = Selected(copy_);
            ASSERT_EQ(imported.size(), size_t{kRecords});
            for (int index = 0; index < kRecords; index += 97)
                EXPECT_EQ(Row(copy_, imported[index]), Row(people_, index)) << format << index;
        });
    }
}

TEST_F(ExchangeCommands, FilesOfEveryPlatformImport) {
    for (const char* lineEnd : {"\n", "\r", "\r\n"}) {
        std::ofstream(FileNamed("in.txt"), std::ios::binary)
            << "Ann\t7" << lineEnd << "Ben\t12.50" << lineEnd;
        RunInProcess([&] {
            EXPECT_EQ(RunMethod("ImportText([Copy]; " + PathLiteral("in.txt") +
                                ")\n$0 := RecordsInSelection([Copy])"),
                      "2");
            const std::vector<RecordNumber> imported = Selected(copy_);
            ASSERT_EQ(imported.size(), 2u);
            EXPECT_EQ(StoredValue(copy_, imported[1], 1), "Ben");
            // A longint takes the nearest whole number of a decimal text.
            EXPECT_EQ(StoredValue(copy_, imported[1], 2), "13");
        });
    }
}

TEST_F(ExchangeCommands, ATransferThatSucceedsWritesNothingToStandardError) {
    // Standard error is the program's event log: a transfer that goes well has nothing to add.
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    for (const char* format : {"Text", "Dif", "Sylk"}) {
        const std::string file = PathLiteral(std::string("quiet.") + format);
        RunInProcess([&] {
            testing::internal::CaptureStderr();
            const std::string ok =
                RunMethod(std::string("AllRecords([People])\nExport") + format + "([People]; " +
                          file + ")\nImport" + format + "([Copy]; " + file + ")\n$0 := OK");
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(ok, "1") << format;
            EXPECT_EQ(said, "") << format;
        });
    }
}

TEST_F(ExchangeCommands, ASpreadsheetsDayNumberInADateColumnIsThatDay) {
    // Spreadsheets keep a date cell as the number of days since 30 December 1899 and show it
    // through a date format; a date written as text still reads as text.
    const struct {
        const char* cell;
        Date expected;
    } cases[] = {
        {"K43834", Date{4, 1, 2020}},
        {"K36526", Date{1, 1, 2000}},
        {"K\"01/07/2020\"", Date{7, 1, 2020}},
        {"K\"not a date\"", Date{}},
    };
    std::string file = "ID;PXYZ\r\nF;P0;DG0G8;M255\r\n";
    int row = 0;
    for (const auto& [cell, expected] : cases) {
        const std::string number = std::to_string(++row);
        file += "C;Y" + number + ";X1;K\"" + number + "\"\r\nC;X3;" + cell + "\r\n";
        AddRecord(people_, {test::Alpha(number), int32_t{0}, expected});
    }
    file += "E\r\n";
    std::ofstream(FileNamed("dates.slk"), std::ios::binary) << file;
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("ImportSylk([Copy]; " + PathLiteral("dates.slk") + ")\n$0 := OK"), "1");
        const std::vector<RecordNumber> imported = Selected(copy_);
        ASSERT_EQ(imported.size(), std::size(cases));
        for (size_t index = 0; index < imported.size(); ++index)
            EXPECT_EQ(StoredValue(copy_, imported[index], 3),
                      StoredValue(people_, static_cast<RecordNumber>(index), 3))
                << cases[index].cell;
    });
}

// The export writes the selection in its own order, whether the records come in the order they
// are stored or not, and sees what the process's transaction has changed.
TEST_F(ExchangeCommands, AnExportWritesTheSelectionInItsOrder) {
    const struct {
        const char* selection;
        const char* names;
    } cases[] = {
        {"AllRecords([People])", "Ann 41|Bob 7|Cy 12|"},
        {"AllRecords([People])\nOrderByFields([People]; [People]Age; <)", "Ann 41|Cy 12|Bob 7|"},
        {"Query([People]; [People]Age > 10)", "Ann 41|Cy 12|"},
        {"StartTransaction\nQuery([People]; [People]Name = \"Bob\")\n[People]Age := 8\n"
         "SaveRecord([People])\nCreateRecord([People])\n[People]Name := \"Dee\"\n"
         "[People]Age := 3\nSaveRecord([People])\nAllRecords([People])",
         "Ann 41|Bob 8|Cy 12|Dee 3|"},
    };
    AddRecord(people_, {test::Alpha("Ann"), int32_t{41}});
    AddRecord(people_, {test::Alpha("Bob"), int32_t{7}});
    AddRecord(people_, {test::Alpha("Cy"), int32_t{12}});
    for (const auto& [selection, names] : cases) {
        RunInProcess([&] {
            EXPECT_EQ(RunMethod(std::string(selection) + "\nExportText([People]; " +
                                PathLiteral("order.txt") + ")\n$0 := OK"),
                      "1")
                << selection;
            if (RunMethod("$0 := IsInTransaction") == "True") RunMethod("CancelTransaction");
        });
        std::ifstream file(FileNamed("order.txt"), std::ios::binary);
        std::string written;
        for (std::string line; std::getline(file, line);) {
            if (line.ends_with('\r')) line.pop_back();
            std::istringstream cells(line);
            std::string name, age;
            std::getline(cells, name, '\t');
            std::getline(cells, age, '\t');
            written += name + " " + age + "|";
        }
        EXPECT_EQ(written, names) << selection;
    }
}

TEST_F(ExchangeCommands, AFailedExportLeavesOKAtZero) {
    RunInProcess([&] {
        // Nothing selected, nothing written.
        EXPECT_EQ(RunMethod("ExportText([People]; " + PathLiteral("none.txt") + ")\n$0 := OK"),
                  "0");
        AddRecord(people_, {test::Alpha("Ann")});
        const std::string stopped =
            RunMethod("AllRecords([People])\nExportText([People]; \"no/such/folder/x.txt\")");
        EXPECT_TRUE(stopped.starts_with("error")) << stopped;
        EXPECT_EQ(RunMethod("$0 := OK"), "0");
        EXPECT_EQ(RunMethod("ImportText([Copy]; \"missing.txt\")"), Error(-43));
        EXPECT_EQ(RunMethod("$0 := OK"), "0");
    });
    EXPECT_FALSE(std::filesystem::exists(FileNamed("none.txt")));
}

// The save dialog names a file by its type's extension, and the open dialog, a file's name and the
// readers take its type back from that extension. Files named before a type had a row of its own
// (the type's first letters: ".TEX", ".SYL") are still read by what they hold.
TEST_F(ExchangeCommands, EachFormatsFileIsNamedAsItIsRecognised) {
    toolbox::SetFileTypeTable(ProgramFileTypes());
    RebuildFileTypeTable();
    const struct {
        FormatKind kind;
        const char* extension;
    } formats[] = {
        {FormatKind::FormatTextDelimited, "TXT"}, {FormatKind::FormatTextFixed, "TXT"},
        {FormatKind::FormatDif, "DIF"},           {FormatKind::FormatSylk, "SLK"},
        {FormatKind::FormatDbase, "DBF"},         {FormatKind::FormatKzie, "KZI"},
    };
    for (const auto& [kind, extension] : formats) {
        const FourCharCode type = TransferFileType(kind);
        EXPECT_EQ(DefaultExtensionOf(type), extension) << FourCharCodeText(type);
        EXPECT_EQ(FileTypeOfName(std::string("club.") + extension), type) << extension;
    }
    EXPECT_EQ(DefaultExtensionOf(kSettingsDocumentType), "KZS");

    const std::string sylk = "ID;PKZ\r\nC;Y1;X1;K\"Ann\"\r\nE\r\n";
    const std::string text = "Ann\t7\r";
    const auto bytes = [](const std::string& held) {
        return ByteSpan(reinterpret_cast<const uint8_t*>(held.data()), held.size());
    };
    EXPECT_EQ(RecogniseFormat("club.SYL", bytes(sylk), true), FormatKind::FormatSylk);
    EXPECT_EQ(RecogniseFormat("club.TEX", bytes(text), true), FormatKind::FormatTextDelimited);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// People are listed by name and birthday; Copy is entered the other way round.
class ExchangeThroughForms : public test::LanguageTest {
protected:
    ExchangeThroughForms() {
        EXPECT_EQ(test::OpenApplication({{"application.yaml", R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint}
      - {name: Born, type: date}
    forms:
      - name: List
        objects:
          - {field: Name}
          - {variable: bDone, type: button}
          - {field: Born}
          - {variable: vNote}
    output form: List
  - name: Copy
    fields:
      - {name: Name, type: alpha}
      - {name: Age, type: longint}
      - {name: Born, type: date}
    forms:
      - {name: Entry, objects: [{field: Born}, {field: Name}, {variable: vSeen}]}
    input form: Entry
)"}}),
                  "");
    }
};

TEST_F(ExchangeThroughForms, TheCurrentFormsChooseTheColumns) {
    AddRecord(1, {test::Alpha("Ada"), int32_t{41}, Date{31, 12, 1983}});
    const std::string path = (test::ScratchFolder() / "people.txt").string();
    RunInProcess([&] {
        EXPECT_EQ(RunMethod("vNote := \"noted\"\nAllRecords([People])\nExportText([People]; \"" +
                            path + "\")\nImportText([Copy]; \"" + path + "\")\n$0 := OK"),
                  "1");
        // A variable of the output form is a column, a button is none; a variable of the
        // input form takes the value of the last record.
        EXPECT_EQ(RunMethod("$0 := vSeen"), "noted");
        const std::vector<RecordNumber> imported = Selected(2);
        ASSERT_EQ(imported.size(), 1u);
        // The file holds the name, then the birthday, which Copy's form takes the other way: the
        // birthday's text becomes the name, and the name reads as no date.
        EXPECT_EQ(StoredValue(2, imported[0], 1), DateToText(Date{31, 12, 1983}, 0));
        EXPECT_EQ(StoredValue(2, imported[0], 2), "0");
        EXPECT_EQ(StoredValue(2, imported[0], 3), "0-0-0");
    });
}

}  // namespace
}  // namespace kz
