/*
 * Turns operations on an engine resource file into single calls of the engine: a block is filled
 * with the file number and what the selector reads, sent, and the answer is read out of the same
 * block. The file number decides everything: while it is -1 the operations return early with a
 * fixed answer. Lookups by name pass through FindNamed, which yields an id, and then go on by id.
 * Lists come back as handles that TakeList copies and frees. Operations that give up a resource by
 * its handle first call ForgetIfCached on it.
 */
#include "api/bridge/engine_resource_file.h"

#include <cstring>
#include <optional>

#include "api/bridge/bridge_call.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/text/strings.h"
#include "platform/result_code.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {

namespace {

// What the engine's get selectors are asked to say of the resource at +8.
constexpr uint8_t kReportFound = 1;
// +8 of the add selector: the engine picks a free id.
constexpr uint8_t kChooseId = 1;
// +8 of the lock selector.
constexpr uint8_t kLock = 1;
constexpr uint8_t kUnlock = 0;
// A name that the engine reads as a length byte and then characters leaves room for a C string's
// terminator.
constexpr size_t kLongestCName = 254;
// The limit in bytes for names given to a resource, and for the search by a String in
// GetResourceIdByStringName.
constexpr size_t kLongestSetName = 80;

// One call on the object's file, with the resource's type and id where the selector reads them.
struct FileCall : BridgeCall {
    // The type goes into number1 and the id into number2. Some selectors read other things from
    // these slots, such as an index, a table or a field number, and a few read the type and id
    // elsewhere; check the selector's use before relying on the defaults.
    FileCall(int16_t file, FourCharCode type = 0, int32_t id = 0) {
        Block().table = file;
        Block().number1 = static_cast<int32_t>(type);
        Block().number2 = id;
    }
    void PutHandle(Handle handle) { Block().reference = Ref32<void>(static_cast<void*>(handle)); }
    // Writes the name as a length byte and characters straight into the block's name field, for
    // names that are already Pascal strings.
    void PutPascalName(PStringView name, size_t longest = kLongestBlockName) {
        PStringRef(Block().name.text, longest).Assign(name);
    }
    // The slot that carries a handle to the engine also carries one back, so read it only after
    // Send.
    Handle AnsweredHandle() const { return LiveHandleFromValue(Block().reference.Value()); }
    // The id comes back in the slot it was sent in. Only the low 16 bits count: 65534 in the slot
    // is id -2.
    int16_t AnsweredId() const { return static_cast<int16_t>(Block().number2); }
};

}  // namespace

// Asks for files that the engine already has open. Ownership stays off, so the destructor leaves
// them open; if the call fails, both numbers stay -1 and the object answers as a closed file.
EngineResourceFile::EngineResourceFile() {
    BridgeCall call;
    call.Send(KZEpGetResourceFileRefs);
    if (call.Succeeded()) TakeFiles(call->table, call->field);
}

EngineResourceFile::EngineResourceFile(const char* path, uint8_t permission) {
    BridgeCall call;
    call->reference = Ref32<void>(const_cast<char*>(path));
    call->flag1 = permission;
    call.Send(KZEpOpenResourceFile);
    if (call.Succeeded()) TakeFiles(call->table, call->field);
    // Set even when the open failed; the destructor tests each number against -1, so then it
    // closes nothing.
    owned_ = true;
}

EngineResourceFile::EngineResourceFile(const char* path, int32_t first, int32_t second) {
    BridgeCall call;
    call->reference = Ref32<void>(const_cast<char*>(path));
    call->flag1 = 1;
    call->number1 = first;
    call->number2 = second;
    call.Send(KZEpCreateResourceFile);
    if (call.Succeeded()) TakeFiles(call->table, call->field);
    // A created file is closed by the destructor just as an opened one is.
    owned_ = true;
}

EngineResourceFile::~EngineResourceFile() {
    if (!owned_) return;
    // The two files are closed by different means, the engine's by its selector and the companion
    // by the Toolbox, and each is tested separately because one number may be -1 without the
    // other.
    if (file_ != kNoEngineFile) {
        BridgeCall call;
        call->table = file_;
        call.Send(KZEpCloseResourceFile);
    }
    if (companion_ != kNoEngineFile) toolbox::CloseResourceFile(companion_);
}

