/*
 * Finds open files, entries and the owners of handles for the resource operations, all from one
 * shared table. The finders leave their outcome in ResFileLastError, so a later call replaces the
 * result of an earlier one. SetHandle keeps the handle in an entry and the owners index in step,
 * which FindOwner relies on.
 */
#include "shell/resources/res_file/table.h"

#include "platform/toolbox/memory.h"
#include "shell/processes/switched_globals.h"

namespace kz {

ResultCode ResFileLastError = kNoError;
KZ_SWITCHED_GLOBAL(ResFileLastError, ErrorState);

namespace res_file {

ResFileTable& Table() {
    // Never destroyed: at exit the layer that its files and handles belong to may be gone.
    static auto* table = new ResFileTable;
    return *table;
}

OpenFile* CurrentFile() {
    ResFileTable& table = Table();
    if (table.current == nullptr) table.current = table.defaultFile;
    return table.current;
}

const ResourceMap& CurrentMap() {
    static const ResourceMap kEmpty;
    const OpenFile* file = CurrentFile();
    return file ? file->map : kEmpty;
}

std::vector<OpenFile*> SearchOrder() {
    std::vector<OpenFile*> order;
    for (auto file = Table().files.rbegin(); file != Table().files.rend(); ++file) {
        // Walks from the newest file and skips until the current one turns up. With A, B and C
        // opened in that order and B current, the answer is B, A.
        if (!order.empty() || file->get() == CurrentFile()) order.push_back(file->get());
    }
    return order;
}

OpenFile* FindFile(ResFileRef file) {
    Report(kNoError);
    for (const auto& open : Table().files) {
        if (open->store.File() == file) return open.get();
    }
    Report(kResFileNotOpen);
    return nullptr;
}

Entry* FindInCurrentFile(ResourceKey key) {
    Entry* entry = CurrentMap().Find(key);
    Report(entry ? kNoError : kResFileResourceNotFound);
    return entry;
}

Entry* FindInChain(ResourceKey key) {
    if (Entry* entry = FindInCurrentFile(key)) return entry;
    for (const OpenFile* file : SearchOrder()) {
        if (Entry* entry = file->map.Find(key)) {
            Report(kNoError);
            return entry;
        }
    }
    // The miss that FindInCurrentFile reported still stands.
    return nullptr;
}

Entry* FindOwner(Handle resource) {
    const auto owner = Table().owners.find(resource);
    const bool found = owner != Table().owners.end();
    Report(found ? kNoError : kResFileNotAResource);
    return found ? owner->second : nullptr;
}

void SetHandle(Entry& entry, Handle handle) {
    auto& owners = Table().owners;
    // Erased first, so that setting the same handle again does not look like a handle with a
    // former owner below.
    owners.erase(entry.handle);
    entry.handle = handle;
    entry.changed = entry.purgeable = false;
    if (handle == nullptr) return;

    // Someone disposed of a resource's handle without detaching it, and it has come round again.
    if (const auto former = owners.find(handle); former != owners.end()) {
        SetHandle(*former->second, nullptr);
    }
    owners[handle] = &entry;
}

void DisposeLoadedHandle(Entry& entry) {
    // Holds the handle, which SetHandle clears in the entry, until the table has forgotten it.
    const OwnedHandle handle(entry.handle);
    SetHandle(entry, nullptr);
}

}  // namespace res_file
}  // namespace kz
