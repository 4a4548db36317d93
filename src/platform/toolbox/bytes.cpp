/*
 * Reverses byte order in place, sets single bits, reads hexadecimal digits and packs or unpacks
 * runs of bytes. The packer measures a repeat at the front of what is left and falls back to a
 * literal stretch, which ends where the next worthwhile repeat begins. The unpacker reads the same
 * headers until its destination is full, not until the packed data ends.
 */
#include "platform/toolbox/bytes.h"

#include <algorithm>
#include <charconv>

namespace kz {
namespace {

constexpr size_t kLongestRun = 128;
constexpr size_t kShortestWorthwhileRepeat = 3;
constexpr uint8_t kSkippedRun = 128;
// A repeat of 3 is stored as 254 and one of 128 as 129, so no repeat the packer writes can collide
// with the skipped header 128.
constexpr size_t kRepeatBias = 257;

template <typename T>
void Swap(void* place) {
    StoreInteger(place, ReverseBytes(LoadInteger<T>(place)));
}

template <typename T>
void SwapEach(MutableByteSpan bytes) {
    for (size_t at = 0; at + sizeof(T) <= bytes.size(); at += sizeof(T)) Swap<T>(&bytes[at]);
}

// Needs at least one byte, since the count starts at 1 for the first.
size_t RepeatLength(ByteSpan bytes) {
    const size_t limit = std::min(bytes.size(), kLongestRun);
    size_t length = 1;
    while (length < limit && bytes[length] == bytes[0]) ++length;
    return length;
}

// Counts from 1 because the caller has already found no worthwhile repeat at the front. For A B C
// C C the answer is 2.
size_t LiteralLength(ByteSpan bytes) {
    const size_t limit = std::min(bytes.size(), kLongestRun);
    size_t length = 1;
    while (length < limit && RepeatLength(bytes.subspan(length)) < kShortestWorthwhileRepeat) {
        ++length;
    }
    return length;
}

}  // namespace

void TbSwapInt16(void* place) {
    Swap<uint16_t>(place);
}

void TbSwapInt32(void* place) {
    Swap<uint32_t>(place);
}

void TbSwapInt64(void* place) {
    Swap<uint64_t>(place);
}

void TbSwapInt16Array(MutableByteSpan bytes) {
    SwapEach<uint16_t>(bytes);
}

void TbSwapInt32Array(MutableByteSpan bytes) {
    SwapEach<uint32_t>(bytes);
}

void TbBitSet(MutableByteSpan bytes, size_t bit) {
    // Bit 10 is in byte 1, with the mask 0x80 >> 2 = 0x20.
    bytes[bit / 8] |= 0x80 >> bit % 8;
}

void TbStuffHex(MutableByteSpan destination, std::string_view digits) {
    for (size_t i = 0; i < std::min(destination.size(), digits.size() / 2); ++i) {
        const char* pair = &digits[2 * i];
        // A pair that does not start with a digit leaves its byte unchanged; "4G" stores 4.
        std::from_chars(pair, pair + 2, destination[i], 16);
    }
}

// The bytes 7 7 7 9 become 254 7 0 9: a repeat of three, then one literal.
ByteVector TbPackBits(ByteSpan bytes) {
    ByteWriter packed;
    while (!bytes.empty()) {
        size_t length = RepeatLength(bytes);
        if (length >= kShortestWorthwhileRepeat) {
            packed.U8(static_cast<uint8_t>(kRepeatBias - length));
            packed.U8(bytes[0]);
        } else {
            length = LiteralLength(bytes);
            packed.U8(static_cast<uint8_t>(length - 1));
            packed.Bytes(bytes.first(length));
        }
        bytes = bytes.subspan(length);
    }
    return packed.Take();
}

std::optional<size_t> TbUnpackBits(ByteSpan packed, MutableByteSpan destination) {
    ByteReader reader(packed);
    while (!destination.empty() && reader.Ok()) {
        const uint8_t header = reader.U8();
        if (header == kSkippedRun) continue;
        const bool literal = header < kSkippedRun;
        const size_t length = literal ? header + 1 : kRepeatBias - header;
        // Checked before writing, so no run passes the end of the destination. Runs already
        // unpacked stay there on failure.
        if (length > destination.size()) return std::nullopt;
        if (literal) {
            std::ranges::copy(reader.Bytes(length), destination.begin());
        } else {
            std::ranges::fill(destination.first(length), reader.U8());
        }
        destination = destination.subspan(length);
    }
    // Input that runs out during a run ends the loop and is reported here.
    if (!reader.Ok()) return std::nullopt;
    return reader.Position();
}

}  // namespace kz
