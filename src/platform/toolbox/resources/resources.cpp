// Finding and changing the resources of the layer's open files.
#include "platform/toolbox/resources.h"

#include <ranges>

#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/resource_chain.h"
#include "platform/toolbox/resources/string_list.h"
#include "platform/toolbox/text_utilities.h"

namespace kz {

using namespace resource_chain;

namespace {

// How far a search goes along the chain: the current file alone, the current file and those after
// it, or the whole chain.
enum class Reach { CurrentFile, FromCurrentFile, AllFiles };

// When the current reference matches no open file, `first` is the end, so both narrower reaches
// give an empty range and searches simply find nothing. AllFiles does not depend on the current
// file.
auto FilesWithin(Reach reach) {
    auto& files = TheChain().files;
    const auto first = reach == Reach::AllFiles
                           ? files.begin()
                           : std::ranges::find(files, TbCurResFile(), &OpenFile::reference);
    // The test against the end keeps std::next from stepping past it.
    const bool justOne = reach == Reach::CurrentFile && first != files.end();
    return std::ranges::subrange(first, justOne ? std::next(first) : files.end());
}

// The first match in chain order wins, so a file hides resources of the same type and id in the
// files after it. The pointer leads into the file's map and lasts until that entry is erased.
Resource* Find(Reach reach, Key key) {
    for (OpenFile& file : FilesWithin(reach)) {
        const auto found = file.resources.find(key);
        if (found != file.resources.end()) return &found->second;
    }
    return nullptr;
}

// File by file, and within a file by id.
std::vector<Resource*> ListOfType(Reach reach, FourCharCode type) {
    // An empty list counts as success here. Callers that need an item get their error from Fetch,
    // which reports after this.
    Report(kNoError);
    std::vector<Resource*> list;
    for (OpenFile& file : FilesWithin(reach)) {
        // Keys sort by type and then by signed id, so these bounds take in ids from -32768 to
        // 32767 of one type.
        const auto end = file.resources.upper_bound({type, INT16_MAX});
        for (auto i = file.resources.lower_bound({type, INT16_MIN}); i != end; ++i) {
            list.push_back(&i->second);
        }
    }
    return list;
}

std::vector<FourCharCode> TypesOfCurrentFile() {
    Report(kNoError);
    std::vector<FourCharCode> types;
    for (const OpenFile& file : FilesWithin(Reach::CurrentFile)) {
        for (const auto& [key, resource] : file.resources) {
            // Keys of one type lie next to each other in the map, so comparing with the last type
            // is enough to list each type once.
            if (types.empty() || types.back() != key.first) types.push_back(key.first);
        }
    }
    return types;
}

// Counts from 1. Any other index gives an empty value, for a resource a null pointer, which Fetch
// turns into kResourceNotFound.
template <typename T>
T ItemOrNothing(const std::vector<T>& list, int index) {
    return index >= 1 && index <= std::ssize(list) ? list[index - 1] : T{};
}

// An empty name finds nothing, as it would otherwise match the unnamed resources. Among equal
// names the earliest file wins, then the lowest id.
Resource* FindNamed(Reach reach, FourCharCode type, PStringView name) {
    if (name.empty()) return nullptr;
    for (Resource* resource : ListOfType(reach, type)) {
        if (TbEqualString(resource->name, name, LetterCase::Ignore, Diacritics::Respect)) {
            return resource;
        }
    }
    return nullptr;
}

// The common end of the Get routines: it takes the search result, null included, and reports the
// outcome. The handle is made at the first request and attached, so later requests give the same
// one while it stays attached.
Handle Fetch(Resource* resource) {
    if (!Report(resource ? kNoError : kResourceNotFound)) return nullptr;
    if (resource->handle == nullptr) {
        const Handle empty = TbNewEmptyHandle();
        if (!Report(empty ? kNoError : kMemoryFull)) return nullptr;
        Attach(*resource, empty);
    }
    // With loading off the handle is given without reading the contents, and the success reported
    // above stands. With loading on, a failed Load gives null although the handle stays attached.
    return !TheChain().loading || Report(Load(*resource)) ? resource->handle : nullptr;
}

// Gives the lowest free id from 128 up: with 128 and 129 taken, 130. If none is left up to 32767,
// it reports kAddResourceFailed and gives 0.
ResourceId UnusedId(Reach reach, FourCharCode type) {
    constexpr int kFirstOrdinaryId = 128;
    Report(kNoError);
    // The counter is an int so that it can pass INT16_MAX and end the loop; a 16-bit one never
    // could.
    for (int id = kFirstOrdinaryId; id <= INT16_MAX; ++id) {
        if (Find(reach, {type, id}) == nullptr) return static_cast<ResourceId>(id);
    }
    Report(kAddResourceFailed);
    return 0;
}

// `ifReadOnly` is reported only for a handle that has an owner in a read-only file. Without an
// owner the && stops before this Report.
Resource* FindWritable(Handle handle, ResultCode ifReadOnly) {
    Resource* resource = FindOwner(handle);
    return resource && Report(resource->file->writable ? kNoError : ifReadOnly) ? resource
                                                                                : nullptr;
}

// Gives the handle that the resource had, if any.
Handle Remove(Resource& resource) {
    const Handle handle = Detach(resource);
    // Taken before the erase, which destroys `resource` and its pointer to the file.
    OpenFile& file = *resource.file;
    // The key is copied because the original lies inside the entry being erased.
    file.resources.erase(Key(resource.key));
    file.needsUpdate = true;
    return handle;
}

// The contents are taken at once as well as later, in case the handle is purged in between.
void MarkChanged(Resource& resource) {
    resource.changed = true;
    StoreChange(resource);
}

}  // namespace

Handle TbGetResource(FourCharCode type, ResourceId id) {
    return Fetch(Find(Reach::FromCurrentFile, {type, id}));
}

Handle TbGet1Resource(FourCharCode type, ResourceId id) {
    return Fetch(Find(Reach::CurrentFile, {type, id}));
}

Handle TbGetNamedResource(FourCharCode type, PStringView name) {
    return Fetch(FindNamed(Reach::FromCurrentFile, type, name));
}

Handle TbGet1NamedResource(FourCharCode type, PStringView name) {
    return Fetch(FindNamed(Reach::CurrentFile, type, name));
}

// Counts through the files in chain order. With three such resources in the first file and two in
// the second, index 4 is the first of the second file.
Handle TbGetIndResource(FourCharCode type, int index) {
    return Fetch(ItemOrNothing(ListOfType(Reach::AllFiles, type), index));
}

Handle TbGet1IndResource(FourCharCode type, int index) {
    return Fetch(ItemOrNothing(ListOfType(Reach::CurrentFile, type), index));
}

// Resources with the same type and id in different files count separately, although a search by id
// reaches just one of them.
int TbCountResources(FourCharCode type) {
    return static_cast<int>(ListOfType(Reach::AllFiles, type).size());
}

int TbCount1Resources(FourCharCode type) {
    return static_cast<int>(ListOfType(Reach::CurrentFile, type).size());
}

int TbCount1Types() {
    return static_cast<int>(TypesOfCurrentFile().size());
}

FourCharCode TbGet1IndType(int index) {
    return ItemOrNothing(TypesOfCurrentFile(), index);
}

// An id that no open file uses for this type, whereas TbUnique1ID may give one that another file
// has.
ResourceId TbUniqueID(FourCharCode type) {
    return UnusedId(Reach::AllFiles, type);
}

ResourceId TbUnique1ID(FourCharCode type) {
    return UnusedId(Reach::CurrentFile, type);
}

Handle TbGetString(ResourceId id) {
    return TbGetResource("STR "_code, id);
}

PString255 TbGetIndString(ResourceId list, int index) {
    const Handle handle = TbGetResource("STR#"_code, list);
    if (handle == nullptr) return {};
    // TbGetResource leaves the contents unread while loading is off, so they are asked for here
    // whatever that setting is.
    TbLoadResource(handle);

    // The item is a view into the handle's block, so it is copied into the result. An index out of
    // range gives an empty string.
    return PString255(StringListItem(HandleBytes(handle), index).value_or(PStringView()));
}

void TbSetResLoad(bool load) {
    TheChain().loading = load;
}

ResourceLoadingOffScope::ResourceLoadingOffScope()
    : saved_(std::exchange(TheChain().loading, false)) {}

// Reads the contents even while TbSetResLoad has turned loading off. A handle without an owner is
// passed over.
void TbLoadResource(Handle handle) {
    if (Resource* resource = FindOwner(handle)) Report(Load(*resource));
}

ResourceInfo TbGetResInfo(Handle handle) {
    const Resource* resource = FindOwner(handle);
    if (resource == nullptr) return {};
    return {resource->key.first, resource->key.second, resource->name};
}

void TbSetResInfo(Handle handle, ResourceId id, PStringView name) {
    Resource* resource = FindWritable(handle, kNotOpenForWriting);
    if (resource == nullptr) return;

    auto& resources = resource->file->resources;
    const Key key{resource->key.first, id};
    // Keeping the present id is allowed, so a resource can be renamed alone. An id held by another
    // resource of the type fails before anything has changed.
    if (!Report(key != resource->key && resources.contains(key) ? kAddResourceFailed : kNoError)) {
        return;
    }
    // Moving the node keeps the resource at its address.
    auto node = resources.extract(resource->key);
    node.key() = key;
    resources.insert(std::move(node));
    // The resource repeats its map key, and the two must agree: Remove erases by this copy.
    resource->key = key;
    resource->name = name;
    resource->file->needsUpdate = true;
}

ResourceFileRef TbHomeResFile(Handle handle) {
    const Resource* resource = FindOwner(handle);
    return resource ? resource->file->reference : kNoResourceFile;
}

// The length of the stored contents, not of the handle's block, so it needs no loading. A handle
// without an owner gives -1.
int32_t TbSizeResource(Handle handle) {
    const Resource* resource = FindOwner(handle);
    return resource ? static_cast<int32_t>(resource->stored.size()) : -1;
}

int16_t TbGetResAttrs(Handle handle) {
    const Resource* resource = FindOwner(handle);
    if (resource == nullptr) return 0;
    // The changed bit is not kept among the attributes but added from the flag, which is why
    // TbSetResAttrs strips it from what the caller passes.
    return resource->attributes | (resource->changed ? kResourceChangedAttribute : 0);
}

void TbSetResAttrs(Handle handle, int16_t attributes) {
    Resource* resource = FindWritable(handle, kNotOpenForWriting);
    if (resource == nullptr) return;
    resource->attributes = static_cast<uint8_t>(attributes & 0xFF & ~kResourceChangedAttribute);
    resource->file->needsUpdate = true;
}

void TbAddResource(Handle data, FourCharCode type, ResourceId id, PStringView name) {
    OpenFile* file = FindFile(TbCurResFile());
    // The data must be a live handle with a block that is not purged and that belongs to no
    // resource yet.
    const bool isPlainBlock = IsLiveHandle(data) && *data != nullptr && FindOwner(data) == nullptr;
    if (!Report(file && file->writable && isPlainBlock ? kNoError : kAddResourceFailed)) return;

    const Key key{type, id};
    // Built, name included, before the old resource goes, since `name` may be a view of that
    // resource's own name.
    Resource added{.file = file, .key = key, .name = std::string(name)};
    // Adding under a key that the current file already has replaces the old resource and disposes
    // of its handle.
    if (Resource* old = Find(Reach::CurrentFile, key)) TbDisposeHandle(Remove(*old));
    Resource& resource = file->resources[key] = std::move(added);
    // Attached only now that the resource is at its final place in the map, whose entries do not
    // move.
    Attach(resource, data);
    MarkChanged(resource);
}

void TbChangedResource(Handle handle) {
    if (Resource* resource = FindWritable(handle, kNotOpenForWriting)) MarkChanged(*resource);
}

// Stores the contents now and clears the flag, after which TbReleaseResource will let the handle
// go.
void TbWriteResource(Handle handle) {
    if (Resource* resource = FindOwner(handle)) {
        StoreChange(*resource);
        resource->changed = false;
    }
}

// The resource leaves its file, but the block is not disposed of; it is the caller's from here on.
void TbRmveResource(Handle handle) {
    if (Resource* resource = FindWritable(handle, kRemoveResourceFailed)) Remove(*resource);
}

// A resource with a pending change keeps its handle, and the call does nothing. TbDetachResource
// has no such test and leaves the block alive for the caller.
void TbReleaseResource(Handle handle) {
    Resource* resource = FindOwner(handle);
    if (resource && !resource->changed) TbDisposeHandle(Detach(*resource));
}

void TbDetachResource(Handle handle) {
    if (Resource* resource = FindOwner(handle)) Detach(*resource);
}

}  // namespace kz
