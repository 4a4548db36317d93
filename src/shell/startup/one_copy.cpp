#include "shell/startup/one_copy.h"

#include <cstring>
#include <memory>

#include "platform/host/named_objects.h"
#include "platform/host/system_info.h"
#include "platform/host/wait.h"

namespace kz {
namespace {

constexpr std::string_view kClaimName = "KZ running copy";

// Holds the lock until the program ends. It is never destroyed: the host lets go of it at the exit,
// after the file system that its destructor would use has gone.
host::NamedObject* Claim = nullptr;

}  // namespace

std::optional<uint32_t> ClaimSettingsFolder() {
    auto [code, object] =
        host::NamedObject::Open(kClaimName, host::IfMissing::Create, sizeof(uint32_t));
    // Without the shared object nothing can be told apart, and refusing to start would help no one.
    if (code != kNoError || object == nullptr) return std::nullopt;
    const host::MappedMemory owner = object->Map(host::MemoryAccess::ReadWrite);
    if (!object->TryLock()) {
        uint32_t id = 0;
        if (owner != nullptr) std::memcpy(&id, owner.get(), sizeof id);
        // The holder wrote its id only once it could take the request, and holds the lock while
        // it lives, so the id names it and no other process.
        if (id != 0) static_cast<void>(host::SendFrontRequest(id));
        return id;
    }
    host::CatchFrontRequests();
    const uint32_t id = host::ProgramId();
    if (owner != nullptr) std::memcpy(owner.get(), &id, sizeof id);
    Claim = object.release();
    return std::nullopt;
}

}  // namespace kz
