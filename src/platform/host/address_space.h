// Address space that costs nothing until it is touched.
#pragma once

#include <cstddef>

namespace kz::host {

// Zero-filled and never given back. Ends the program when the host refuses.
void* ReserveAddressSpace(size_t size);

// Zero-filled; null when the host refuses.
void* AllocatePages(size_t size);
void FreePages(void* start, size_t size);

// Zero-filled, aligned to kLargePageSize and, where the host grants them, on large pages, so that
// the first touch of each 2 MiB costs one fault instead of 512. Where large pages are refused the
// block has ordinary ones; null only when the memory itself is refused. Freed by FreeLargePages
// with the same size.
constexpr size_t kLargePageSize = size_t{2} << 20;
void* AllocateLargePages(size_t size);
void FreeLargePages(void* start, size_t size);

// Tells the leak checker, in builds that have one, that pointers stored here keep blocks alive.
void DeclarePointerTable(const void* start, size_t size);

}  // namespace kz::host
