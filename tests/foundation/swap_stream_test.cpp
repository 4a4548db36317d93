/*
 * Tests swap streams through an owning array of small objects that is written to a handle and read
 * back. TwoNotes builds the expected bytes by hand in either byte order, and Load feeds them to
 * the array. Note counts its living instances, which exposes objects that are leaked or kept after
 * damaged input.
 */
#include "foundation/swap_stream.h"

#include <gtest/gtest.h>

#include "foundation/arrays/owning_arrays.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

struct Note : BaseObject {
    Note() { ++alive; }
    ~Note() override { --alive; }
    ResultCode ReadFromSwapStream(SwapStream& stream, int32_t) override {
        const ResultCode status = stream.GetRect(place);
        return status != kNoError ? status : stream.GetPString(text);
    }
    ResultCode WriteToSwapStream(SwapStream& stream) override {
        const ResultCode status = stream.PutRect(place);
        return status != kNoError ? status : stream.PutPString(text);
    }

    static inline int alive = 0;
    Rect place;
    PString<4> text;
};

struct Notes : StreamableObjectArray {
    Notes() : StreamableObjectArray(4, ElementOwnership::Owned, StreamKeys::BeforeEachObject) {}
    // Only key 7 makes an object; any other gives null.
    BaseObject* CreateElement(int32_t key) override { return key == 7 ? new Note : nullptr; }
    int32_t GetElementKey(BaseObject*) override { return 7; }
};

// The first byte is 1 when the order differs from the native one, and tells the reader to swap.
ByteVector TwoNotes(ByteOrder order, std::string_view text, int32_t version = -1) {
    ByteWriter writer(order);
    writer.U8(order != kNativeOrder);
    writer.U8(0);
    writer.I16(5);
    writer.I32(version);
    writer.I32(2);
    for (const int top : {1, 300}) {
        writer.I32(7);
        writer.WriteRect({top, 2, 3, 4});
        writer.I16(static_cast<int16_t>(text.size()));
        writer.Bytes(AsBytes(text));
    }
    return writer.Take();
}

ResultCode Load(Notes& notes, ByteSpan bytes) {
    const OwnedHandle handle(NewHandleFrom(bytes));
    return ReadObjectFromHandle(notes, handle.get());
}

TEST(SwapStream, ReadsEitherOrderAndWritesItsOwn) {
    for (const ByteOrder order : {ByteOrder::Big, ByteOrder::Little}) {
        Notes notes;
        // The text is 16 characters long but only 4 fit. The rest must be skipped, or the second
        // note would be read from the wrong place.
        ASSERT_EQ(Load(notes, TwoNotes(order, "longer than fits")), kNoError);
        Handle saved = nullptr;
        ASSERT_EQ(WriteObjectToHandle(notes, saved), kNoError);
        const OwnedHandle owned(saved);
        EXPECT_EQ(AsText(HandleBytes(saved)), AsText(TwoNotes(kNativeOrder, "long")));
        notes.RemoveAt(0);
        EXPECT_EQ(Note::alive, 1);
    }
}

TEST(SwapStream, DamagedInputLeavesTheArrayEmpty) {
    const ByteVector whole = TwoNotes(ByteOrder::Big, "text");
    Notes notes;
    // Tries each possible cut, from no bytes to one short of the whole. Notes read before the cut
    // must be destroyed again.
    for (size_t length = 0; length < whole.size(); ++length) {
        EXPECT_EQ(Load(notes, ByteSpan(whole).first(length)), kEndOfFile) << length;
        EXPECT_EQ(Note::alive + notes.GetCount(), 0);
    }
    EXPECT_EQ(Load(notes, TwoNotes(ByteOrder::Big, "text", 1)), Notes::kBadStreamVersion);
}

TEST(SwapStream, HandlesAreBoundedByTheStream) {
    MemorySwapStream stream;
    // The first length, lowest byte first, is 2; the second is 0x7F000000 with only two bytes
    // behind it.
    stream.SetBuffer(NewHandleFrom(ByteVector{2, 0, 0, 0, 'h', 'i', 0, 0, 0, 0x7F, 'x', 'y'}));
    EXPECT_EQ(stream.PutShort(1), MemorySwapStream::kNotAtEnd);
    Handle handle = nullptr;
    ASSERT_EQ(stream.GetHandle(handle), kNoError);
    const OwnedHandle owned(handle);
    EXPECT_EQ(AsText(HandleBytes(handle)), "hi");
    EXPECT_EQ(stream.GetHandle(handle), kEndOfFile);
    EXPECT_EQ(handle, nullptr);

    char rest[4] = {};
    // The failed call used up the length but not the data, so a short read still delivers the last
    // two bytes.
    EXPECT_EQ(stream.Read(rest, 4), kEndOfFile);
    EXPECT_STREQ(rest, "xy");
}

}  // namespace
}  // namespace kz
