/*
 * Both functions print one line to standard error and abort, so neither returns to its caller.
 */
#include "platform/check.h"

#include <cstdio>
#include <cstdlib>

namespace kz {

void Fatal(const char* message) {
    std::fprintf(stderr, "KZ: %s\n", message);
    std::abort();
}

void AssertionFailed(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace kz