void EngineResourceFile::TakeFiles(int16_t file, int16_t companion) {
    file_ = file;
    companion_ = companion;
}

// Copies the elements out and disposes of the handle, so a slot can be taken only once. A null
// handle gives an empty list. The count is rounded down: 10 bytes read as 4-byte elements give 2,
// and the odd 2 bytes are dropped.
template <typename Element>
std::vector<Element> EngineResourceFile::TakeList(int32_t slot) {
    const Handle list = LiveHandleFromValue(slot);
    if (list == nullptr) return {};
    const size_t count = static_cast<size_t>(toolbox::GetHandleSize(list)) / sizeof(Element);
    std::vector<Element> elements(count);
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (count != 0) std::memcpy(elements.data(), *list, count * sizeof(Element));
    toolbox::DisposeHandle(list);
    return elements;
}

int32_t EngineResourceFile::GetResourceSizeOf(FourCharCode type, int16_t id) {
    if (Absent()) return 0;
    // This selector reads the type from longint and the id from integer, not from the slots that
    // the FileCall constructor fills, and answers the size in number1.
    FileCall call(file_);
    call->longint = static_cast<int32_t>(type);
    call->integer = id;
    call.Send(KZEpGetResourceSize);
    return call.Succeeded() ? call->number1 : 0;
}

int16_t EngineResourceFile::AddTable(const String& name, uint8_t subtable, uint8_t visible,
                                     int32_t left, int32_t top, int16_t& made) {
    if (Absent()) return -1;
    FileCall call(file_);
    call->flag1 = subtable;
    call->flag2 = visible;
    call.PutName(name);
    call->number1 = left;
    call->number2 = top;
    call.Send(KZEpStructAddTable);
    // The table slot carried the file number in and is copied out whatever the result, so `made`
    // is a table number only when the call succeeded.
    made = call->table;
    return call.Result();
}

int16_t EngineResourceFile::AddField(const String& name, int16_t table, int16_t subtableField,
                                     int32_t type, int32_t length, int32_t attributes,
                                     int16_t& made) {
    if (Absent()) return 0;
    // The table number travels in the slot for the type and the field type in the slot for the id.
    // The cast through an unsigned type keeps the bits: -2 goes in and is stored as -2 again.
    FileCall call(file_, static_cast<FourCharCode>(table), type);
    call.PutName(name, kLongestBlockAlpha);
    call->field = subtableField;
    call->number3 = length;
    call->number4 = attributes;
    call.Send(KZEpStructAddField);
    made = call->field;
    return call.Result();
}

bool EngineResourceFile::SetRelation(int16_t table, int16_t field, int16_t relatedTable,
                                     int16_t relatedField, int16_t kind) {
    if (Absent()) return false;
    // Four numbers describe the relation: table and field in the first two slots, the related
    // table and field in the third and fourth. The kind goes separately in integer.
    FileCall call(file_, static_cast<FourCharCode>(table), field);
    call->number3 = relatedTable;
    call->number4 = relatedField;
    call->integer = kind;
    call.Send(KZEpStructSetRelation);
    return !call.Succeeded();
}

void EngineResourceFile::ArrangeTables() {
    if (Absent()) return;
    FileCall call(file_);
    call.Send(KZEpStructArrangeTables);
}

// The engine keeps the handle it is given; when it refuses it, the copy is freed here.
int16_t EngineResourceFile::AddResource(FourCharCode type, int16_t id, const String* name,
                                        const void* data, int32_t size) {
    // A negative size is turned down before any memory is asked for.
    if (Absent() || size < 0) return -1;
    // Without data the resource still gets its size, but its bytes are not set here.
    const Handle copy =
        data != nullptr ? toolbox::CopyPointerToHandle(data, size) : toolbox::NewHandle(size);
    if (copy == nullptr) return -1;
    FileCall call(file_, type, id);
    // An id of -1 asks for a free one, so the caller learns the id only from the return value.
    // That is also why a failure is not to be looked for in `made`-style parameters: -1 is the
    // answer for it.
    if (id == -1) call->flag1 = kChooseId;
    if (name != nullptr) call.PutName(*name, kLongestSetName);
    call.PutHandle(copy);
    call.Send(KZEpAddResource);
    if (!call.Succeeded()) {
        toolbox::DisposeHandle(copy);
        return -1;
    }
    return call.AnsweredId();
}

