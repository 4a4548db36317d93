// One call of a routine. Private to the runner: everyone else sees its MethodContext.
#pragma once

#include <memory>
#include <vector>

#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/translation/routine.h"
#include "language/variables/reference.h"

namespace kz {

// Between calls every slot is undefined and undeclared.
struct Activation : MethodContext {
    Activation() = default;
    ~Activation() { Release(); }

    std::shared_ptr<const Routine> routine;
    // Whose locals and parameters it uses: itself, except for a formula inside a method.
    Activation* owner = this;
    uint32_t serial = 0;                       // Tells the calls of all processes apart.
    const Instruction* instruction = nullptr;  // The last one that could fail or call.

    // The routine's slots, then the parameters. May be longer than `slotsInUse`.
    std::vector<VariableSlot> slots;
    size_t slotsInUse = 0;
    std::vector<Reference> references;
    // Locals that only formulas name.
    VariableTable addedLocals;

    VariableSlot* Parameters() { return slots.data() + routine->slotCount; }
    VariableSlot* FindLocal(PStringView name);

    void Release();
};

inline Activation* CurrentActivation() {
    return static_cast<Activation*>(CurrentMethodContext);
}

// The call with that serial, or for 0 the one whose locals the running code uses. Null when it is
// not running in this process.
Activation* FindLocalsOwner(uint32_t serial);

// Takes the process's next activation until the scope ends. The caller fills in the setting and the
// parameters, and then runs it.
class ScopedActivation {
public:
    ScopedActivation(std::shared_ptr<const Routine> routine, size_t parameterCount);
    ~ScopedActivation();
    ScopedActivation(const ScopedActivation&) = delete;
    ScopedActivation& operator=(const ScopedActivation&) = delete;

    Activation& operator*() const { return activation_; }
    Activation* operator->() const { return &activation_; }

private:
    LanguageProcessState& state_;
    Activation& activation_;
};

}  // namespace kz
