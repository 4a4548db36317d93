/*
 * Cuts process stacks from large reservations of address space, keeps released ones by size for
 * reuse, and holds the bounds of the stack that is running. A context switch reports the new stack
 * through SetThreadStackBounds, which sets CurrentStack and RunningStackLimit together. The pool
 * and the bounds are shared without a lock, so the calls rely on being made from one thread.
 */
#include "platform/host/process_stack.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <bit>
#include <limits>
#include <map>
#include <vector>

#include "platform/check.h"
#include "platform/host/stack_space.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace kz {
namespace {

// Larger than any frame, so that none can step over it.
constexpr size_t kGuardSize = size_t{128} << 10;
constexpr size_t kSmallestStack = size_t{256} << 10;
constexpr size_t kLargestStack = size_t{1} << 30;
constexpr size_t kReservationSize = size_t{256} << 20;
// The top of a released stack stays in memory for the next process.
constexpr size_t kWarmSize = size_t{32} << 10;

class StackPool {
public:
    // Only a stack of exactly this size is reused, which is why callers round first. The one
    // released last goes out first, as its top is the likeliest to be in memory still.
    StackBounds Take(size_t size) {
        std::vector<StackBounds>& released = releasedBySize_[size];
        if (released.empty()) return Cut(size);
        const StackBounds stack = released.back();
        released.pop_back();
        return stack;
    }

    void Give(StackBounds stack) {
        // Stacks grow down from the base, so the part given up is the deep end: 224 KB of a 256 KB
        // stack. The smallest stack is larger than kWarmSize, so the length cannot wrap.
        madvise(stack.limit, stack.Size() - kWarmSize, MADV_DONTNEED);
        releasedBySize_[stack.Size()].push_back(stack);
    }

private:
    StackBounds Cut(size_t size) {
        const size_t needed = kGuardSize + size;
        // A new reservation replaces the current one, and what was left of that is not cut any
        // more. A stack too big for the usual reservation gets one of its own size.
        if (needed > remaining_ && !Reserve(std::max(needed, kReservationSize))) return {};
        uint8_t* const limit = next_ + kGuardSize;
        // Only the stack is opened; the guard below it keeps PROT_NONE and faults. The position
        // moves on after this succeeds, so a failure uses up nothing.
        if (mprotect(limit, size, PROT_READ | PROT_WRITE) != 0) return {};
        next_ += needed;
        remaining_ -= needed;
        return {limit + size, limit};
    }

    bool Reserve(size_t size) {
        constexpr int kFlags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK;
        void* const start = mmap(nullptr, size, PROT_NONE, kFlags, -1, 0);
        if (start == MAP_FAILED) return false;
        // With huge pages, touching a few bytes of a stack could bring in far more memory than it
        // needs.
        madvise(start, size, MADV_NOHUGEPAGE);
        next_ = static_cast<uint8_t*>(start);
        remaining_ = size;
        return true;
    }

    std::map<size_t, std::vector<StackBounds>> releasedBySize_;
    uint8_t* next_ = nullptr;
    size_t remaining_ = 0;
};

StackPool& Pool() {
    // Never destroyed, so stacks can still be given back while the program exits.
    static StackPool& pool = *new StackPool;
    return pool;
}

// Four sizes to each power of two: few enough for stacks to be reused, and at most a quarter over.
size_t RoundStackSize(size_t size) {
    size = std::max(size, kSmallestStack);
    // 300 KB lies above 256 KB, so the step is 64 KB and the result 320 KB. Steps are at least 64
    // KB, which keeps the cuts on page boundaries for mprotect.
    const size_t step = std::bit_floor(size) / 4;
    return (size + step - 1) / step * step;
}

#ifdef __SANITIZE_ADDRESS__
void WatchStack(StackBounds stack) {
    // The leak checker does not search mapped memory by itself, so a block that only this stack
    // points to would be reported.
    __lsan_register_root_region(stack.limit, stack.Size());
}

// Only what the abandoned frames point to is excused, so other leaks are still found.
void ForgetStack(StackBounds stack, void* stackPointer) {
    __lsan_unregister_root_region(stack.limit, stack.Size());
    auto* const lowest = static_cast<uint8_t*>(stackPointer);
    // Abandoned frames never return, so the marks around their variables must be cleared here, or
    // the next process on this stack would trip over them.
    __asan_unpoison_memory_region(lowest, static_cast<size_t>(stack.base - lowest));
    for (auto* word = static_cast<void**>(stackPointer);
         word < reinterpret_cast<void**>(stack.base); ++word) {
        __lsan_ignore_object(*word);
    }
}
#else
void WatchStack(StackBounds) {}
void ForgetStack(StackBounds, void*) {}
#endif

// Once, out of the way of FreeStackSpace, which every method call asks.
[[gnu::cold, gnu::noinline]] StackBounds FindOwnStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0) Fatal("cannot find the main stack");
    void* lowest = nullptr;
    size_t size = 0;
    pthread_attr_getstack(&attributes, &lowest, &size);
    pthread_attr_destroy(&attributes);
    return {static_cast<uint8_t*>(lowest) + size, static_cast<uint8_t*>(lowest)};
}

StackBounds CurrentStack;

void Enter(StackBounds bounds) {
    CurrentStack = bounds;
    RunningStackLimit = bounds.limit;
}

}  // namespace

const uint8_t* RunningStackLimit = nullptr;

StackBounds AllocateProcessStack(size_t size) {
    // Checked before rounding, which could overflow for a huge size; the limit itself rounds to
    // itself.
    if (size > kLargestStack) return {};
    const StackBounds stack = Pool().Take(RoundStackSize(size));
    if (stack.base != nullptr) WatchStack(stack);
    return stack;
}

void ReleaseProcessStack(StackBounds stack, void* stackPointer) {
    KZ_ASSERT(stack.base != CurrentStack.base);
    // Must come before Give, which drops the contents that the sanitizer build still reads here.
    ForgetStack(stack, stackPointer);
    Pool().Give(stack);
}

StackBounds GetThreadStackBounds() {
    // Until bounds are set, the caller is taken to be on the thread's own stack, so this has to
    // run, or bounds be set, before the first switch to another.
    if (CurrentStack.base == nullptr) Enter(FindOwnStack());
    return CurrentStack;
}

void SetThreadStackBounds(StackBounds bounds) {
    Enter(bounds);
}

const void* GetCurrentStackLimit() {
    return GetThreadStackBounds().limit;
}

}  // namespace kz
