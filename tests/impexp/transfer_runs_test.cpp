// Imports and exports in every format, with the settings the language's commands take in a BLOB.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "api/packages/structure_resources.h"
#include "db/engine/selections/current_selection.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "db/files/structure_editing.h"
#include "impexp/exchange_fixture.h"
#include "impexp/transfer_files.h"
#include "impexp/transfer_settings.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "support/faulty_file_system.h"

namespace kz {
namespace {

// Both text kinds write to all.txt. ExpectEveryFormatGivesBack exports and imports one entry
// before it goes on to the next, so the fixed-width file replaces the delimited one only after
// that has been read back. A loop that exported all the kinds first would need a file name for
// each.
const struct {
    FormatKind kind;
    const char* file;
} kFormats[] = {
    {FormatKind::FormatTextDelimited, "all.txt"}, {FormatKind::FormatTextFixed, "all.txt"},
    {FormatKind::FormatDif, "all.dif"},           {FormatKind::FormatSylk, "all.slk"},
    {FormatKind::FormatDbase, "all.dbf"},         {FormatKind::FormatKzie, "all.kzi"},
};

// The settings travel apart from the commands: PutSettings stores them, and Export and Import run
// a method that names the variable vSettings. A test therefore calls PutSettings before each
// command whose settings differ, and gives it the direction of the command that follows.
class TransferRuns : public ExchangeCommands {
protected:
    // Settings of the table whose columns are its fields, in order.
    static ImportExportSession Settings(TableNumber table, FormatKind kind,
                                        TransferDirection direction) {
        ImportExportSession session(false);
        session.tableNumber = table;
        session.formatKind = kind;
        session.ResetDelimiters();
        session.ExportColumnsFromFields();
        // The columns are built from the fields on the export side only, so an import takes a copy
        // of that list. An import session thus has both lists filled, while an export session
        // leaves importColumns as it was.
        if (direction == TransferDirection::Import) session.importColumns = session.exportColumns;
        return session;
    }

    // People's records, all selected, exported in each format and imported into an empty Copy,
    // come back equal; every `step`-th is compared.
    void ExpectEveryFormatGivesBack(size_t records, size_t step) {
        for (const auto& [kind, file] : kFormats) {
            RunInProcess([&] {
                // DeleteSelection removes what is selected, so all of Copy is selected first. This
                // clears the records of the format before, and leaves all of People selected for
                // the export.
                RunMethod("AllRecords([People])\nAllRecords([Copy])\nDeleteSelection([Copy])");
                PutSettings(Settings(people_, kind, TransferDirection::Export),
                            TransferDirection::Export);
                EXPECT_EQ(Export(file), "1") << int(kind);
                PutSettings(Settings(copy_, kind, TransferDirection::Import),
                            TransferDirection::Import);
                EXPECT_EQ(Import(file), "1") << int(kind);
                const std::vector<RecordNumber> imported = Selected(copy_);
                // A failed ASSERT leaves only the lambda, so the remaining formats still run. It
                // also keeps the loop below from reading past the end of a short selection.
                ASSERT_EQ(imported.size(), records) << int(kind);
                // The records of People are looked up by position, which holds because the tests
                // add them in order to a fresh table, from record number 0. Copy has had deletions
                // between the formats, so its record numbers are taken from the selection instead.
                for (size_t index = 0; index < records; index += step)
                    EXPECT_EQ(Row(copy_, imported[index]),
                              Row(people_, static_cast<RecordNumber>(index)))
                        << int(kind);
            });
        }
    }

