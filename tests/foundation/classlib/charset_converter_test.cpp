/*
 * Checks conversion between Windows, Mac and 16-bit text, along with the case mapping, character
 * classes, comparison and name lookup that CharsetConverter offers. Tests on the Charsets fixture
 * use the global TheCharsetConverter, which exists only between SetUp and TearDown; the last test
 * builds converters of its own to see how the selected language changes the path bytes take. The
 * raw converters take their pointers by reference and advance them, so callers read progress from
 * the pointers and must set them again before another call.
 */
#include "foundation/classlib/text/charset_converter.h"

#include <gtest/gtest.h>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/resources.h"
#include "support/program_resources.h"

namespace kz {
namespace {

class Charsets : public testing::Test {
protected:
    // The resources are put in place before the core starts. GoogleTest skips the test body when
    // the assertion here fails, but still calls TearDown.
    void SetUp() override {
        test::UseProgramResources();
        ASSERT_TRUE(StartClassLibraryCore());
    }
    void TearDown() override { StopClassLibraryCore(); }

    static const CharsetConverter& Converter() { return *TheCharsetConverter; }

    static std::u16string ToWide(std::string_view text, TextEncoding codePage) {
        // One wide character for each byte is room enough here; the count that Convert returns
        // then trims the string.
        std::u16string wide(text.size(), 0);
        const int32_t count = Converter().Convert({text, codePage}, TextEncoding::Wide, wide.data(),
                                                  static_cast<int32_t>(wide.size()));
        wide.resize(count);
        return wide;
    }
    static std::string ToBytes(std::u16string_view text, TextEncoding codePage) {
        // Two bytes are reserved for each wide character, and the result shrinks to the count
        // written, which is lower when characters are dropped.
        std::string bytes(2 * text.size(), 0);
        const int32_t count =
            Converter().Convert(text, codePage, bytes.data(), static_cast<int32_t>(bytes.size()));
        bytes.resize(count);
        return bytes;
    }
};

TEST_F(Charsets, WesternCodePagesMapOneToOne) {
    const CharsetConverter& converter = Converter();
    EXPECT_EQ(converter.Language(), 1033u);
    const struct {
        // The pairs match bytes, not always characters: 0xE9 and 0x8E are both é, but Windows 0x80
        // is the euro sign while Mac 0xAD is the not-equal sign. Giving every tested byte a
        // partner is what lets it survive the way there and back.
        uint8_t windows, mac;
    } cases[] = {{0x80, 0xAD}, {0xE9, 0x8E}, {0xA4, 0xDB}, {0x41, 0x41}, {0xFE, 0xB9}};
    for (const auto& [windows, mac] : cases) {
        uint8_t out = 0;
        const uint8_t* source = &windows;
        uint8_t* destination = &out;
        EXPECT_TRUE(converter.WinToMac(source, destination, &out + 1, 1));
        EXPECT_EQ(out, mac) << int{windows};
        // The first conversion moved both pointers past their single byte, so they are set again
        // for the way back.
        source = &mac;
        destination = &out;
        EXPECT_TRUE(converter.MacToWin(source, destination, &out + 1, 1));
        EXPECT_EQ(out, windows) << int{mac};
    }
}

TEST_F(Charsets, EveryByteOfBothCodePagesSurvivesTheWayThroughWideCharacters) {
    for (int byte = 0; byte <= 0xFF; ++byte) {
        // Built with a length, so that byte 0 is converted as a character too and not taken as an
        // end.
        const std::string text(1, static_cast<char>(byte));
        const std::u16string fromMac = ToWide(text, TextEncoding::Mac);
        EXPECT_EQ(fromMac, std::u16string(1, MacRomanToUnicode(uint8_t(byte)))) << byte;
        EXPECT_EQ(ToBytes(fromMac, TextEncoding::Mac), text) << byte;
    }
    EXPECT_EQ(ToWide("caf\xE9", TextEncoding::Windows), u"café");
    EXPECT_EQ(ToBytes(u"café", TextEncoding::Mac), "caf\x8E");
    // A character that Mac Roman lacks disappears.
    EXPECT_EQ(ToBytes(u"a\u0416b", TextEncoding::Mac), "ab");
}

TEST_F(Charsets, ConvertersStopAtTheEndOfTheDestination) {
    const std::string text = "abc";
    char16_t wide[2] = {};
    const auto* source = reinterpret_cast<const uint8_t*>(text.data());
    char16_t* destination = wide;
    // Room for two of three characters: the call answers false and leaves both pointers after
    // "ab", so a caller could go on from 'c'.
    EXPECT_FALSE(Converter().MacToWide(source, destination, wide + 2, 3));
    EXPECT_EQ(destination - wide, 2);
    EXPECT_EQ(source - reinterpret_cast<const uint8_t*>(text.data()), 2);

    const char16_t zeroEnded[] = u"xy";
    const char16_t* from = zeroEnded;
    uint8_t bytes[4] = {};
    uint8_t* to = bytes;
    // This variant takes no count and stops at the terminating zero, which is not counted as
    // output: "xy" advances the destination by 2.
    EXPECT_TRUE(Converter().WideToWinZ(from, to, bytes + 4));
    EXPECT_EQ(to - bytes, 2);
}

TEST_F(Charsets, MapsCaseWithOrWithoutAccents) {
    std::u16string text = u"été Ünd 1";
    Converter().ToUpperWide(text.data(), int32_t(text.size()), CaseTable::KeepAccents);
    EXPECT_EQ(text, u"ÉTÉ ÜND 1");
    // Works in place on the result of the call above, so É becomes e and Ü becomes u, while the
    // space and the digit stay as they are.
    Converter().ToLowerWide(text.data(), int32_t(text.size()), CaseTable::StripAccents);
    EXPECT_EQ(text, u"ete und 1");
    char16_t character = u'ç';
    Converter().ToUpperChar(&character, CaseTable::StripAccents);
    EXPECT_EQ(character, u'C');
}

TEST_F(Charsets, AnswersTheFourClasses) {
    const CharsetConverter& converter = Converter();
    EXPECT_TRUE(converter.IsLetter(u'é'));
    EXPECT_FALSE(converter.IsLetter(u'1'));
    EXPECT_TRUE(converter.IsDigit(u'7'));
    EXPECT_TRUE(converter.IsSpace(u' '));
    EXPECT_TRUE(converter.IsPunctuation(u','));
    EXPECT_FALSE(converter.IsPunctuation(u'a'));
}

// In these cases '@' ends the second string and matches whatever is left of the first, even
// nothing: "abcdef" and "ab" equal "abc@" and "ab@". "ab" against "abc@" still gives -1, because
// the first string ends before the wildcard is reached.
TEST_F(Charsets, ComparesWithTheWildcardAtTheEnd) {
    const struct {
        std::u16string_view a, b;
        LetterCase letterCase;
        int32_t expected;
    } cases[] = {
        {u"abc", u"ABC", LetterCase::Ignore, 0},  {u"abcdef", u"abc@", LetterCase::Ignore, 0},
        {u"ab", u"abc@", LetterCase::Ignore, -1}, {u"abc", u"abcd", LetterCase::Ignore, -1},
        {u"abd", u"abc", LetterCase::Ignore, 1},  {u"", u"@", LetterCase::Ignore, 0},
        {u"ab", u"ab@", LetterCase::Ignore, 0},
    };
    for (const auto& [a, b, letterCase, expected] : cases) {
        EXPECT_EQ(Converter().CompareWide(a, b, letterCase), expected)
            << std::string(a.begin(), a.end()) << " / " << std::string(b.begin(), b.end());
    }
    EXPECT_NE(Converter().CompareWide(u"abc", u"ABC", LetterCase::Respect), 0);
}

TEST_F(Charsets, ComparesStringsOfAnyEncodingAndNullFirst) {
    const CharsetConverter& converter = Converter();
    // 0x8E is é in Mac Roman and 0xC9 is É in Windows-1252, so the two are equal only if each is
    // read in its own encoding.
    const MacText8 mac("caf\x8E", TextEncoding::Mac);
    const Text255 wide("CAF\xC9");
    EXPECT_EQ(converter.CompareStrings(&mac, &wide, LetterCase::Ignore), 0);
    WinText8 null;
    null.SetNull(true);
    const WinText8 empty;
    // A null string sorts before an empty one, and a null pointer counts as equal to a null
    // string.
    EXPECT_EQ(converter.CompareStrings(&null, &empty, LetterCase::Ignore), -1);
    EXPECT_EQ(converter.CompareStrings(nullptr, &null, LetterCase::Ignore), 0);
    EXPECT_EQ(converter.CompareStrings(&empty, nullptr, LetterCase::Ignore), 1);
}

TEST_F(Charsets, LooksNamesUpInTheApplicationsResources) {
    WinText31 name("old");
    // A failed lookup also clears the name, so the earlier "old" must not remain.
    EXPECT_FALSE(TheCharsetConverter->LookupName(1036, name));  // no application file yet
    EXPECT_TRUE(name.IsEmpty());

    ToolboxResourceFile file(toolbox::CurrentResourceFile());
    ApplicationResources = &file;
    EXPECT_TRUE(TheCharsetConverter->LookupName(1036, name));
    // The literal is split because a hex escape takes in every hex digit that follows, and the 'a'
    // of "ais" is one.
    EXPECT_EQ(name.ToBytes(TextEncoding::Windows),
              "Fran\xE7"
              "ais");
    EXPECT_FALSE(TheCharsetConverter->LookupName(4, name));
    EXPECT_TRUE(name.IsEmpty());
    // The global points to a local object and has to be cleared before that object goes out of
    // scope.
    ApplicationResources = nullptr;
}

TEST(CharacterTableIds, FallBackToThePrimaryLanguage) {
    // The low ten bits of a Windows language identifier are its primary language: 3084 is 0x0C0C
    // and yields 0x0C, and 17409 is 0x4401 and yields 0x01. 0x7F matches no table and gives -1.
    EXPECT_EQ(CharacterTableIdOf(3084), 0);
    EXPECT_EQ(CharacterTableIdOf(17409), 5);
    EXPECT_EQ(CharacterTableIdOf(1041), 1);
    EXPECT_EQ(CharacterTableIdOf(0x7F), -1);
}

TEST(CharsetConverterLanguages, CopyOrTranslateBytesByLanguage) {
    // Without tables the Roman code pages still convert.
    CharsetConverter converter;
    EXPECT_EQ(converter.SelectLanguage(1041), kCharacterTableMissing);
    const uint8_t windows = 0x80;
    uint8_t out = 0;
    const uint8_t* source = &windows;
    uint8_t* destination = &out;
    EXPECT_TRUE(converter.WinToMac(source, destination, &out + 1, 1));
    // With 1041 selected the byte comes through unchanged, where the Western pairing above turns
    // 0x80 into 0xAD.
    EXPECT_EQ(out, 0x80);

    // Other languages go through 16-bit characters, which drops what the other side lacks.
    CharsetConverter other;
    static_cast<void>(other.SelectLanguage(1049));
    const uint8_t text[] = {0xE9, 0x80, 'a'};
    uint8_t converted[3] = {};
    source = text;
    destination = converted;
    // Of the three bytes é becomes 0x8E, the euro sign is dropped and 'a' stays, so two are
    // written. Dropping a character does not count as failure: the answer is still true.
    EXPECT_TRUE(other.WinToMac(source, destination, converted + 3, 3));
    EXPECT_EQ(destination - converted, 2);
    EXPECT_EQ(converted[0], 0x8E);
    EXPECT_EQ(converted[1], 'a');
}

}  // namespace
}  // namespace kz
