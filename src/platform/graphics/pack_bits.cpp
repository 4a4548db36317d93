/*
 * Packing goes through the input once, writing a repeat where enough equal units start and
 * otherwise the literals before the next such place; unpacking follows the flags until the output
 * is full.
 */
#include "platform/graphics/pack_bits.h"

#include <algorithm>

namespace kz {
namespace {

// Keeps both flags in a signed byte and clear of -128: 128 repeats give 1 - 128 = -127, 128
// literals give 127.
constexpr size_t kMaxUnitsInRun = 128;
constexpr size_t kShortestRepeat = 3;
constexpr int8_t kNoOperation = -128;

// Needs at least one whole unit, since the count starts at 1 unchecked.
size_t CountRepeats(ByteSpan bytes, size_t unitSize) {
    const size_t most = std::min(bytes.size() / unitSize, kMaxUnitsInRun);
    size_t count = 1;
    while (count < most &&
           std::equal(bytes.data(), bytes.data() + unitSize, bytes.data() + count * unitSize)) {
        ++count;
    }
    return count;
}

size_t CountLiterals(ByteSpan bytes, size_t unitSize) {
    const size_t most = std::min(bytes.size() / unitSize, kMaxUnitsInRun);
    size_t count = 1;
    // Stops where a long enough repeat starts: A B B C C C gives three literals, as B B is too
    // short.
    while (count < most && CountRepeats(bytes.subspan(count * unitSize), unitSize) < kShortestRepeat) {
        ++count;
    }
    return count;
}

}  // namespace

ByteVector TbPackBits(ByteSpan bytes, size_t unitSize) {
    ByteWriter packed;
    while (bytes.size() >= unitSize) {
        size_t units = CountRepeats(bytes, unitSize);
        if (units >= kShortestRepeat) {
            packed.I8(static_cast<int8_t>(1 - static_cast<int>(units)));
            packed.Bytes(bytes.first(unitSize));
        } else {
            units = CountLiterals(bytes, unitSize);
            packed.I8(static_cast<int8_t>(units - 1));
            packed.Bytes(bytes.first(units * unitSize));
        }
        bytes = bytes.subspan(units * unitSize);
    }
    return packed.Take();
}

bool TbUnpackBits(ByteReader& packed, MutableByteSpan bytes, size_t unitSize) {
    while (!bytes.empty()) {
        const int flag = packed.I8();
        // No unit follows this flag.
        if (flag == kNoOperation) continue;
        const ByteSpan run = packed.Bytes(flag < 0 ? unitSize : (flag + 1) * unitSize);
        if (!packed.Ok()) return false;
        for (int copies = flag < 0 ? 1 - flag : 1; copies > 0; --copies) {
            // The reader is already past the whole run, so bytes cut here are lost.
            const size_t count = std::min(run.size(), bytes.size());
            std::copy_n(run.data(), count, bytes.data());
            bytes = bytes.subspan(count);
        }
    }
    return true;
}

}  // namespace kz