bool EngineResourceFile::RemoveResource(ResourceHandle resource) {
    if (Absent()) return false;
    // Done before the call, because the handle may no longer be usable once the engine has removed
    // the resource. It stays forgotten even if the removal fails.
    ForgetIfCached(resource);
    FileCall call(file_);
    call.PutHandle(resource);
    call.Send(KZEpRemoveResource);
    return call.Succeeded();
}

bool EngineResourceFile::RemoveResourceById(FourCharCode type, int16_t id) {
    if (Absent()) return false;
    // The same selector as for a handle; here the reference is not set and the type and id name
    // the resource.
    FileCall call(file_, type, id);
    call.Send(KZEpRemoveResource);
    return call.Succeeded();
}

// The engine looks the name up itself, but takes a name it does not know for id 0: the name is
// looked up here first so that no other resource is removed in its place.
bool EngineResourceFile::RemoveNamedResourceS(FourCharCode type, const String& name) {
    if (Absent()) return false;
    bool found = false;
    const int16_t id = FindNamed(type, name.ToPascal(), found);
    return found && RemoveResourceById(type, id);
}

bool EngineResourceFile::RemoveResourcesOfType(FourCharCode type) {
    if (Absent()) return false;
    FileCall list(file_, type);
    list.Send(KZEpGetResourceIds);
    if (!list.Succeeded()) return true;
    // The ids are copied before the first removal, so removing does not disturb the loop. It stops
    // at the first failure: with ids 1, 2 and 3 and a failure at 2, resource 1 is gone and 3 has
    // not been tried.
    for (const int16_t id : TakeList<int16_t>(list->reference.Value())) {
        if (!RemoveResourceById(type, id)) return false;
    }
    return true;
}

void EngineResourceFile::SetResourceName(FourCharCode type, int16_t id, const String& name) {
    if (Absent()) return;
    FileCall call(file_, type, id);
    call.PutName(name, kLongestSetName);
    call.Send(KZEpSetResourceName);
}

// The block stays where its lock state holds it; a larger one is marked changed so that the next
// flush writes it.
bool EngineResourceFile::SetResourceSize(ResourceHandle resource, int32_t size) {
    if (resource == nullptr || size < 0) return false;
    {
        const ScopedHandleState state(resource);
        // A locked block cannot move to find room, so it is unlocked for the resize; the saved
        // state is put back when the scope ends.
        toolbox::UnlockHandle(resource);
        DiscardResult(toolbox::SetHandleSize(resource, size), "the size is checked below");
    }
    // This is where a failed resize shows: a block of 40 bytes that could not grow to 100 still
    // measures 40, and the answer is false. After shrinking, the test passes.
    if (toolbox::GetHandleSize(resource) < size) return false;
    WriteResource(resource);
    return true;
}

void EngineResourceFile::WriteResource(ResourceHandle resource) {
    if (Absent()) return;
    FileCall call(file_);
    call.PutHandle(resource);
    call.Send(KZEpWriteResource);
}

ResultCode EngineResourceFile::Flush() {
    // Unlike the operations that return silently on an absent file, this one reports it, so a
    // caller can tell that nothing was written.
    if (Absent()) return kResourceFileNotOpen;
    FileCall call(file_);
    call.Send(KZEpUpdateResourceFile);
    return call.Result();
}

ResourceHandle EngineResourceFile::GetResource(FourCharCode type, int16_t id, uint8_t* found) {
    if (found != nullptr) *found = 0;
    if (Absent()) return nullptr;
    FileCall call(file_, type, id);
    // flag1 works both ways: set, it asks for the report, and after the call it holds the engine's
    // answer. It is copied out before success is tested, so judge by the handle whether there is a
    // resource.
    if (found != nullptr) call->flag1 = kReportFound;
    call.Send(KZEpGetResource);
    if (found != nullptr) *found = call->flag1;
    return call.Succeeded() ? call.AnsweredHandle() : nullptr;
}