    // The file is read in binary so that the line ends can be compared byte for byte. A file that
    // cannot be opened gives an empty string, not an error.
    static std::string Contents(const std::string& name) {
        std::ifstream file(FileNamed(name), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // Gives OK as text, "1" or "0". When the command stops the method with an error, the $0 line
    // is not reached and the answer is the error's text, so such a test reads OK with a second
    // method.
    static std::string Export(const std::string& name) {
        return RunMethod("ExportWithSettings(" + PathLiteral(name) + "; vSettings)\n$0 := OK");
    }
    static std::string Import(const std::string& name) {
        return RunMethod("ImportWithSettings(" + PathLiteral(name) + "; vSettings)\n$0 := OK");
    }
    // Imports the file, whose first line holds the column titles, into a new table of that name;
    // gives OK.
    std::string ImportIntoNewTable(const std::string& name, const std::string& table) {
        std::string ok;
        RunInProcess([&] {
            ImportExportSession settings(false);
            // An existing table is named even though a new one is asked for, so a test can check
            // that People was left alone. No columns are set, so the fields of the new table come
            // from the file.
            settings.tableNumber = people_;
            settings.createTable = true;
            settings.columnTitles = true;
            settings.newTableName = table;
            PutSettings(settings, TransferDirection::Import);
            ok = Import(name);
        });
        return ok;
    }
    // Every record of the table, a line each, its fields' values parted by "|".
    std::string StoredRows(TableNumber table) {
        std::string rows;
        RunInProcess([&] {
            RunMethod("AllRecords([" + std::string(TableName(table)) + "])");
            for (const RecordNumber record : Selected(table)) {
                // Field numbers start at 1, and the bar goes before each field but the first. A
                // record with the values Ann and 7 gives the line "Ann|7".
                for (FieldNumber field = 1; field <= TableFields(table).FieldCount(); ++field)
                    rows += (field > 1 ? "|" : "") + StoredValue(table, record, field);
                rows += "\n";
            }
        });
        return rows;
    }
};

// The values sit where a format is likely to lose something: a long integer one above the lowest,
// an empty date, negative numbers, accented letters, and 64-bit values too large for 32 bits. The
// records for Bob and Cy also give fewer values than Ad\x8Ele's layout allows or leave the sixth
// empty.
TEST_F(TransferRuns, EveryFormatGoesAndComesBackEqual) {
    // "\x8E" is e acute and "\x9A" o umlaut in the engine's character set.
    AddRecord(people_,
              {test::Alpha("Ad\x8Ele Kr\x9A"), int32_t{-2147483647}, Date{31, 12, 1983}, true, 12.5,
               ByteSpan(), int32_t{-3}, int32_t{45000}, int64_t{-9000000000123}});
    AddRecord(people_, {test::Alpha("Bob"), int32_t{0}, Date{}, false, -0.25});
    AddRecord(people_, {test::Alpha("Cy"), int32_t{7}, Date{1, 2, 2003}, true, 1e-3, ByteSpan(),
                        int32_t{32000}, int32_t{0}, int64_t{9000000000}});
    ExpectEveryFormatGivesBack(3, 1);
}

TEST_F(TransferRuns, ThousandsOfRecordsComeBackEqualInEveryFormat) {
    constexpr int kRecords = 2500;
    for (int index = 0; index < kRecords; ++index) {
        // The values vary with the index, so a record that came back in another's place would
        // show. Days run from 1 to 28 and so exist in February, and eighths are exact in binary.
        // The index is widened before it is multiplied, since from index 3 on the product no
        // longer fits in 32 bits.
        AddRecord(people_,
                  {test::Alpha("P\x8E" + std::to_string(index)), int32_t{index},
                   Date{static_cast<int16_t>(1 + index % 28), 2, 2000}, index % 3 == 0, index / 8.0,
                   ByteSpan(), int32_t(-index), int32_t{index * 7}, int64_t{index} * 1000000007});
    }
    // All 2500 records are counted, but only those at 0, 97, 194 and so on up to 2425 are
    // compared, which makes 26 for each format. As 97 is a multiple of neither 28 nor 3, the
    // compared records differ in day and in the boolean.
    ExpectEveryFormatGivesBack(kRecords, 97);
}

TEST_F(TransferRuns, TheInterchangeFileCarriesBlobsThatTextLeavesOut) {
    // The bytes include a zero and a carriage return with a line feed, which would end a string or
    // a line if the blob were handled as text.
    const uint8_t bytes[] = {0, 1, 2, 250, 13, 10};
    AddRecord(people_, {test::Alpha("Ann"), int32_t{1}, Date{}, false, 0.0, ByteSpan(), int32_t{0},
                        int32_t{0}, int64_t{0}, ByteSpan(bytes)});
    AddRecord(people_, {test::Alpha("Bob")});
    RunInProcess([&] {
        ImportExportSession settings =
            Settings(people_, FormatKind::FormatKzie, TransferDirection::Export);
        // The blob column is added by hand to those that Settings gives, with its table, field
        // number and type spelled out.
        settings.exportColumns.push_back(
            {.table = people_, .fieldNumber = 10, .type = FieldType::Blob});
        PutSettings(settings, TransferDirection::Export);
        RunMethod("AllRecords([People])");
        EXPECT_EQ(Export("blobs.kzi"), "1");
        settings.tableNumber = copy_;
        // Each column names its own table, so changing tableNumber alone would leave the columns
        // pointing at People.
        for (TransferColumn& column : settings.exportColumns) column.table = copy_;
        settings.importColumns = settings.exportColumns;
        PutSettings(settings, TransferDirection::Import);
        EXPECT_EQ(Import("blobs.kzi"), "1");
        const std::vector<RecordNumber> imported = Selected(copy_);
        ASSERT_EQ(imported.size(), 2u);
        EXPECT_EQ(Row(copy_, imported[0]), Row(people_, 0));
        EXPECT_EQ(Row(copy_, imported[1]), Row(people_, 1));
        // Ann has six bytes in field 10 and Bob has none, so the two values can differ only if the
        // bytes really came through the file.
        EXPECT_NE(StoredValue(copy_, imported[0], 10), StoredValue(copy_, imported[1], 10));
    });
}

TEST_F(TransferRuns, EachExportAndImportCountsAUseOfTheStructure) {
    AddRecord(people_, {test::Alpha("Ann")});
    // The count is taken after the tables are open and the record is added, so the checks see only
    // what the two commands add: one after the export, two after the import.
    const int32_t opened = StructureUseCount();
    RunInProcess([&] {
        RunMethod("AllRecords([People])");
        PutSettings(Settings(people_, FormatKind::FormatTextDelimited, TransferDirection::Export),
                    TransferDirection::Export);
        EXPECT_EQ(Export("counted.txt"), "1");
        EXPECT_EQ(StructureUseCount(), opened + 1);
        PutSettings(Settings(copy_, FormatKind::FormatTextDelimited, TransferDirection::Import),
                    TransferDirection::Import);
        EXPECT_EQ(Import("counted.txt"), "1");
        EXPECT_EQ(StructureUseCount(), opened + 2);
    });
}

TEST_F(TransferRuns, UpdateChangesTheRecordsOfTheSameKeyAndReplaceDeletesTheSelectionFirst) {
    std::ofstream(FileNamed("ages.txt"), std::ios::binary) << "Bob\t20\nDan\t4\n";
    // Each case starts with Ann, Bob and Cy, and the file holds Bob and Dan. Adding gives 3 + 2 =
    // 5 records, with two Bobs. Updating changes Bob and leaves Dan out, so 3 remain and only Bob
    // is selected. Replacing deletes the three selected records and adds two.
    const struct {
        ImportMode mode;
        int32_t records;
        const char* selected;
    } cases[] = {
        {ImportMode::ImportAdd, 5, "Bob 20|Dan 4|"},
        {ImportMode::ImportUpdate, 3, "Bob 20|"},
        {ImportMode::ImportReplace, 2, "Bob 20|Dan 4|"},
    };
    for (const auto& [mode, records, selected] : cases) {
        RunInProcess([&] { RunMethod("AllRecords([People])\nDeleteSelection([People])"); });
        for (const char* name : {"Ann", "Bob", "Cy"}) AddRecord(people_, {test::Alpha(name)});
        RunInProcess([&] {
            ImportExportSession settings =
                Settings(people_, FormatKind::FormatTextDelimited, TransferDirection::Import);
            // The file has two columns, the name and the number, so the columns for the other
            // fields are dropped.
            settings.importColumns.resize(2);
            settings.importMode = mode;
            PutSettings(settings, TransferDirection::Import);
            // All of People is selected in the same method because Replace deletes the current
            // selection. The answer joins OK and the record count, so adding gives "1 5".
            EXPECT_EQ(
                RunMethod("AllRecords([People])\nImportWithSettings(" + PathLiteral("ages.txt") +
                          "; vSettings)\n$0 := ConvertToText(OK)+\" \"+"
                          "ConvertToText(RecordsInTable([People]))"),
                "1 " + std::to_string(records))
                << int(mode);
            std::string shown;
            for (const RecordNumber record : Selected(people_))
                shown +=
                    StoredValue(people_, record, 1) + " " + StoredValue(people_, record, 2) + "|";
            EXPECT_EQ(shown, selected) << int(mode);
        });
    }
}

TEST_F(TransferRuns, AnImportMakesTheTableItsSettingsAskFor) {
    std::ofstream(FileNamed("guests.txt"), std::ios::binary)
        << "First name of the guest, which is long\tAge\r\nAnn\t7\r\nBob\t12.5\r\n";
    EXPECT_EQ(ImportIntoNewTable("guests.txt", "Guests   "), "1");
    // People and Copy are tables 1 and 2, so the new one is number 3.
    ASSERT_EQ(TableCount(), 3);
    EXPECT_EQ(TableName(3), "Guests");
    const FieldArray& fields = TableFields(3);
    ASSERT_EQ(fields.FieldCount(), 2);
    // Cut to 31 characters, the title ends in the space after "which". That space is dropped, as
    // are those after "Guests", and 30 characters remain.
    EXPECT_EQ(fields.Field(1).name.View(), "First name of the guest, which");
    EXPECT_EQ(fields.Field(1).type, FieldType::Alpha);
    // The column holds 7 and 12.5, and the fraction makes the whole column Real, although its
    // first value is a whole number.
    EXPECT_EQ(fields.Field(2).type, FieldType::Real);
    EXPECT_EQ(StoredRows(3), "Ann|7\nBob|12.5\n");
    // The existing tables are as they were.
    EXPECT_EQ(TableFields(people_).FieldCount(), kFieldCount);
}

// Titles that repeat, that are cut to the same 31 characters, or that a numbered name takes again
// name each field apart, so that a method can tell the new fields from each other.
TEST_F(TransferRuns, TheFieldsOfANewTableHaveNamesOfTheirOwn) {
    std::ofstream(FileNamed("batches.txt"), std::ios::binary)
        << "Name\tNAME\t\tField 3\tLoaves baked before seven on the Monday\t"
           "Loaves baked before seven on the Tuesday\tName\r\n"
           "rye\tspelt\t1\t2\t3\t4\toat\r\n";
    EXPECT_EQ(ImportIntoNewTable("batches.txt", "Batches"), "1");
    ASSERT_EQ(TableCount(), 3);
    const FieldArray& fields = TableFields(3);
    std::string names;
    for (FieldNumber field = 1; field <= fields.FieldCount(); ++field)
        names += std::string(fields.Field(field).name.View()) + "|";
    // Names are compared without regard to case, so NAME becomes "NAME 2" and the last Name has to
    // take 3. The empty third title becomes "Field 3", which pushes the real title "Field 3" to
    // "Field 3 2". The second long title is cut further to make room for its number within 31
    // characters.
    EXPECT_EQ(names,
              "Name|NAME 2|Field 3|Field 3 2|Loaves baked before seven on th|"
              "Loaves baked before seven on 2|Name 3|");
    EXPECT_EQ(StoredRows(3), "rye|spelt|1|2|3|4|oat\n");
}

// Settings kept from a file of more columns make no fields that the file has no column for; a
// column bound past the file's end keeps its place, and those before it with it.
TEST_F(TransferRuns, ANewTableHasAFieldForEachColumnOfTheFile) {
    std::ofstream(FileNamed("ovens.txt"), std::ios::binary) << "Oven\tLoaves\r\nA\t12\r\n";
    RunInProcess([&] {
        ImportExportSession settings(false);
        settings.tableNumber = people_;
        settings.createTable = true;
        settings.columnTitles = true;
        settings.newTableName = "Ovens";
        // Five columns are asked for and the file has two, so the new table must end up with two
        // fields.
        settings.importColumns.resize(5);
        PutSettings(settings, TransferDirection::Import);
        EXPECT_EQ(Import("ovens.txt"), "1");
        settings.createTable = false;
        settings.importColumns[0].table = people_;
        settings.importColumns[0].fieldNumber = 1;
        // The fourth column is bound although the file ends after the second. The fifth is unbound
        // and goes, while the unbound third stays so that the fourth keeps its position: five
        // columns become four.
        settings.importColumns[3].table = people_;
        settings.importColumns[3].fieldNumber = 2;
        ImportedFile file;
        // The text is kept in a variable because the span passed to the reader points into it.
        const std::string bytes = Contents("ovens.txt");
        ReadImportFileKeepingBindings(
            settings, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, file);
        EXPECT_EQ(settings.importColumns.size(), 4u);
        EXPECT_EQ(settings.importColumns[3].fieldNumber, 2);
    });
    ASSERT_EQ(TableCount(), 3);
    EXPECT_EQ(TableFields(3).FieldCount(), 2);
    EXPECT_EQ(StoredRows(3), "A|12\n");
}

TEST_F(TransferRuns, ANewTableTakesEveryColumnOrTheImportIsRefused) {
    // The two passes stand on either side of the limit: the first count must be taken whole, and
    // one column more must be refused whole.
    for (const int columns : {kMostFieldsAdded, kMostFieldsAdded + 1}) {
        std::string titles;
        std::string values;
        for (int column = 1; column <= columns; ++column) {
            titles += "C" + std::to_string(column) + (column < columns ? "\t" : "\n");
            values += "v" + std::to_string(column) + (column < columns ? "\t" : "\n");
        }
        std::ofstream(FileNamed("wide.txt"), std::ios::binary) << titles << values;
        // Counted afresh in each pass, since the first pass leaves a table behind.
        const int tables = TableCount();
        std::string told;
        RunInProcess([&] {
            ImportExportSession settings(false);
            settings.tableNumber = people_;
            settings.createTable = true;
            settings.columnTitles = true;
            settings.newTableName = "Wide";
            PutSettings(settings, TransferDirection::Import);
            // The reason for a refusal is written to stderr. GoogleTest allows one capture at a
            // time, so each capture is ended before the next begins.
            testing::internal::CaptureStderr();
            const std::string ok = Import("wide.txt");
            told = testing::internal::GetCapturedStderr();
            EXPECT_EQ(ok, columns <= kMostFieldsAdded ? "1" : "0") << columns;
        });
        if (columns <= kMostFieldsAdded) {
            ASSERT_EQ(TableCount(), tables + 1);
            ASSERT_EQ(TableFields(TableCount()).FieldCount(), columns);
            RunInProcess([&] {
                RunMethod("AllRecords([Wide])");
                const std::vector<RecordNumber> imported = Selected(TableCount());
                ASSERT_EQ(imported.size(), 1u);
                // The last column is the one checked, as it would be the first to go missing if
                // the table were cut short.
                EXPECT_EQ(StoredValue(TableCount(), imported[0], columns),
                          "v" + std::to_string(columns));
            });
        } else {
            // Refused before anything was made, with the reason.
            EXPECT_EQ(TableCount(), tables);
            // The first pass has already made a table called Wide, so the column count is looked
            // for in the message to show that the refusal is about the columns and not about the
            // name.
            EXPECT_NE(told.find(std::to_string(columns) + " columns"), std::string::npos) << told;
        }
    }
    EXPECT_EQ(TableFields(people_).FieldCount(), kFieldCount);
}

// The disk is made before the tables are opened on it.
struct FailingDisk {
    test::FaultyFileSystem disk;
};
// Base classes are constructed in the order they are listed and destroyed in reverse. FailingDisk
// must stay first, so that the disk is there before the fixture opens its tables and remains until
// the fixture is gone.
class TransferRunsOnAFailingDisk : protected FailingDisk, public TransferRuns {};

// Failing at each write in turn while the table is made: the import is done with every field
// made, or not done at all.
TEST_F(TransferRunsOnAFailingDisk, AnImportIntoATableThatLacksFieldsIsNotDone) {
    std::ofstream(FileNamed("three.txt"), std::ios::binary) << "A\tB\tC\n1\t2\t3\n";
    // There is no fixed end: nth grows until an import finishes without meeting a failure, so the
    // test follows the number of writes the import makes.
    for (int nth = 1;; ++nth) {
        const int tables = TableCount();
        std::string ok;
        bool failed = false;
        RunInProcess([&] {
            ImportExportSession settings(false);
            settings.tableNumber = people_;
            settings.createTable = true;
            settings.columnTitles = true;
            PutSettings(settings, TransferDirection::Import);
            // The failure is set after the settings are stored, so that the count starts with the
            // import's own writes. HasFailed is read before StopFailing, and both come before the
            // process ends.
            disk.FailFromNth(nth, test::FileOperations::Writes);
            testing::internal::CaptureStderr();
            ok = Import("three.txt");
            testing::internal::GetCapturedStderr();
            failed = disk.HasFailed();
            disk.StopFailing();
        });
        if (ok == "1") {
            ASSERT_EQ(TableCount(), tables + 1) << nth;
            EXPECT_EQ(TableFields(TableCount()).FieldCount(), 3) << nth;
        }
        if (!failed) break;
    }
}

TEST_F(TransferRuns, ATextExportWritesItsTitleColumnTitlesLineNumbersAndEnd) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{7}});
    AddRecord(people_, {test::Alpha("Bob"), int32_t{12}});
    // In the fixed-width file the line number takes 8 characters, the name 4 and the age 3. Text
    // is set to the left and numbers to the right, so Ann's line is seven spaces and 1, "Ann" and
    // a space, then two spaces and 7. The closing text has no line end after it.
    const struct {
        FormatKind kind;
        const char* expected;
    } cases[] = {
        {FormatKind::FormatTextDelimited,
         "Guests\r\nLine\tName\tAge\r\n1\tAnn\t7\r\n2\tBob\t12\r\n<E>"},
        {FormatKind::FormatTextFixed,
         "Guests\r\nLine    NameAge\r\n       1Ann   7\r\n       2Bob  12\r\n<E>"},
    };
    for (const auto& [kind, expected] : cases) {
        RunInProcess([&] {
            ImportExportSession settings = Settings(people_, kind, TransferDirection::Export);
            settings.exportColumns.resize(2);
            // The widths show only in the fixed-width case; the delimited file parts its columns
            // with tabs whatever they are.
            settings.exportColumns[0].width = 4;
            settings.exportColumns[1].width = 3;
            settings.writeTitle = true;
            settings.titleText = "Guests";
            settings.columnTitles = true;
            settings.lineNumbers = true;
            settings.endOfFileText = "<E>";
            PutSettings(settings, TransferDirection::Export);
            RunMethod("AllRecords([People])");
            EXPECT_EQ(Export("titled.txt"), "1");
        });
        EXPECT_EQ(Contents("titled.txt"), expected) << int(kind);
    }
}

// A text export far larger than one write, failing at each write, sync and change of name in
// turn: the file holds what it held, or the whole new export once that has taken its name (a
// failure to sync the folder after that), and nothing is left beside it.
TEST_F(TransferRuns, ATextExportThatFailsAtAnyPointLeavesAWholeFile) {
    constexpr int kRecords = 300;
    std::vector<std::string> notes;
    std::string expected;
    for (int index = 0; index < kRecords; ++index) {
        const std::string name = "P" + std::to_string(index);
        // Each note has 3000 characters, so 300 records make about 900 KB. The letter changes from
        // record to record, which makes a misplaced block visible.
        notes.emplace_back(3000, static_cast<char>('a' + index % 26));
        AddRecord(people_,
                  {test::Alpha(name), int32_t{0}, Date{}, false, 0.0, AsBytes(notes.back())});
        expected += name + "\t" + notes.back() + "\r\n";
    }
    ImportExportSession settings =
        Settings(people_, FormatKind::FormatTextDelimited, TransferDirection::Export);
    // Only the name and the sixth field, which holds the note, are exported. Both columns are
    // copied into the braced list before the assignment replaces the vector they come from.
    settings.exportColumns = {settings.exportColumns[0], settings.exportColumns[5]};
    // The old content differs from the export, so the test can tell an untouched file from a
    // replaced one.
    std::ofstream(FileNamed("kept.txt"), std::ios::binary) << "old";
    int nth = 1;
    for (;; ++nth) {
        std::string answer, ok;
        bool failed = false;
        RunInProcess([&] {
            PutSettings(settings, TransferDirection::Export);
            RunMethod("AllRecords([People])");
            // The disk is made after the settings and the selection, so nth counts from the
            // export's first change. It lives only inside the lambda and is gone when the folder
            // and the file are inspected below.
            test::FaultyFileSystem disk;
            disk.FailNth(nth, test::FileOperations::Changes);
            answer = Export("kept.txt");
            failed = disk.HasFailed();
            // OK is read by a method of its own, because a failed export stops the first method
            // before its $0 line.
            ok = RunMethod("$0 := OK");
        });
        for (const auto& entry : std::filesystem::directory_iterator(test::ScratchFolder()))
            EXPECT_FALSE(entry.path().filename().string().starts_with("kept.txt."))
                << nth << " left " << entry.path();
        const std::string now = Contents("kept.txt");
        if (!failed) {
            EXPECT_EQ(ok, "1");
            EXPECT_EQ(now, expected);
            break;
        }
        EXPECT_TRUE(answer.starts_with("error")) << nth << ": " << answer;
        EXPECT_EQ(ok, "0") << nth;
        // Two contents are accepted after a failure: the old text, or the complete new export. A
        // part of the export matches neither and fails here.
        if (now != "old") {
            EXPECT_EQ(now, expected) << nth;
        }
    }
    // Making the file, two writes of its 900 KB at the least, its sync, its renaming and the
    // folder's sync.
    EXPECT_GE(nth, 7);
}

TEST_F(TransferRuns, TheProcessCharacterMapsTranslateValuesButNotDelimiters) {
    AddRecord(people_, {test::Alpha("Ann"), int32_t{7}});
    std::ofstream(FileNamed("mapped.txt"), std::ios::binary) << "xyz\t3\n";
    RunInProcess([&] {
        CurrentProcess->outputMap['A'] = 'B';
        // The tab is mapped as well, to show that the map works on values alone: the exported line
        // must still have tabs between its fields, with Ann turned into Bnn.
        CurrentProcess->outputMap['\t'] = ';';
        CurrentProcess->inputMap['x'] = 'w';
        EXPECT_EQ(RunMethod("AllRecords([People])\nExportText([People]; " + PathLiteral("out.txt") +
                            ")\nImportText([Copy]; " + PathLiteral("mapped.txt") + ")\n$0 := OK"),
                  "1");
        // The maps are put back before the ASSERT, which leaves the lambda when it fails.
        CurrentProcess->outputMap = IdentityCharacterMap();
        CurrentProcess->inputMap = IdentityCharacterMap();
        ASSERT_EQ(Selected(copy_).size(), 1u);
        EXPECT_EQ(StoredValue(copy_, Selected(copy_)[0], 1), "wyz");
    });
    EXPECT_TRUE(Contents("out.txt").starts_with("Bnn\t7\t")) << Contents("out.txt");
}

TEST_F(TransferRuns, AllRecordsAreExportedAndTheSelectionKept) {
    for (int index = 0; index < 5; ++index) AddRecord(people_, {test::Alpha("P")});
    RunInProcess([&] {
        ImportExportSession settings =
            Settings(people_, FormatKind::FormatTextDelimited, TransferDirection::Export);
        settings.allRecords = true;
        PutSettings(settings, TransferDirection::Export);
        // The selection is cut to two of the five records. The file must hold five lines all the
        // same, and the selection must still be two afterwards.
        RunMethod("AllRecords([People])\nReduceSelection([People]; 2)");
        EXPECT_EQ(Export("every.txt"), "1");
        EXPECT_EQ(Selected(people_).size(), 2u);
    });
    EXPECT_EQ(std::ranges::count(Contents("every.txt"), '\n'), 5);
}

TEST_F(TransferRuns, ADamagedFileKeepsTheRecordsBeforeTheDamageAndSaysWhere) {
    std::ofstream(FileNamed("cut.slk"), std::ios::binary)
        << "ID;P\r\nC;Y1;X1;K\"Ann\"\r\nC;Y2;X1;K\"Bob\"\r\nC;Y3;X0;K\"Cy\"\r\nE\r\n";
    RunInProcess([&] {
        const std::string stopped = RunMethod("ImportSylk([Copy]; " + PathLiteral("cut.slk") + ")");
        EXPECT_EQ(stopped, Error(-39));
        EXPECT_EQ(RunMethod("$0 := OK"), "0");
        EXPECT_EQ(Selected(copy_).size(), 2u);
    });
    ASSERT_FALSE(Notices().empty());
    EXPECT_NE(Notices().back().detail.find("line 4"), std::string::npos) << Notices().back().detail;
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// This fixture opens a structure of its own with a single table, which is why the test below asks
// for table 1.
class ImportOfUniqueValues : public test::LanguageTest {
protected:
    ImportOfUniqueValues() {
        EXPECT_EQ(test::OpenTables("  - name: Codes\n    fields:\n"
                                   "      - {name: Code, type: alpha, unique: true}\n"),
                  "");
    }
};

TEST_F(ImportOfUniqueValues, ARecordThatCannotBeSavedIsLeftOutAndOKIsZero) {
    const std::filesystem::path file = test::ScratchFolder() / "codes.txt";
    std::ofstream(file, std::ios::binary) << "A\nA\nB\n";
    RunInProcess([&] {
        const std::string result =
            RunMethod("ImportText([Codes]; \"" + file.string() + "\")\n$0 := OK");
        // Either "0" or an error's text will do here; OK itself is checked on the next line.
        EXPECT_NE(result, "1");
        EXPECT_EQ(RunMethod("$0 := OK"), "0");
        std::string codes;
        for (const RecordNumber record : Selected(1)) codes += StoredValue(1, record, 1);
        // The second A repeats a unique value. The test accepts "A", if the import ended there,
        // and "AB", if it went on to the last line; "AA" would mean the duplicate was stored.
        EXPECT_TRUE(codes.starts_with("A")) << codes;
        EXPECT_EQ(codes.find("AA"), std::string::npos) << codes;
    });
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// A structure holds at most 255 tables.
class FullStructure : public test::LanguageTest {
protected:
    FullStructure() {
        std::string tables;
        for (int table = 1; table <= kMaxTables; ++table)
            tables += "  - name: T" + std::to_string(table) +
                      "\n    fields:\n      - {name: Code, type: alpha}\n";
        EXPECT_EQ(test::OpenTables(tables), "");
    }
};

TEST_F(FullStructure, AnImportThatCannotMakeItsTableImportsNothingAnywhere) {
    const std::filesystem::path file = test::ScratchFolder() / "new.txt";
    std::ofstream(file, std::ios::binary) << "Name\tAge\nAnn\t7\n";
    RunInProcess([&] {
        ImportExportSession settings(false);
        // The settings name the last existing table, T255. If the import fell back on it when no
        // table could be made, the record count and field count checked below would show it.
        settings.tableNumber = kMaxTables;
        settings.createTable = true;
        settings.columnTitles = true;
        // The settings reach the command as a BLOB: they are written to bytes, put in a handle and
        // assigned to vSettings, in the same process as the method that reads the variable.
        const std::string bytes = WriteTransferSettings(settings, TransferDirection::Import);
        SetProcessVariableValue(
            "vSettings", OwnedValue::OfBlob(NewHandleFrom(
                             {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()})));
        EXPECT_EQ(RunMethod("ImportWithSettings(\"" + file.string() + "\"; vSettings)\n$0 := OK"),
                  "0");
        EXPECT_EQ(RunMethod("$0 := RecordsInTable([T255])"), "0");
    });
    EXPECT_EQ(TableCount(), kMaxTables);
    EXPECT_EQ(TableFields(kMaxTables).FieldCount(), 1);
}

}  // namespace
}  // namespace kz
