#include "platform/host/cpu_context.h"

#include <new>

#include "platform/check.h"

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/common_interface_defs.h>
#endif

#ifndef __x86_64__
#error "The context switch is written for x86-64."
#endif

// The caller of a function preserves all registers but these six. The floating-point control
// words are the same for every process, so they are left alone. Leaving by a jump keeps the
// processor from mispredicting the return.
asm(R"(
    .pushsection .text
    .p2align 4
    .type KzSwitchStack, @function
KzSwitchStack:
    push %rbp
    push %rbx
    push %r12
    push %r13
    push %r14
    push %r15
    mov %rsp, (%rdi)
    mov %rsi, %rsp
    pop %r15
    pop %r14
    pop %r13
    pop %r12
    pop %rbx
    pop %rbp
    pop %rax
    jmp *%rax
    .size KzSwitchStack, . - KzSwitchStack

    .type KzEnterStack, @function
KzEnterStack:
    .cfi_startproc
    .cfi_undefined rip
    mov %r12, %rdi
    call *%rbx
    ud2
    .cfi_endproc
    .size KzEnterStack, . - KzEnterStack
    .popsection
)");

extern "C" {
[[gnu::visibility("hidden")]] void KzSwitchStack(void** saveStackPointer, void* loadStackPointer);
// The outermost frame of a new stack: calls rbx with r12 as its argument.
[[gnu::visibility("hidden")]] void KzEnterStack();
}

namespace kz {
namespace {

using Entry = void (*)();

// What KzSwitchStack pops. At the top of a stack it leaves the alignment that a call needs.
struct FirstFrame {
    void* r15 = nullptr;
    void* r14 = nullptr;
    void* r13 = nullptr;
    Entry r12;
    void (*rbx)(Entry);
    void* rbp = nullptr;
    Entry resumeAddress;
};

#ifdef __SANITIZE_ADDRESS__
void AnnounceSwitch(void** sanitizerState, StackBounds target) {
    __sanitizer_start_switch_fiber(sanitizerState, target.limit, target.Size());
}

void CompleteSwitch(void* sanitizerState) {
    __sanitizer_finish_switch_fiber(sanitizerState, nullptr, nullptr);
}
#else
void AnnounceSwitch(void**, StackBounds) {}
void CompleteSwitch(void*) {}
#endif

void StartOnNewStack(Entry entry) {
    CompleteSwitch(nullptr);
    entry();
    Fatal("the entry routine of a stack returned");
}

}  // namespace

void SwitchCpuContext(CpuContext& save, const CpuContext& load) {
    save.stack = GetThreadStackBounds();
    SetThreadStackBounds(load.stack);
    void* sanitizerState = nullptr;
    AnnounceSwitch(&sanitizerState, load.stack);
    KzSwitchStack(&save.stackPointer, load.stackPointer);
    CompleteSwitch(sanitizerState);
}

CpuContext MakeCpuContext(StackBounds stack, Entry entry) {
    auto* const frame = new (stack.base - sizeof(FirstFrame))
        FirstFrame{.r12 = entry, .rbx = StartOnNewStack, .resumeAddress = KzEnterStack};
    return {frame, stack};
}

}  // namespace kz
