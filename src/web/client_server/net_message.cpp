#include "web/client_server/net_message.h"

#include <cassert>

#include "platform/byte_order.h"

namespace kz {
namespace {

constexpr size_t kHeaderTail = 12;
constexpr size_t kPairValueOffset = 12;

// The engine writes in its own order.
constexpr ByteOrder kOwnOrder = kNativeOrder;
constexpr ByteOrder kOtherOrder = ByteOrder::Big;

ByteOrder OrderOf(bool swapped) {
    return swapped ? kOtherOrder : kOwnOrder;
}

}  // namespace

ByteVector EncodeNetHeader(const NetMessageHeader& header) {
    ByteWriter writer(kOwnOrder);
    writer.U32(header.code);
    writer.U32(0);
    writer.U32(header.dataLength);
    writer.U32(header.pairCount);
    writer.U16(header.marker);
    writer.U16(header.value);
    writer.Zeros(kHeaderTail);
    return writer.Take();
}

ByteVector EncodeNetPair(const NetPair& pair) {
    ByteWriter writer(kOwnOrder);
    writer.U32(pair.key);
    writer.Zeros(kPairValueOffset - sizeof pair.key);
    writer.I32(pair.value);
    writer.Zeros(kNetPairSize - kPairValueOffset - sizeof pair.value);
    return writer.Take();
}

NetMessageHeader DecodeNetHeader(ByteSpan bytes) {
    assert(bytes.size() == kNetHeaderSize);
    ByteReader reader(bytes, kOwnOrder);
    reader.Seek(16);
    NetMessageHeader header;
    header.marker = reader.U16();
    header.value = reader.U16();
    header.swapped = header.marker != kOwnByteOrderMarker;
    reader.Seek(0);
    reader.SetOrder(OrderOf(header.swapped));
    header.code = reader.U32();
    reader.Skip(4);
    header.dataLength = reader.U32();
    header.pairCount = reader.U32();
    return header;
}

NetPair DecodeNetPair(ByteSpan bytes, bool swapped) {
    assert(bytes.size() == kNetPairSize);
    ByteReader reader(bytes, OrderOf(swapped));
    NetPair pair;
    pair.key = reader.U32();
    reader.Seek(kPairValueOffset);
    pair.value = reader.I32();
    return pair;
}

int32_t DecodeNetNumber(ByteSpan bytes, bool swapped) {
    ByteReader reader(bytes, OrderOf(swapped));
    return bytes.size() >= sizeof(int32_t) ? reader.I32() : 0;
}

}  // namespace kz
