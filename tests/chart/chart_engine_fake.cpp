/*
 * Stands in for the engine by putting one gate function where the package's calls go out. A scope
 * points the gate at a test's FakeEngine and gives back the earlier gate when it ends. Each call
 * is recorded first, then answered from the engine's fields, and last handed to the test's own
 * callback, which can so override the answer. There is one current engine at a time, so scopes are
 * not meant to overlap.
 */
#include "chart_engine_fake.h"

#include <algorithm>

#include "chart/engine/engine_gate.h"

namespace kz::chart {
namespace {

FakeEngine* Current = nullptr;
EngineGate Replaced = nullptr;

void Answer(FakeEngine& engine, int32_t selector, EntryParamBlock& block) {
    switch (selector) {
        case KZEpGetEnvironment: block.number2 = engine.version; return;
        case KZEpGetCurrentProcess:
            if (engine.knowsProcess) {
                block.number1 = engine.process;
            } else {
                block.result = -1;
            }
            return;
        case KZEpGetMethodNumber: block.number1 = engine.methodNumber; return;
        case KZEpGetFormPage: block.number1 = engine.formPage; return;
        case KZEpCallMethod:
            if (engine.duringMethod) engine.duringMethod();
            return;
        default: return;
    }
}

void Gate(int32_t selector, EntryParamBlock* block) {
    FakeEngine& engine = *Current;
    // A selector may come with its sign turned; -118 is kept and answered as 118, so tests count
    // calls by the positive number.
    const int32_t served = selector < 0 ? -selector : selector;
    // The block is copied before it is answered, so the record shows what the caller passed in,
    // not what it got back.
    engine.calls.push_back({served, *block});
    Answer(engine, served, *block);
    if (engine.answer) engine.answer(served, *block);
}

}  // namespace

int FakeEngine::Count(int32_t selector) const {
    return static_cast<int>(std::ranges::count(calls, selector, &Call::selector));
}

const FakeEngine::Call* FakeEngine::Last(int32_t selector) const {
    // Searches from the newest call backwards. The pointer leads into the vector of calls, so it
    // holds only until the next call is recorded.
    const auto found = std::ranges::find(calls.rbegin(), calls.rend(), selector, &Call::selector);
    return found != calls.rend() ? &*found : nullptr;
}

FakeEngineScope::FakeEngineScope(FakeEngine& engine) {
    Current = &engine;
    Replaced = SetEngineGate(Gate);
}

FakeEngineScope::~FakeEngineScope() {
    SetEngineGate(Replaced);
    Current = nullptr;
}

}  // namespace kz::chart
