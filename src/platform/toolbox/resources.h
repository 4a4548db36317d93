// The layer's resource files: the program's own resources, the preference file and the companion
// files of structures and packages. (The structure itself is in shell/resources/res_file.h.)
//
// Open files form a chain in opening order. A search starts at the current file and goes on to
// the files opened before it; the calls with a 1 in their names look at the current file alone.
// Every call but TbCurResFile and TbSetResLoad leaves its result for TbResError.
//
// A resource's handle belongs to its file until it is detached or removed. Numbers in it are in
// memory order: see resource_byte_order.h for what that means for each standard type.
#pragma once

#include <cstdint>

#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/pstring.h"
#include "platform/result_code.h"
#include "platform/toolbox/traps.h"

namespace kz {

enum class FilePermission : uint8_t;

using ResourceId = int16_t;

// A file reference; never equal to that of another open file.
using ResourceFileRef = int16_t;
constexpr ResourceFileRef kNoResourceFile = -1;

constexpr ResultCode kAddResourceFailed = -194;
constexpr ResultCode kRemoveResourceFailed = -196;
constexpr ResultCode kResourceFileDamaged = -199;

[[nodiscard]] ResultCode TbResError();

// Files ------------------------------------------------------------------------------------------

// The program's resources, in the program's folder.
constexpr const char* kProgramResourceFileName = "KZ.RSR";

// Opens that file for reading and makes it current. The layer does this as it starts.
[[nodiscard]] ResultCode OpenProgramResourceFile();

// Makes an empty resource file; kFileExists when the file exists and is not empty.
void TbCreateResFile(PStringView name);

// These make the file current and give kNoResourceFile on failure. A file that is open already
// keeps its reference and its place in the chain. Volume 0 is the default volume.
ResourceFileRef TbOpenResFile(PStringView name);
ResourceFileRef TbOpenRFPerm(PStringView name, int16_t volume, FilePermission permission);
ResourceFileRef TbHOpenResFile(int16_t volume, int32_t directory, PStringView name,
                               FilePermission permission);

// Writes the file's changes, all or none. Can yield: the scheduler replaces this routine.
void TbUpdateResFile(ResourceFileRef file);
extern Trap<void(ResourceFileRef)> UpdateResFileTrap;

// Updates the file and disposes of its loaded resources. The file is closed even when the update
// fails. If it was current, the file opened before it becomes current. The program's own file
// stays open.
void TbCloseResFile(ResourceFileRef file);
// That one too.
void CloseAllResourceFiles();

// kNoResourceFile while no file is open.
ResourceFileRef TbCurResFile();
// kResourceFileNotFound, and no change, when the file is not open. 0 names the first file opened.
void TbUseResFile(ResourceFileRef file);

// Finding resources ------------------------------------------------------------------------------

// Null and kResourceNotFound when there is none. Names match ignoring case. Indexes count from 1.
Handle TbGetResource(FourCharCode type, ResourceId id);
Handle TbGet1Resource(FourCharCode type, ResourceId id);
Handle TbGetNamedResource(FourCharCode type, PStringView name);
Handle TbGet1NamedResource(FourCharCode type, PStringView name);
Handle TbGet1IndResource(FourCharCode type, int index);
int TbCount1Resources(FourCharCode type);

// These two cover every open file, the one opened last first, whichever file is current.
Handle TbGetIndResource(FourCharCode type, int index);
int TbCountResources(FourCharCode type);

int TbCount1Types();
// 0 when the index is out of range.
FourCharCode TbGet1IndType(int index);

// An id of 128 or more that the type does not use in any open file, or in the current file.
ResourceId TbUniqueID(FourCharCode type);
ResourceId TbUnique1ID(FourCharCode type);

// The 'STR ' resource: one length-prefixed string.
Handle TbGetString(ResourceId id);
// An item of a 'STR#' list; empty when the list or the item is missing.
PString255 TbGetIndString(ResourceId list, int index);

// While loading is off, a resource that is not in memory comes as an empty handle.
void TbSetResLoad(bool load);
// Fills an empty handle from the file, whether or not loading is on.
void TbLoadResource(Handle resource);

// One resource -----------------------------------------------------------------------------------
// A handle that is no resource gives kResourceNotFound.

struct ResourceInfo {
    FourCharCode type = 0;
    ResourceId id = -1;
    PString255 name;
};

ResourceInfo TbGetResInfo(Handle resource);
void TbSetResInfo(Handle resource, ResourceId id, PStringView name);
ResourceFileRef TbHomeResFile(Handle resource);
// Its size as last written, without loading it; -1 on failure.
int32_t TbSizeResource(Handle resource);

// The attribute bits of a resource: the low byte of the word. The changed bit says whether the
// handle holds what the next update writes; the others are kept in the file as they were set.
constexpr int16_t kResourceChangedAttribute = 2;
int16_t TbGetResAttrs(Handle resource);
// Keeps the bits other than the changed bit, to be written with the next update of the file;
// kNotOpenForWriting in a read-only file.
void TbSetResAttrs(Handle resource, int16_t attributes);

// The current file takes over the handle, in place of any resource of that type and id. It fails,
// leaving the handle with the caller, when the file is read-only or the handle is a resource.
void TbAddResource(Handle data, FourCharCode type, ResourceId id, PStringView name = {});
// Has the next update write the resource; kNotOpenForWriting in a read-only file.
void TbChangedResource(Handle resource);
// Takes a changed resource's contents now, so that the handle may be released or purged. They
// reach the disk with the next update.
void TbWriteResource(Handle resource);
// Takes the resource out of its file. The handle is the caller's from then on.
void TbRmveResource(Handle resource);
// Disposes of the handle, unless the resource has changes that were not written.
void TbReleaseResource(Handle resource);
// Gives the handle to the caller. The next get reads the resource again.
void TbDetachResource(Handle resource);

// Scope guards -----------------------------------------------------------------------------------
// Neither disturbs TbResError when the scope ends.

class [[nodiscard]] CurrentResourceFileScope {
public:
    CurrentResourceFileScope() = default;
    explicit CurrentResourceFileScope(ResourceFileRef file) { TbUseResFile(file); }
    ~CurrentResourceFileScope();
    CurrentResourceFileScope(const CurrentResourceFileScope&) = delete;
    CurrentResourceFileScope& operator=(const CurrentResourceFileScope&) = delete;

private:
    ResourceFileRef saved_ = TbCurResFile();
};

class [[nodiscard]] ResourceLoadingOffScope {
public:
    ResourceLoadingOffScope();
    ~ResourceLoadingOffScope() { TbSetResLoad(saved_); }
    ResourceLoadingOffScope(const ResourceLoadingOffScope&) = delete;
    ResourceLoadingOffScope& operator=(const ResourceLoadingOffScope&) = delete;

private:
    bool saved_;
};

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

[[nodiscard]] inline ResultCode ResourceError() {
    return TbResError();
}
inline void CreateResourceFile(PStringView name) {
    TbCreateResFile(name);
}
inline ResourceFileRef OpenResourceFile(PStringView name) {
    return TbOpenResFile(name);
}
inline ResourceFileRef OpenResourceFileWithPermission(PStringView name, int16_t volume,
                                                      FilePermission permission) {
    return TbOpenRFPerm(name, volume, permission);
}
inline ResourceFileRef OpenResourceFileInFolder(int16_t volume, int32_t directory, PStringView name,
                                                FilePermission permission) {
    return TbHOpenResFile(volume, directory, name, permission);
}
inline void UpdateResourceFile(ResourceFileRef file) {
    TbUpdateResFile(file);
}
inline void CloseResourceFile(ResourceFileRef file) {
    TbCloseResFile(file);
}
inline ResourceFileRef CurrentResourceFile() {
    return TbCurResFile();
}
inline void UseResourceFile(ResourceFileRef file) {
    TbUseResFile(file);
}
inline Handle GetResource(FourCharCode type, ResourceId id) {
    return TbGetResource(type, id);
}
inline Handle GetResourceInCurrentFile(FourCharCode type, ResourceId id) {
    return TbGet1Resource(type, id);
}
inline Handle GetNamedResource(FourCharCode type, PStringView name) {
    return TbGetNamedResource(type, name);
}
inline Handle GetNamedResourceInCurrentFile(FourCharCode type, PStringView name) {
    return TbGet1NamedResource(type, name);
}
inline Handle GetIndexedResourceInCurrentFile(FourCharCode type, int index) {
    return TbGet1IndResource(type, index);
}
inline int CountResourcesInCurrentFile(FourCharCode type) {
    return TbCount1Resources(type);
}
inline Handle GetIndexedResource(FourCharCode type, int index) {
    return TbGetIndResource(type, index);
}
inline int CountResources(FourCharCode type) {
    return TbCountResources(type);
}
inline int CountTypesInCurrentFile() {
    return TbCount1Types();
}
inline FourCharCode GetIndexedTypeInCurrentFile(int index) {
    return TbGet1IndType(index);
}
inline ResourceId UniqueResourceId(FourCharCode type) {
    return TbUniqueID(type);
}
inline ResourceId UniqueResourceIdInCurrentFile(FourCharCode type) {
    return TbUnique1ID(type);
}
inline Handle GetStringResource(ResourceId id) {
    return TbGetString(id);
}
inline PString255 GetIndexedString(ResourceId list, int index) {
    return TbGetIndString(list, index);
}
inline void SetResourceLoading(bool load) {
    TbSetResLoad(load);
}
inline void LoadResource(Handle resource) {
    TbLoadResource(resource);
}
inline ResourceInfo GetResourceInfo(Handle resource) {
    return TbGetResInfo(resource);
}
inline void SetResourceInfo(Handle resource, ResourceId id, PStringView name) {
    TbSetResInfo(resource, id, name);
}
inline ResourceFileRef HomeResourceFile(Handle resource) {
    return TbHomeResFile(resource);
}
inline int32_t GetResourceSize(Handle resource) {
    return TbSizeResource(resource);
}
inline int16_t GetResourceAttributes(Handle resource) {
    return TbGetResAttrs(resource);
}
inline void SetResourceAttributes(Handle resource, int16_t attributes) {
    TbSetResAttrs(resource, attributes);
}
inline void AddResource(Handle data, FourCharCode type, ResourceId id, PStringView name = {}) {
    TbAddResource(data, type, id, name);
}
inline void MarkResourceChanged(Handle resource) {
    TbChangedResource(resource);
}
inline void WriteResource(Handle resource) {
    TbWriteResource(resource);
}
inline void RemoveResource(Handle resource) {
    TbRmveResource(resource);
}
inline void ReleaseResource(Handle resource) {
    TbReleaseResource(resource);
}
inline void DetachResource(Handle resource) {
    TbDetachResource(resource);
}

}  // namespace toolbox

}  // namespace kz
