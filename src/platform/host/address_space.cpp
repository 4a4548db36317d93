#include "platform/host/address_space.h"

#include <sys/mman.h>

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

void DeclarePointerTable(const void* start, size_t size) {
    if (__lsan_register_root_region != nullptr) __lsan_register_root_region(start, size);
}

}  // namespace kz::host
