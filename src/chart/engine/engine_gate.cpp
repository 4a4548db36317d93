/*
 * Carries a filled block to the engine and moves texts in and out of it. EngineCall::Run goes
 * through ChartEpCall to EntryTrampoline, which picks the replaceable gate or the dispatcher. The
 * gate is one variable shared by all calls, so whoever replaces it should put back the one
 * SetEngineGate answered.
 */
#include "chart/engine/engine_gate.h"

#include <algorithm>
#include <cstring>

#include "api/entry_point.h"
#include "platform/pstring.h"

namespace kz::chart {
namespace {

EngineGate Gate = nullptr;

void WriteLengthPrefixed(uint8_t* slot, std::string_view text, size_t longest) {
    PStringRef(slot, longest).Assign(text);
}

std::string ReadLengthPrefixed(const uint8_t* slot, size_t longest) {
    // The length byte can say more than the slot holds: 200 in the alpha slot yields 80
    // characters, not the bytes of the fields behind it.
    const size_t length = std::min<size_t>(slot[0], longest);
    return std::string(reinterpret_cast<const char*>(slot + 1), length);
}

}  // namespace

EngineGate SetEngineGate(EngineGate gate) {
    const EngineGate previous = Gate;
    Gate = gate;
    return previous;
}

void EntryTrampoline(int32_t selector, EntryParamBlock* block) {
    const int32_t passed = selector > 0 ? -selector : selector;
    // A replacement gate gets the selector already negated, just as the dispatcher does.
    if (Gate != nullptr) return Gate(passed, block);
    EntryPointDispatcher(passed, block);
}

void SetReferenceNumber(EntryParamBlock& block, int32_t number) {
    std::memcpy(static_cast<void*>(&block.reference), &number, sizeof number);
}

ResultCode ChartEpCall(int32_t selector, EntryParamBlock& block) {
    EntryTrampoline(selector, &block);
    return block.result;
}

EngineCall::EngineCall() {
    std::memset(static_cast<void*>(&frame_), 0, sizeof frame_);
}

void EngineCall::SetName(std::string_view text) {
    WriteLengthPrefixed(frame_.block.name.text, text, kLongestBlockName);
}

void EngineCall::SetAlpha(std::string_view text) {
    WriteLengthPrefixed(frame_.block.alpha, text, kLongestBlockAlpha);
}

std::string EngineCall::Name() const {
    // Reads further than SetName writes, because an answer from the engine may run on into the
    // field that shares the slot.
    return ReadLengthPrefixed(frame_.block.name.text, kMaxPStringLength);
}

std::string EngineCall::Alpha() const {
    return ReadLengthPrefixed(frame_.block.alpha, kLongestBlockAlpha);
}

ResultCode EngineCall::Run(int16_t selector) {
    return ChartEpCall(selector, frame_.block);
}

}  // namespace kz::chart
