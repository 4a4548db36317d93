/*
 * Checks the length-prefixed string routines, the character codes and the number-to-text
 * conversions against literal results. Most cases are chosen for their edges: a full buffer, a
 * position past the end, an empty search text. Many calls pass the same buffer as source and
 * destination, so a routine that wrote before it had finished reading would give a wrong result
 * here.
 */
#include <gtest/gtest.h>

#include "foundation/text/characters.h"
#include "foundation/text/number_text.h"
#include "foundation/text/pstrings.h"
#include "platform/four_char_code.h"

namespace kz {
namespace {

TEST(PStrings, CopiesAndJoinsAreCutToFit) {
    PString255 text = "engine";
    // A limit of 0 leaves text as it was, or the next call could not find "eng" in it. The limit
    // of 4 keeps three characters.
    PStrCopyMax("other", text, 0);
    PStrCopyMax(text, text, 4);
    EXPECT_EQ(text.View(), "eng");
    // text is read twice while it is also the destination, so both copies must come from its old
    // content.
    PStrJoin(text, '<', text, std::string("-"), text, ">");
    EXPECT_EQ(text.View(), "<eng-eng>");

    PString<4> small;
    // Five characters go into room for four, so the 'e' is dropped without an error.
    PStrJoin(small, "abc", 'd', 'e');
    EXPECT_EQ(small.View(), "abcd");
    // Positions count from 1. Position 3 of "engine" starts "gine", the count of 99 is clipped to
    // that, and the limit of 3 keeps two characters.
    PStrSubstringMax(text, 3, "engine", 3, 99);
    EXPECT_EQ(text.View(), "gi");
    PStrCopyRange(text, "engine", 9, 2);
    EXPECT_TRUE(text.empty());
}

TEST(PStrings, PrependingKeepsTheDestinationWhole) {
    const std::string a(200, 'a');
    const std::string b(200, 'b');
    PString255 text = b;
    // 200 and 200 characters exceed 255. Whichever operand is also the destination stays whole,
    // and the other is cut to 255 - 200 = 55, whether it comes first or second.
    PStrConcat(text, a, text);
    EXPECT_EQ(text.View(), a.substr(0, 55) + b);
    text = a;
    PStrConcat(text, text, b);
    EXPECT_EQ(text.View(), a + b.substr(0, 55));
}

TEST(PStrings, EditsClampTheirRanges) {
    const struct {
        void (*edit)(PStringRef);
        const char* expected;
    } cases[] = {
        {[](PStringRef s) { PStrInsert("XY", s, 2); }, "aXYb^c^"},
        {[](PStringRef s) { PStrInsert(s, s, 99); }, "ab^c^ab^c^"},
        {[](PStringRef s) { PStrDelete(s, 2, 2); }, "ac^"},
        {[](PStringRef s) { PStrDelete(s, 4, 99); }, "ab^"},
        {[](PStringRef s) { PStrDelete(s, 9, 1); }, "ab^c^"},
        {[](PStringRef s) { PStrReplaceCaret(s, s, s); }, "abab^c^c^"},
        {[](PStringRef s) { PStrTruncate(s, 2); }, "ab"},
        {[](PStringRef s) { s.Assign("  a\tb\r  "), CleanNameText(s); }, "a_b\r"},
    };
    // Each edit starts from a fresh "ab^c^". In the caret case only the first caret is replaced,
    // and the carets that come in with the replacement are not replaced in turn.
    for (const auto& [edit, expected] : cases) {
        PString255 text = "ab^c^";
        edit(text);
        EXPECT_EQ(text.View(), expected);
    }
}

TEST(PStrings, ComparesAndSearches) {
    // Bytes compare as unsigned, so 0xE9 ranks above 'z'. When one text is the start of the other,
    // the result is the difference in length: 2 - 5 = -3.
    EXPECT_EQ(PStrCompare("a\xE9", "az"), 1);
    EXPECT_EQ(PStrCompare("ab", "abcde"), -3);
    EXPECT_EQ(PStrPos("", "text"), 1);
    EXPECT_EQ(PStrPosScript("", "text"), 0);
    EXPECT_EQ(PStrPosScript("xt", "text"), 3);
    for (const bool twoByte : {false, true}) {
        TwoByteScript = twoByte;
        // The try at position 3 matches 'G' and fails on the second 'G', yet the search must go on
        // from 4, where the match lies.
        EXPECT_EQ(TextFindNoCase("GiN", "enGGine"), 4);
        EXPECT_EQ(TextFindNoCase("ENGINE", "engine"), 1);
        EXPECT_EQ(TextFindNoCase("engines", "engine"), 0);
    }
}

TEST(PStrings, ConvertsBothWaysInOneBuffer) {
    const std::string longest(255, 'x');
    PString255 text = longest;
    // 255 characters and a closing zero need the same 256 bytes as a length byte and 255
    // characters. Until the conversion back, the buffer has no length byte, so it is read through
    // cText.
    char* const cText = PStrToCStrInPlace(text.Stored());
    EXPECT_TRUE(CStrEqualsPStr(cText, longest));
    CStrToPStrInPlace(cText);
    EXPECT_EQ(text.View(), longest);
}

TEST(Characters, CodesTellAZeroCharacterFromTheEnd) {
    const std::string_view text("\0\xE9", 2);
    EXPECT_EQ(CharCodeAt(text, -1).code, 0);
    // A zero byte in the text gets code 1, which leaves code 0 to mean that there is no character
    // at that index.
    EXPECT_EQ(CharCodeAt(text, 0).code, 1);
    EXPECT_EQ(CharCodeAt(text, 1).code, 0xE9);
    EXPECT_EQ(CharCodeAt(text, 2).byteCount, 0);
}

TEST(NumberText, HexadecimalAndBytes) {
    EXPECT_EQ(LongToHexPString(255, HexStyle::Bare).View(), "FF");
    // The prefixed form pads to four digits, or to eight when four are too few, as for 74565 =
    // 0x12345.
    EXPECT_EQ(LongToHexPString(255, HexStyle::Prefixed).View(), "0x00FF");
    EXPECT_EQ(LongToHexPString(74565, HexStyle::Prefixed).View(), "0x00012345");
    EXPECT_EQ(HexPStringToLong("0x1f"), 31u);
    EXPECT_EQ(LongToBytePString("TEXT"_code).View(), "TEXT");
}

}  // namespace
}  // namespace kz
