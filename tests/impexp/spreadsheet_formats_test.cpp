#include "impexp/formats/spreadsheet_formats.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

using Rows = std::vector<TransferRow>;

ByteSpan BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

const std::vector<FieldType> kTypes{FieldType::Alpha, FieldType::Real, FieldType::Text};

struct Format {
    const char* name;
    void (*encode)(const Rows&, std::span<const FieldType>, TextPlatform, std::string&);
    DecodedFile (*decode)(ByteSpan);
};
const Format kFormats[] = {{"DIF", EncodeDifFile, DecodeDifFile},
                           {"SYLK", EncodeSylkFile, DecodeSylkFile}};

TEST(SpreadsheetFormats, WhatIsWrittenReadsBackTheSame) {
    // "\x8E" is e acute in the engine's character set.
    const Rows rows{{"say \"hi\"; then", "12.5", std::string(600, 'x')},
                    {"", "", ""},
                    {"caf\x8E", "-3", "a;b"}};
    for (const Format& format : kFormats) {
        for (const TextPlatform platform : {TextPlatform::Windows, TextPlatform::Macintosh}) {
            std::string file;
            format.encode(rows, kTypes, platform, file);
            const DecodedFile decoded = format.decode(BytesOf(file));
            EXPECT_EQ(decoded.code, kNoError) << format.name;
            EXPECT_EQ(decoded.rows, rows) << format.name << "\n" << file;
        }
    }
}

TEST(SpreadsheetFormats, DifAsOtherProgramsWriteIt) {
    const char* file =
        "TABLE\n0,1\n\"sheet\"\nVECTORS\n0,2\n\"\"\nTUPLES\n0,2\n\"\"\nLABEL\n1,0\n\"x\"\n"
        "DATA\n0,0\n\"\"\n-1,0\nBOT\n1,0\n\"Ann\"\n0,7\nV\n-1,0\nBOT\n1,0\n\"\"\n0,0\nNA\n"
        "-1,0\nEOD\n";
    const DecodedFile decoded = DecodeDifFile(BytesOf(file));
    EXPECT_EQ(decoded.code, kNoError);
    EXPECT_EQ(decoded.rows, (Rows{{"Ann", "7"}, {"", ""}}));
    EXPECT_EQ(DecodeDifFile(BytesOf("VECTORS\n0,2\n\"\"\n")).code, kNotThisFormat);
    EXPECT_EQ(DecodeDifFile(BytesOf("TABLE\n0,1\n\"\"\nDATA\n0,0\n\"\"\n")).code, kNotThisFormat);
}

// Spreadsheets write a boolean cell as a number whose value line says TRUE or FALSE.
TEST(SpreadsheetFormats, DifBooleansReadAsTheirNumbers) {
    const char* file =
        "TABLE\n0,1\n\"\"\nVECTORS\n0,2\n\"\"\nTUPLES\n0,2\n\"\"\nDATA\n0,0\n\"\"\n"
        "-1,0\nBOT\n0,1\nTRUE\n0,0\nFALSE\n-1,0\nBOT\n0,0\nERROR\n0,1\nTRUE\n-1,0\nEOD\n";
    const DecodedFile decoded = DecodeDifFile(BytesOf(file));
    EXPECT_EQ(decoded.code, kNoError);
    EXPECT_EQ(decoded.rows, (Rows{{"1", "0"}, {"", "1"}}));
}

TEST(SpreadsheetFormats, SylkAsOtherProgramsWriteIt) {
    // Format lines between the cells, cells of a row out of order, rows left out, a cell that names
    // its column before its row.
    const char* file =
        "ID;PXYZ;N;E\r\nP;PGeneral\r\nF;P0;DG0G8;M255\r\nC;Y1;X3;K\"c;d\"\r\nC;X1;K\"a\"b\"\r\n"
        "C;X2;K4.5\r\nC;Y3;X2;K\"z;;\"\r\nC;X3;Y5;K\"two\nlines\"\r\nE\r\n";
    const DecodedFile decoded = DecodeSylkFile(BytesOf(file));
    EXPECT_EQ(decoded.code, kNoError);
    // Quotes inside a string are as they are, a semicolon is doubled, and a line end goes on.
    EXPECT_EQ(decoded.rows,
              (Rows{{"a\"b", "4.5", "c;d"}, {}, {"", "z;"}, {}, {"", "", "two\rlines"}}));
    EXPECT_EQ(DecodeSylkFile(BytesOf("C;Y1;X1;K1\r\nE\r\n")).code, kNotThisFormat);
}

// A file cut anywhere gives some of the whole records before the cut, and says so.
TEST(SpreadsheetFormats, ACutFileKeepsTheRecordsBeforeTheCut) {
    const Rows rows{{"one", "1", "first"}, {"two", "2", "second"}, {"three", "3", "third"}};
    for (const Format& format : kFormats) {
        std::string file;
        format.encode(rows, kTypes, TextPlatform::Windows, file);
        for (size_t length = 0; length + 3 < file.size(); ++length) {
            const DecodedFile decoded = format.decode(BytesOf(file).first(length));
            ASSERT_LE(decoded.rows.size(), rows.size());
            EXPECT_NE(decoded.code, kNoError) << format.name << " cut at " << length;
            for (size_t index = 0; index < decoded.rows.size(); ++index)
                EXPECT_EQ(decoded.rows[index], rows[index]) << format.name << " cut at " << length;
        }
    }
}

TEST(SpreadsheetFormats, DamageIsReportedWithItsLine) {
    const DecodedFile sylk = DecodeSylkFile(BytesOf("ID;P\nC;Y1;X1;K1\nC;Y2;X0;K2\nE\n"));
    EXPECT_EQ(sylk.code, kEndOfFile);
    EXPECT_EQ(sylk.damagedLine, 3);
    EXPECT_EQ(sylk.rows, (Rows{{"1"}}));
    const DecodedFile dif = DecodeDifFile(
        BytesOf("TABLE\n0,1\n\"\"\nVECTORS\n0,1\n\"\"\nTUPLES\n0,1\n\"\"\nDATA\n0,0\n\"\"\n"
                "-1,0\nBOT\n0,1\nV\nbroken\n"));
    EXPECT_EQ(dif.code, kEndOfFile);
    EXPECT_EQ(dif.damagedLine, 17);
    EXPECT_TRUE(dif.rows.empty());
}

}  // namespace
}  // namespace kz
