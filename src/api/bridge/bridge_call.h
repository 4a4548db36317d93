// One call of the engine by the bridge. The block starts zeroed, so that whatever the operation
// does not name reaches the engine as 0 rather than as stale stack; the operation writes its
// arguments, Send passes the selector negated to EngineCallback, and the operation reads the
// answer from the block.
//
//   BridgeCall call;
//   call->table = table;
//   call.Send(KZEpCountFields);
//   return call.Succeeded() ? static_cast<int16_t>(call->number1) : 0;
//
// Texts go in and come out as length-prefixed Mac Roman, cut to the room of their slot: 255
// characters at the name, 80 at the alpha slot. Send can yield: the engine may run other
// processes before it answers.
#pragma once

#include <cstdint>
#include <cstring>

#include "api/engine_bridge.h"
#include "api/entry_block.h"

namespace kz {

class String;

// The longest text of the name slot and of the alpha slot.
constexpr size_t kLongestBlockName = 255;
constexpr size_t kLongestBlockAlpha = 80;

class BridgeCall {
public:
    BridgeCall();
    BridgeCall(const BridgeCall&) = delete;
    BridgeCall& operator=(const BridgeCall&) = delete;

    EntryParamBlock* operator->() { return &block_; }
    const EntryParamBlock* operator->() const { return &block_; }
    EntryParamBlock& Block() { return block_; }
    const EntryParamBlock& Block() const { return block_; }

    void PutName(const String& text, size_t longest = kLongestBlockName);
    void PutAlpha(const String& text);
    // The virtual-structure flag at +284.
    void PutView(StructureView view);
    // An address of the caller's into a number slot, as the engine reads addresses there.
    static int32_t AddressValue(const void* address);

    // A plain number in the reference slot at +266, which some selectors use for one.
    void PutReferenceNumber(int32_t number) {
        std::memcpy(static_cast<void*>(&block_.reference), &number, sizeof number);
    }
    int32_t ReferenceNumber() const { return block_.reference.Value(); }

    void TakeName(String& text) const;
    void TakeAlpha(String& text) const;

    // Negated, as the class library always sends. Without an installed callback nothing is sent
    // and the answer is "not available".
    void Send(int16_t selector);
    // The few operations whose selectors travel positive; the engine treats both signs alike.
    void SendPositive(int16_t selector);

    int16_t Result() const { return block_.result; }
    bool Succeeded() const { return block_.result == KZResultOk; }

private:
    void Call(int32_t selector);

    EntryParamBlock block_;
};

}  // namespace kz
