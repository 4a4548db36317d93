/*
 * Drives handle-backed and buffer-backed streams through open, transfer and close, checking both
 * the bytes left in memory and the result codes. A HandleStream works on the caller's own Handle
 * variable, filling it in when it is null, so the tests look at that variable after CloseWrite and
 * dispose of it themselves. A failure stays with the stream until it is positioned or reopened,
 * which is why the closing call often repeats an earlier error. The last test goes through
 * BaseObject, whose load and save calls open the stream and hand it to the object's ReadFrom or
 * WriteTo.
 */
#include "foundation/classlib/streams/memory_streams.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/classlib/memory_globals.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

std::vector<uint8_t> BytesOf(Handle handle) {
    return {*handle, *handle + toolbox::GetHandleSize(handle)};
}

TEST(HandleStreams, GrowWithRoomToSpareAndCloseToTheirLength) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(handle), 0);
    EXPECT_EQ(stream.OpenWrite(), 0);
    EXPECT_EQ(stream.OpenWrite(), kStreamAlreadyOpen);
    EXPECT_EQ(stream.PutBytes("0123456789", 10), 0);
    // Growth leaves 1024 bytes of room: 10 written plus 1024 gives 1034. The size means nothing as
    // a text length until CloseWrite with Truncate::Yes cuts it to the 10 bytes written.
    EXPECT_EQ(toolbox::GetHandleSize(handle), 1034);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), 0);
    EXPECT_EQ(toolbox::GetHandleSize(handle), 10);
    EXPECT_FALSE(toolbox::GetHandleState(handle) & kHandleLocked);

    ASSERT_EQ(stream.OpenWrite(), 0);
    int32_t count = 1;
    uint8_t byte = 0;
    // Reading in a write session is an error that sticks, so CloseWrite reports it again. The
    // block must still come out unlocked, even when the close answers with a failure.
    EXPECT_EQ(stream.Read(&byte, count), kStreamOpenForWriting);
    EXPECT_EQ(stream.CloseWrite(Truncate::No), kStreamOpenForWriting);
    EXPECT_FALSE(toolbox::GetHandleState(handle) & kHandleLocked);
    toolbox::DisposeHandle(handle);
}

TEST(HandleStreams, AShortReadSticksUntilTheStreamIsPositioned) {
    Handle handle = toolbox::NewHandle(5);
    std::memcpy(*handle, "abcde", 5);
    HandleStream stream(handle);
    ASSERT_EQ(stream.OpenRead(), 0);
    char bytes[8] = {};
    int32_t count = 8;
    // The count goes in as the 8 wanted and comes back as the 5 delivered. From here the stream is
    // in error, so ReadLong gives 0 until SetPosition succeeds.
    EXPECT_EQ(stream.GetBytes(bytes, count), kEndOfStream);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(stream.ReadLong(), 0);
    EXPECT_EQ(stream.SetPosition(1), 0);
    // Positions count from zero, so position 1 is the second byte.
    EXPECT_EQ(stream.ReadByte(), 'b');
    // Positions outside the data stop at its edge.
    EXPECT_EQ(stream.SetPosition(99), kEndOfStream);
    EXPECT_EQ(stream.SetPosition(-1), kEndOfStream);
    EXPECT_EQ(stream.SetPosition(0), 0);
    EXPECT_EQ(stream.ReadByte(), 'a');
    // The close succeeds because SetPosition(0) cleared the earlier kEndOfStream.
    EXPECT_EQ(stream.CloseRead(), 0);
    EXPECT_EQ(stream.CurrentStatus(), kStreamNotOpen);
    toolbox::DisposeHandle(handle);
}

TEST(HandleStreams, SwapWhenOneSideIsLittleEndian) {
    const struct {
        StreamOrder source, destination;
        std::vector<uint8_t> expected;
    } cases[] = {
        {StreamOrder::Little, StreamOrder::Big, {1, 2, 3, 4}},
        {StreamOrder::Little, StreamOrder::Little, {4, 3, 2, 1}},
        {StreamOrder::BigExtended, StreamOrder::Big, {4, 3, 2, 1}},
    };
    // Bytes are swapped when exactly one side is Little. On a little-endian machine 0x01020304
    // lies in memory as 4, 3, 2, 1; Little to Big turns it round, while Little to Little and
    // BigExtended to Big store it as it lies.
    for (const auto& [source, destination, expected] : cases) {
        Handle handle = nullptr;
        HandleStream stream(handle);
        stream.SetByteOrders(source, destination);
        ASSERT_EQ(stream.OpenWrite(), 0);
        EXPECT_EQ(stream.PutLong(0x01020304), kNoError);
        EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
        EXPECT_EQ(BytesOf(handle), expected) << int(destination);
        toolbox::DisposeHandle(handle);
    }
}

