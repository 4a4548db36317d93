/*
 * Checks fixed-width text and the KZIE interchange format on bytes held in memory, with no file on
 * disk. The fixed-width tests pad single values, recognise a file, find its columns and decode its
 * rows. The interchange tests encode rows through one helper and decode the result; two of them
 * change header bytes in between to reach cases the encoder does not produce.
 */
#include <gtest/gtest.h>

#include "impexp/formats/fixed_width_text.h"
#include "impexp/formats/kzie_format.h"
#include "language/streams/value_stream.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// The span only points into the text, so a temporary string passed here lasts just until the end
// of the calling statement.
ByteSpan BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

TEST(FixedWidthText, ValuesAreCutAndPaddedByTheirType) {
    // The first pad fills text on the right, the second fills numbers on the left and the third
    // fills dates and booleans on the left. A number is padded as plain text, so "-5" in six
    // places keeps its sign next to the digit. A picture adds nothing, not even pads.
    const FixedWidthPads pads{'_', '0', '*'};
    const struct {
        FieldType type;
        int16_t width;
        const char* value;
        const char* expected;
    } cases[] = {
        {FieldType::Alpha, 6, "abcdefghij", "abcdef"},
        {FieldType::Alpha, 6, "ab", "ab____"},
        {FieldType::Text, 4, "x", "x___"},
        {FieldType::Real, 6, "123", "000123"},
        {FieldType::EightByte, 6, "-5", "0000-5"},
        {FieldType::Date, 10, "1/2/2024", "**1/2/2024"},
        {FieldType::Boolean, 6, "True", "**True"},
        {FieldType::Picture, 6, "abc", ""},
    };
    for (const auto& [type, width, value, expected] : cases) {
        std::string out;
        AppendFixedWidthValue(out, value, {type, width}, pads);
        EXPECT_EQ(out, expected) << value;
    }
}

std::string Lines(int count, std::string_view line, std::string_view end = "\r\n") {
    std::string text;
    for (int index = 0; index < count; ++index) text += std::string(line) + std::string(end);
    return text;
}

TEST(FixedWidthText, OnlyAHundredAndTwoLinesOfOneLengthAreFixedWidth) {
    int32_t firstLine = 1;
    EXPECT_TRUE(LooksFixedWidth(BytesOf(Lines(102, "Ann   12")), firstLine));
    EXPECT_EQ(firstLine, 1);
    EXPECT_FALSE(LooksFixedWidth(BytesOf(Lines(50, "Ann   12")), firstLine));
    // These lines are equally long too; the tab is what rules them out, since line feeds alone are
    // accepted below.
    EXPECT_FALSE(LooksFixedWidth(BytesOf(Lines(102, "Ann\t  12", "\n")), firstLine));
    // A first line of another length is the title.
    EXPECT_TRUE(LooksFixedWidth(BytesOf("Name  Age\n" + Lines(102, "Ann   12", "\n")), firstLine));
    EXPECT_EQ(firstLine, 2);
}

TEST(FixedWidthText, ColumnsComeFromTheRunsOfPadsAndValuesFromTheirWidths) {
    // A column runs up to the start of the next heading, pads included: "First name" and three
    // spaces make 13. The single space inside that heading does not split it.
    const std::vector<FixedWidthHeading> columns =
        FixedWidthColumnsOfLine("First name   Age   Born      ", ' ');
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].name, "First name");
    EXPECT_EQ(columns[0].width, 13);
    EXPECT_EQ(columns[1].width, 6);
    EXPECT_EQ(columns[2].width, 10);
    const int16_t widths[] = {13, 6, 10};
    const std::string text = "First name   Age   Born\r\nAda Lovelace    41 12/10/1815\r\nBo\r\n";
    const DecodedFile decoded = DecodeFixedWidthFile(BytesOf(text), widths, 2, ' ', ' ');
    EXPECT_EQ(decoded.rows,
              (std::vector<TransferRow>{{"Ada Lovelace", "41", "12/10/1815"}, {"Bo", "", ""}}));
}

ValueRow Values(std::string_view text, int32_t number) {
    ValueRow row;
    row.push_back(OwnedValue::OfText(text));
    row.push_back(OwnedValue::OfLongint(number));
    return row;
}

