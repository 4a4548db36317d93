// The chart's one path into the engine. The chart reaches the engine's records, fields, methods,
// hot links, processes and dialogs only through the numbered entry points, as any package does,
// and every call goes through EntryTrampoline.
//
// Every call fills a block of its own, kEngineBlockSize bytes, cleared before the call: a field
// that a call does not name reaches the engine as 0, never as what the stack happened to hold.
// The room after the 452-byte block is for the criteria that some selectors read beyond it.
//
//   EngineCall call;
//   call.Block().table = table;
//   const ResultCode code = call.Run(KZEpCountFields);
//   const int32_t count = call.Block().number1;
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "api/entry_block.h"
#include "platform/result_code.h"

namespace kz::chart {

constexpr size_t kEngineBlockSize = 1404;
// The longest texts the two name slots take: +10 holds a length byte and 247 characters before
// the eight-byte field that shares it, +310 a length byte and 80 characters.
constexpr size_t kLongestBlockName = 247;
constexpr size_t kLongestBlockAlpha = 80;

// The engine's entry point as the chart calls it. Tests put a recorder in its place; null puts
// the engine's dispatcher back. Answers the gate it replaced.
using EngineGate = void (*)(int32_t selector, EntryParamBlock* block);
EngineGate SetEngineGate(EngineGate gate);

// Passes a selector above 0 negated and any other unchanged; the engine serves the absolute
// value. May yield: the engine runs methods and dialogs inside some selectors.
void EntryTrampoline(int32_t selector, EntryParamBlock* block);

// One call: a cleared block, filled by the caller, run once, read after.
class EngineCall {
public:
    EngineCall();
    EngineCall(const EngineCall&) = delete;
    EngineCall& operator=(const EngineCall&) = delete;

    EntryParamBlock& Block() { return frame_.block; }

    // Length-prefixed texts into and out of the two name slots, cut to what each holds.
    void SetName(std::string_view text);
    void SetAlpha(std::string_view text);
    std::string Name() const;
    std::string Alpha() const;

    // Runs the selector and answers the block's result code. May yield.
    [[nodiscard]] ResultCode Run(int16_t selector);

private:
    struct Frame {
        EntryParamBlock block;
        uint8_t criteriaRoom[kEngineBlockSize - kEntryBlockSize];
    };
    static_assert(sizeof(EntryParamBlock) == kEntryBlockSize);
    Frame frame_;
};

// The 32-bit slot at +266 carries numbers as well as addresses for some selectors; this writes the
// number as it is.
void SetReferenceNumber(EntryParamBlock& block, int32_t number);

// The call gate of the engine calls: the selector and a block that the caller filled.
[[nodiscard]] ResultCode ChartEpCall(int32_t selector, EntryParamBlock& block);

}  // namespace kz::chart
