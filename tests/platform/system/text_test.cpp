/*
 * Checks the conversions between Mac Roman, Windows-1252 and UTF-8, two different text orders, and
 * the helpers that search and change text held in handles. Expected texts are often written in
 * UTF-8 and converted first, because the Toolbox routines work on Mac Roman bytes.
 */
#include <gtest/gtest.h>

#include "platform/byte_io.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/script.h"
#include "platform/toolbox/text_utilities.h"
#include "platform/win32/locale.h"

namespace kz {
namespace {

TEST(CharacterSets, EveryByteSurvivesEveryRoundTrip) {
    std::string all;
    int shared = 0;
    for (int byte = 0; byte < 256; ++byte) {
        all += static_cast<char>(byte);
        shared += MacRomanToUnicode(WindowsToMacByte(byte)) == Windows1252ToUnicode(byte);
        EXPECT_EQ(UnicodeToWindows1252(Windows1252ToUnicode(byte)), byte);
    }
    // The ASCII half and 103 upper bytes have the same character in both sets. The other 25 have
    // no true counterpart, yet they must still come back unchanged from the round trip below.
    EXPECT_EQ(shared, 128 + 103);
    EXPECT_EQ(WindowsToMacText(MacToWindowsText(all)), all);
    EXPECT_EQ(Utf8ToMacRomanExactly(MacRomanToUtf8(all)), all);
    EXPECT_EQ(WindowsToMacText("\x80\xE9\xA4"), "\xAD\x8E\xDB");
    EXPECT_EQ(MacRomanToUtf8("\x8E\xAA"), "é™");
}

TEST(CharacterSets, MalformedUtf8NeverTurnsIntoAnotherCharacter) {
    // Each byte of a malformed sequence gives its own question mark, while a well-formed character
    // that Mac Roman lacks gives just one. A combining accent joins the letter before it, and a
    // broken sequence must not swallow the slash after it.
    const std::pair<const char*, const char*> cases[] = {
        {"e\xCC\x81", "\x8E"}, {"\xCC\x81", "?"},       {"\xC0\xAF", "??"},
        {"a\xE2\x84", "a??"},  {"\xED\xA0\x80", "???"}, {"\xF0\x9F\x98\x80z", "?z"},
        {"\xC3/", "?/"},
    };
    for (const auto& [utf8, expected] : cases) EXPECT_EQ(Utf8ToMacRoman(utf8), expected) << utf8;
}

TEST(TextOrder, BaseLettersDecideBeforeAccentsAndAccentsBeforeCase) {
    const char* const ascending[] = {"",     "1",     "A",  "a",    "á",    "ad",
                                     "ae",   "æ",     "af", "Cote", "cote", "Coté",
                                     "côte", "cotes", "ss", "ß",    "st",   "Z"};
    for (size_t i = 0; i < std::size(ascending); ++i) {
        for (size_t j = 0; j < std::size(ascending); ++j) {
            // Every pair is compared in both orders. The expected sign comes from the positions: 2
            // against 5 gives 0 - 1 = -1, and a text against itself gives 0.
            EXPECT_EQ(TbCompareText(Utf8ToMacRoman(ascending[i]), Utf8ToMacRoman(ascending[j])),
                      (i > j) - (i < j))
                << ascending[i] << ' ' << ascending[j];
        }
    }
    EXPECT_TRUE(TbEqualText(Utf8ToMacRoman("Œuf é"), "oeuf E"));
    // 0x8E and 0x83 are é and É, which differ only in case. Against a plain E the case still
    // differs once accents are ignored.
    EXPECT_TRUE(TbEqualString("\x8E", "\x83", LetterCase::Ignore, Diacritics::Respect));
    EXPECT_FALSE(TbEqualString("\x8E", "E", LetterCase::Respect, Diacritics::Ignore));
}

TEST(TextOrder, TheLocalePutsSymbolsFirstAndLowerCaseBeforeUpper) {
    using win32::TextOrder;
    const std::u16string_view ascending[] = {u"~", u"9", u"a", u"A", u"á", u"b", u"š", u"t", u"я"};
    for (size_t i = 1; i < std::size(ascending); ++i) {
        EXPECT_EQ(win32::CompareStringW(0, ascending[i - 1], ascending[i]), TextOrder::Less) << i;
    }
    // With these flags case makes no difference but accents still count, so é matches É and comes
    // after E.
    EXPECT_EQ(win32::CompareStringW(0x30001, u"Яé", u"яÉ"), TextOrder::Equal);
    EXPECT_EQ(win32::CompareStringA(0x30001, "\xE9", "E"), TextOrder::Greater);
}

TEST(TextUtilities, TransliterationChangesCaseAndRefusesOtherScripts) {
    const OwnedHandle source(NewHandleFrom(AsBytes(Utf8ToMacRoman("été ÿß"))));
    const OwnedHandle result(TbNewHandle(0));
    ASSERT_EQ(TbTransliterateText(source.get(), result.get(), kTransliterateToUpper, 1), kNoError);
    // The ß stays, as it has no capital of one byte.
    EXPECT_EQ(MacRomanToUtf8(AsText(HandleBytes(result.get()))), "ÉTÉ Ÿß");
    EXPECT_EQ(TbTransliterateText(source.get(), result.get(), 4, 240), kBadParameter);
}

TEST(TextUtilities, MungerFindsAndReplaces) {
    const OwnedHandle text(NewHandleFrom(AsBytes("one two one")));
    // The search starts at offset 1 and so passes over the "one" at 0.
    EXPECT_EQ(TbMunger(text.get(), 1, "one"), 8);
    EXPECT_LT(TbMunger(text.get(), 9, "one"), 0);
    EXPECT_LT(TbMunger(text.get(), 99, ""), 0);
    // The replacement is the text's own 11 bytes, read while the block changes. They go in at
    // offset 4, and the answer is the offset after them, 4 + 11 = 15.
    EXPECT_EQ(TbMunger(text.get(), 0, "two", AsText(HandleBytes(text.get()))), 15);
    EXPECT_EQ(TbMunger(text.get(), 0, "one ", ""), 0);
    EXPECT_EQ(AsText(HandleBytes(text.get())), "one two one one");
}

TEST(TextUtilities, NumbersKeepTheirWholeRange) {
    EXPECT_EQ(TbNumToString(INT32_MIN), "-2147483648");
    EXPECT_EQ(TbStringToNum("-2147483648"), INT32_MIN);
    // Reading stops at the first character that is not a digit, so the 3 is not reached.
    EXPECT_EQ(TbStringToNum("+12ab3"), 12);
}

}  // namespace
}  // namespace kz
