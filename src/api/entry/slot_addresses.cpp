// The calls that the engine exports to packages: the encoding of four-byte address slots, which
// they cannot reach otherwise, and the engine's handles, which they hand over as values.
#include "api/entry_block.h"
#include "platform/toolbox/memory.h"

namespace {

int32_t SlotOf(kz::Handle handle) {
    return kz::Ref32<void>(static_cast<void*>(handle)).Value();
}

}  // namespace

extern "C" uint32_t KZAddressToSlot(const void* address) {
    return static_cast<uint32_t>(kz::Ref32<void>(const_cast<void*>(address)).Value());
}

extern "C" void* KZSlotToAddress(uint32_t slot) {
    return kz::Ref32<void>::FromValue(static_cast<int32_t>(slot)).Get();
}

extern "C" uint32_t KZNewHandle(int32_t size) {
    return static_cast<uint32_t>(SlotOf(kz::toolbox::NewHandle(size)));
}

extern "C" int32_t KZGetHandleSize(uint32_t handle) {
    const kz::Handle live = kz::LiveHandleFromValue(static_cast<int32_t>(handle));
    return live != nullptr ? kz::toolbox::GetHandleSize(live) : 0;
}

extern "C" void KZDisposeHandle(uint32_t handle) {
    if (const kz::Handle live = kz::LiveHandleFromValue(static_cast<int32_t>(handle))) {
        kz::toolbox::DisposeHandle(live);
    }
}
