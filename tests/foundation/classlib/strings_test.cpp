/*
 * Exercises the string classes over fixed and growing storage, in 8-bit Mac, 8-bit Windows and
 * 16-bit form. Most checks go through the common String interface, so one edit or read can be run
 * on several kinds of storage and compared as Windows bytes. The fixture puts the program's
 * resources in place, then starts the class library core, and stops it after the test. The stream
 * tests add a writing half and a reading half that meet in a Handle, which the test disposes of.
 */
#include "foundation/classlib/text/strings.h"

#include <gtest/gtest.h>

#include "foundation/classlib/class_library.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "platform/toolbox/memory.h"
#include "support/program_resources.h"

namespace kz {
namespace {

class Strings : public testing::Test {
protected:
    void SetUp() override {
        test::UseProgramResources();
        ASSERT_TRUE(StartClassLibraryCore());
    }
    void TearDown() override { StopClassLibraryCore(); }
};

std::string Text(const String& text) {
    return text.ToBytes(TextEncoding::Windows);
}

TEST_F(Strings, AppendingCutsAtTheCapacityAndSetLengthRefuses) {
    WinText8 text("abcde");
    // Appending takes what fits: five characters are there, the capacity is 8, so "012" goes in.
    // SetLength instead refuses a length beyond the capacity and changes nothing.
    text.AppendCString("0123456789");
    EXPECT_EQ(Text(text), "abcde012");
    EXPECT_FALSE(text.SetLength(9));
    EXPECT_EQ(text.GetLength(), 8);

    WideHandleString grown;
    // 300 goes past what a length byte could count, so the handle string must keep its length in
    // something wider.
    for (int i = 0; i < 300; ++i) grown.AppendWideChar(u'x');
    EXPECT_EQ(grown.GetLength(), 300);
    EXPECT_EQ(grown.ToWide(), std::u16string(300, u'x'));
}

// Each edit on 8-bit and 16-bit strings of the same text.
TEST_F(Strings, EditsCountFromOneAndKeepToTheText) {
    const struct {
        const char* name;
        // A lambda without captures converts to this plain function pointer, so a row can carry
        // its own edit.
        void (*edit)(String&);
        // Positions count from one. An insert at 0 goes to the front and one at 9 to the end; a
        // delete of 10 characters stops at the end of the text. A replace that starts past the
        // text changes nothing, while a keep that starts past it leaves an empty string.
        const char* before;
        // A hex escape takes in any hex digits that follow it, so the "insert char" row splits its
        // literal to keep the b out of the escape.
        const char* after;
    } cases[] = {
        {"insert at 0", [](String& s) { s.InsertString(WinText8("xyz"), 0); }, "ab", "xyzab"},
        {"insert at 9", [](String& s) { s.InsertString(WinText8("xyz"), 9); }, "ab", "abxyz"},
        {"replace", [](String& s) { s.ReplaceChars(WinText8("XY"), 2, 1); }, "abcd", "aXYcd"},
        {"replace past", [](String& s) { s.ReplaceChars(WinText8("XY"), 5, 1); }, "abcd", "abcd"},
        {"delete", [](String& s) { s.DeleteChars(2, 10); }, "abcd", "a"},
        {"keep", [](String& s) { s.KeepChars(2, 2); }, "abcd", "bc"},
        {"keep past", [](String& s) { s.KeepChars(9, 1); }, "abcd", ""},
        {"insert char", [](String& s) { s.InsertChar(u'é', 2); }, "ab",
         "a\xE9"
         "b"},
        {"set char", [](String& s) { s.SetCharAt(1, u'Z'); }, "ab", "Zb"},
        {"upper", [](String& s) { s.ToUpper(); }, "\xE9t\xE9", "\xC9T\xC9"},
    };
    for (const auto& [name, edit, before, after] : cases) {
        MacText80 mac(before);
        WinHandleString windows;
        windows.SetCText(before);
        Text255 wide(before);
        for (String* text : {static_cast<String*>(&mac), static_cast<String*>(&windows),
                             static_cast<String*>(&wide)}) {
            // The inserted text is a Windows string in every row that has one, so the Mac and
            // 16-bit strings must convert it as they edit.
            edit(*text);
            EXPECT_EQ(Text(*text), after) << name << " on kind " << int(text->GetStorageKind());
            // An edit that removes the whole text, as "keep past" does, must leave an empty string
            // and not a null one.
            EXPECT_FALSE(text->IsNull()) << name;
        }
    }
}

TEST_F(Strings, InsertingIntoAFullStringDropsTheTail) {
    MacText4 text("abcd");
    // With room for four, the a before position 2 stays, "xyz" fills the rest, and the old "bcd"
    // drops out.
    text.InsertString(WinText8("xyz"), 2);
    EXPECT_EQ(Text(text), "axyz");
    text.InsertChar(u'q', 1);  // no room: refused
    EXPECT_EQ(Text(text), "axyz");
}

TEST_F(Strings, FindsIgnoringCaseAndAWildcardAtTheEnd) {
    const WinText8 text("abc");
    // Find answers a position counted from one, or 0 when nothing matches or the start lies past
    // the text.
    EXPECT_EQ(text.Find(WinText8("B"), 1, LetterCase::Ignore), 2);
    EXPECT_EQ(text.Find(WinText8("B"), 1, LetterCase::Respect), 0);
    EXPECT_EQ(text.Find(WinText8("c"), 4), 0);
    // The @ stands for the character after the b, here the c. The match is reported where the b
    // lies.
    EXPECT_EQ(text.Find(WinText8("b@"), 1), 2);
    // Reading a character outside 1 to the length gives 0 and not an error.
    EXPECT_EQ(text.GetCharAt(0), 0);
    EXPECT_EQ(text.GetCharAt(4), 0);
}

TEST_F(Strings, ConvertBetweenCodePagesBySelector) {
    MacText8 mac;
    mac.AppendByteChar('\x80', TextEncoding::Windows);
    EXPECT_EQ(mac.ToBytes(TextEncoding::Mac), "\xAD");
    // The same byte marked as Mac is already in the string's own encoding, so it is stored
    // unchanged.
    mac.AppendByteChar('\x80', TextEncoding::Mac);
    EXPECT_EQ(mac.ToBytes(TextEncoding::Mac), "\xAD\x80");
    EXPECT_EQ(mac.ToWide(), u"≠Ä");  // the euro sign has no place in Mac Roman

    WinText8 windows;
    // 0x8E is é in Mac Roman and becomes 0xE9 in the Windows string. A null C string, appended
    // next, adds nothing.
    windows.AppendPString("\x8E", TextEncoding::Mac);
    EXPECT_EQ(windows.ToBytes(TextEncoding::Windows), "\xE9");
    windows.AppendCString(nullptr);
    EXPECT_EQ(windows.GetLength(), 1);
}

TEST_F(Strings, NullIsEmptyAndSettingClearsIt) {
    WinHandleString text;
    text.SetCText("abc");
    text.SetNull(true);
    EXPECT_TRUE(text.IsNull());
    EXPECT_EQ(text.GetLength(), 0);
    // A null string sorts before an empty one, although both have length 0.
    EXPECT_EQ(text.Compare(WinText8("")), -1);
    text.AppendCString("x");  // editing keeps the flag
    EXPECT_TRUE(text.IsNull());
    text.SetCText("y");
    EXPECT_FALSE(text.IsNull());
}

TEST_F(Strings, ClonesOfAFixedStringShareItsBuffer) {
    uint8_t buffer[10] = {};
    // The string works directly in this array, and so does its clone: text appended through the
    // original shows in the clone. The array must therefore outlive both.
    WinFixedString text(buffer, 8, InitialContents::Clear);
    text.SetCText("ab");
    const auto clone = text.CloneString();
    text.AppendCString("cd");
    EXPECT_EQ(Text(*clone), "abcd");

    WinText8 leaf("ab");
    // A string with storage of its own is copied for real, so the later append does not reach the
    // clone.
    const auto copy = leaf.CloneString();
    leaf.AppendCString("cd");
    EXPECT_EQ(Text(*copy), "ab");
}

TEST_F(Strings, TheFlatFormHoldsAtMost255Characters) {
    WinHandleString text;
    for (int i = 0; i < 300; ++i) text.AppendByteChar('a' + i % 26);
    // The flat size counts all 300 characters and 2 bytes more, though the flat form itself stops
    // at 255.
    EXPECT_EQ(text.GetFlatSize(), 302);
    std::vector<uint8_t> flat(400, 0xEE);
    // The returned pointer moves on by the full flat size of 302. The text ends sooner: a length
    // byte of 255, characters at offsets 1 to 255, and the 0xEE filler still at offset 256.
    EXPECT_EQ(text.FlattenTo(flat.data()), flat.data() + 302);
    EXPECT_EQ(flat[0], 255);
    EXPECT_EQ(flat[256], 0xEE);

    WinText255 back;
    back.UnflattenFrom(flat.data());
    EXPECT_EQ(back.GetLength(), 255);
    // Characters cycle through the alphabet from index 0, so the 27th has index 26, and 26 % 26
    // gives a again.
    EXPECT_EQ(back.GetCharAt(27), u'a');
}

// Writes with the stream's byte order, and reads back into any kind of string.
class StringStreams : public Strings {
protected:
    // Little is the order in memory and the given order is the one stored; ReadInto takes them the
    // other way round. A text must therefore be read with the order it was written in. The caller
    // owns the returned handle.
    Handle Written(String& text, int32_t mode, StreamOrder order = StreamOrder::Little) {
        Handle handle = nullptr;
        HandleStream stream(handle);
        stream.SetByteOrders(StreamOrder::Little, order);
        EXPECT_EQ(stream.OpenWrite(), 0);
        EXPECT_EQ(text.WriteTo(stream, mode), 0);
        EXPECT_EQ(stream.CloseWrite(Truncate::Yes), 0);
        return handle;
    }
    ResultCode ReadInto(Handle handle, String& text, StreamOrder order = StreamOrder::Little) {
        HandleStream stream(handle);
        stream.SetByteOrders(order, StreamOrder::Little);
        EXPECT_EQ(stream.OpenRead(), 0);
        const ResultCode status = text.ReadFrom(stream, 0);
        // Taken before the close, so a test can see how far the read went even when the string did
        // not take the text.
        position = stream.GetPosition();
        DiscardResult(stream.CloseRead(), "the read's own result is answered");
        return status;
    }
    int32_t position = 0;
};

TEST_F(StringStreams, ReadBackInEitherByteOrderAndAnyEncoding) {
    for (const StreamOrder order : {StreamOrder::Little, StreamOrder::Big}) {
        Text255 wide("caf\xE9");
        const Handle handle = Written(wide, 0, order);
        // Two longs come first, then five 16-bit units: "café" and its closing zero, 18 bytes in
        // all.
        EXPECT_EQ(toolbox::GetHandleSize(handle), 4 + 4 + 2 * 5);
        MacHandleString mac;
        EXPECT_EQ(ReadInto(handle, mac, order), 0);
        EXPECT_EQ(mac.ToBytes(TextEncoding::Mac), "caf\x8E");
        Text255 again;
        EXPECT_EQ(ReadInto(handle, again, order), 0);
        EXPECT_EQ(again.ToWide(), u"café");
        toolbox::DisposeHandle(handle);
    }
}

TEST_F(StringStreams, AStoredTextTooLongIsSkippedAndATruncatedOneFails) {
    Text255 forty;
    for (int i = 0; i < 40; ++i) forty.AppendWideChar(u'0' + i % 10);
    const Handle handle = Written(forty, 0);
    WinText31 small("keep");
    EXPECT_EQ(ReadInto(handle, small), 0);
    EXPECT_EQ(Text(small), "keep");
    // The read passes over all 41 units, 40 characters and the zero, though the string takes none
    // of them. This leaves the stream at whatever follows the text.
    EXPECT_EQ(position, 4 + 4 + 2 * 41);

    // After the 8 leading bytes 12 are left, six units of the 41. The read fails and must leave
    // the string as it was.
    EXPECT_EQ(toolbox::SetHandleSize(handle, 20), kNoError);
    Text255 cut("keep");
    EXPECT_EQ(ReadInto(handle, cut), kEndOfStream);
    EXPECT_EQ(Text(cut), "keep");
    toolbox::DisposeHandle(handle);
}

TEST_F(StringStreams, AnEmptyStringWritesItsLengthAlone) {
    WinText8 empty;
    const Handle tagged = Written(empty, kTaggedValue);
    // Tagging adds one word in front of the two a plain string writes. With length 0, neither
    // characters nor a closing zero follow.
    ASSERT_EQ(toolbox::GetHandleSize(tagged), 12);
    int32_t words[3];
    std::memcpy(words, *tagged, 12);
    EXPECT_EQ(words[0], 8);
    EXPECT_EQ(words[1], int32_t(StorageKind::WinFixed));
    EXPECT_EQ(words[2], 0);

    const Handle plain = Written(empty, 0);
    // Starts with text, to show that reading an empty string clears it without making it null.
    WinText8 text("gone");
    EXPECT_EQ(ReadInto(plain, text), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(text.IsNull());
    toolbox::DisposeHandle(tagged);
    toolbox::DisposeHandle(plain);
}

TEST_F(StringStreams, ATaggedStringComesBackAsItsOwnKind) {
    MacText80 text("hello");
    const Handle handle = Written(text, kTaggedValue);
    Handle source = handle;
    HandleStream stream(source);
    ASSERT_EQ(stream.OpenRead(), 0);
    // ReadValue picks the class from the tag and the storage kind from the next word, so the
    // caller needs no type in advance. The casts below hold because the kind is String.
    const auto value = stream.ReadValue();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetKind(), ValueKind::String);
    EXPECT_EQ(static_cast<String&>(*value).GetStorageKind(), StorageKind::MacFixed);
    EXPECT_EQ(Text(static_cast<String&>(*value)), "hello");
    EXPECT_EQ(stream.CloseRead(), kNoError);
    toolbox::DisposeHandle(handle);
}

TEST_F(Strings, ReadNumbersAndTheirSigns) {
    // The rules behind the rows: characters before the number and commas within it are skipped; a
    // minus counts before the first digit and is passed over after it, so "5-3" reads 53. A second
    // point ends the number. The whole value stops at the first point and ignores an exponent, so
    // "-2.5e-3" gives -2 but -0.0025 as a real.
    const struct {
        const char* text;
        int32_t whole;
        double real;
    } cases[] = {
        {"-12.7", -12, -12.7},
        {"1,234", 1234, 1234},
        {"abc", 0, 0},
        {"5-3", 53, 53},
        {"--5", -5, -5},
        {"3.14.15", 3, 3.14},
        {"-2.5e-3", -2, -0.0025},
        {"", 0, 0},
        {"x-7", -7, -7},
    };
    for (const auto& [text, whole, real] : cases) {
        const WinText31 number(text);
        EXPECT_EQ(number.GetLong(), whole) << text;
        EXPECT_DOUBLE_EQ(number.GetReal(), real) << text;
    }
    // Kept out of the table because 1e20 does not fit the int32_t column.
    EXPECT_DOUBLE_EQ(WinText8("1E+20").GetReal(), 1e20);
}

TEST_F(Strings, ItsOwnNumbersReadBack) {
    for (const double value : {0.5, -1234.5678, 1e20, -3e-7, 0.0}) {
        WinText80 text;
        text.SetReal(value);
        EXPECT_DOUBLE_EQ(text.GetReal(), value) << Text(text);
    }
    WinText80 text;
    text.SetReal(1e20);
    EXPECT_EQ(Text(text), "1E+20");
}

TEST_F(Strings, WriteNumbersByStyle) {
    const struct {
        // Wider than the 32-bit setters, so that 0xFFFFFFFF stays distinct from -1. The loop sends
        // values above INT32_MAX to SetFromUnsigned.
        int64_t value;
        NumberStyle style;
        const char* expected;
    } cases[] = {
        {255, NumberStyle::Hex2, "FF"},
        {0x1234, NumberStyle::Hex2, "34"},
        {0, NumberStyle::Hex, ""},
        {-1, NumberStyle::Hex4, "FFFF"},
        {0x41424344, NumberStyle::Code, "ABCD"},
        {-7, NumberStyle::Decimal, "-7"},
        {0xFFFFFFFF, NumberStyle::Decimal, "4294967295"},
        {10, NumberStyle::Hex8, "0000000A"},
    };
    // Code writes the four bytes as characters from the highest down, so 0x41424344 becomes
    // "ABCD".
    for (const auto& [value, style, expected] : cases) {
        WinText31 text;
        if (value > INT32_MAX) {
            text.SetFromUnsigned(static_cast<uint32_t>(value), style);
        } else {
            text.SetFromNumber(static_cast<int32_t>(value), style);
        }
        EXPECT_EQ(Text(text), expected) << value;
    }
    EXPECT_EQ(WinText8("ab1F").ParseHex(), 0xAB1Fu);
    EXPECT_EQ(WinText8("TEXT").GetFourCharCode(), "TEXT"_code);
}

TEST_F(Strings, BooleansAndReplacement) {
    WinText15 text;
    text.SetBoolean(1);
    EXPECT_TRUE(text.GetBoolean());
    // Stores the word again as plain text, so that GetBoolean has to recognize the text itself,
    // then also in capitals. The temporary string lives until the call returns, which keeps its
    // c_str valid.
    text.SetCText(Text(text).c_str());
    text.ToUpper();
    EXPECT_TRUE(text.GetBoolean());
    text.SetBoolean(0);
    EXPECT_FALSE(text.GetBoolean());

    WinText31 replaced("aXa");
    // The last two arguments are the starting position and the largest number of replacements. A
    // result of 0 means the search ran out of matches.
    EXPECT_EQ(replaced.ReplaceText(WinText8("a"), WinText8("bb"), 1, 10), 0);
    EXPECT_EQ(Text(replaced), "bbXbb");
    WinText31 once("aXa");
    // Stopped by the limit of one, it answers where to go on: "bb" fills positions 1 and 2, so 3.
    // Starting there avoids searching the replacement.
    EXPECT_EQ(once.ReplaceText(WinText8("a"), WinText8("bb"), 1, 1), 3);
    EXPECT_EQ(Text(once), "bbXa");
}

}  // namespace
}  // namespace kz
