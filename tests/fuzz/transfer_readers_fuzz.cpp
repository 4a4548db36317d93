#include <gtest/gtest.h>

#include "fuzz/fuzzer.h"
#include "impexp/delimited_text.h"
#include "impexp/spreadsheet_formats.h"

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
void ExpectSoundDecoding(const DecodedFile& decoded) {
    if (decoded.code == kNotThisFormat) {
        EXPECT_TRUE(decoded.rows.empty());
    }
    if (decoded.code == kEndOfFile) {
        EXPECT_GT(decoded.damagedLine, 0);
    }
    for (const TransferRow& row : decoded.rows)
        for (const std::string& value : row) ASSERT_LE(value.size(), kMaxTransferValueLength);
}

TEST(TransferReadersFuzz, Spreadsheets) {
    const std::vector<FieldType> types{FieldType::Alpha, FieldType::Real};
    const std::vector<TransferRow> rows{{"a \"b\"; c", "1.5"}, {"", ""}};
    std::string dif, sylk;
    EncodeDifFile(rows, types, TextPlatform::Windows, dif);
    EncodeSylkFile(rows, types, TextPlatform::Macintosh, sylk);
    Fuzz("spreadsheets", {Sample(dif), Sample(sylk)}, [](ByteSpan input) {
        ExpectSoundDecoding(DecodeDifFile(input));
        ExpectSoundDecoding(DecodeSylkFile(input));
    });
}

}  // namespace
}  // namespace kz::test
