// The messages that two engines exchange: a header, its key/value pairs, then its data.
//
//   header, 32 bytes        +0 code (four characters)   +4 0          +8 data length
//                           +12 number of pairs         +16 byte-order marker (16 bits)
//                           +18 a value (16 bits)       +20 twelve zero bytes
//   each pair, 32 bytes     +0 key (four characters)    +12 value     the other bytes 0
//   data                    the data length's bytes
//
// Every field is written in the sender's byte order. A receiver whose marker differs swaps the
// header's first four fields and each pair's key and value. An engine writes the marker 0xFFFF,
// which reads alike in both orders, so two engines never swap; a peer that writes another marker
// is taken to be of the other order.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/byte_io.h"
#include "platform/four_char_code.h"

namespace kz {

constexpr size_t kNetHeaderSize = 32;
constexpr size_t kNetPairSize = 32;
constexpr uint16_t kOwnByteOrderMarker = 0xFFFF;
// The value of a message whose data is one number, as every reply of the file service is.
constexpr uint16_t kDataIsNumber = 1;

struct NetMessageHeader {
    FourCharCode code = 0;
    uint32_t dataLength = 0;
    uint32_t pairCount = 0;
    uint16_t marker = kOwnByteOrderMarker;
    uint16_t value = 0;
    // Not sent: where the port tells its listener the result of the request.
    int32_t result = 0;
    // Not sent: the header came in the other byte order.
    bool swapped = false;
};

struct NetPair {
    FourCharCode key = 0;
    int32_t value = 0;
};

ByteVector EncodeNetHeader(const NetMessageHeader& header);
ByteVector EncodeNetPair(const NetPair& pair);
// Both take exactly their record's size.
NetMessageHeader DecodeNetHeader(ByteSpan bytes);
NetPair DecodeNetPair(ByteSpan bytes, bool swapped);

// A number carried as data, in the order that the header's `swapped` tells.
int32_t DecodeNetNumber(ByteSpan bytes, bool swapped);

}  // namespace kz