ResourceHandle EngineResourceFile::GetIndResource(FourCharCode type, int32_t index,
                                                  uint8_t* found) {
    if (found != nullptr) *found = 0;
    if (Absent()) return nullptr;
    // The index takes the place of the id in the block, at its full 32 bits.
    FileCall call(file_, type, index);
    if (found != nullptr) call->flag1 = kReportFound;
    call.Send(KZEpGetIndResource);
    if (found != nullptr) *found = call->flag1;
    return call.Succeeded() ? call.AnsweredHandle() : nullptr;
}

// An id of 0 can be a real answer, so callers must go by `found`. A name that belongs to resource
// 128 is settled by the first call. A name that nothing has gives 0; the second call then reads
// the name of resource 0, which differs, and `found` stays false.
int16_t EngineResourceFile::FindNamed(FourCharCode type, PStringView name, bool& found) {
    found = false;
    if (Absent() || name.empty()) return 0;
    FileCall call(file_, type, 0);
    call.PutPascalName(name);
    call.Send(KZEpGetResourceInfo);
    if (!call.Succeeded()) return 0;
    const int16_t id = call.AnsweredId();
    if (id != 0) {
        found = true;
        return id;
    }
    // The engine answers 0 for a name it does not know, and 0 is also an id: only a resource 0 of
    // that very name is the one asked for.
    FileCall check(file_, type, 0);
    check.Send(KZEpGetResourceInfo);
    found = check.Succeeded() && PStringView::At(check->name.text) == name;
    return 0;
}

ResourceHandle EngineResourceFile::GetByName(FourCharCode type, PStringView name, uint8_t* found) {
    if (found != nullptr) *found = 0;
    // Kept apart from `found`: this one says that the name has an id, while `found` is the
    // engine's report on the resource and stays 0 when the name is unknown.
    bool named = false;
    const int16_t id = FindNamed(type, name, named);
    return named ? GetResource(type, id, found) : nullptr;
}

ResourceHandle EngineResourceFile::GetResourceByCStringName(FourCharCode type, const char* name,
                                                            uint8_t* found) {
    const std::string_view text(name != nullptr ? name : "");
    // A null name has become an empty text, which FindNamed turns down. A name of 300 characters
    // is searched by its first 254.
    return GetByName(type, text.substr(0, kLongestCName), found);
}

ResourceHandle EngineResourceFile::GetResourceByPascalName(FourCharCode type, PStringView name,
                                                           uint8_t* found) {
    return GetByName(type, name, found);
}

ResourceHandle EngineResourceFile::GetResourceNamedByNumber(FourCharCode type, const String& text,
                                                            uint8_t* found) {
    // A text that reads as an id is used only as an id: if that gives nothing, it is not tried
    // again as a name.
    if (const std::optional<int16_t> id = ResourceIdOfText(text)) {
        return GetResource(type, *id, found);
    }
    return GetByName(type, text.ToPascal(), found);
}

// Mind the selector names: releasing sends KZEpGetUnloadedResource, while KZEpReleaseResource is
// what DetachResource sends.
void EngineResourceFile::ReleaseResource(ResourceHandle resource) {
    if (Absent() || resource == nullptr) return;
    ForgetIfCached(resource);
    FileCall call(file_);
    call.PutHandle(resource);
    call.Send(KZEpGetUnloadedResource);
}

void EngineResourceFile::ReleaseResourceById(FourCharCode type, int16_t id) {
    if (Absent()) return;
    FileCall call(file_, type, id);
    call.Send(KZEpGetUnloadedResource);
}

Handle EngineResourceFile::DetachResource(ResourceHandle resource) {
    if (Absent() || resource == nullptr) return nullptr;
    ForgetIfCached(resource);
    FileCall call(file_);
    call.PutHandle(resource);
    call.Send(KZEpReleaseResource);
    // On success the caller gets back the very handle it passed in, not a copy. On failure the
    // answer is null, though the cache has already been told to forget the handle.
    return call.Succeeded() ? resource : nullptr;
}

