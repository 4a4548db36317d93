/*
 * Checks the dBASE encoder and decoder both apart and against each other. The encoder's output is
 * examined byte by byte at offsets worked out from the layout, then fed back to the decoder. The
 * decoder also gets files from HandWritten, which builds them without the encoder, so that a
 * mistake common to both directions shows. The tests share no state, but the bytes decoded must
 * outlive the span BytesOf makes of them.
 */
#include "impexp/formats/dbase_format.h"

#include <gtest/gtest.h>

#include "language/formats/date_formats.h"

namespace kz {
namespace {

using Rows = std::vector<TransferRow>;

ByteSpan BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

uint32_t Little(std::string_view bytes, size_t at, int count) {
    uint32_t value = 0;
    // Starts from the highest byte, so that the first one in the file ends up lowest: 0x61 0x00
    // gives 97.
    for (int index = count - 1; index >= 0; --index)
        value = value << 8 | static_cast<uint8_t>(bytes[at + index]);
    return value;
}

// A file as another program writes it: fields of (name, letter, width, decimals), records with
// their deletion mark first.
std::string HandWritten(const std::vector<std::tuple<std::string, char, int, int>>& fields,
                        const std::vector<std::string>& records) {
    int recordLength = 1;
    for (const auto& field : fields) recordLength += std::get<2>(field);
    std::string out;
    out += '\x03';
    out += "\x7C\x01\x02";
    for (const uint32_t value : {static_cast<uint32_t>(records.size())})
        for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>(value >> shift);
    // 32 bytes of fixed header, 32 for each descriptor and one for the closing 0x0D: five fields
    // give 193.
    const int headerLength = 32 * static_cast<int>(fields.size()) + 33;
    out += static_cast<char>(headerLength & 0xFF);
    out += static_cast<char>(headerLength >> 8);
    out += static_cast<char>(recordLength & 0xFF);
    out += static_cast<char>(recordLength >> 8);
    out.append(20, '\0');
    for (const auto& [name, letter, width, decimals] : fields) {
        std::string descriptor = name;
        // Pads a short name with zeros and cuts a long one, since the letter must stand at offset
        // 11 and the width at 16.
        descriptor.resize(11, '\0');
        descriptor += letter;
        descriptor.append(4, '\0');
        descriptor += static_cast<char>(width);
        descriptor += static_cast<char>(decimals);
        descriptor.append(14, '\0');
        out += descriptor;
    }
    out += '\x0D';
    // Nothing checks the lengths: each record has to be recordLength bytes already, or those after
    // it are read out of step.
    for (const std::string& record : records) out += record;
    out += '\x1A';
    return out;
}

TEST(DbaseFormat, TheHeaderIsLaidOutForOtherPrograms) {
    const std::vector<DbaseColumn> columns{
        DbaseColumnFor("Name of the person", FieldType::Alpha, 20),
        DbaseColumnFor("Score", FieldType::Real, 0)};
    std::string file;
    ASSERT_EQ(EncodeDbaseFile(columns, {{"Ada", "12.5"}, {"Bob", "-3"}}, Date{2, 1, 2024}, file),
              kNoError);
    EXPECT_EQ(file[0], '\x03');
    // The day comes first in Date but last in the file, and 2024 is written as 24, or 0x18.
    EXPECT_EQ(file.substr(1, 3), "\x18\x01\x02");
    EXPECT_EQ(Little(file, 4, 4), 2u);
    EXPECT_EQ(Little(file, 8, 2), 97u);
    EXPECT_EQ(Little(file, 10, 2), 37u);
    // Ten characters of the name are kept; the explicit length 11 keeps the closing zero in the
    // expected string.
    EXPECT_EQ(file.substr(32, 11), std::string("Name of th\0", 11));
    EXPECT_EQ(file[43], 'C');
    EXPECT_EQ(file[48], '\x14');
    // A real is a number with the decimals its values need, so that other programs read them.
    EXPECT_EQ(file[64 + 11], 'N');
    // "12.5" needs one decimal and the whole column takes it, so "-3" is written as "-3.0".
    EXPECT_EQ(file[64 + 17], '\x01');
    EXPECT_EQ(file[96], '\x0D');
    EXPECT_EQ(file.substr(97, 37), " Ada                             12.5");
    EXPECT_EQ(file.substr(97 + 37, 37), " Bob                             -3.0");
    EXPECT_EQ(file.size(), 97u + 2 * 37 + 1);
    EXPECT_EQ(file.back(), '\x1A');
}

TEST(DbaseFormat, WhatIsWrittenReadsBackTheSame) {
    const std::string day = DateToText(Date{31, 12, 1983}, 0);
    const std::string yes = BooleanToText(true).ToString();
    const std::string no = BooleanToText(false).ToString();
    const std::vector<DbaseColumn> columns{
        DbaseColumnFor("Name", FieldType::Alpha, 30), DbaseColumnFor("Age", FieldType::Longint, 0),
        DbaseColumnFor("Born", FieldType::Date, 0), DbaseColumnFor("Member", FieldType::Boolean, 0),
        DbaseColumnFor("Big", FieldType::EightByte, 0)};
    // "\x8E" is e acute in the engine's character set.
    const Rows rows{{"Ad\x8Ele", "41", day, yes, "-9000000000"}, {"", "0", "", no, "0"}};
    std::string file;
    ASSERT_EQ(EncodeDbaseFile(columns, rows, Date{1, 1, 2024}, file), kNoError);
    // Reading back could succeed even if no conversion took place, so the Windows letter is looked
    // for in the bytes themselves.
    EXPECT_NE(file.find("Ad\xE9le"), std::string::npos);
    const DecodedDbaseFile decoded = DecodeDbaseFile(BytesOf(file));
    EXPECT_EQ(decoded.file.code, kNoError);
    EXPECT_EQ(decoded.file.rows,
              (Rows{{"Ad\x8Ele", "41", day, yes, "-9000000000"}, {"", "0", "", no, "0"}}));
    ASSERT_EQ(decoded.columns.size(), 5u);
    EXPECT_EQ(decoded.columns[1].type, FieldType::Longint);
    EXPECT_EQ(decoded.columns[2].type, FieldType::Date);
}

TEST(DbaseFormat, FilesOfOtherProgramsImport) {
    const auto record = [](char mark, std::string name, std::string price, std::string count,
                           char ok, std::string notes) {
        name.resize(5, ' ');
        notes.resize(200, ' ');
        // The sizes are unsigned: a price over 6 characters or a count over 4 would wrap round to
        // a huge fill.
        return mark + name + std::string(6 - price.size(), ' ') + price +
               std::string(4 - count.size(), ' ') + count + ok + notes;
    };
    const std::string file = HandWritten(
        {{"NAME", 'C', 5, 0},
         {"PRICE", 'N', 6, 2},
         {"COUNT", 'N', 4, 0},
         {"OK", 'L', 1, 0},
         {"NOTES", 'C', 200, 0}},
        {record(' ', "Ann", "12.50", "7", 'y', ""), record('*', "Gone", "99.00", "1", 'T', ""),
         record(' ', "Ben", "0.25", "-12", '?', std::string(199, 'n'))});
    const DecodedDbaseFile decoded = DecodeDbaseFile(BytesOf(file));
    EXPECT_EQ(decoded.file.code, kNoError);
    const std::string yes = BooleanToText(true).ToString();
    // Lower-case 'y' counts as true, while '?' gives false.
    const std::string no = BooleanToText(false).ToString();
    // The deleted record is passed over.
    EXPECT_EQ(decoded.file.rows, (Rows{{"Ann", "12.50", "7", yes, ""},
                                       {"Ben", "0.25", "-12", no, std::string(199, 'n')}}));
    // The letter alone does not settle the type: 'N' is Real with 2 decimals and Longint with
    // none, 'C' is Alpha at width 5 and Text at 200.
    const FieldType expected[] = {FieldType::Alpha, FieldType::Real, FieldType::Longint,
                                  FieldType::Boolean, FieldType::Text};
    ASSERT_EQ(decoded.columns.size(), std::size(expected));
    for (size_t index = 0; index < std::size(expected); ++index)
        EXPECT_EQ(decoded.columns[index].type, expected[index]) << index;
}

TEST(DbaseFormat, DamageAndNumbersTooWide) {
    const std::string file = HandWritten({{"NAME", 'C', 3, 0}}, {" Ann", " Bob", " Cyd"});
    // Takes away "yd" and the end mark, which leaves the third record 2 of its 4 bytes.
    const DecodedDbaseFile cut = DecodeDbaseFile(BytesOf(file).first(file.size() - 3));
    EXPECT_EQ(cut.file.code, kEndOfFile);
    EXPECT_EQ(cut.file.damagedLine, 3);
    EXPECT_EQ(cut.file.rows, (Rows{{"Ann"}, {"Bob"}}));
    // 40 bytes end inside the only descriptor, as the whole header takes 65.
    EXPECT_EQ(DecodeDbaseFile(BytesOf(file).first(40)).file.code, kEndOfFile);
    EXPECT_EQ(DecodeDbaseFile(BytesOf("\x83rest of a file with memos.......")).file.code,
              kNotThisFormat);
    std::string out;
    // Twelve digits are refused instead of being shortened to fit the column.
    EXPECT_EQ(EncodeDbaseFile({DbaseColumnFor("N", FieldType::Longint, 0)}, {{"123456789012"}},
                              Date{1, 1, 2024}, out),
              kBadParameter);
}

}  // namespace
}  // namespace kz
