// Hot links: the names under which documents publish objects, and the subscriptions to them.
#include "chart/engine/engine_calls.h"

#include "chart/document/chart_document.h"
#include "chart/engine/engine_gate.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// The kind that lets the chooser offer links of every kind.
constexpr FourCharCode kAnyLinkKind = "****"_code;
// No link chosen, or no data to be had.
constexpr ResultCode kNoHotLink = 1;

// Touches only number1 and the name slot, so callers may fill the other fields before or after it.
void NameTheLink(EngineCall& call, const HotLinkRecord& link) {
    call.Block().number1 = static_cast<int32_t>(link.kind);
    call.SetName(link.Name());
}

ResultCode LinkCall(int16_t selector, const HotLinkRecord& link) {
    EngineCall call;
    NameTheLink(call, link);
    return call.Run(selector);
}

}  // namespace

// The link's name takes the name slot and the variable's name the alpha slot. number2 tells the
// engine whether a variable was given, so a null variable (0) differs from one with an empty name
// (1).
ResultCode ChartEpPublishHotLink(const HotLinkRecord& link, int16_t table, int16_t field,
                                 int16_t option, const std::string* variable, int32_t value,
                                 Handle data) {
    EngineCall call;
    EntryParamBlock& block = call.Block();
    block.table = table;
    block.field = field;
    NameTheLink(call, link);
    block.number2 = variable != nullptr ? 1 : 0;
    block.number3 = option;
    block.number4 = value;
    block.reference = Ref32<void>(static_cast<void*>(data));
    block.integer = 0;
    call.SetAlpha(variable != nullptr ? *variable : std::string());
    return call.Run(KZEpPublishHotLink);
}

// Asked as an update of a link that may only be created, so that a name nobody publishes is
// answered without publishing it.
bool ChartEpHotLinkNameInUse(const HotLinkRecord& link) {
    EngineCall call;
    NameTheLink(call, link);
    // For this probe the table slot carries a mode, not a table number.
    call.Block().table = KZHotLinkUpdateOnly;
    call.Block().integer = kHotLinkProbeOption;
    // One code alone means taken. Any other, including a failure of the call itself, answers
    // false.
    return call.Run(KZEpPublishHotLink) == kHotLinkNameTaken;
}

ResultCode ChartEpUnpublishHotLink(const HotLinkRecord& link) {
    return LinkCall(KZEpUnpublishHotLink, link);
}

ResultCode ChartEpNotifyHotLink(const HotLinkRecord& link) {
    return LinkCall(KZEpNotifyHotLink, link);
}

ResultCode ChartEpSubscribeHotLink(bool subscribe, const HotLinkRecord& link, int32_t subscriber) {
    EngineCall call;
    NameTheLink(call, link);
    call.Block().number3 = subscriber;
    return call.Run(subscribe ? KZEpSubscribeHotLink : KZEpUnsubscribeHotLink);
}

// The link is overwritten whatever the code says, so a caller that needs its old value must keep a
// copy.
ResultCode ChartEpChooseHotLink(HotLinkRecord& link, FourCharCode kind, int32_t value,
                                int32_t flags) {
    EngineCall call;
    call.Block().number1 = static_cast<int32_t>(kind);
    call.Block().number2 = value;
    call.Block().number3 = flags;
    const ResultCode code = call.Run(KZEpChooseHotLink);
    link.kind = static_cast<FourCharCode>(call.Block().number1);
    link.SetName(call.Name());
    // An empty name counts as nothing chosen and outranks the engine's code: a code of 0 with no
    // name is answered as 1.
    return link.Name().empty() ? kNoHotLink : code;
}

// number1 has two roles: it goes in as the address of the list of kinds and comes back as the kind
// chosen. The list must therefore outlive the call, and number1 may be read as a kind only
// afterwards.
ResultCode ChartEpChooseHotLinkOfKinds(std::span<const FourCharCode> kinds, HotLinkRecord& link) {
    EngineCall call;
    call.Block().number1 = Ref32<void>(const_cast<FourCharCode*>(kinds.data())).Value();
    call.Block().number2 = static_cast<int32_t>(kinds.size());
    call.Block().number4 = KZHotLinkChooseOnly;
    const ResultCode code = call.Run(KZEpChooseHotLink);
    link.kind = static_cast<FourCharCode>(call.Block().number1);
    link.SetName(call.Name());
    return link.Name().empty() ? kNoHotLink : code;
}

// Starts from the link given and reads nothing back; the caller learns only the code.
ResultCode ChartEpChooseHotLinkAt(const HotLinkRecord& link, int32_t subscriber) {
    EngineCall call;
    NameTheLink(call, link);
    call.Block().number3 = subscriber;
    return call.Run(KZEpChooseHotLink);
}

ResultCode ChartEpChooseHotLinkOfAnyKind(Handle kinds, int32_t value) {
    EngineCall call;
    call.Block().number1 = static_cast<int32_t>(kAnyLinkKind);
    // A kind takes 4 bytes, so a 12-byte handle counts as 3 kinds; a null handle counts as 0.
    call.Block().number2 = kinds != nullptr ? toolbox::GetHandleSize(kinds) / 4 : 0;
    call.Block().number3 = value;
    call.Block().number4 = Ref32<void>(static_cast<void*>(kinds)).Value();
    return call.Run(KZEpChooseHotLink);
}

// True means that the engine refused the chain. Success and every other code answer false, so this
// is no test for success.
bool ChartEpChainHotLinks(const HotLinkRecord& link, const HotLinkRecord& other) {
    EngineCall call;
    NameTheLink(call, link);
    call.Block().number2 = static_cast<int32_t>(other.kind);
    call.SetAlpha(other.Name());
    return call.Run(KZEpHotLinkReachable) == kHotLinkChainRefused;
}

// Both outputs are set even when the call fails. The data is the raw 32-bit value of the reference
// slot, and a negative one replaces the engine's code: -1 is answered as kNoHotLink.
ResultCode ChartEpGetHotLinkData(int32_t& version, int32_t& data, const HotLinkRecord& link) {
    EngineCall call;
    NameTheLink(call, link);
    const ResultCode code = call.Run(KZEpGetHotLinkData);
    version = call.Block().number2;
    data = call.Block().reference.Value();
    return data < 0 ? kNoHotLink : code;
}

}  // namespace kz::chart
