#include "api/packages/structure_resources.h"

#include <algorithm>
#include <span>

#include "db/files/opening_hooks.h"
#include "db/files/structure_file.h"
#include "editors/users/current_user.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr FourCharCode kUseCounterType = "XCXC"_code;
constexpr ResourceId kUseCounterId = 0;
// Whose settings they are when nobody is logged in.
constexpr ResourceId kNobodysSettings = 1;

ResourceId CurrentUsersId() {
    return CurrentUserNumber != 0 ? CurrentUserNumber : kNobodysSettings;
}

// Gives the structure's resource these contents, adding it when missing, and marks it changed.
// The structure must be the current file.
ResultCode StoreContents(FourCharCode type, ResourceId id, std::span<const uint8_t> contents) {
    const auto size = static_cast<int32_t>(contents.size());
    if (const Handle stored = ResFileGet1Resource(type, id)) {
        if (const ResultCode code = toolbox::SetHandleSize(stored, size)) return code;
        std::ranges::copy(contents, HandleBytes(stored).begin());
        return ResFileChangedResource(stored);
    }
    const Handle created = NewHandleFrom(contents);
    if (created == nullptr) return kMemoryFull;
    const ResultCode added = ResFileAddResource(created, type, id);
    if (added != kNoError) toolbox::DisposeHandle(created);
    return added;
}

}  // namespace

int32_t StructureUseCount() {
    if (StructureResourceFile == kNoResFile) return 0;
    const CurrentResFileScope structure(StructureResourceFile);
    const Handle stored = ResFileGet1Resource(kUseCounterType, kUseCounterId);
    if (stored == nullptr) return 0;
    ByteReader reader(HandleBytes(stored), kNativeOrder);
    const int32_t count = reader.I32();
    return reader.Ok() ? count : 0;
}

void CountStructureUse() {
    if (StructureResourceFile == kNoResFile) return;
    ByteWriter writer(kNativeOrder);
    writer.I32(StructureUseCount() + 1);
    const CurrentResFileScope structure(StructureResourceFile);
    // The count serves nothing the user sees, so a change the file cannot take is let go.
    DiscardResult(StoreContents(kUseCounterType, kUseCounterId, writer.View()),
                  "the count is no record of the user's");
}

Handle GetUserResource(FourCharCode type) {
    if (StructureResourceFile == kNoResFile) return nullptr;
    const CurrentResFileScope structure(StructureResourceFile);
    return ResFileGet1Resource(type, CurrentUsersId());
}

ResultCode SetUserResource(FourCharCode type, const UserSettings& settings) {
    if (StructureResourceFile == kNoResFile) return kResourceNotFound;
    const CurrentResFileScope structure(StructureResourceFile);
    return StoreContents(type, CurrentUsersId(), settings);
}

}  // namespace kz