Ptr EngineResourceFile::LockResource(ResourceHandle resource) {
    if (Absent() || resource == nullptr) return nullptr;
    FileCall call(file_);
    call.PutHandle(resource);
    call->flag1 = kLock;
    call.Send(KZEpLockResource);
    // The address is read only after the lock has succeeded, since an unlocked block can move; use
    // it no longer than the lock lasts.
    return call.Succeeded() ? *resource : nullptr;
}

void EngineResourceFile::UnlockResource(ResourceHandle resource) {
    if (Absent() || resource == nullptr) return;
    FileCall call(file_);
    call.PutHandle(resource);
    // One selector both locks and unlocks, and this flag alone tells which.
    call->flag1 = kUnlock;
    call.Send(KZEpLockResource);
}

int32_t EngineResourceFile::GetResourceSize(ResourceHandle resource) {
    // Measured on the handle itself without the engine, so it answers even when the file is
    // absent.
    return resource != nullptr ? toolbox::GetHandleSize(resource) : 0;
}

int32_t EngineResourceFile::GetResourceSizeById(FourCharCode type, int16_t id) {
    if (Absent()) return 0;
    FileCall call(file_, type, id);
    call.Send(KZEpGetResourceInfo);
    // The info selector answers several things in one block: the id in number2, the size in
    // number3 and the name in the name field. The other info calls here each read the part they
    // need.
    return call.Succeeded() ? call->number3 : 0;
}

bool EngineResourceFile::IsOpen() {
    // Stricter than Absent, which looks at the first number only: with file 5 and companion -1 the
    // object is not open, yet its operations still reach the engine.
    return file_ != kNoEngineFile && companion_ != kNoEngineFile;
}

bool EngineResourceFile::HasResource(FourCharCode type, int16_t id) {
    // Existence is tested by fetching the resource and giving it back, which takes two engine
    // calls when it is there.
    const ResourceHandle resource = GetResource(type, id, nullptr);
    if (resource == nullptr) return false;
    ReleaseResource(resource);
    return true;
}

int32_t EngineResourceFile::CountResources(FourCharCode type) {
    if (Absent()) return 0;
    FileCall call(file_, type);
    call.Send(KZEpCountResources);
    return call.Succeeded() ? call->number3 : 0;
}

int16_t EngineResourceFile::GetResourceId(ResourceHandle resource) {
    if (Absent() || resource == nullptr) return 0;
    FileCall call(file_);
    call.PutHandle(resource);
    call.Send(KZEpGetResourceInfo);
    return call.Succeeded() ? call.AnsweredId() : 0;
}

int16_t EngineResourceFile::GetIndResourceId(FourCharCode type, int32_t index) {
    const ResourceHandle resource = GetIndResource(type, index, nullptr);
    // Here -1 marks an index without a resource, whereas GetResourceId answers 0 when it learns
    // nothing.
    return resource != nullptr ? GetResourceId(resource) : -1;
}

int16_t EngineResourceFile::GetResourceIdByPascalName(FourCharCode type, PStringView name) {
    bool found = false;
    // The flag is dropped, so 0 means either that no resource has the name or that resource 0 has
    // it.
    return FindNamed(type, name, found);
}

int16_t EngineResourceFile::GetResourceIdByCStringName(FourCharCode type, const char* name) {
    const std::string_view text(name != nullptr ? name : "");
    return GetResourceIdByPascalName(type, text.substr(0, kLongestCName));
}

int16_t EngineResourceFile::GetResourceIdByStringName(FourCharCode type, const String& name) {
    // The bytes need a variable of their own, because the view made from them points into it until
    // the search is over.
    const std::string text = name.ToBytes();
    return GetResourceIdByPascalName(type, std::string_view(text).substr(0, kLongestSetName));
}

