#include <gtest/gtest.h>

#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/byte_order.h"
#include "platform/graphics/enhanced_metafile.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz {
namespace {

constexpr int32_t kValueTag = static_cast<int32_t>("VVAL"_code);

// A small picture in its standard form: size 14, frame (1, 2) to (21, 42), then four bytes.
const std::vector<uint8_t> kStandardPicture = {0x00, 0x0E, 0x00, 0x01, 0x00, 0x02, 0x00,
                                               0x15, 0x00, 0x2A, 0x11, 0x01, 0xA0, 0xFF};

std::vector<uint8_t> BytesOf(Handle handle) {
    return std::vector<uint8_t>(*handle, *handle + TbGetHandleSize(handle));
}

// The value's bytes in memory: the header words in the machine's order.
PictureValue FromStandard(const std::vector<uint8_t>& standard) {
    std::vector<uint8_t> memory = standard;
    for (size_t word = 0; word < 5 && 2 * word + 1 < memory.size(); ++word) {
        if (memory.size() >= 10) std::swap(memory[2 * word], memory[2 * word + 1]);
    }
    return PictureValue(memory.data(), static_cast<int32_t>(memory.size()));
}

Handle Written(PictureValue& value, StreamOrder order, int32_t tag) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Native, order);
    EXPECT_EQ(stream.OpenWrite(), 0);
    EXPECT_EQ(value.WriteTo(stream, tag), 0);
    stream.CloseWrite(Truncate::Yes);
    return handle;
}

std::unique_ptr<ValueBase> ReadBack(Handle& handle, StreamOrder order) {
    HandleStream stream(handle);
    stream.SetByteOrders(order, StreamOrder::Native);
    EXPECT_EQ(stream.OpenRead(), 0);
    std::unique_ptr<ValueBase> read = stream.ReadValue();
    stream.CloseRead();
    return read;
}

TEST(PictureValues, AValueStreamHoldsStandardDataAndReadsBackEqualInBothOrders) {
    PictureValue value = FromStandard(kStandardPicture);
    EXPECT_EQ(value.GetWidth(), 40);
    EXPECT_EQ(value.GetHeight(), 20);
    for (const StreamOrder order : {StreamOrder::Big, StreamOrder::Little}) {
        Handle handle = Written(value, order, kValueTag);
        const std::vector<uint8_t> stored = BytesOf(handle);
        ASSERT_EQ(stored.size(), 12 + kStandardPicture.size());
        EXPECT_EQ(std::vector<uint8_t>(stored.begin() + 12, stored.end()), kStandardPicture);
        const ByteOrder numbers = order == StreamOrder::Big ? ByteOrder::Big : ByteOrder::Little;
        EXPECT_EQ(LoadInteger<int32_t>(stored.data(), numbers), 10);
        EXPECT_EQ(LoadInteger<int32_t>(stored.data() + 4, numbers), 1);

        std::unique_ptr<ValueBase> read = ReadBack(handle, order);
        ASSERT_NE(read, nullptr);
        auto& picture = static_cast<PictureValue&>(*read);
        EXPECT_EQ(BytesOf(picture.GetHandle()), BytesOf(value.GetHandle()));
        EXPECT_EQ(picture.GetWidth(), 40);
        TbDisposeHandle(handle);
    }
}

TEST(PictureValues, OtherTagsWriteOnlyTheCountAndTheDataAndQuickTimeWritesPict) {
    PictureValue value = FromStandard(kStandardPicture);
    Handle bare = Written(value, StreamOrder::Big, 0);
    EXPECT_EQ(BytesOf(bare).size(), 4 + kStandardPicture.size());
    TbDisposeHandle(bare);

    std::unique_ptr<ValueBase> quickTime = NewPictureValue(PictureFormat::QuickTimeImage);
    auto& empty = static_cast<PictureValue&>(*quickTime);
    Handle handle = Written(empty, StreamOrder::Big, kValueTag);
    EXPECT_EQ(BytesOf(handle), (std::vector<uint8_t>{0, 0, 0, 10, 0, 0, 0, 1, 0, 0, 0, 0}));
    TbDisposeHandle(handle);
    EXPECT_EQ(NewPictureValue(PictureFormat::Gif), nullptr);
}

