/*
 * Keeps the program's own scrap data in memory by type and mirrors it to the host's clipboard
 * through the program's callback. A read first checks whether another program has changed the
 * clipboard; if so, the own data is dropped and the callback is told of each format now there.
 * Types not held in memory are then asked of the callback.
 */
#include "platform/toolbox/scrap.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/toolbox/layer.h"
#include "platform/toolbox/memory.h"

namespace kz {
namespace {

// What the program has put there since the clipboard was last another program's. Serving it from
// here spares it the round trip through the clipboard's formats.
std::map<FourCharCode, ByteVector> ownData;
ScrapInfo info;
uint32_t foreignChangesSeen = 0;

bool AskProgram(ClipboardRequest request, ClipboardExchange& exchange) {
    const ClipboardProcedure procedure = LayerStartup().clipboard;
    return procedure != nullptr && procedure(request, exchange);
}

void ForgetOwnData() {
    ownData.clear();
    // Size and handle return to 0 while the count moves on, so a caller comparing counts notices
    // the change.
    info = {.count = static_cast<int16_t>(info.count + 1), .state = 1};
}

// Offers the clipboard's formats in turn, and the first that the callback accepts for this type
// decides the size.
int32_t GetFromClipboard(Handle destination, FourCharCode type) {
    for (const win32::ClipboardFormat format : win32::EnumClipboardFormats()) {
        ClipboardExchange exchange{.format = format, .type = type, .destination = destination};
        if (AskProgram(ClipboardRequest::Get, exchange)) return exchange.size;
    }
    return kNoSuchScrapType;
}

}  // namespace

void TbClipboardChanged() {
    if (LayerStartup().clipboard == nullptr) return;
    const uint32_t changes = win32::ForeignClipboardChanges();
    // Stores the new number and compares the old one in a single step, so each foreign change is
    // handled once.
    if (std::exchange(foreignChangesSeen, changes) == changes) return;
    ForgetOwnData();
    for (const win32::ClipboardFormat format : win32::EnumClipboardFormats()) {
        ClipboardExchange exchange{.format = format};
        AskProgram(ClipboardRequest::Announce, exchange);
    }
}

ScrapInfo& TbInfoScrap() {
    return info;
}

ResultCode TbZeroScrap() {
    ForgetOwnData();
    if (LayerStartup().clipboard != nullptr) win32::EmptyClipboard();
    ClipboardExchange nothing;
    AskProgram(ClipboardRequest::Forget, nothing);
    return kNoError;
}

ResultCode TbPutScrap(FourCharCode type, ByteSpan data) {
    const ByteVector& kept = ownData[type] = ByteVector(data.begin(), data.end());
    // The size of this item alone, not the sum over all types.
    info.size = static_cast<int32_t>(kept.size());
    info.handle = 1;
    ++info.count;
    // What the clipboard cannot carry can still be pasted here.
    ClipboardExchange exchange{.type = type, .data = kept, .size = info.size};
    AskProgram(ClipboardRequest::Put, exchange);
    return kNoError;
}

int32_t TbGetScrap(Handle destination, FourCharCode type) {
    // Must come before the lookup, or data from before a foreign change would still be served.
    TbClipboardChanged();
    const auto own = ownData.find(type);
    if (own == ownData.end()) return GetFromClipboard(destination, type);

    const auto size = static_cast<int32_t>(own->second.size());
    if (destination == nullptr) return size;
    if (const ResultCode code = TbSetHandleSize(destination, size); code != kNoError) return code;
    // The handle is dereferenced only after the resize, which may move its block.
    std::ranges::copy(own->second, *destination);
    return size;
}

}  // namespace kz
