/*
 * Carries texts, addresses and flags into and out of one parameter block; both send methods end in
 * Call, which hands that same block to the engine callback, so answers overwrite arguments in
 * place.
 */
#include "api/bridge/bridge_call.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "api/engine_bridge.h"
#include "foundation/classlib/text/string.h"
#include "platform/pstring.h"

namespace kz {

BridgeCall::BridgeCall() {
    std::memset(&block_, 0, sizeof block_);
}

void BridgeCall::PutName(const String& text, size_t longest) {
    text.GetPascal(PStringRef(block_.name.text, longest), TextEncoding::Mac);
}

void BridgeCall::PutAlpha(const String& text) {
    text.GetPascal(PStringRef(block_.alpha, kLongestBlockAlpha), TextEncoding::Mac);
}

void BridgeCall::PutView(StructureView view) {
    // Written for either view, so a reused block keeps no earlier flag.
    block_.number4 = view == StructureView::Virtual ? KZVirtualStructure : 0;
}

int32_t BridgeCall::AddressValue(const void* address) {
    return Ref32<void>(const_cast<void*>(address)).Value();
}

void BridgeCall::TakeName(String& text) const {
    text.SetPascal(PStringView::At(block_.name.text));
}

void BridgeCall::TakeAlpha(String& text) const {
    // Byte 0 is the length: 200 there is cut to 80, keeping the read within the slot's text.
    const size_t length = std::min<size_t>(block_.alpha[0], kLongestBlockAlpha);
    text.SetPascal(std::string_view(reinterpret_cast<const char*>(block_.alpha + 1), length));
}

void BridgeCall::Send(int16_t selector) {
    Call(-int32_t{selector});
}

void BridgeCall::SendPositive(int16_t selector) {
    Call(selector);
}

void BridgeCall::Call(int32_t selector) {
    if (EngineCallback == nullptr) {
        // Other fields keep the caller's arguments, so check the result before reading them as
        // answers.
        block_.result = KZResultNotAvailable;
        return;
    }
    EngineCallback(selector, &block_);
}

}  // namespace kz
