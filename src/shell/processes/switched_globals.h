// Globals that describe the running process. The scheduler saves them when a process yields and
// puts them back when it resumes. To add one, write beside its definition:
//
//   MethodContext* CurrentMethodContext = nullptr;
//   KZ_SWITCHED_GLOBAL(CurrentMethodContext, Cleared);
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace kz {

// What a new process finds in the global.
enum class SwitchedKind {
    Inherited,   // Its creator's value.
    Cleared,     // Zero.
    ErrorState,  // Zero; also cleared by ClearProcessErrorState and kept across update procedures.
};

namespace switched_globals {

bool Register(void* address, size_t size, SwitchedKind kind);
void* Locate(int process, void* address);

template <typename T>
bool Register(T& global, SwitchedKind kind) {
    static_assert(std::is_trivially_copyable_v<T> && alignof(T) <= 8);
    return Register(&global, sizeof global, kind);
}

}  // namespace switched_globals

#define KZ_SWITCHED_GLOBAL(global, kind)                       \
    [[maybe_unused]] static const bool k##global##IsSwitched = \
        ::kz::switched_globals::Register(global, ::kz::SwitchedKind::kind)

// Where that process's value of a switched global is at this moment; null when there is no such
// process. Good until the next yield.
template <typename T>
T* SwitchedValueOf(int process, T& global) {
    return static_cast<T*>(switched_globals::Locate(process, &global));
}

void ClearProcessErrorState(int process);

// One value for each switched global.
class SavedGlobals {
public:
    static constexpr size_t kCapacity = 1024;

    void Save();
    void Load() const;
    void Load(SwitchedKind kind) const;
    void Clear(SwitchedKind kind);

    template <typename T>
    T& ValueOf(T& global) {
        return *static_cast<T*>(Find(&global));
    }
    void* Find(const void* address);

private:
    alignas(8) uint8_t bytes_[kCapacity];
};

// Makes another process current for the engine's services, without a change of stack, until the
// scope ends. What is stored in switched globals meanwhile stays with that process. Does nothing
// for the current process or one that does not exist. Time slices do not run out inside the scope.
class [[nodiscard]] ProcessSwitcher {
public:
    explicit ProcessSwitcher(int process);
    ~ProcessSwitcher();
    ProcessSwitcher(const ProcessSwitcher&) = delete;
    ProcessSwitcher& operator=(const ProcessSwitcher&) = delete;

private:
    int16_t borrowed_ = 0;
    uint64_t borrowedTurn_ = 0;
    bool switchWasHeld_ = false;
    SavedGlobals own_;
};

}  // namespace kz
