#include "foundation/memory/packed_set.h"

#include <algorithm>

#include "foundation/memory/bitmaps.h"

namespace kz {

namespace {

int MemberCount(std::span<const uint8_t> set) {
    return static_cast<int>(set.size()) * 8;
}

bool CanHold(std::span<const uint8_t> set, int member) {
    return member >= 0 && member < MemberCount(set);
}

// The bytes are in reverse order; the bits within each are not.
int32_t BitOf(std::span<const uint8_t> set, int member) {
    return MemberCount(set) - 8 - (member & ~7) + (member & 7);
}

}  // namespace

void PSetMakeEmpty(std::span<uint8_t> set) {
    std::ranges::fill(set, 0);
}

void PSetMakeFull(std::span<uint8_t> set) {
    std::ranges::fill(set, 0xFF);
}

void PSetInclude(std::span<uint8_t> set, int member) {
    if (CanHold(set, member)) BitSet(set.data(), BitOf(set, member));
}

void PSetIncludeRange(std::span<uint8_t> set, int first, int last) {
    last = std::min(last, MemberCount(set) - 1);
    for (int member = std::max(first, 0); member <= last; ++member) PSetInclude(set, member);
}

void PSetExclude(std::span<uint8_t> set, int member) {
    if (CanHold(set, member)) BitClear(set.data(), BitOf(set, member));
}

bool PSetContains(std::span<const uint8_t> set, int member) {
    return CanHold(set, member) && BitTest(set.data(), BitOf(set, member));
}

}  // namespace kz
