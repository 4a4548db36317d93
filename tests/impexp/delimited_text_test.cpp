/*
 * Checks how delimited text is split into records and written back. ReadAll drives a
 * DelimitedTextReader over a text until it reports no further record, and the tests compare the
 * rows it gathered. The writer is checked on its exact bytes and then through the reader, and
 * DetectPlatform on its own.
 */
#include "impexp/formats/delimited_text.h"

#include <gtest/gtest.h>

namespace kz {
namespace {

ByteSpan BytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

std::vector<TransferRow> ReadAll(std::string_view text, const TextDelimiters& delimiters,
                                 TextPlatform platform = TextPlatform::Macintosh) {
    DelimitedTextReader reader(BytesOf(text), delimiters, platform);
    std::vector<TransferRow> rows;
    TransferRow row;
    while (reader.ReadRecord(row)) rows.push_back(row);
    return rows;
}

const TextDelimiters kTabAndReturn{"\t", "\r"};

TEST(DelimitedText, EveryPlatformsLineEndsEndARecord) {
    const std::vector<TransferRow> expected{{"a", "1"}, {"b", "2"}};
    for (const char* text : {"a\t1\rb\t2\r", "a\t1\nb\t2\n", "a\t1\r\nb\t2\r\n", "a\t1\r\nb\t2"}) {
        EXPECT_EQ(ReadAll(text, kTabAndReturn), expected) << text;
        // A lone return or line feed ends a record even when the pair is asked for, and the pair
        // makes no empty record when only a return is.
        EXPECT_EQ(ReadAll(text, {"\t", "\r\n"}), expected) << text;
    }
}

TEST(DelimitedText, RecordsOfUnevenShape) {
    const struct {
        const char* text;
        std::vector<TransferRow> rows;
    } cases[] = {
        // An empty line inside is a record of empty values; an empty last line is none.
        {"a\tb\r\rc\r", {{"a", "b"}, {""}, {"c"}}},
        {"a\t\t\r", {{"a", "", ""}}},
        {"", {}},
        {"\r", {{""}}},
        {"only", {{"only"}}},
    };
    for (const auto& [text, rows] : cases) EXPECT_EQ(ReadAll(text, kTabAndReturn), rows) << text;
}

TEST(DelimitedText, DelimitersOfSeveralCharactersAndOfNoLineEnd) {
    // Matching goes from the left: of the three colons the first two are the delimiter and the
    // third begins the next value.
    EXPECT_EQ(ReadAll("a::b;;c:::d;;", {"::", ";;"}),
              (std::vector<TransferRow>{{"a", "b"}, {"c", ":d"}}));
    // The running match starts again on a mismatch: ";x;;" ends the value after ";x".
    EXPECT_EQ(ReadAll(";x;;y", {",", ";;"}), (std::vector<TransferRow>{{";x"}, {"y"}}));
}

TEST(DelimitedText, AValueIsCutAtTheLengthOfAText) {
    const std::string text = std::string(40000, 'x') + "\ty\r";
    const std::vector<TransferRow> rows = ReadAll(text, kTabAndReturn);
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_EQ(rows[0].size(), 2u);
    EXPECT_EQ(rows[0][0].size(), kMaxTransferValueLength);
    // What exceeds the limit is skipped up to the tab, so the next value still starts in its
    // place.
    EXPECT_EQ(rows[0][1], "y");
}

TEST(DelimitedText, WritingPutsSpacesForDelimitersAndConvertsTheCharacterSet) {
    std::string out;
    // "\x8E" is e acute in the engine's character set, "\xE9" on Windows.
    DelimitedTextWriter({"\t", "\r\n"}, TextPlatform::Windows)
        .WriteRecord(out, {"a\tb", "line\rtwo\nthree", "caf\x8E"});
    EXPECT_EQ(out, "a b\tline two three\tcaf\xE9\r\n");
    // The replaced delimiters come back as spaces, so such values do not survive the round trip.
    EXPECT_EQ(ReadAll(out, {"\t", "\r\n"}, TextPlatform::Windows),
              (std::vector<TransferRow>{{"a b", "line two three", "caf\x8E"}}));
}

TEST(DelimitedText, ThePlatformIsTheLineEndOfTheFirstLine) {
    EXPECT_EQ(DetectPlatform(BytesOf("a\r\nb\r")), TextPlatform::Windows);
    EXPECT_EQ(DetectPlatform(BytesOf("a\rb\r\n")), TextPlatform::Macintosh);
    EXPECT_EQ(DetectPlatform(BytesOf("a\nb\n")), TextPlatform::Macintosh);
    // The return is the last byte here, with nothing after it to look at.
    EXPECT_EQ(DetectPlatform(BytesOf("a\r")), TextPlatform::Macintosh);
}

}  // namespace
}  // namespace kz