TEST(HandleStreams, TenByteRealsFillOneDoubleEach) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    stream.SetByteOrders(StreamOrder::Native, StreamOrder::BigExtended);
    ASSERT_EQ(stream.OpenWrite(), 0);
    const double values[] = {1.0, -2.5};
    EXPECT_EQ(stream.PutReals(values, 2), kNoError);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
    // 1.0 in the ten-byte format: sign and exponent 0x3FFF, then a mantissa whose leading 1 is
    // stored explicitly as 0x80.
    const std::vector<uint8_t> one = {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(toolbox::GetHandleSize(handle), 20);
    EXPECT_EQ(std::vector<uint8_t>(*handle, *handle + 10), one);

    stream.SetByteOrders(StreamOrder::BigExtended, StreamOrder::Native);
    ASSERT_EQ(stream.OpenRead(), 0);
    // The count is in reals, not bytes: the 20 bytes hold two, so the third slot must keep its 7.
    double read[3] = {0, 0, 7};
    int32_t count = 3;
    EXPECT_EQ(stream.ReadReals(read, count), kEndOfStream);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(read[0], 1.0);
    EXPECT_EQ(read[1], -2.5);
    EXPECT_EQ(read[2], 7);
    EXPECT_EQ(stream.CloseRead(), kEndOfStream) << "the reads above ran past the end";
    toolbox::DisposeHandle(handle);
}

TEST(HandleStreams, HandlesAndHexAndRefusedSizes) {
    Handle handle = nullptr;
    HandleStream stream(handle);
    ASSERT_EQ(stream.OpenWrite(), 0);
    const uint8_t bytes[] = {0x0A, 0xFF};
    EXPECT_EQ(stream.PutHex(bytes, 2), kNoError);
    Handle inner = toolbox::NewHandle(3);
    std::memcpy(*inner, "xyz", 3);
    EXPECT_EQ(stream.PutHandle(inner), kNoError);
    EXPECT_EQ(stream.PutLong(0x7FFFFFF0), kNoError);  // a size that nothing backs
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
    EXPECT_EQ(std::string(*handle, *handle + 4), "0AFF");

    ASSERT_EQ(stream.OpenRead(), 0);
    // Passes over the four hex digits, so that the next read starts at the size PutHandle wrote
    // ahead of its bytes.
    ASSERT_EQ(stream.Skip(4), 0);
    const Handle copy = stream.ReadHandle();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(BytesOf(copy), BytesOf(inner));
    // This call takes the long 0x7FFFFFF0 as its size. It must give null and kEndOfStream, not a
    // handle that is partly filled.
    EXPECT_EQ(stream.ReadHandle(), nullptr);
    EXPECT_EQ(stream.CurrentStatus(), kEndOfStream);
    EXPECT_EQ(stream.CloseRead(), kEndOfStream) << "the reads above ran past the end";
    // ReadHandle made a block of its own, so the copy is disposed of along with the two made here.
    for (Handle h : {handle, inner, copy}) toolbox::DisposeHandle(h);
}

TEST(BufferStreams, ReadInPlaceAndRefuseToWrite) {
    const char text[] = "abc";
    BufferStream stream(text, 3);
    EXPECT_EQ(stream.OpenWrite(), kStreamUnsupported);
    ASSERT_EQ(stream.OpenRead(), 0);
    // The refused write sticks to the read session and comes back from CloseRead. Opening again
    // starts with a clean status.
    EXPECT_EQ(stream.PutByte(1), kStreamUnsupported);
    EXPECT_EQ(stream.CloseRead(), kStreamUnsupported);
    ASSERT_EQ(stream.OpenRead(), 0);
    EXPECT_EQ(stream.ReadByte(), 'a');
    EXPECT_EQ(stream.CloseRead(), 0);
}

// Writes a word, and fails after it when asked to.
struct Counter final : BaseObject {
    ResultCode ReadFrom(Stream& stream, int32_t mode) override {
        value = stream.ReadLong();
        // 77 is returned although the stream has no error, so a caller that sees 77 is passing on
        // the object's own result.
        return mode == 1 ? ResultCode(77) : stream.CurrentStatus();
    }
    ResultCode WriteTo(Stream& stream, int32_t mode) override {
        EXPECT_EQ(stream.PutLong(value), kNoError);
        return mode == 1 ? ResultCode(77) : stream.CurrentStatus();
    }
    int32_t value = 0;
};

TEST(BaseObjects, LoadAndSaveThroughTheirStreams) {
    struct Plain final : BaseObject {
    } plain;
    Handle handle = nullptr;
    // BaseObject's own ReadFrom and WriteTo answer kNotImplemented. SaveToHandle still creates the
    // handle, which then has size 0.
    EXPECT_EQ(plain.SaveToHandle(handle, 0), kNotImplemented);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(toolbox::GetHandleSize(handle), 0);
    EXPECT_EQ(plain.LoadFromHandle(handle, 0), kNotImplemented);
    EXPECT_EQ(plain.LoadFromBuffer("", 0, 0), kNotImplemented);

    Counter counter;
    counter.value = 42;
    EXPECT_EQ(counter.SaveToHandle(handle, 1), 77);
    EXPECT_EQ(toolbox::GetHandleSize(handle), 4);  // cut to what was written, even on failure
    Counter loaded;
    EXPECT_EQ(loaded.LoadFromHandle(handle, 0), 0);
    EXPECT_EQ(loaded.value, 42);
    Counter fromBuffer;
    // Two of the four bytes that ReadLong needs, so the stream's status becomes the result of the
    // load.
    EXPECT_EQ(fromBuffer.LoadFromBuffer(*handle, 2, 0), kEndOfStream);
    toolbox::DisposeHandle(handle);

    OperatorDelete(nullptr);
    auto* zeroed = static_cast<uint8_t*>(NewZeroed(7));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_EQ(std::count(zeroed, zeroed + 7, 0), 7);
    OperatorDelete(zeroed);
}

}  // namespace
}  // namespace kz
