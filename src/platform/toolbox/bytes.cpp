#include "platform/toolbox/bytes.h"

namespace kz {
namespace {

template <typename T>
void Swap(void* place) {
    StoreInteger(place, ReverseBytes(LoadInteger<T>(place)));
}

template <typename T>
void SwapEach(MutableByteSpan bytes) {
    for (size_t at = 0; at + sizeof(T) <= bytes.size(); at += sizeof(T)) Swap<T>(&bytes[at]);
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
    bytes[bit / 8] |= 0x80 >> bit % 8;
}

}  // namespace kz
