// The state behind resources.h. An open file is held in memory whole.
#pragma once

#include <list>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/toolbox/resources/resource_byte_order.h"

namespace kz::resource_chain {

struct OpenFile;
using Key = std::pair<FourCharCode, ResourceId>;

struct Resource {
    OpenFile* file = nullptr;
    Key key;
    std::string name;
    // In the file's byte order.
    ByteVector stored;
    Handle handle = nullptr;
    // The attribute bits kept in the file; never the changed bit, which lives in `changed`.
    uint8_t attributes = 0;
    // The handle may be newer than `stored`.
    bool changed = false;
};

struct OpenFile {
    ResourceFileRef reference = kNoResourceFile;
    std::string hostPath;
    bool writable = false;
    ByteOrder order = ByteOrder::Big;
    ResourceFileProc convert = nullptr;
    std::map<Key, Resource> resources;
    bool needsUpdate = false;
};

struct Chain {
    // The file opened last comes first.
    std::list<OpenFile> files;
    ResourceFileRef current = kNoResourceFile;
    ResourceFileRef program = kNoResourceFile;
    std::unordered_map<Handle, Resource*> owners;
    bool loading = true;
    ResultCode error = kNoError;
};

Chain& TheChain();

// Leaves the result for TbResError and says whether it is a success.
bool Report(ResultCode result);

// These report success, or why they give null.
OpenFile* FindFile(ResourceFileRef file);
Resource* FindOwner(Handle handle);

// A handle belongs to at most one resource, and is marked while it does.
void Attach(Resource& resource, Handle handle);
// Gives the handle, or null. A change that it holds is stored first.
Handle Detach(Resource& resource);

// Copies a changed resource's handle into `stored`.
void StoreChange(Resource& resource);
// Fills the resource's handle, if it is empty.
[[nodiscard]] ResultCode Load(Resource& resource);

}  // namespace kz::resource_chain