std::string Encoded(const std::vector<ValueRow>& rows) {
    std::string out;
    // EXPECT is needed here because ASSERT returns without a value, which a function returning a
    // string cannot do.
    EXPECT_EQ(
        EncodeKzieFile({{"Name", FieldType::Alpha}, {"Count", FieldType::Longint}}, rows, out),
        kNoError);
    return out;
}

TEST(InterchangeFile, EveryValueComesBackWithItsType) {
    std::vector<ValueRow> rows;
    rows.push_back(Values("Ad\x8E", 41));
    ValueRow mixed;
    // The length is given because the bytes begin with a zero, where a plain literal would end.
    // This row also puts a blob and a real under Alpha and Longint columns, so each value must
    // carry its own type.
    mixed.push_back(OwnedValue::OfBlob(NewHandleFrom(BytesOf(std::string("\0\1\2", 3)))));
    mixed.push_back(OwnedValue::OfReal(0.1));
    rows.push_back(std::move(mixed));
    const std::string file = Encoded(rows);
    EXPECT_EQ(file.substr(0, 4), "KZIE");
    const DecodedKzieFile decoded = DecodeKzieFile(BytesOf(file));
    ASSERT_EQ(decoded.code, kNoError);
    ASSERT_EQ(decoded.columns.size(), 2u);
    EXPECT_EQ(decoded.columns[1].title, "Count");
    EXPECT_EQ(decoded.columns[1].type, FieldType::Longint);
    ASSERT_EQ(decoded.rows.size(), 2u);
    EXPECT_EQ(GetValueCellText(*decoded.rows[0][0]), "Ad\x8E");
    EXPECT_EQ(GetValueCellLong(*decoded.rows[0][1]), 41);
    EXPECT_EQ(decoded.rows[1][0]->type, ValueType::Blob);
    EXPECT_EQ(decoded.rows[1][0]->block.size, 3);
    EXPECT_EQ(GetValueCellReal(*decoded.rows[1][1]), 0.1);
}

TEST(InterchangeFile, ShortAndDamagedFilesKeepTheRecordsBefore) {
    std::vector<ValueRow> rows;
    for (int index = 0; index < 3; ++index) rows.push_back(Values("v", index));
    std::string file = Encoded(rows);
    // The header declares five records; three blocks follow.
    file[17] = 5;
    EXPECT_EQ(DecodeKzieFile(BytesOf(file)).rows.size(), 3u);
    // A block length beyond the end of the file is damage, not a read past it.
    const DecodedKzieFile cut = DecodeKzieFile(BytesOf(file).first(file.size() - 2));
    EXPECT_EQ(cut.code, kEndOfFile);
    // Records count from 1: the third block has lost its last two bytes, and the two whole ones
    // before it are kept.
    EXPECT_EQ(cut.damagedRecord, 3);
    EXPECT_EQ(cut.rows.size(), 2u);
    EXPECT_EQ(DecodeKzieFile(BytesOf("KZIE\0\0\0\0\0\0\0\0")).code, kNotThisFormat);
}

TEST(InterchangeFile, ValuesOfABigEndianWriterReadTheSame) {
    // With no rows the file stops where the first record would begin, so a block can be appended
    // by hand once byte 17 raises the record count to 1.
    std::string file = Encoded({});
    file[12] = 0;
    file[17] = 1;
    GrowBuffer buffer;
    ASSERT_EQ(InitGrowBuffer(buffer, true), kNoError);
    ASSERT_EQ(WriteValueToGrowBuffer(buffer, *OwnedValue::OfText("big")), kNoError);
    ASSERT_EQ(WriteValueToGrowBuffer(buffer, *OwnedValue::OfLongint(70000)), kNoError);
    const std::span<const uint8_t> block = GrowBufferBytes(buffer);
    ByteWriter length;
    length.U32(static_cast<uint32_t>(block.size()));
    file += AsText(length.View());
    file += AsText(block);
    // The block is a view of the buffer's memory, so the buffer is freed only after its bytes are
    // in the file.
    FreeGrowBuffer(buffer);
    const DecodedKzieFile decoded = DecodeKzieFile(BytesOf(file));
    ASSERT_EQ(decoded.rows.size(), 1u);
    EXPECT_EQ(GetValueCellText(*decoded.rows[0][0]), "big");
    EXPECT_EQ(GetValueCellLong(*decoded.rows[0][1]), 70000);
}

}  // namespace
}  // namespace kz