int16_t EngineResourceFile::UniqueId(FourCharCode type) {
    if (Absent()) return 0;
    FileCall call(file_, type);
    call.Send(KZEpUniqueResourceId);
    return call.Succeeded() ? call.AnsweredId() : 0;
}

std::unique_ptr<LongArray> EngineResourceFile::GetTypeList() {
    if (Absent()) return nullptr;
    FileCall call(file_);
    call.Send(KZEpGetResourceTypes);
    if (!call.Succeeded()) return nullptr;
    const std::vector<FourCharCode> types = TakeList<FourCharCode>(call->reference.Value());
    auto array = std::make_unique<LongArray>(static_cast<int32_t>(types.size()));
    for (size_t i = 0; i < types.size(); ++i) {
        // The class library's arrays count from 1, so element 0 of the list goes to item 1. A
        // failed call gives null, while a list without elements gives an empty array.
        array->SetLong(static_cast<int32_t>(types[i]), static_cast<int32_t>(i + 1));
    }
    return array;
}

std::unique_ptr<ObjectArray> EngineResourceFile::GetResourceNameList(FourCharCode type) {
    if (Absent()) return nullptr;
    FileCall call(file_, type);
    call.Send(KZEpGetResourceList);
    if (!call.Succeeded()) return nullptr;
    const auto entries = TakeList<KZResourceListEntry>(call->reference.Value());
    auto names = std::make_unique<ObjectArray>(static_cast<int32_t>(entries.size()));
    for (size_t i = 0; i < entries.size(); ++i) {
        auto name = std::make_unique<WideText63>();
        // The first byte is the name's length. It is held to the room behind it, so a length that
        // is too large cannot make the read run past the entry's name.
        const size_t length = std::min<size_t>(entries[i].name[0], sizeof entries[i].name - 1);
        name->SetPascal(
            std::string_view(reinterpret_cast<const char*>(entries[i].name + 1), length));
        names->SetAt(std::move(name), static_cast<int32_t>(i + 1));
    }
    return names;
}

std::unique_ptr<ShortArray> EngineResourceFile::GetResourceIds(FourCharCode type) {
    if (Absent()) return nullptr;
    FileCall call(file_, type);
    call.Send(KZEpGetResourceIds);
    if (!call.Succeeded()) return nullptr;
    const std::vector<int16_t> ids = TakeList<int16_t>(call->reference.Value());
    auto array = std::make_unique<ShortArray>(static_cast<int32_t>(ids.size()));
    for (size_t i = 0; i < ids.size(); ++i) array->SetShort(ids[i], static_cast<int32_t>(i + 1));
    return array;
}

void EngineResourceFile::GetResourceName(String& name, FourCharCode type, int16_t id) {
    // Cleared first, so an absent file or a failed call leaves an empty name and not the caller's
    // old text.
    name.ClearText();
    if (Absent()) return;
    FileCall call(file_, type, id);
    call.Send(KZEpGetResourceInfo);
    if (call.Succeeded()) call.TakeName(name);
}

void EngineResourceFile::GetResourceNameOfHandle(String& name, ResourceHandle resource) {
    name.ClearText();
    if (Absent() || resource == nullptr) return;
    FileCall call(file_);
    call.PutHandle(resource);
    call.Send(KZEpGetResourceInfo);
    if (call.Succeeded()) call.TakeName(name);
}

void EngineResourceFile::MakeCurrent() {
    if (Absent()) return;
    FileCall call(file_);
    call.Send(KZEpSwapResourceFile);
    // The swap answers the replaced file in the slot that carried the new one. With file 3 current
    // and this one numbered 7, 7 is sent, 3 comes back and is kept. A failed swap keeps nothing,
    // so restore only after a swap that took.
    if (call.Succeeded()) replacedFiles_.push_back(call->table);
}

void EngineResourceFile::RestoreCurrent() {
    if (Absent() || replacedFiles_.empty()) return;
    // The kept number is read before it is popped, and it is gone from the list even if the swap
    // back fails. Nested calls unwind from the latest to the first.
    FileCall call(replacedFiles_.back());
    replacedFiles_.pop_back();
    call.Send(KZEpSwapResourceFile);
}

}  // namespace kz
