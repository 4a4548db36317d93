// The table of open resource files, and the steps that the operations of res_file.h share.
#pragma once

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "shell/resources/res_file/resource_map.h"
#include "shell/resources/res_file/store.h"

namespace kz::res_file {

struct OpenFile {
    explicit OpenFile(ResFileRef file) : store(file) {}

    Store store;
    ResourceMap map;
    bool needsUpdate = false;
};

struct ResFileTable {
    bool initialised = false;
    // In opening order.
    std::vector<std::unique_ptr<OpenFile>> files;
    OpenFile* current = nullptr;
    // Stands in when there is no current file.
    OpenFile* defaultFile = nullptr;
    bool loading = true;
    std::unordered_map<Handle, Entry*> owners;
    std::map<ResourceKey, int> changeCounts;
};

ResFileTable& Table();

// Sets ResFileLastError; Reported answers it too.
inline void Report(ResultCode result) {
    ResFileLastError = result;
}
[[nodiscard]] inline ResultCode Reported(ResultCode result) {
    return ResFileLastError = result;
}

OpenFile* CurrentFile();
// An empty map when there is no current file.
const ResourceMap& CurrentMap();
// The current file, then those opened before it.
std::vector<OpenFile*> SearchOrder();

// These four report success, or why they give null.
OpenFile* FindFile(ResFileRef file);
Entry* FindInChain(ResourceKey key);
Entry* FindInCurrentFile(ResourceKey key);
Entry* FindOwner(Handle resource);

// The handle that the entry had is forgotten, not freed.
void SetHandle(Entry& entry, Handle handle);
void DisposeLoadedHandle(Entry& entry);

// Loads the entry if need be and counts the fetch. Null, for a null entry too, on failure.
Handle Fetch(Entry* entry);

// Stores the contents in free space as the entry's data.
[[nodiscard]] ResultCode WriteContents(Entry& entry, ByteSpan contents);

// ResFileAddResource into any file.
[[nodiscard]] ResultCode AddResource(OpenFile& file, Handle data, ResourceKey key);

}  // namespace kz::res_file
