// The machine state of suspended code, and the switch from one stack to another.
#pragma once

#include "platform/host/process_stack.h"

namespace kz {

// Meaningful from the switch that saves it to the switch that loads it. The registers and the
// resume address lie on the stack itself.
struct CpuContext {
    void* stackPointer = nullptr;
    StackBounds stack;
};

// Suspends the caller into `save` and resumes `load`. Returns when `save` is loaded in its turn.
// Makes no system call.
void SwitchCpuContext(CpuContext& save, const CpuContext& load);

// A context that, when loaded, enters the routine on that stack. The routine must never return.
CpuContext MakeCpuContext(StackBounds stack, void (*entry)());

}  // namespace kz
