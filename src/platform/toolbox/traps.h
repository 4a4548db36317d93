// Toolbox routines that the program can replace.
//
// The trap table is spread over the modules that own the routines, so that each entry has its
// routine's type. A module declares an entry beside the call, and the call goes through it:
//
//   extern Trap<void(WindowPtr)> SelectWindowTrap;                        // header
//   constinit Trap<void(WindowPtr)> SelectWindowTrap(SelectWindowItself);  // source
//   void TbSelectWindow(WindowPtr window) { SelectWindowTrap(window); }
//
// The layer's own calls go through the entry too. A replacement may yield, and other processes may
// enter the same routine meanwhile, so a caller keeps its state on its stack and looks up again
// whatever could have been disposed of.
#pragma once

#include <type_traits>
#include <utility>

namespace kz {

template <typename Signature>
class Trap {
public:
    using Routine = Signature*;

    constexpr explicit Trap(Routine builtIn) : builtIn_(builtIn), installed_(builtIn) {}
    Trap(const Trap&) = delete;
    Trap& operator=(const Trap&) = delete;

    template <typename... Arguments>
    decltype(auto) operator()(Arguments&&... arguments) const {
        return installed_(std::forward<Arguments>(arguments)...);
    }

    // The layer's own routine, whatever is installed.
    Routine BuiltIn() const { return builtIn_; }
    Routine Installed() const { return installed_; }
    // Null puts the layer's own routine back.
    void Install(Routine routine) { installed_ = routine != nullptr ? routine : builtIn_; }

private:
    Routine builtIn_;
    Routine installed_;
};

template <typename Signature>
Signature* TbNGetTrapAddress(const Trap<Signature>& trap) {
    return trap.Installed();
}

template <typename Signature>
void TbNSetTrapAddress(Trap<Signature>& trap, std::type_identity_t<Signature*> routine) {
    trap.Install(routine);
}

// Installs a routine until the scope ends. Every process sees it meanwhile.
template <typename Signature>
class [[nodiscard]] ScopedTrapPatch {
public:
    ScopedTrapPatch(Trap<Signature>& trap, std::type_identity_t<Signature*> routine)
        : trap_(trap), saved_(trap.Installed()) {
        trap.Install(routine);
    }
    ~ScopedTrapPatch() { trap_.Install(saved_); }
    ScopedTrapPatch(const ScopedTrapPatch&) = delete;
    ScopedTrapPatch& operator=(const ScopedTrapPatch&) = delete;

private:
    Trap<Signature>& trap_;
    Signature* saved_;
};

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

template <typename Signature>
Signature* GetTrapAddress(const Trap<Signature>& trap) {
    return TbNGetTrapAddress(trap);
}
template <typename Signature>
void SetTrapAddress(Trap<Signature>& trap, std::type_identity_t<Signature*> routine) {
    TbNSetTrapAddress(trap, routine);
}

}  // namespace toolbox

}  // namespace kz
