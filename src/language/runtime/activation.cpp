/*
 * Gives access to the running method's parameters, locals and source line, and manages the
 * activations that hold them. MethodContext is the view other code uses; its methods cast to
 * Activation and go through `owner`, whose locals the call works on. Activations stay in the
 * process state for reuse, and only those below callDepth belong to calls in progress.
 */
#include "language/runtime/activation.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "language/text/collation.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/switched_globals.h"

namespace kz {
namespace {

Activation& OwnerOf(const MethodContext& context) {
    return *static_cast<const Activation&>(context).owner;
}

}  // namespace

MethodContext* CurrentMethodContext = nullptr;
KZ_SWITCHED_GLOBAL(CurrentMethodContext, Cleared);

LanguageProcessState::LanguageProcessState() {
    // A method may read OK before any command has set it.
    SetValueCellLong(ownVariables->FindOrCreate(kOKVariableName).value, 0);
}
// Defined here because the header only declares Activation, and destroying the unique pointers
// needs the complete type.
LanguageProcessState::~LanguageProcessState() = default;

// Number 0 is valid and the count itself is included, so two parameters allow 0 to 2; other
// numbers give null.
VariableSlot* MethodContext::Parameter(int number) const {
    return number >= 0 && number <= parameterCount ? OwnerOf(*this).Parameters() + number : nullptr;
}

int MethodContext::CurrentLine() const {
    const Instruction* instruction = static_cast<const Activation*>(this)->instruction;
    return instruction != nullptr ? instruction->line + 1 : 1;
}

const MethodCode* MethodContext::CurrentLineCode() const {
    const Activation& call = *static_cast<const Activation*>(this);
    if (call.routine == nullptr || call.routine->kind != RoutineKind::Method) return nullptr;
    const auto line = static_cast<size_t>(CurrentLine());
    return line <= call.routine->source.size() ? &call.routine->source[line - 1] : nullptr;
}

int MethodContext::LocalCount() const {
    const Activation& owner = OwnerOf(*this);
    return static_cast<int>(owner.routine->localNames.size()) + owner.addedLocals.Count();
}

PStringView MethodContext::LocalName(int index) const {
    const Activation& owner = OwnerOf(*this);
    // The routine's own locals come first, then the added ones, which At counts from 1. With three
    // named locals, index 4 gives added = 1 and so At(2).
    const int added = index - static_cast<int>(owner.routine->localNames.size());
    return added < 0 ? owner.routine->localNames[index] : owner.addedLocals.At(added + 1).name;
}

VariableSlot& MethodContext::Local(int index) const {
    Activation& owner = OwnerOf(*this);
    const int added = index - static_cast<int>(owner.routine->localNames.size());
    return added < 0 ? owner.slots[index] : owner.addedLocals.At(added + 1);
}

int16_t CurrentMethodTable() {
    return static_cast<int16_t>(CurrentMethodContext ? std::abs(CurrentMethodContext->table) : 0);
}

void PushSubtableLevel(int16_t field) {
    CurrentLanguageState().subtablePath.push_back(field);
}

void PopSubtableLevel() {
    std::vector<int16_t>& path = CurrentLanguageState().subtablePath;
    if (!path.empty()) path.pop_back();
}

VariableSlot* Activation::FindLocal(PStringView name) {
    size_t number = 0;
    const auto [end, status] = std::from_chars(name.begin(), name.end(), number);
    // A name counts as a parameter number only if it is digits to its end and within the slots
    // beyond the routine's own; anything else is looked up by name.
    if (status == std::errc() && end == name.end() && number < slotsInUse - routine->slotCount) {
        return Parameters() + number;
    }
    for (size_t index = 0; index < routine->localNames.size(); ++index) {
        if (SameText(routine->localNames[index], name)) return &slots[index];
    }
    return addedLocals.Find(name);
}

void Activation::ReleaseBelongings() {
    while (spareTextCount_ != 0) toolbox::DisposeHandle(spareTexts_[--spareTextCount_].characters);
    if (addedLocals.Count() != 0) addedLocals.Clear();
    record.reset();
}

// Serial 0 means the running call. Others are sought from the innermost call outwards, and a call
// that has ended gives null.
Activation* FindLocalsOwner(uint32_t serial) {
    if (serial == 0) return CurrentMethodContext ? CurrentActivation()->owner : nullptr;
    const LanguageProcessState& state = CurrentLanguageState();
    for (size_t depth = state.callDepth; depth-- > 0;) {
        if (state.activations[depth]->HasSerial(serial)) return state.activations[depth].get();
    }
    return nullptr;
}

// Takes ownership of the handle: it is either kept or, when all the places are full, disposed of
// at once.
void Activation::KeepSpareText(Handle characters, size_t length) {
    if (characters == nullptr) return;
    if (spareTextCount_ == kSpareTexts) {
        toolbox::DisposeHandle(characters);
    } else {
        spareTexts_[spareTextCount_++] = {characters, length};
    }
}

// Ownership passes to the caller, who must allow for a block of another length when none matches.
Handle Activation::TakeSpareText(size_t length) {
    if (spareTextCount_ == 0) return nullptr;
    // Resizing a block costs about what making one does, so the spare that fits comes first.
    size_t chosen = spareTextCount_ - 1;
    for (size_t index = 0; index < spareTextCount_; ++index) {
        if (spareTexts_[index].length == length) chosen = index;
    }
    const Handle taken = spareTexts_[chosen].characters;
    // The last spare fills the gap: taking the middle of lengths 5, 8 and 3 leaves 5 and 3.
    spareTexts_[chosen] = spareTexts_[--spareTextCount_];
    return taken;
}

void Activation::Prepare(const std::shared_ptr<const Routine>& next) {
    routine = next;
    // References only ever grow, so reusing an activation for a smaller routine allocates nothing
    // here.
    if (references.size() < next->referenceCount) references.resize(next->referenceCount);
}

void Activation::GrowSlots() {
    slots.resize(slotsInUse);
    slotCapacity_ = slotsInUse;
}

uint32_t Activation::NewSerial() {
    static uint32_t lastSerial = 0;
    // Skips 0 when the counter wraps, since FindLocalsOwner reads 0 as the running call.
    if (++lastSerial == 0) ++lastSerial;
    return lastSerial;
}

Activation& AddActivation(LanguageProcessState& state) {
    // Each activation has its own allocation, so references to it survive growth of the vector.
    // The call depth is left unchanged.
    state.activations.push_back(std::make_unique<Activation>());
    return *state.activations.back();
}

}  // namespace kz
