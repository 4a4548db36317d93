// Lets AddressSanitizer see inside our own heaps. In other builds these do nothing.
#pragma once

#include <cstddef>

#ifdef __SANITIZE_ADDRESS__
extern "C" void __asan_poison_memory_region(const volatile void* start, size_t size);
extern "C" void __asan_unpoison_memory_region(const volatile void* start, size_t size);
#endif

namespace kz {

#ifdef __SANITIZE_ADDRESS__
inline void Poison(const void* start, size_t size) {
    __asan_poison_memory_region(start, size);
}
inline void Unpoison(const void* start, size_t size) {
    __asan_unpoison_memory_region(start, size);
}
#else
inline void Poison(const void*, size_t) {}
inline void Unpoison(const void*, size_t) {}
#endif

}  // namespace kz
