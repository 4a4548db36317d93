// One call of a routine. Private to the runner: everyone else sees its MethodContext.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <vector>

#include "language/process_state.h"
#include "language/runtime/method_context.h"
#include "language/translation/routine.h"
#include "language/variables/reference.h"

namespace kz {

// Gives the slot the marks, flags and type of a new one. They lie together at its start, so that a
// call's end clears each of its slots with one store.
[[gnu::always_inline]] inline void MakeFresh(VariableSlot& slot) {
    struct Head {
        VariableLevelMarks levelMarks;
        uint16_t flags;
        ValueType type;
        ValueType declaredArrayType;
    };
    static_assert(sizeof(Head) == 8 && offsetof(VariableSlot, flags) == 4 &&
                  offsetof(VariableSlot, value) == 6 &&
                  offsetof(ValueCell, declaredArrayType) == 1);
    static constexpr Head kFresh{.levelMarks = 0, .flags = 0, .type = ValueType::Undefined};
    std::memcpy(reinterpret_cast<std::byte*>(&slot), &kFresh, sizeof kFresh);
}

// Between calls every slot is undefined and undeclared. The routine of the last call is kept, since
// the next call at the same depth mostly runs the same one.
struct Activation : MethodContext {
    Activation() = default;
    ~Activation() { Release(); }

    std::shared_ptr<const Routine> routine;
    // Whose locals and parameters it uses: itself, except for a formula inside a method.
    Activation* owner = this;
    const Instruction* instruction = nullptr;  // The last one that could fail or call.

    // The routine's slots, then the parameters. May be longer than `slotsInUse`.
    std::vector<VariableSlot> slots;
    size_t slotsInUse = 0;
    VariableSlot* parameters = nullptr;  // $0 first, within `slots`.
    std::vector<Reference> references;
    // Locals that only formulas name.
    VariableTable addedLocals;

    // A project method's frame waits here until the call chain is looked at; see
    // RecordPendingCallFrames. Its number, or 0 when it has no frame waiting.
    int pendingProjectMethod = 0;
    // The process's count of unrecorded chain changes when the call started.
    uint32_t chainChangesBefore = 0;
    bool frameRecorded = false;  // The chain holds the frame, which the call's end pops.

    VariableSlot* Parameters() const { return parameters; }
    VariableSlot* FindLocal(PStringView name);

    // Tells the calls of all processes apart. Only a reference to a local needs it, so a call is
    // given one when it is first asked for.
    uint32_t Serial() {
        if (serial_ == 0) serial_ = NewSerial();
        return serial_;
    }
    // Whether it was given that serial, which is not 0.
    bool HasSerial(uint32_t serial) const { return serial_ == serial; }

    // The handles of texts that its temporaries gave up, kept for the next texts that the call
    // makes, so that a loop that makes texts does not make and free a handle for each. The call
    // owns them until it ends.
    // `length` is that of the text that it held, which is mostly the size of its block.
    void KeepSpareText(Handle characters, size_t length);
    // One that held a text of that length if there is one, else any; null when none is kept.
    Handle TakeSpareText(size_t length);

    // Makes every slot undefined again and frees what the call owned. Every call ends here, so
    // the slots are cleared inline and the rarer belongings out of line.
    [[gnu::always_inline]] void Release() {
        for (VariableSlot *slot = slots.data(), *end = slot + slotsInUse; slot != end; ++slot) {
            if (OwnsHandles(slot->value.type)) [[unlikely]]
                ReleaseValueCellHandles(slot->value);
            MakeFresh(*slot);
        }
        slotsInUse = 0;
        if (spareTextCount_ != 0 || record != nullptr || addedLocals.Count() != 0) [[unlikely]]
            ReleaseBelongings();
    }

private:
    friend class ScopedActivation;
    static uint32_t NewSerial();
    void ReleaseBelongings();
    // For a routine other than the last one at this depth.
    void Prepare(const std::shared_ptr<const Routine>& next);
    // To `slotsInUse`.
    void GrowSlots();

    uint32_t serial_ = 0;
    size_t slotCapacity_ = 0;  // The size of `slots`.
    // A statement seldom makes more texts than this before it takes one.
    static constexpr size_t kSpareTexts = 2;
    struct SpareText {
        Handle characters;
        size_t length;
    };
    std::array<SpareText, kSpareTexts> spareTexts_{};
    size_t spareTextCount_ = 0;
};

inline Activation* CurrentActivation() {
    return static_cast<Activation*>(CurrentMethodContext);
}

// The call with that serial, or for 0 the one whose locals the running code uses. Null when it is
// not running in this process.
Activation* FindLocalsOwner(uint32_t serial);

// For a process whose calls go deeper than ever before.
Activation& AddActivation(LanguageProcessState& state);

// Takes the process's next activation until the scope ends. The caller fills in the setting and the
// parameters, and then runs it. Every call of a method makes one, so it is inline.
class ScopedActivation {
public:
    [[gnu::always_inline]] ScopedActivation(const std::shared_ptr<const Routine>& routine,
                                            size_t parameterCount)
        : state_(CurrentLanguageState()), activation_(NextActivation(state_)) {
        Activation& call = activation_;
        if (call.routine != routine) [[unlikely]]
            call.Prepare(routine);
        const Routine& code = *routine;
        call.slotsInUse = code.slotCount + 1 + std::max(parameterCount, code.highestParameter);
        if (call.slotsInUse > call.slotCapacity_) [[unlikely]]
            call.GrowSlots();
        call.parameters = call.slots.data() + code.slotCount;
        call.owner = &call;
        call.serial_ = 0;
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
    LanguageProcessState& ProcessState() const { return state_; }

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
