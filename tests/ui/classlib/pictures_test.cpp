/*
 * Checks how picture values are measured, copied and streamed, and how the parsers walk the
 * opcodes inside them. The value tests build pictures from byte lists, write them to a handle with
 * Written, inspect the raw bytes and read them again, in big and little stream order. Picture data
 * keeps one standard form in the stream whichever order its numbers take, while the header words
 * in memory are in the machine's order. The parser tests assemble version 2 pictures from single
 * opcodes with PictureOf and LongComment, then size, find and scan them.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/byte_order.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/pictures/picture_parsers.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {
namespace {

// With this tag a value is written with two numbers in front of its byte count, 12 bytes before
// the data. With tag 0 the count and the data stand alone.
constexpr int32_t kValueTag = static_cast<int32_t>("VVAL"_code);

// A small picture in its standard form: size 14, frame (1, 2) to (21, 42), then four bytes.
const std::vector<uint8_t> kStandardPicture = {0x00, 0x0E, 0x00, 0x01, 0x00, 0x02, 0x00,
                                               0x15, 0x00, 0x2A, 0x11, 0x01, 0xA0, 0xFF};

// Copies the bytes out, so the result stays usable after the handle is disposed of. The handle is
// dereferenced and must not be null.
std::vector<uint8_t> BytesOf(Handle handle) {
    return std::vector<uint8_t>(*handle, *handle + toolbox::GetHandleSize(handle));
}

// The value's bytes in memory: the header words in the machine's order.
PictureValue FromStandard(const std::vector<uint8_t>& standard) {
    // The header is five 16-bit words, the size and the four sides of the frame, and each has its
    // two bytes swapped: 00 0E becomes 0E 00. Data shorter than those 10 bytes is left as it is,
    // and what follows the header is never touched.
    std::vector<uint8_t> memory = standard;
    for (size_t word = 0; word < 5 && 2 * word + 1 < memory.size(); ++word) {
        if (memory.size() >= 10) std::swap(memory[2 * word], memory[2 * word + 1]);
    }
    return PictureValue(memory.data(), static_cast<int32_t>(memory.size()));
}

// Writes the value to a new handle and gives it to the caller, who must dispose of it. The handle
// starts as null and is filled in through the stream, so it is read again only after the write is
// closed. In SetByteOrders the first order is that of the source and the second that of the
// destination, which ReadBack therefore passes the other way round.
Handle Written(PictureValue& value, StreamOrder order, int32_t tag) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Native, order);
    EXPECT_EQ(stream.OpenWrite(), 0);
    EXPECT_EQ(value.WriteTo(stream, tag), 0);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
    return handle;
}

// Lets the stream itself decide which class of value to create. The tests call it for streams
// written with kValueTag and check for null before they cast the result.
std::unique_ptr<ValueBase> ReadBack(Handle& handle, StreamOrder order) {
    HandleStream stream(handle);
    stream.SetByteOrders(order, StreamOrder::Native);
    EXPECT_EQ(stream.OpenRead(), 0);
    std::unique_ptr<ValueBase> read = stream.ReadValue();
    EXPECT_EQ(stream.CloseRead(), kNoError);
    return read;
}

TEST(PictureValues, AValueStreamHoldsStandardDataAndReadsBackEqualInBothOrders) {
    PictureValue value = FromStandard(kStandardPicture);
    // The frame's right side 42 less its left 2; the height is 21 less 1.
    EXPECT_EQ(value.GetWidth(), 40);
    EXPECT_EQ(value.GetHeight(), 20);
    for (const StreamOrder order : {StreamOrder::Big, StreamOrder::Little}) {
        Handle handle = Written(value, order, kValueTag);
        const std::vector<uint8_t> stored = BytesOf(handle);
        // Three four-byte numbers come before the 14 bytes of the picture.
        ASSERT_EQ(stored.size(), 12 + kStandardPicture.size());
        // The data is the standard form in both passes of the loop. Just the numbers before it
        // follow the stream's order, which the next two checks show.
        EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 12, stored.end()), kStandardPicture);
        const ByteOrder numbers = order == StreamOrder::Big ? ByteOrder::Big : ByteOrder::Little;
        EXPECT_EQ(LoadInteger<int32_t>(stored.data(), numbers), 10);
        EXPECT_EQ(LoadInteger<int32_t>(stored.data() + 4, numbers), 1);

        std::unique_ptr<ValueBase> read = ReadBack(handle, order);
        ASSERT_NE(read, nullptr);
        auto& picture = static_cast<PictureValue&>(*read);
        // Compares the forms in memory, so the header words must have been turned back into the
        // machine's order on reading.
        EXPECT_EQ(BytesOf(picture.GetHandle()), BytesOf(value.GetHandle()));
        EXPECT_EQ(picture.GetWidth(), 40);
        toolbox::DisposeHandle(handle);
    }
}

TEST(PictureValues, OtherTagsWriteOnlyTheCountAndTheDataAndQuickTimeWritesPict) {
    PictureValue value = FromStandard(kStandardPicture);
    Handle bare = Written(value, StreamOrder::Big, 0);
    // 4 bytes of count and 14 of picture make 18.
    EXPECT_EQ(BytesOf(bare).size(), 4 + kStandardPicture.size());
    toolbox::DisposeHandle(bare);

    std::unique_ptr<ValueBase> quickTime = NewPictureValue(PictureFormat::QuickTimeImage);
    auto& empty = static_cast<PictureValue&>(*quickTime);
    Handle handle = Written(empty, StreamOrder::Big, kValueTag);
    // The same two leading numbers as a plain picture value gets in the test above, then a count
    // of 0 and no data.
    EXPECT_EQ(BytesOf(handle), (std::vector<uint8_t>{0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0}));
    toolbox::DisposeHandle(handle);
    // No value class is created for this format, so callers have to expect null.
    EXPECT_EQ(NewPictureValue(PictureFormat::Gif), nullptr);
}

TEST(PictureValues, DataShorterThanTheHeaderIsNeverTurnedRound) {
    const std::vector<uint8_t> scrap = {1, 2, 3};
    // Three bytes cannot hold the 10-byte header. There is no frame to measure, hence a width of
    // 0, and no words to swap, so the bytes 1, 2, 3 pass through writing and reading unchanged.
    PictureValue value(scrap.data(), 3);
    EXPECT_EQ(value.GetWidth(), 0);
    Handle handle = Written(value, StreamOrder::Big, 0);
    EXPECT_EQ(BytesOf(handle), (std::vector<uint8_t>{0, 0, 0, 3, 1, 2, 3}));
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
    ASSERT_EQ(stream.OpenRead(), 0);
    // Read straight into a value made here, since a stream written with tag 0 starts at the count.
    PictureValue read;
    EXPECT_EQ(read.ReadFrom(stream, 0), 0);
    EXPECT_EQ(stream.CloseRead(), kNoError);
    EXPECT_EQ(BytesOf(read.GetHandle()), scrap);
    toolbox::DisposeHandle(handle);
}

TEST(PictureValues, ACountThatTheStreamCannotHoldFailsAndKeepsTheValue) {
    PictureValue kept = FromStandard(kStandardPicture);
    const std::vector<uint8_t> before = BytesOf(kept.GetHandle());
    // The counts are -1, then 9 with two bytes behind it, then 2147483647 with none. One value
    // serves all three rounds, so each failed read must leave its old bytes in place, and a count
    // has to be checked against the stream before the old data is given up.
    for (const std::vector<uint8_t>& stored :
         {std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}, std::vector<uint8_t>{0, 0, 0, 9, 1, 2},
          std::vector<uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}}) {
        Handle handle = NewHandleFrom(stored);
        HandleStream stream(handle);
        stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
        ASSERT_EQ(stream.OpenRead(), 0);
        EXPECT_NE(kept.ReadFrom(stream, 0), 0);
        DiscardResult(stream.CloseRead(), "the read above fails on purpose");
        EXPECT_EQ(BytesOf(kept.GetHandle()), before);
        toolbox::DisposeHandle(handle);
    }
}

// The header record of a metafile whose frame is 2540 by 1270 hundredths of a millimetre: one
// inch by half an inch.
std::vector<uint8_t> MetafileHeader() {
    // The vector starts as 88 zero bytes, the length of the record, and just the fields needed are
    // filled in. The left and top of the frame stay 0, so the values at offsets 32 and 36, its
    // right and bottom, are also its width and height.
    std::vector<uint8_t> bits(88);
    StoreInteger<uint32_t>(bits.data(), 1, ByteOrder::Little);
    StoreInteger<uint32_t>(bits.data() + 4, 88, ByteOrder::Little);
    StoreInteger<int32_t>(bits.data() + 32, 2540, ByteOrder::Little);
    StoreInteger<int32_t>(bits.data() + 36, 1270, ByteOrder::Little);
    // The signature of an enhanced metafile, which stands at offset 40 of the header record.
    StoreInteger<uint32_t>(bits.data() + 40, 0x464D4520, ByteOrder::Little);
    return bits;
}

TEST(PictureValues, AMetafileMeasuresInScreenPixelsAndStreamsItsBits) {
    const std::vector<uint8_t> bits = MetafileHeader();
    EmfPictureValue value(bits.data(), static_cast<int32_t>(bits.size()));
    ASSERT_TRUE(value.HasData());
    // 2540 hundredths of a millimetre are one inch, or 96 pixels at 96 to the inch; 1270 give 48.
    EXPECT_EQ(value.GetWidth(), 96);
    EXPECT_EQ(value.GetHeight(), 48);
    for (const StreamOrder order : {StreamOrder::Big, StreamOrder::Little}) {
        Handle handle = Written(value, order, kValueTag);
        std::unique_ptr<ValueBase> read = ReadBack(handle, order);
        ASSERT_NE(read, nullptr);
        auto& metafile = static_cast<EmfPictureValue&>(*read);
        ASSERT_TRUE(metafile.HasData());
        // The bits are little-endian by their own format, so they must come back byte for byte
        // whatever the order of the stream.
        EXPECT_EQ(metafile.GetMetafile()->bits, bits);
        toolbox::DisposeHandle(handle);
    }
    // Bytes that are no metafile give an empty value.
    const std::vector<uint8_t> scrap(100, 7);
    // At 100 bytes the scrap is longer than the 88-byte header, so it is refused for what it
    // contains and not for being short.
    EXPECT_FALSE(EmfPictureValue(scrap.data(), 100).HasData());
}

TEST(PictureValues, CopiesOwnTheirHandlesAndDetachingLeavesTheHandleAlive) {
    PictureValue first = FromStandard(kStandardPicture);
    PictureValue second;
    second.CopyFrom(first);
    // A copy has a handle of its own. Were it shared, releasing the first value's handle below
    // would leave the second with a dead one.
    EXPECT_NE(second.GetHandle(), first.GetHandle());
    // Taken before the release, since afterwards the first value has no bytes to compare with.
    const std::vector<uint8_t> bytes = BytesOf(first.GetHandle());
    first.ReleaseHandle();
    EXPECT_EQ(BytesOf(second.GetHandle()), bytes);
    // Detaching empties the value and passes the handle to the caller, who has to dispose of it.
    Handle taken = second.DetachHandle();
    EXPECT_FALSE(second.HasData());
    EXPECT_EQ(BytesOf(taken), bytes);
    toolbox::DisposeHandle(taken);
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// A version 2 picture in its form in memory: the header, then the opcodes given, then the end.
PictureValue PictureOf(const std::vector<uint8_t>& opcodes) {
    // Ten bytes of header with its words in memory order, a frame of 10 by 10, then the version
    // opcode 0x0011 and the header opcode 0x0C00, which stay big-endian as all opcodes do.
    std::vector<uint8_t> bytes = {0,  0, 0,    0,    0,    0,    10,   0,
                                  10, 0, 0x00, 0x11, 0x02, 0xFF, 0x0C, 0x00};
    // The 24 zero bytes are the data of the header opcode. With the 16 before them, the first
    // opcode given by a test lies at offset 40, on which the offsets expected from FindOpcode
    // rest.
    bytes.resize(bytes.size() + 24);
    bytes.insert(bytes.end(), opcodes.begin(), opcodes.end());
    // The opcode 0x00FF ends the picture.
    bytes.insert(bytes.end(), {0x00, 0xFF});
    return PictureValue(bytes.data(), static_cast<int32_t>(bytes.size()));
}

// Builds a comment from its opcode, the kind, the size and the data. One byte of the size is
// always 0, so the data may be at most 255 bytes long. An odd length gets a pad byte that the size
// does not count: "abc" has size 3 and makes 6 + 3 + 1 = 10 bytes, which keeps the next opcode on
// an even offset.
std::vector<uint8_t> LongComment(int16_t kind, std::string_view data) {
    std::vector<uint8_t> bytes = {0x00,
                                  0xA1,
                                  static_cast<uint8_t>(kind >> 8),
                                  static_cast<uint8_t>(kind),
                                  0,
                                  static_cast<uint8_t>(data.size())};
    bytes.insert(bytes.end(), data.begin(), data.end());
    if (data.size() % 2 != 0) bytes.push_back(0);
    return bytes;
}

std::vector<uint8_t> Joined(std::initializer_list<std::vector<uint8_t>> parts) {
    std::vector<uint8_t> joined;
    for (const auto& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST(PictureParsers, OnlyThePictReaderOpensAndItOpensOnce) {
    const std::vector<uint8_t> bytes(20);
    BufferStream stream(bytes.data(), 20);
    std::unique_ptr<PictureParser> pict =
        NewPictureParser(PictureFormat::QuickTimeImage, stream, false);
    // The QuickTime format is also read by the PICT parser, so the class is checked and not just
    // that there is a parser.
    ASSERT_NE(dynamic_cast<PictParser*>(pict.get()), nullptr);
    EXPECT_EQ(pict->Open(), 0);
    EXPECT_EQ(pict->Open(), kParserAlreadyOpen);
    pict->Close();
    // Closing makes the parser usable again. The 20 zero bytes hold no picture, so it opens but
    // ReadPict gives null.
    EXPECT_EQ(pict->Open(), 0);
    EXPECT_EQ(pict->ReadPict(), nullptr);
    pict->Close();
    std::unique_ptr<PictureParser> gif = NewPictureParser(PictureFormat::Gif, stream, false);
    ASSERT_NE(gif, nullptr);
    // A parser for this format can be created but refuses to open, whereas the format None gives
    // no parser at all.
    EXPECT_EQ(gif->Open(), kNotImplemented);
    EXPECT_EQ(NewPictureParser(PictureFormat::None, stream, false), nullptr);
}

// The whole data of an opcode: what the sizing read, and what it says follows. -1 when unsizable.
TEST(PictureParsers, OpcodeDataIsSizedByItsKind) {
    // An empty data list means that the opcode alone settles the size, and nothing has to be read.
    // The others carry just enough bytes for the size to be worked out.
    const struct {
        uint16_t opcode;
        std::vector<uint8_t> data;
        int32_t total;
    } cases[] = {
        {0x0000, {}, 0},
        {0x0016, {}, 2},
        {0x006A, {}, 4},
        {0x001F, {}, 6},
        {0x0054, {}, 8},
        {0x0067, {}, 12},
        {0x0C01, {}, 24},
        {0x7FFF, {}, 254},
        {0x0070, {0, 10}, 10},        // a polygon's size counts its own word
        {0x0001, {0, 1}, -1},         // a region smaller than its size word
        {0x00A2, {0, 9}, 11},         // a word, then that many bytes
        {0x00A1, {0, 5, 0, 6}, 10},   // kind, size word, data
        {0x00D0, {0, 0, 0, 20}, 24},  // a long, then that many bytes
        {0x00D0, {0xFF, 0xFF, 0xFF, 0xFF}, -1},
        {0x0028, {0, 1, 0, 2, 2}, 8},  // 4 + 1 + 2, padded to even
        {0x0028, {0, 1, 0, 2, 3}, 8},  // 4 + 1 + 3
        {0x0029, {1, 3}, 6},           // 1 + 1 + 3, padded
        {0x0090, {}, -1},              // bit maps cannot be sized
        {0x8200, {}, -1},
        {0x0065, {}, -1},
    };
    for (const auto& [opcode, data, total] : cases) {
        BufferStream stream(data.data(), static_cast<int32_t>(data.size()));
        ASSERT_EQ(stream.OpenRead(), 0);
        stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
        const int32_t length = PictOpcodeDataLength(stream, opcode);
        // Sizing may consume the size fields, so the total is the stream's position plus the
        // length returned. For 0x00A1 four bytes are read and 6 follow, which gives 10. Any
        // negative answer counts as unsizable. A total may be odd, as the 11 of 0x00A2 shows.
        EXPECT_EQ(length < 0 ? -1 : stream.GetPosition() + length, total) << std::hex << opcode;
        EXPECT_EQ(stream.CloseRead(), kNoError);
    }
}

TEST(PictureParsers, TheWalkFindsEachOccurrenceInTurn) {
    PictureValue value = PictureOf(Joined(
        {LongComment(5, "abc"), {0x00, 0x28, 0, 1, 0, 2, 2, 'h', 'i', 0}, LongComment(6, "de")}));
    const std::span<uint8_t> bytes = HandleBytes(value.GetHandle());
    BufferStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    PictParser parser(stream, false);
    ASSERT_EQ(parser.Open(), 0);
    // The offset is that of the opcode itself, right after the 40 bytes that PictureOf puts first.
    EXPECT_EQ(parser.FindOpcode(0x00A1), 40);
    // The second comment lies after the first (6 + 3 + pad) and the text (2 + 8).
    EXPECT_EQ(parser.FindOpcode(0x00A1), 40 + 10 + 10);
    // Each search goes on behind the last find, so after two comments the third call finds none.
    // The search goes by opcode alone, and the comments' different kinds, 5 and 6, play no part.
    EXPECT_EQ(parser.FindOpcode(0x00A1), -1);
    const uint16_t missing[] = {0x0090};
    EXPECT_FALSE(parser.FindAnyOpcode(missing));
}

TEST(PictureParsers, ScansFindQuickTimeDataAndTheMarkerComment) {
    // This opcode cannot be sized either, but it is recognised before its data would have to be
    // skipped.
    EXPECT_TRUE(PictureOf({0x82, 0x00}).HasQuickTimeData());
    // A bit map before it cannot be sized, so the walk ends there.
    EXPECT_FALSE(PictureOf({0x00, 0x90, 0x82, 0x00}).HasQuickTimeData());
    EXPECT_FALSE(PictureValue().HasQuickTimeData());

    // Just the start of the data has to match, and what follows the marker is ignored.
    EXPECT_TRUE(PictureOf(LongComment(100, "KZ05 and more")).HasMarkerComment());
    // A comment of the right kind with other data does not end the scan, which goes on to the next
    // one.
    EXPECT_TRUE(
        PictureOf(Joined({LongComment(100, "XX05"), LongComment(100, "KZ05")})).HasMarkerComment());
    // The right data under another kind does not count, nor, below, does data too short to hold
    // the whole marker.
    EXPECT_FALSE(PictureOf(LongComment(99, "KZ05")).HasMarkerComment());
    EXPECT_FALSE(PictureOf(LongComment(100, "KZ")).HasMarkerComment());
}

}  // namespace
}  // namespace kz
