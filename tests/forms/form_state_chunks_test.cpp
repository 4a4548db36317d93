/*
 * Checks the byte layouts of draw states, font states, form properties and font lists by encoding,
 * decoding and comparing. Stored chunks can be shorter or longer than the current layout, so the
 * decoders are also given older, cut and oversized data, and the tests fix what an absent or
 * invalid part turns into. Encoding and decoding take the byte order as an argument, and both must
 * be given the same one.
 */
#include "forms/iff/form_state_chunks.h"

#include <gtest/gtest.h>

#include <string>

namespace kz {
namespace {

constexpr ByteOrder kOrders[] = {ByteOrder::Little, ByteOrder::Big};

TEST(FormStateChunks, RoundTripInEitherOrder) {
    const FormDrawState draw{.fill = kGrayPattern,
                             .pen = kBlackPattern,
                             .penWidth = 2,
                             .penHeight = 3,
                             .foreColor = 0x00123456,
                             .backColor = 0x00FFFFFF,
                             .filled = true,
                             .framed = true,
                             .penMode = 8};
    const FormFontState font{
        .font = 4, .size = 12, .alignment = 1, .style = 3, .styleSheet = 2, .lineHeight = 15};
    const FormProperties properties{.flags = 0x80000001,
                                    .minimumWidth = 100,
                                    .maximumWidth = 600,
                                    .minimumHeight = 80,
                                    .maximumHeight = 400,
                                    .width = -10,
                                    .height = 200,
                                    .keepOrder = true,
                                    .resizable = true,
                                    .fixedWidth = false,
                                    .fixedHeight = true,
                                    .sizingObject = "Frame",
                                    .title = "Customers",
                                    .look = 4};
    for (const ByteOrder order : kOrders) {
        const ByteVector drawBytes = EncodeFormDrawState(draw, order);
        ASSERT_EQ(drawBytes.size(), 32u);
        EXPECT_EQ(DecodeFormDrawState(drawBytes, order), draw);
        // foreColor fills bytes 20 to 23, so its low byte 0x56 comes first in little-endian data
        // and last in big-endian data.
        EXPECT_EQ(drawBytes[order == ByteOrder::Little ? 20 : 23], 0x56);

        const ByteVector fontBytes = EncodeFormFontState(font, order);
        ASSERT_EQ(fontBytes.size(), 12u);
        EXPECT_EQ(DecodeFormFontState(fontBytes, order), font);

        const ByteVector flagBytes = EncodeFormProperties(properties, order);
        // The 20 fixed bytes are followed by the two strings with their length bytes, 5 + 1 for
        // "Frame" and 9 + 1 for "Customers", and then by 4 more bytes.
        EXPECT_EQ(flagBytes.size(), 20u + 6 + 10 + 4);
        EXPECT_EQ(DecodeFormProperties(flagBytes, order, 3, FormReader::Engine), properties);
    }
}

TEST(FormStateChunks, OlderDrawAndFontStates) {
    // 28 bytes: the colours are codes of the classic eight, and the flags follow them.
    ByteVector old(28, 0);
    old[20] = 2;  // red, little-endian
    old[22] = 9;  // no such code
    old[24] = 1;
    old[26] = 7;
    FormDrawState state = DecodeFormDrawState(old, ByteOrder::Little);
    EXPECT_EQ(state.foreColor, 0xDD0806u);
    EXPECT_EQ(state.backColor, 0u);
    EXPECT_TRUE(state.filled);
    EXPECT_FALSE(state.framed);
    EXPECT_EQ(state.penMode, 7);

    FormDrawState white;
    // This value comes back as white. Merely dropping its top byte would give 0x00FF00FF, so the
    // conversion has to treat it specially.
    white.foreColor = 0xFFFF00FF;
    EXPECT_EQ(
        DecodeFormDrawState(EncodeFormDrawState(white, ByteOrder::Big), ByteOrder::Big).foreColor,
        0x00FFFFFFu);

    // Eight bytes hold font, size, alignment and style as words. No style sheet is stored, so the
    // decoder has to supply kNoStyleSheet.
    const ByteVector eight = {0, 3, 0, 10, 0, 0, 0, 1};
    const FormFontState font = DecodeFormFontState(eight, ByteOrder::Big);
    EXPECT_EQ(font.font, 3);
    EXPECT_EQ(font.size, 10);
    EXPECT_EQ(font.style, 1);
    EXPECT_EQ(font.styleSheet, FormFontState::kNoStyleSheet);
    ByteVector longer = EncodeFormFontState({.styleSheet = 5, .lineHeight = 9}, ByteOrder::Big);
    // Bytes beyond the 12 known ones are ignored, so a longer chunk can still be read.
    longer.insert(longer.end(), {0x7F, 0x7F});
    EXPECT_EQ(DecodeFormFontState(longer, ByteOrder::Big).lineHeight, 9);
}

TEST(FormStateChunks, PropertiesEndWhereTheChunkDoes) {
    // One byte for keepOrder and four for the flags; the chunk ends there, and the fields after
    // them take their defaults.
    const ByteVector flagsOnly = {1, 0xFF, 0xFF, 0xFF, 0xFF};
    const FormProperties document =
        DecodeFormProperties(flagsOnly, ByteOrder::Big, 3, FormReader::Document);
    EXPECT_TRUE(document.keepOrder);
    EXPECT_EQ(document.flags, 0xFFFFFFFFu);
    EXPECT_EQ(document.minimumWidth, 0);
    EXPECT_EQ(document.maximumWidth, 32767);
    EXPECT_EQ(document.maximumHeight, 32767);
    EXPECT_EQ(document.width, 0);
    EXPECT_FALSE(document.resizable || document.fixedWidth || document.fixedHeight);

    // Read for the engine, the same bytes keep just the known flags, and the absent minimum and
    // current sizes become -5 where the document reader gives 0. The maximum is 32767 for both.
    const FormProperties engine =
        DecodeFormProperties(flagsOnly, ByteOrder::Big, 1, FormReader::Engine);
    EXPECT_EQ(engine.flags, FormProperties::kKnownFlags);
    for (const int16_t size :
         {engine.minimumWidth, engine.minimumHeight, engine.width, engine.height}) {
        EXPECT_EQ(size, -5);
    }
    EXPECT_EQ(engine.maximumWidth, 32767);

    // A sizing name too long for its field ends the reading; a long title is cut.
    FormProperties named{.title = "Title", .look = 3};
    ByteVector bytes = EncodeFormProperties(named, ByteOrder::Little);
    const std::string longName(40, 'n');
    // Byte 20 is the length of the empty sizing name. It is replaced by the length 40 and forty
    // letters, so the title and look still follow intact, yet neither is read.
    bytes.erase(bytes.begin() + 20);
    bytes.insert(bytes.begin() + 20, static_cast<uint8_t>(longName.size()));
    bytes.insert(bytes.begin() + 21, longName.begin(), longName.end());
    const FormProperties cleared =
        DecodeFormProperties(bytes, ByteOrder::Little, 3, FormReader::Document);
    EXPECT_TRUE(cleared.sizingObject.empty());
    EXPECT_TRUE(cleared.title.empty());
    EXPECT_EQ(cleared.look, 0);

    ByteVector longTitle = EncodeFormProperties({}, ByteOrder::Little);
    // Keeps the 20 fixed bytes and the zero length of the sizing name. A title of 40 characters
    // goes behind them, of which 31 are kept.
    longTitle.resize(21);
    longTitle.push_back(static_cast<uint8_t>(longName.size()));
    longTitle.insert(longTitle.end(), longName.begin(), longName.end());
    EXPECT_EQ(DecodeFormProperties(longTitle, ByteOrder::Little, 3, FormReader::Document).title,
              std::string(31, 'n'));
}

TEST(FormStateChunks, FontListsPadTheirEntriesAndMapNumbers) {
    // "Geneva" is even, so a pad byte follows it; "Times" is odd. The count claims a third.
    const ByteVector chunk = {0, 3, 0,  3, 6,   'G', 'e', 'n', 'e', 'v', 'a',
                              0, 0, 20, 5, 'T', 'i', 'm', 'e', 's', 0,   9};
    // The last two bytes are a third font number, 9, with no name behind it, so decoding keeps the
    // two complete entries and drops this one.
    const FontMapList list = FontMapList::Decode(chunk, ByteOrder::Big);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].written, 3);
    EXPECT_EQ(list.Entries()[0].name, "Geneva");
    EXPECT_EQ(list.Entries()[1].name, "Times");
    EXPECT_EQ(list.LocalFont(3), list.Entries()[0].local);
    EXPECT_EQ(list.LocalFont(77), 77);

    ByteVector twoEntries = chunk;
    // The expected bytes carry the true count of 2 and lose the stray number. They still hold 3
    // and 20, so Encode writes the font numbers as they were read and not the local ones.
    twoEntries[1] = 2;
    twoEntries.resize(twoEntries.size() - 2);
    EXPECT_EQ(list.Encode(ByteOrder::Big), twoEntries);
}

}  // namespace
}  // namespace kz
