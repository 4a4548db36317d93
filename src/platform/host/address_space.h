// Address space that costs nothing until it is touched.
#pragma once

#include <cstddef>

namespace kz::host {

// Zero-filled and never given back. Ends the program when the host refuses.
void* ReserveAddressSpace(size_t size);

// Zero-filled; null when the host refuses.
void* AllocatePages(size_t size);
void FreePages(void* start, size_t size);

// Tells the leak checker, in builds that have one, that pointers stored here keep blocks alive.
void DeclarePointerTable(const void* start, size_t size);

}  // namespace kz::host
