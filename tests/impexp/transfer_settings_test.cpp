/*
 * Sends the settings of an import or export session through a byte stream or a settings document
 * into a fresh session and compares the two. Changed builds a filled session, and Shown turns a
 * session into one line of text, so that a comparison of two strings covers the scalar settings
 * and the export columns at once. The reader fills the session it is given and answers separately
 * whether it took the stream, so the tests look at both results.
 */
#include "impexp/transfer_settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "impexp/exchange_fixture.h"

namespace kz {
namespace {

// The span points into the text and copies nothing, so the text must outlive it. A temporary
// passed straight into a read call lives to the end of that statement, which is enough.
ByteSpan BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

using TransferSettings = ExchangeCommands;

ImportExportSession Changed() {
    ImportExportSession session(false);
    session.tableNumber = 1;
    session.formatKind = FormatKind::FormatTextFixed;
    session.formNumber = 3;
    session.delimiterNotation = DelimiterNotation::Hexadecimal;
    session.alphaPad = "_";
    session.numberPad = "0";
    session.datePad = "*";
    session.delimiters = {";", "||"};
    session.endOfFileText = "END";
    session.platform = TextPlatform::Macintosh;
    session.useForm = true;
    session.allRecords = true;
    session.createTable = true;
    session.writeTitle = true;
    session.columnTitles = true;
    session.lineNumbers = true;
    session.firstLine = 4;
    // The byte 0x8E lies outside ASCII and must come back as the same byte, in this title and in
    // the file name below.
    session.titleText = "Caf\x8E";
    session.importMode = ImportMode::ImportUpdate;
    session.newTableName = "Guests";
    session.fileName = "C:\\data\\r\x8Esum\x8E.txt";
    // The two columns differ in their source: the first names a field by table and number, the
    // second a variable, so both ways of binding go through the stream.
    session.exportColumns = {
        {.table = 1, .fieldNumber = 2, .type = FieldType::Longint, .width = 7, .formatText = "###"},
        {.variable = "vTotal", .type = FieldType::Real, .formatNumber = 3},
    };
    return session;
}

// What a reader must find again of the settings.
std::string Shown(const ImportExportSession& session) {
    // Import columns, column names and settingsLoaded are not part of this text. A test about them
    // has to check them itself, and a new setting goes unchecked until it is added here.
    std::string shown =
        std::to_string(session.tableNumber) + " " + std::to_string(int(session.formatKind)) + " " +
        std::to_string(session.formNumber) + " " + std::to_string(int(session.delimiterNotation)) +
        " " + session.alphaPad + session.numberPad + session.datePad + " " +
        session.delimiters.field + session.delimiters.record + " " + session.endOfFileText + " " +
        std::to_string(int(session.platform)) + " " + std::to_string(session.useForm) +
        std::to_string(session.allRecords) + std::to_string(session.createTable) +
        std::to_string(session.writeTitle) + std::to_string(session.columnTitles) +
        std::to_string(session.lineNumbers) + " " + std::to_string(session.firstLine) + " " +
        session.titleText + " " + std::to_string(int(session.importMode)) + " " +
        session.newTableName + " " + session.fileName + " |";
    for (const TransferColumn& column : session.exportColumns)
        shown += std::to_string(column.table) + "." + std::to_string(column.fieldNumber) + " " +
                 column.variable + " " + std::to_string(int(column.type)) + " " +
                 std::to_string(column.width) + " " + column.formatText + " " +
                 std::to_string(column.formatNumber) + "|";
    return shown;
}

TEST_F(TransferSettings, EveryFieldComesBackInEitherByteOrder) {
    const ImportExportSession written = Changed();
    // The reader is not told the byte order and has to find it in the stream, so one read call
    // serves both turns.
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        const std::string bytes = WriteTransferSettings(written, TransferDirection::Export, order);
        ImportExportSession read(false);
        ASSERT_EQ(ReadTransferSettings(read, BytesOf(bytes), TransferDirection::Export),
                  SettingsRead::Read);
        EXPECT_EQ(Shown(read), Shown(written));
    }
}

TEST_F(TransferSettings, AnotherVersionOrAShortStreamChangesNothingItDoesNotHold) {
    std::string bytes = WriteTransferSettings(Changed(), TransferDirection::Export);
    // Byte 4 belongs to the version: with 2 the stream is refused, and with 1 put back the same
    // bytes are read below.
    bytes[4] = 2;
    ImportExportSession read(false);
    const std::string before = Shown(read);
    EXPECT_EQ(ReadTransferSettings(read, BytesOf(bytes), TransferDirection::Export),
              SettingsRead::OtherVersion);
    EXPECT_EQ(Shown(read), before);
    // Cut within the delimiters: the table and format are read, the rest stays.
    bytes[4] = 1;
    // Running out of bytes is no failure. The answer is still Read, and the session, left alone by
    // the refused stream before, gets what the first 25 bytes hold.
    EXPECT_EQ(ReadTransferSettings(read, BytesOf(bytes).first(25), TransferDirection::Export),
              SettingsRead::Read);
    EXPECT_EQ(read.tableNumber, 1);
    EXPECT_EQ(read.formatKind, FormatKind::FormatTextFixed);
    EXPECT_EQ(read.delimiters.record, ImportExportSession(false).delimiters.record);
}

TEST_F(TransferSettings, WithoutATableTheStreamEndsAfterTheFileName) {
    ImportExportSession session = Changed();
    const size_t withColumns = WriteTransferSettings(session, TransferDirection::Export).size();
    session.exportColumns.clear();
    const size_t withNone = WriteTransferSettings(session, TransferDirection::Export).size();
    session.tableNumber = 0;
    const size_t withoutTable = WriteTransferSettings(session, TransferDirection::Export).size();
    // The columns were cleared before either size was taken, so the two bytes come from the table
    // number alone: a chosen table adds them even when it has no columns.
    EXPECT_EQ(withNone, withoutTable + 2);
    EXPECT_GT(withColumns, withNone);
}

TEST_F(TransferSettings, StoredColumnsBindOnlyWhatTheStructureHas) {
    ImportExportSession written = Changed();
    // These three join the two columns of Changed, which makes five entries with the unbindable
    // ones at indexes 2 to 4. They are not dropped but come back without a source.
    written.exportColumns.push_back({.table = 1, .fieldNumber = 40});
    written.exportColumns.push_back({.table = 9, .fieldNumber = 1});
    written.exportColumns.push_back({.table = 0, .fieldNumber = 3});
    ImportExportSession read(false);
    ASSERT_EQ(ReadTransferSettings(
                  read, BytesOf(WriteTransferSettings(written, TransferDirection::Export)),
                  TransferDirection::Export),
              SettingsRead::Read);
    // Fields the structure lacks, and a field without its table, give unbound columns.
    ASSERT_EQ(read.exportColumns.size(), 5u);
    EXPECT_TRUE(read.exportColumns[0].IsFieldSource());
    for (size_t index = 2; index < 5; ++index) EXPECT_FALSE(read.exportColumns[index].HasSource());
}

TEST_F(TransferSettings, ImportColumnsAreReboundInOrderAndSurplusEntriesAdded) {
    ImportExportSession written(false);
    written.tableNumber = 2;
    for (FieldNumber field = 1; field <= 5; ++field)
        written.importColumns.push_back(
            {.table = 2, .fieldNumber = field, .width = static_cast<int16_t>(field * 10)});
    const std::string bytes = WriteTransferSettings(written, TransferDirection::Import);
    ImportExportSession read(false);
    // Three columns meet five stored entries. The first three are bound in place and the other two
    // appended, so the last column has field 5 and width 5 * 10 = 50.
    read.importColumns = {{.type = FieldType::Real, .name = "a"}, {.name = "b"}, {.name = "c"}};
    ASSERT_EQ(ReadTransferSettings(read, BytesOf(bytes), TransferDirection::Import),
              SettingsRead::Read);
    ASSERT_EQ(read.importColumns.size(), 5u);
    // The file's type and name stay; the settings bind and size the columns.
    EXPECT_EQ(read.importColumns[0].type, FieldType::Real);
    EXPECT_EQ(read.importColumns[0].name, "a");
    EXPECT_EQ(read.importColumns[4].fieldNumber, 5);
    EXPECT_EQ(read.importColumns[4].width, 50);
}

TEST_F(TransferSettings, ADocumentThatSaveWroteLoadsAgain) {
    const std::string path = FileNamed("mine.kzs").string();
    ASSERT_EQ(SaveSettingsDocument(Changed(), TransferDirection::Export, PString255(path)),
              kNoError);
    ImportExportSession read(false);
    ASSERT_EQ(LoadSettingsDocument(read, TransferDirection::Export, PString255(path)), kNoError);
    EXPECT_TRUE(read.settingsLoaded);
    EXPECT_EQ(Shown(read), Shown(Changed()));
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before it is loaded.
    std::ofstream(FileNamed("other.txt")) << "not settings";
    EXPECT_EQ(LoadSettingsDocument(read, TransferDirection::Export,
                                   PString255(FileNamed("other.txt").string())),
              kNotThisFormat);
}

}  // namespace
}  // namespace kz
