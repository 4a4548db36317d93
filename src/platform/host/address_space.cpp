#include "platform/host/address_space.h"

#include <sys/mman.h>

#include <cstdint>

#include "platform/check.h"

// Defined only when the sanitizer's run-time library is linked in.
extern "C" [[gnu::weak]] void __lsan_register_root_region(const void* start, size_t size);

namespace kz::host {

void* ReserveAddressSpace(size_t size) {
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (start == MAP_FAILED) Fatal("cannot reserve address space");
    return start;
}

void* AllocatePages(size_t size) {
    void* start = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return start != MAP_FAILED ? start : nullptr;
}

void FreePages(void* start, size_t size) {
    if (start != nullptr) munmap(start, size);
}

namespace {

size_t RoundedToLargePages(size_t size) {
    return (size + kLargePageSize - 1) / kLargePageSize * kLargePageSize;
}

}  // namespace

void* AllocateLargePages(size_t size) {
    const size_t length = RoundedToLargePages(size);
    // Mapping one large page more leaves room to cut an aligned run out of the middle.
    void* mapped = AllocatePages(length + kLargePageSize);
    if (mapped == nullptr) return nullptr;
    const auto first = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t start = (first + kLargePageSize - 1) / kLargePageSize * kLargePageSize;
    const uintptr_t end = start + length;
    if (start > first) munmap(mapped, start - first);
    if (first + length + kLargePageSize > end) {
        munmap(reinterpret_cast<void*>(end), first + length + kLargePageSize - end);
    }
    // A host without large pages refuses the advice, and the block keeps its ordinary pages.
    void* block = reinterpret_cast<void*>(start);
    (void)madvise(block, length, MADV_HUGEPAGE);
    return block;
}

void FreeLargePages(void* start, size_t size) {
    if (start != nullptr) munmap(start, RoundedToLargePages(size));
}

void DeclarePointerTable(const void* start, size_t size) {
    if (__lsan_register_root_region != nullptr) __lsan_register_root_region(start, size);
}

}  // namespace kz::host
