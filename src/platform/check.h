// Assertions are for our own mistakes, never for input.
#pragma once

namespace kz {

// Writes the message to standard error and aborts.
[[noreturn]] void Fatal(const char* message);
[[noreturn]] void AssertionFailed(const char* condition, const char* file, int line);

}  // namespace kz

#ifdef NDEBUG
#define KZ_ASSERT(condition) static_cast<void>(sizeof(!(condition)))
#else
#define KZ_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::kz::AssertionFailed(#condition, __FILE__, __LINE__))
#endif
