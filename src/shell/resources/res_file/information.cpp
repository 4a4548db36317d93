// Questions about the open files that load nothing.
#include "platform/toolbox/date_time.h"
#include "shell/resources/res_file/table.h"

namespace kz {

using namespace res_file;

std::vector<ResFileRef> ResFileSearchOrder() {
    std::vector<ResFileRef> order;
    for (const OpenFile* file : SearchOrder()) order.push_back(file->store.File());
    return order;
}

bool ResFileIsOpen(ResFileRef file) {
    // The question must not disturb the last error, so it is put back after the lookup.
    const ResultCode lastError = ResFileLastError;
    const bool open = FindFile(file) != nullptr;
    ResFileLastError = lastError;
    return open;
}

ResourceKey ResFileGetResInfo(Handle resource) {
    const Entry* entry = FindOwner(resource);
    return entry ? entry->key : ResourceKey{};
}

ResFileRef ResFileHomeFile(Handle resource) {
    const Entry* entry = FindOwner(resource);
    return entry ? entry->file->store.File() : kNoResFile;
}

ResourceTime ResFileGetModTime(Handle resource) {
    const Entry* entry = FindOwner(resource);
    return entry ? entry->modified : 0;
}

ResourceTime ResFileGet1ModTime(FourCharCode type, ResourceId id) {
    if (const Entry* entry = FindInCurrentFile({type, id})) return entry->modified;
    Report(kResFileNotAResource);
    return 0;
}

int32_t ResFileGet1Size(FourCharCode type, ResourceId id) {
    const Entry* entry = FindInCurrentFile({type, id});
    // Contents still waiting to be written count with their new size. A missing resource and an
    // empty one both give 0.
    return entry ? entry->Size() : 0;
}

int ResFileCount1Types() {
    Report(kNoError);
    return static_cast<int>(CurrentMap().Types().size());
}

int ResFileCount1Resources(FourCharCode type) {
    Report(kNoError);
    return static_cast<int>(CurrentMap().OfType(type).size());
}

FourCharCode ResFileGet1IndType(int index) {
    if (index > ResFileCount1Types() || index < 1) return MakeFourCharCode(std::string(4, '?'));
    return CurrentMap().Types()[index - 1].type;
}

std::vector<FourCharCode> ResFileGetTypeList() {
    Report(kNoError);
    std::vector<FourCharCode> types;
    for (const ResTypeRecord& record : CurrentMap().Types()) types.push_back(record.type);
    return types;
}

std::vector<ResourceId> ResFileGetIDList(FourCharCode type) {
    Report(kNoError);
    std::vector<ResourceId> ids;
    // Entries hidden by a later one with the same key are listed too, so an id can appear twice.
    for (const auto& entry : CurrentMap().OfType(type)) ids.push_back(entry->key.id);
    return ids;
}

ResourceId ResFileUniqueID(FourCharCode type) {
    Report(kNoError);
    // Unsigned, so that the remainder below cannot be negative.
    const int start = static_cast<uint16_t>(toolbox::Random());
    // The tries go once through the ids 1 to 32,767 from a random start. With start 32,766 the
    // first is 32,767 and the next is 1. If all are taken in the current file, the answer is 0
    // with an error.
    for (int tried = 0; tried < INT16_MAX; ++tried) {
        const auto id = static_cast<ResourceId>((start + tried) % INT16_MAX + 1);
        if (CurrentMap().Find({type, id}) == nullptr) return id;
    }
    Report(kDiskFull);
    return 0;
}

// Counts are kept by key, not by file, and closing any file clears them all.
int ResFileChangeCount(FourCharCode type, ResourceId id) {
    Report(kNoError);
    const auto count = Table().changeCounts.find({type, id});
    return count == Table().changeCounts.end() ? 0 : count->second;
}

}  // namespace kz