TEST(PictureValues, DataShorterThanTheHeaderIsNeverTurnedRound) {
    const std::vector<uint8_t> scrap = {1, 2, 3};
    PictureValue value(scrap.data(), 3);
    EXPECT_EQ(value.GetWidth(), 0);
    Handle handle = Written(value, StreamOrder::Big, 0);
    EXPECT_EQ(BytesOf(handle), (std::vector<uint8_t>{0, 0, 0, 3, 1, 2, 3}));
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
    ASSERT_EQ(stream.OpenRead(), 0);
    PictureValue read;
    EXPECT_EQ(read.ReadFrom(stream, 0), 0);
    stream.CloseRead();
    EXPECT_EQ(BytesOf(read.GetHandle()), scrap);
    TbDisposeHandle(handle);
}

TEST(PictureValues, ACountThatTheStreamCannotHoldFailsAndKeepsTheValue) {
    PictureValue kept = FromStandard(kStandardPicture);
    const std::vector<uint8_t> before = BytesOf(kept.GetHandle());
    for (const std::vector<uint8_t>& stored :
         {std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}, std::vector<uint8_t>{0, 0, 0, 9, 1, 2},
          std::vector<uint8_t>{0x7F, 0xFF, 0xFF, 0xFF}}) {
        Handle handle = NewHandleFrom(stored);
        HandleStream stream(handle);
        stream.SetByteOrders(StreamOrder::Big, StreamOrder::Native);
        ASSERT_EQ(stream.OpenRead(), 0);
        EXPECT_NE(kept.ReadFrom(stream, 0), 0);
        stream.CloseRead();
        EXPECT_EQ(BytesOf(kept.GetHandle()), before);
        TbDisposeHandle(handle);
    }
}

// The header record of a metafile whose frame is 2540 by 1270 hundredths of a millimetre: one
// inch by half an inch.
std::vector<uint8_t> MetafileHeader() {
    std::vector<uint8_t> bits(88);
    StoreInteger<uint32_t>(bits.data(), 1, ByteOrder::Little);
    StoreInteger<uint32_t>(bits.data() + 4, 88, ByteOrder::Little);
    StoreInteger<int32_t>(bits.data() + 32, 2540, ByteOrder::Little);
    StoreInteger<int32_t>(bits.data() + 36, 1270, ByteOrder::Little);
    StoreInteger<uint32_t>(bits.data() + 40, 0x464D4520, ByteOrder::Little);
    return bits;
}

TEST(PictureValues, AMetafileMeasuresInScreenPixelsAndStreamsItsBits) {
    const std::vector<uint8_t> bits = MetafileHeader();
    EmfPictureValue value(bits.data(), static_cast<int32_t>(bits.size()));
    ASSERT_TRUE(value.HasData());
    EXPECT_EQ(value.GetWidth(), 96);
    EXPECT_EQ(value.GetHeight(), 48);
    for (const StreamOrder order : {StreamOrder::Big, StreamOrder::Little}) {
        Handle handle = Written(value, order, kValueTag);
        std::unique_ptr<ValueBase> read = ReadBack(handle, order);
        ASSERT_NE(read, nullptr);
        auto& metafile = static_cast<EmfPictureValue&>(*read);
        ASSERT_TRUE(metafile.HasData());
        EXPECT_EQ(metafile.GetMetafile()->bits, bits);
        TbDisposeHandle(handle);
    }
    // Bytes that are no metafile give an empty value.
    const std::vector<uint8_t> scrap(100, 7);
    EXPECT_FALSE(EmfPictureValue(scrap.data(), 100).HasData());
}

TEST(PictureValues, CopiesOwnTheirHandlesAndDetachingLeavesTheHandleAlive) {
    PictureValue first = FromStandard(kStandardPicture);
    PictureValue second;
    second.CopyFrom(first);
    EXPECT_NE(second.GetHandle(), first.GetHandle());
    const std::vector<uint8_t> bytes = BytesOf(first.GetHandle());
    first.ReleaseHandle();
    EXPECT_EQ(BytesOf(second.GetHandle()), bytes);
    Handle taken = second.DetachHandle();
    EXPECT_FALSE(second.HasData());
    EXPECT_EQ(BytesOf(taken), bytes);
    TbDisposeHandle(taken);
}

}  // namespace
}  // namespace kz
