/*
 * Holds the state that the resource calls share and links each loaded handle to its resource.
 * Attach and Detach keep the owner map, the resource's pointer and the handle's mark in step,
 * while StoreChange and Load carry contents between handle and `stored`, converting them on the
 * way.
 */
#include "platform/toolbox/resources/resource_chain.h"

#include "platform/toolbox/memory.h"

namespace kz::resource_chain {
namespace {

void Convert(SwapDirection direction, const Resource& resource, MutableByteSpan data) {
    // A file in memory order skips its own procedure too.
    if (resource.file->order == kNativeOrder) return;
    ConvertLayerResource(direction, resource.key.first, data, resource.file->convert);
}

// Breaks the link when a handle is disposed of elsewhere, so that neither the map nor the resource
// goes on pointing at it.
void ForgetDisposedHandle(Handle handle) {
    const auto owner = TheChain().owners.find(handle);
    if (owner != TheChain().owners.end()) Detach(*owner->second);
}

}  // namespace

Chain& TheChain() {
    // Never destroyed: handles are still disposed of while the program exits.
    static Chain* chain = [] {
        SetResourceDisposalObserver(ForgetDisposedHandle);
        return new Chain;
    }();
    return *chain;
}

bool Report(ResultCode result) {
    TheChain().error = result;
    return result == kNoError;
}

OpenFile* FindFile(ResourceFileRef file) {
    auto& files = TheChain().files;
    const auto found = std::ranges::find(files, file, &OpenFile::reference);
    return Report(found == files.end() ? kResourceFileNotFound : kNoError) ? &*found : nullptr;
}

Resource* FindOwner(Handle handle) {
    const auto& owners = TheChain().owners;
    const auto found = owners.find(handle);
    return Report(found == owners.end() ? kResourceNotFound : kNoError) ? found->second : nullptr;
}

void Attach(Resource& resource, Handle handle) {
    resource.handle = handle;
    TheChain().owners[handle] = &resource;
    TbHSetState(handle, TbHGetState(handle) | kHandleIsResource);
}

Handle Detach(Resource& resource) {
    if (resource.handle == nullptr) return nullptr;
    // StoreChange reads through the handle, so it runs before the link is cut. `changed` is
    // cleared as well, since a later StoreChange would otherwise dereference a null handle.
    StoreChange(resource);
    resource.changed = false;
    TheChain().owners.erase(resource.handle);
    TbHSetState(resource.handle, TbHGetState(resource.handle) & ~kHandleIsResource);
    return std::exchange(resource.handle, nullptr);
}

void StoreChange(Resource& resource) {
    // `changed` is tested first because an unchanged resource may have no handle at all. An
    // emptied handle has nothing to copy, and `stored` keeps its contents.
    if (!resource.changed || *resource.handle == nullptr) return;
    const ByteSpan contents = HandleBytes(resource.handle);
    resource.stored.assign(contents.begin(), contents.end());
    // The copy is converted, not the handle, which stays in memory order for its users.
    Convert(SwapDirection::ToFile, resource, resource.stored);
    resource.file->needsUpdate = true;
}

ResultCode Load(Resource& resource) {
    if (*resource.handle != nullptr) return kNoError;
    const auto size = static_cast<int32_t>(resource.stored.size());
    if (const ResultCode result = TbReallocateHandle(resource.handle, size)) return result;
    std::ranges::copy(resource.stored, *resource.handle);
    Convert(SwapDirection::ToMemory, resource, HandleBytes(resource.handle));
    return kNoError;
}

}  // namespace kz::resource_chain
