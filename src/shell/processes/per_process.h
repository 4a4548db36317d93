// A subsystem's share of a process record.
#pragma once

#include <utility>

namespace kz {

// Owns a State, which is made on first use and destroyed when the process ends. Only code that
// looks inside needs State's definition, so a change to it rebuilds its own subsystem alone.
template <typename State>
class PerProcess {
public:
    PerProcess() = default;
    PerProcess(const PerProcess&) = delete;
    PerProcess& operator=(const PerProcess&) = delete;
    ~PerProcess() { Reset(); }

    State& operator*() { return *operator->(); }
    State* operator->() {
        if (state_ == nullptr) {
            state_ = new State();
            destroy_ = [](State* state) { delete state; };
        }
        return state_;
    }

    // Null when the process has had no use for the subsystem yet.
    State* IfMade() const { return state_; }

    // The state can still be reached through its record while its destructor runs.
    void Reset() {
        if (destroy_ == nullptr) return;
        std::exchange(destroy_, nullptr)(state_);
        state_ = nullptr;
    }

private:
    State* state_ = nullptr;
    void (*destroy_)(State*) = nullptr;
};

}  // namespace kz
