#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "impexp/formats/dbase_format.h"
#include "impexp/formats/delimited_text.h"
#include "impexp/formats/fixed_width_text.h"
#include "impexp/formats/kzie_format.h"
#include "impexp/formats/spreadsheet_formats.h"
#include "impexp/transfer_settings.h"

namespace kz::test {
namespace {

ByteVector Sample(std::string_view text) {
    return ByteVector(text.begin(), text.end());
}

// Every record that a reader gives holds values within their limit, and the reader ends.
TEST(TransferReadersFuzz, DelimitedText) {
    const std::vector<ByteVector> samples{
        Sample("Name\tAge\r\nAda\t41\r\n\r\nBob\t\r\n"),
        Sample("a;b||c;;d||"),
        Sample("caf\xE9\tx\ny\n"),
    };
    Fuzz("delimited-text", samples, [](ByteSpan input) {
        for (const TextDelimiters& delimiters :
             {TextDelimiters{"\t", "\r"}, TextDelimiters{";", "||"}, TextDelimiters{"", "\r\n"}}) {
            DelimitedTextReader reader(input, delimiters, DetectPlatform(input));
            TransferRow row;
            size_t records = 0;
            while (reader.ReadRecord(row)) {
                ASSERT_LE(++records, input.size());
                for (const std::string& value : row)
                    ASSERT_LE(value.size(), kMaxTransferValueLength);
            }
            EXPECT_EQ(reader.Position(), input.size());
        }
    });
}

// A damaged file keeps whole records only, and a file that is not of the format gives none.
// Damage is placed at a line from `firstLine` on.
void ExpectSoundDecoding(const DecodedFile& decoded, int32_t firstLine = 1) {
    if (decoded.code == kNotThisFormat) {
        EXPECT_TRUE(decoded.rows.empty());
    }
    if (decoded.code == kEndOfFile) {
        EXPECT_GE(decoded.damagedLine, firstLine);
    }
    for (const TransferRow& row : decoded.rows)
        for (const std::string& value : row) ASSERT_LE(value.size(), kMaxTransferValueLength);
}

TEST(TransferReadersFuzz, SpreadsheetsAndDbase) {
    const std::vector<FieldType> types{FieldType::Alpha, FieldType::Real};
    const std::vector<TransferRow> rows{{"a \"b\"; c", "1.5"}, {"", ""}};
    std::string dif, sylk, dbase;
    EncodeDifFile(rows, types, TextPlatform::Windows, dif);
    EncodeSylkFile(rows, types, TextPlatform::Macintosh, sylk);
    EXPECT_EQ(EncodeDbaseFile({DbaseColumnFor("Name", FieldType::Alpha, 12),
                               DbaseColumnFor("Score", FieldType::Real, 0)},
                              rows, Date{1, 1, 2024}, dbase),
              kNoError);
    Fuzz("spreadsheets", {Sample(dif), Sample(sylk), Sample(dbase)}, [](ByteSpan input) {
        ExpectSoundDecoding(DecodeDifFile(input));
        ExpectSoundDecoding(DecodeSylkFile(input));
        const DecodedDbaseFile dbase = DecodeDbaseFile(input);
        // A damaged dBASE header is its record 0.
        ExpectSoundDecoding(dbase.file, 0);
        for (const TransferRow& row : dbase.file.rows) ASSERT_EQ(row.size(), dbase.columns.size());
    });
}

// Fixed widths, the interchange file and settings streams: each reader keeps within its input.
TEST(TransferReadersFuzz, FixedWidthInterchangeAndSettings) {
    std::string kzie;
    std::vector<ValueRow> values(2);
    values[0].push_back(OwnedValue::OfText("Ann"));
    values[1].push_back(OwnedValue::OfReal(2.5));
    EXPECT_EQ(EncodeKzieFile({{"Name", FieldType::Alpha}}, values, kzie), kNoError);
    ImportExportSession session(false);
    session.tableNumber = 1;
    session.exportColumns = {{.variable = "v", .width = 4, .formatText = "###"}};
    const std::string settings = WriteTransferSettings(session, TransferDirection::Export);
    const std::string fixed = "Name  Age\r\nAnn    12\r\nBob     7\r\n";
    Fuzz("fixed-interchange-settings", {Sample(kzie), Sample(settings), Sample(fixed)},
         [](ByteSpan input) {
             const DecodedKzieFile decoded = DecodeKzieFile(input);
             for (const ValueRow& row : decoded.rows) ASSERT_EQ(row.size(), decoded.columns.size());
             const int16_t widths[] = {6, 3, 0, 300};
             for (const TransferRow& row : DecodeFixedWidthFile(input, widths, 2, ' ', ' ').rows)
                 ASSERT_EQ(row.size(), std::size(widths));
             int32_t firstLine = 1;
             if (LooksFixedWidth(input, firstLine)) {
                 ASSERT_LE(firstLine, 2);
             }
             ImportExportSession read(false);
             if (ReadTransferSettings(read, input, TransferDirection::Export) ==
                 SettingsRead::Read) {
                 ASSERT_LE(read.delimiters.field.size(), 3u);
                 ASSERT_LE(read.titleText.size(), 255u);
             }
         });
}

}  // namespace
}  // namespace kz::test
