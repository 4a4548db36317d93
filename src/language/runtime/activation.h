// One call of a routine. Private to the runner: everyone else sees its MethodContext.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/translation/routine.h"
#include "language/variables/reference.h"

namespace kz {

// Between calls every slot is undefined and undeclared. The routine of the last call is kept, since
// the next call at the same depth mostly runs the same one.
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

// For a process whose calls go deeper than ever before.
Activation& AddActivation(LanguageProcessState& state);

// Tells the calls of all processes apart; never 0.
inline uint32_t NewActivationSerial() {
    static uint32_t lastSerial = 0;
    if (++lastSerial == 0) ++lastSerial;
    return lastSerial;
}

// Takes the process's next activation until the scope ends. The caller fills in the setting and the
// parameters, and then runs it. Every call of a method makes one, so it is inline.
class ScopedActivation {
public:
    [[gnu::always_inline]] ScopedActivation(const std::shared_ptr<const Routine>& routine,
                                            size_t parameterCount)
        : state_(CurrentLanguageState()), activation_(NextActivation(state_)) {
        Activation& call = activation_;
        call.slotsInUse =
            routine->slotCount + 1 + std::max(parameterCount, routine->highestParameter);
        if (call.slots.size() < call.slotsInUse) call.slots.resize(call.slotsInUse);
        if (call.references.size() < routine->referenceCount) {
            call.references.resize(routine->referenceCount);
        }
        if (call.routine != routine) call.routine = routine;
        call.owner = &call;
        call.serial = NewActivationSerial();
        call.instruction = nullptr;
        call.parameterCount = static_cast<int>(parameterCount);
        call.caller = CurrentMethodContext;
    }
    ~ScopedActivation() {
        activation_.Release();
        --state_.callDepth;
    }
    ScopedActivation(const ScopedActivation&) = delete;
    ScopedActivation& operator=(const ScopedActivation&) = delete;

    Activation& operator*() const { return activation_; }
    Activation* operator->() const { return &activation_; }

private:
    static Activation& NextActivation(LanguageProcessState& state) {
        Activation& next = state.callDepth < state.activations.size()
                               ? *state.activations[state.callDepth]
                               : AddActivation(state);
        ++state.callDepth;
        return next;
    }

    LanguageProcessState& state_;
    Activation& activation_;
};

}  // namespace kz
