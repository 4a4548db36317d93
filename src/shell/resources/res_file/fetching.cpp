// Getting resources, their attributes, and giving their memory back.
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file/table.h"
#include "shell/resources/resource_flipper.h"

namespace kz {

using namespace res_file;

namespace {

// The count wraps round, so a resource that has just been read is among the last to be purged.
constexpr uint8_t kFetchCountWhenRead = 254;
// Purging for an allocation stops once it has freed this many times what was asked.
constexpr int64_t kPurgeOvershoot = 4;

// The file may have been damaged since it was opened, so the block is checked again.
ResultCode ReadContents(const Entry& entry, MutableByteSpan contents) {
    // An empty resource is answered without reading or checking its block.
    if (contents.empty()) return kNoError;
    const Store& store = entry.file->store;
    // The checksum covers the header as well, so the whole block is read. `contents` must have
    // room for everything after the header.
    ByteVector block(entry.block.length);
    if (const ResultCode result = store.Read(entry.block.offset, block)) return result;
    if (BlockChecksum(block) != entry.checksum ||
        !BlockHoldsKey(block, entry.key, store.Header().order))
        return kResFileDamaged;
    std::ranges::copy(ByteSpan(block).subspan(kDataHeaderSize), contents.begin());
    // Comes after the checksum test, which needs the bytes in the file's order.
    ResConvertToNative(store.Header().order, entry.key.type, contents);
    return kNoError;
}

// Others may hold a handle that was emptied, so it is filled again rather than replaced.
ResultCode Fill(Entry& entry, Handle handle) {
    // Contents set aside in `unwritten` are newer than the stored block and go first.
    const int32_t size = entry.unwritten ? entry.Size() : entry.StoredSize();
    if (toolbox::ReallocateHandle(handle, size) != kNoError) return kMemoryFull;
    if (entry.unwritten) {
        std::ranges::copy(*entry.unwritten, *handle);
        return kNoError;
    }
    const ResultCode result = ReadContents(entry, HandleBytes(handle));
    // Emptied so that half-read or damaged bytes do not pass for contents; IsLoaded then rejects
    // the handle and a later fetch tries again.
    if (result != kNoError)
        DiscardResult(toolbox::SetHandleSize(handle, 0),
                      "emptying a block cannot fail; the read's failure is answered");
    return result;
}

// A purged handle has a null pointer. One of size 0 counts as loaded just when the resource itself
// is empty, which tells it from a handle given while loading was off.
bool IsLoaded(const Entry& entry) {
    if (!IsLiveHandle(entry.handle) || *entry.handle == nullptr) return false;
    return toolbox::GetHandleSize(entry.handle) > 0 || entry.Size() == 0;
}

ResultCode Load(Entry& entry) {
    entry.fetchCount = kFetchCountWhenRead;
    // While the flag is off, ResFilePurge passes over this entry, even if filling the handle runs
    // short of memory and starts a purge.
    entry.changed = entry.purgeable = false;

    // Owned here until loading has succeeded, so a failure frees the new handle and the entry does
    // not get it.
    OwnedHandle fresh(IsLiveHandle(entry.handle) ? nullptr : toolbox::NewHandle(0));
    const Handle handle = fresh ? fresh.get() : entry.handle;
    if (!IsLiveHandle(handle)) return kMemoryFull;
    if (Table().loading) {
        if (const ResultCode result = Fill(entry, handle); result != kNoError) return result;
    }
    if (fresh) SetHandle(entry, fresh.release());
    // Fetch turns this off again at once, but records it: a resource just read answers true to
    // ResFileWasPurgeable.
    entry.purgeable = true;
    return kNoError;
}

Entry* FindByIndex(FourCharCode type, int index) {
    const auto entries = CurrentMap().OfType(type);
    const bool found = index >= 1 && static_cast<size_t>(index) <= entries.size();
    Report(found ? kNoError : kResFileResourceNotFound);
    return found ? entries[index - 1].get() : nullptr;
}

// The handle goes to the caller after a successful read; on failure it is freed and null is given.
template <typename Reader>
Handle ReadIntoNewHandle(int32_t size, Reader read) {
    OwnedHandle copy(toolbox::NewHandle(size));
    const ResultCode result = copy ? read(HandleBytes(copy.get())) : kMemoryFull;
    return Reported(result) == kNoError ? copy.release() : nullptr;
}

// Changed contents may exist nowhere else, and a locked block may have pointers into it, so
// neither is purged.
bool MayPurge(const Entry& entry, int level, Handle beingAllocated) {
    return entry.handle != nullptr && entry.purgeable && entry.fetchCount <= level &&
           !entry.changed && entry.handle != beingAllocated &&
           (toolbox::GetHandleState(entry.handle) & kHandleLocked) == 0;
}

}  // namespace

Handle res_file::Fetch(Entry* entry) {
    if (entry == nullptr) return nullptr;
    const ResultCode result = Reported(IsLoaded(*entry) ? kNoError : Load(*entry));
    // Load's 254 becomes 255 here; the next fetch wraps it to 0 and the one after gives 1.
    ++entry->fetchCount;
    // The caller now relies on the handle, so it stays until marked purgeable again.
    entry->wasPurgeable = std::exchange(entry->purgeable, false);
    return result == kNoError ? entry->handle : nullptr;
}

Handle ResFileGetResource(FourCharCode type, ResourceId id) {
    return Fetch(FindInChain({type, id}));
}

Handle ResFileGet1Resource(FourCharCode type, ResourceId id) {
    return Fetch(FindInCurrentFile({type, id}));
}

Handle ResFileGet1IndResource(FourCharCode type, int index) {
    return Fetch(FindByIndex(type, index));
}

Handle ResFileGet1IndBlock(FourCharCode type, int index) {
    const Entry* entry = FindByIndex(type, index);
    if (entry == nullptr) return nullptr;
    // The bytes after the marker are copied as stored, without a checksum test or conversion. A
    // block shorter than the marker gives an empty handle.
    const int32_t size = std::max(entry->block.length - kDataMarkerSize, 0);
    return ReadIntoNewHandle(size, [&](MutableByteSpan bytes) {
        return entry->file->store.Read(entry->block.offset + kDataMarkerSize, bytes);
    });
}

Handle ResFileFindLoaded(FourCharCode type, ResourceId id) {
    Report(kNoError);
    Handle handle = nullptr;
    for (const OpenFile* file : SearchOrder()) {
        // Does not stop at a match: the search runs from the current file back to the earliest
        // opened, so the last match wins.
        if (const Entry* entry = file->map.Find({type, id})) handle = entry->handle;
    }
    return handle;
}

// Works beside the entry: neither its handle nor its fetch count changes. `modified` is set once
// the resource is found, even if the copy then fails.
Handle ResFileReadCopy(FourCharCode type, ResourceId id, ResourceTime* modified) {
    const Entry* entry = FindInChain({type, id});
    if (entry == nullptr) return nullptr;
    if (modified) *modified = entry->modified;
    return ReadIntoNewHandle(entry->Size(), [&](MutableByteSpan contents) {
        // Asked for after the new handle exists, because allocating can move memory and leave an
        // earlier view pointing at the wrong place.
        const std::optional<ByteSpan> pending = entry->PendingContents();
        if (!pending) return ReadContents(*entry, contents);
        std::ranges::copy(*pending, contents.begin());
        return kNoError;
    });
}

int32_t HandlePopLong(Handle handle) {
    // With 10 bytes, `rest` is 6: bytes 6 to 9 are returned and six remain. With 4, `rest` is 0
    // and the handle is left as it is.
    const int32_t rest = toolbox::GetHandleSize(handle) - static_cast<int32_t>(sizeof(int32_t));
    if (rest <= 0) return 0;
    const auto value = LoadInteger<int32_t>(*handle + rest);
    DiscardResult(toolbox::SetHandleSize(handle, rest), "shrinking a block cannot fail");
    return value;
}

bool ResFileSetLoad(bool load) {
    Report(kNoError);
    return std::exchange(Table().loading, load);
}

void ResFileLockResource(Handle resource) {
    if (FindOwner(resource)) toolbox::LockHandle(resource);
}

void ResFileUnlockResource(Handle resource) {
    if (FindOwner(resource)) toolbox::UnlockHandle(resource);
}

// Sets the entry's own flag, which MayPurge reads, and leaves the handle's state alone.
void ResFileMarkPurgeable(Handle resource) {
    if (Entry* entry = FindOwner(resource)) entry->purgeable = true;
}

void ResFileMarkNonPurgeable(Handle resource) {
    if (Entry* entry = FindOwner(resource)) entry->purgeable = false;
}

bool ResFileWasPurgeable(Handle resource) {
    const Entry* entry = FindOwner(resource);
    return entry && entry->wasPurgeable;
}

void ResFileDetachResource(Handle resource) {
    Entry* entry = FindOwner(resource);
    if (entry == nullptr) return;
    if (const std::optional<ByteSpan> pending = entry->PendingContents()) {
        // Copied before the handle goes, since the caller may alter or free it before the next
        // update.
        entry->unwritten = ByteVector(pending->begin(), pending->end());
    }
    SetHandle(*entry, nullptr);
}

int32_t ResFilePurge(int32_t bytesWanted) {
    if (!Table().initialised) return bytesWanted;

    const Handle beingAllocated = toolbox::GetZone();
    int32_t freed = 0;
    // Three passes: counts of 0 and 1 go first, then 2, then the rest, including the 255 of a
    // resource fetched once since it was read.
    for (const int level : {1, 2, UINT8_MAX}) {
        for (const auto& file : Table().files) {
            for (Entry* entry : file->map.All()) {
                if (!MayPurge(*entry, level, beingAllocated)) continue;
                // The size has to be taken before the handle is freed.
                freed += toolbox::GetHandleSize(entry->handle);
                DisposeLoadedHandle(*entry);
                // For 1000 bytes wanted, 4000 freed goes on and 4001 stops. The factor is 64 bits
                // wide, so a large request cannot overflow the product.
                if (freed > kPurgeOvershoot * bytesWanted) return freed;
            }
        }
    }
    return freed;
}

}  // namespace kz
