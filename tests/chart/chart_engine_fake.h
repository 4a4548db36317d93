// An engine for the chart's tests: the entry points that the package calls at its start and in
// its commands, answered from fields a test sets, with every call kept.
#pragma once

#include <functional>
#include <vector>

#include "api/entry_block.h"

namespace kz::chart {

struct FakeEngine {
    uint16_t version = 1624;
    int32_t process = 1;
    bool knowsProcess = true;
    int32_t methodNumber = 0;  // of every method name; 0 for none
    int16_t formPage = 1;
    // Runs inside a method call (selector 118), as a method would.
    std::function<void()> duringMethod;
    // Answers any selector after the answers above.
    std::function<void(int32_t selector, EntryParamBlock& block)> answer;

    struct Call {
        int32_t selector;
        EntryParamBlock block;
    };
    std::vector<Call> calls;

    int Count(int32_t selector) const;
    const Call* Last(int32_t selector) const;
};

// Puts the fake in the engine's place for the test's life, and takes it out after.
class FakeEngineScope {
public:
    explicit FakeEngineScope(FakeEngine& engine);
    ~FakeEngineScope();
};

}  // namespace kz::chart
