// Adding, changing, writing and removing resources. Space is found when contents are written.
#include "foundation/process_calls.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file/table.h"

namespace kz {

using namespace res_file;

namespace {

// Processes that have registered for a resource type receive these numbers.
enum class Change : int16_t { Changed = 1, Added = 2, Removed = 3 };

// The type code travels as the value of the pointer argument; it is not an address to be read.
void Notify(ResourceKey key, Change change) {
    NotifyRegisteredProcesses(reinterpret_cast<void*>(uintptr_t{key.type}), key.id,
                              static_cast<int16_t>(change));
}

// Marks the file as needing an update but leaves `changed` alone, since that flag is about the
// contents.
void Touch(Entry& entry, ResourceTime time = kResourceTimeNow) {
    entry.modified =
        time == kResourceTimeNow ? static_cast<ResourceTime>(toolbox::ReadDateTime()) : time;
    entry.file->needsUpdate = true;
}

// Gives null when the map cannot take another entry. The file is set here because Touch, Remove
// and WriteContents reach it through the entry.
Entry* FindOrAppend(OpenFile& file, ResourceKey key) {
    Entry* entry = file.map.Find(key);
    if (entry == nullptr) entry = file.map.Append({.key = key});
    if (entry != nullptr) entry->file = &file;
    return entry;
}

// A handle without an owner is adopted and the entry's old one is freed. A handle that the entry
// has already is kept, as freeing it would destroy the new contents. A handle of another entry
// stays there, and its bytes are copied into `unwritten`.
void TakeOver(Entry& entry, Handle data) {
    const Entry* owner = FindOwner(data);
    if (owner != &entry) DisposeLoadedHandle(entry);
    if (owner != nullptr && owner != &entry) {
        // One handle cannot serve two resources.
        const ByteSpan contents = HandleBytes(data);
        entry.unwritten = ByteVector(contents.begin(), contents.end());
        return;
    }
    SetHandle(entry, data);
    // The memory manager could otherwise empty a block whose contents are not in the file yet.
    toolbox::MakeHandleUnpurgeable(data);
    entry.changed = true;
}

// Others may hold the entry's handle, so it is never freed. One that is locked and too small is
// left to them.
void RefreshHandle(Entry& entry, ByteSpan contents) {
    if (entry.handle == nullptr) return;
    if (toolbox::SetHandleSize(entry.handle, static_cast<int32_t>(contents.size())) == kNoError) {
        std::ranges::copy(contents, *entry.handle);
    } else {
        // With no handle left, the next fetch reads the new contents into a fresh one.
        SetHandle(entry, nullptr);
    }
}

// Lets go of the handle without freeing it. The map drops the entry last, because the steps before
// still use it.
void Remove(Entry& entry) {
    Notify(entry.key, Change::Removed);
    SetHandle(entry, nullptr);
    entry.file->needsUpdate = true;
    entry.file->map.Remove(entry);
}

FourCharCode TypeAfter(Handle owner) {
    constexpr FourCharCode kPrefix = "Fi\0\0"_code;
    // Id 128 gives 'F', 'i', 0x00, 0x80. The unsigned cast keeps a negative id from overwriting
    // the prefix: -1 fills just the low two bytes with 0xFF.
    return kPrefix | static_cast<uint16_t>(ResFileGetResInfo(owner).id);
}

}  // namespace

// Appends a new block, and changes the entry's flags and checksum after that has succeeded, so a
// failed write keeps unwritten contents for another try. The checksum covers the encoded block in
// the file's order, as ReadContents expects.
ResultCode res_file::WriteContents(Entry& entry, ByteSpan contents) {
    Store& store = entry.file->store;
    const ByteVector block = EncodeDataBlock(entry.key, contents, store.Header().order);
    if (const ResultCode result = store.Append(block, entry.block)) return result;
    entry.checksum = BlockChecksum(block);
    entry.changed = entry.committed = false;
    entry.unwritten.reset();
    return kNoError;
}

ResultCode res_file::AddResource(OpenFile& file, Handle data, ResourceKey key) {
    if (data != nullptr && !IsLiveHandle(data)) return Reported(kStaleHandle);
    Entry* entry = FindOrAppend(file, key);
    if (entry == nullptr) return Reported(kDiskFull);

    // Sent for an existing key too, and before the new contents are in place.
    Notify(key, Change::Added);
    if (data != nullptr) {
        TakeOver(*entry, data);
    } else if (toolbox::GetHandleSize(entry->handle) > 0) {
        // A null handle declares the loaded contents changed. Size 0 does not count, since a
        // resource fetched while loading is off looks the same.
        entry->changed = true;
    }
    Touch(*entry);
    return Reported(kNoError);
}

ResultCode ResFileAddResource(Handle data, FourCharCode type, ResourceId id) {
    OpenFile* file = CurrentFile();
    return file ? AddResource(*file, data, {type, id}) : Reported(kResFileNoCurrentFile);
}

ResultCode ResFileChangedResource(Handle resource) {
    Entry* entry = FindOwner(resource);
    if (entry == nullptr) return kResFileNotAResource;
    entry->changed = true;
    Touch(*entry);
    // Counted by type and id, so the same key in two files shares one count.
    ++Table().changeCounts[entry->key];
    Notify(entry->key, Change::Changed);
    return kNoError;
}

ResultCode ResFileWriteResource(Handle data, FourCharCode type, ResourceId id) {
    return ResFileWriteResourceAt(data, type, id, kResourceTimeNow);
}

ResultCode ResFileWriteResourceAt(Handle data, FourCharCode type, ResourceId id,
                                  ResourceTime modified) {
    OpenFile* file = CurrentFile();
    if (file == nullptr) return Reported(kResFileNoCurrentFile);
    if (!IsLiveHandle(data)) return Reported(kStaleHandle);
    // Remembered so that a failed write can take back an entry made just for it; an older entry
    // stays.
    const bool isNew = file->map.Find({type, id}) == nullptr;
    Entry* entry = FindOrAppend(*file, {type, id});
    if (entry == nullptr) return Reported(kDiskFull);

    // A copy, because making room in the loaded handle can purge `data`.
    const ByteSpan bytes = HandleBytes(data);
    const ByteVector contents(bytes.begin(), bytes.end());
    if (const ResultCode result = WriteContents(*entry, contents)) {
        // Goes straight to the map, not through Remove, as no process was told of the entry.
        if (isNew) file->map.Remove(*entry);
        return Reported(result);
    }
    Touch(*entry, modified);
    RefreshHandle(*entry, contents);
    return Reported(kNoError);
}

void ResFileRemoveResource(Handle resource) {
    if (Entry* entry = FindOwner(resource)) Remove(*entry);
}

void ResFileRemoveResourceById(FourCharCode type, ResourceId id) {
    if (Entry* entry = CurrentMap().Find({type, id})) Remove(*entry);
    // An id that is not there still counts as success; the error stands for having no current
    // file.
    Report(CurrentFile() ? kNoError : kResFileNotAResource);
}

Handle GetTypedResource(Handle owner, ResourceId id) {
    return ResFileGetResource(TypeAfter(owner), id);
}

ResultCode AddTypedResource(Handle owner, ResourceId id, Handle data) {
    // Without this test, data for a handle that is no resource would be filed under the default
    // id, -10000.
    if (FindOwner(owner) == nullptr) return kResFileNotAResource;
    return ResFileAddResource(data, TypeAfter(owner), id);
}

void DeleteTypedResource(Handle owner, ResourceId id) {
    // Removal gives up the entry's hold on the handle, and OwnedHandle then frees it at the end of
    // the scope.
    const OwnedHandle resource(GetTypedResource(owner, id));
    if (resource) ResFileRemoveResource(resource.get());
}

}  // namespace kz
