// The engine's own resource files: the structure, and package and preference files of the same
// format (res_file/format.h). They have nothing to do with the layer's resource chain.
//
// Open files are numbered in opening order. A search starts at the current file and goes on to the
// files opened before it; the operations with a 1 in their names look at the current file alone.
// Every operation leaves its result in ResFileLastError, and none yields.
//
// A resource's handle is a layer handle that belongs to its file until it is detached or removed.
// Its numbers are in memory order, whichever order the file has.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/toolbox/resources.h"

namespace kz {

using ResFileRef = int16_t;
constexpr ResFileRef kNoResFile = -1;

// Seconds since 1 January 1904.
using ResourceTime = uint32_t;
constexpr ResourceTime kResourceTimeNow = 0;

// File-system codes and kMemoryFull are passed through.
constexpr ResultCode kResFileWrongSignature = -1;
constexpr ResultCode kResFileDamaged = -2;
constexpr ResultCode kResFileNotAResource = -3;
constexpr ResultCode kResFileNotOpen = -4;
constexpr ResultCode kResFileResourceNotFound = -5;
constexpr ResultCode kResFileNoCurrentFile = -6;
constexpr ResultCode kResFileBadAllocation = -7;
constexpr ResultCode kResFilePreviousFormat = 4;

// The scheduler keeps one value for each process.
extern ResultCode ResFileLastError;

// Files ------------------------------------------------------------------------------------------

// Exclusive opens for reading alone when the file cannot be written.
enum class ResFileSharing { Exclusive, Shared };

// Starts with no file open. Files that were open are closed without being updated.
void ResFileInit();

// These make the file current and give kNoResFile on failure.
ResFileRef ResFileOpen(PStringView name, int16_t volume,
                       ResFileSharing sharing = ResFileSharing::Exclusive);
ResFileRef ResFileOpenPath(PStringView path, ResFileSharing sharing = ResFileSharing::Exclusive);
// A file that exists is opened instead, with kFileExists as the last error.
ResFileRef ResFileCreate(PStringView name, int16_t volume, FourCharCode creator,
                         FourCharCode fileType);

// Writes what has changed. If that fails or is cut short, the file on disk holds either none of
// the changes or all of them, and another update can be tried.
[[nodiscard]] ResultCode ResFileUpdateFile(ResFileRef file);
// Updates the file, then closes it and frees its loaded resources even if the update failed. If it
// was current, the file opened before it becomes current.
[[nodiscard]] ResultCode ResFileCloseFile(ResFileRef file);

int ResFileOpenCount();
// Whether the file is open, whichever is current.
bool ResFileIsOpen(ResFileRef file);
// The files that a search looks at, in its order: the current one first.
std::vector<ResFileRef> ResFileSearchOrder();
// 0 when there is none.
ResFileRef ResFileGetCurrent();
// A file that is not open makes the default file current; kNoResFile changes nothing.
void ResFileUseFile(ResFileRef file);
void ResFileSetDefault(ResFileRef file);
bool ResFileIsNative(ResFileRef file);
// While loading is off, a resource that is not in memory comes as a handle of size 0. Gives the
// previous setting.
bool ResFileSetLoad(bool load);

class [[nodiscard]] CurrentResFileScope {
public:
    CurrentResFileScope() = default;
    explicit CurrentResFileScope(ResFileRef file) { ResFileUseFile(file); }
    // Leaves ResFileLastError alone.
    ~CurrentResFileScope();
    CurrentResFileScope(const CurrentResFileScope&) = delete;
    CurrentResFileScope& operator=(const CurrentResFileScope&) = delete;

private:
    ResFileRef saved_ = ResFileGetCurrent();
};

// Getting resources ------------------------------------------------------------------------------

// Null on failure. A resource that was fetched is not purged until it is marked purgeable again.
Handle ResFileGetResource(FourCharCode type, ResourceId id);
Handle ResFileGet1Resource(FourCharCode type, ResourceId id);
// Indexes count from 1 in map order.
Handle ResFileGet1IndResource(FourCharCode type, int index);
// The caller's copy of a stored data block, from its type field on and in the file's order.
Handle ResFileGet1IndBlock(FourCharCode type, int index);
// Loads nothing. Of several files with the resource, the one opened first answers.
Handle ResFileFindLoaded(FourCharCode type, ResourceId id);
// The caller's copy of the contents.
Handle ResFileReadCopy(FourCharCode type, ResourceId id, ResourceTime* modified = nullptr);

// Cuts the last four bytes off a handle that is longer than that and gives them; else 0.
int32_t HandlePopLong(Handle handle);

// Changing resources -----------------------------------------------------------------------------

// The current file takes over the handle, and frees that of a resource it replaces. On failure the
// handle stays the caller's. A null handle adds an entry without data, or touches an existing one.
[[nodiscard]] ResultCode ResFileAddResource(Handle data, FourCharCode type, ResourceId id);
[[nodiscard]] ResultCode ResFileChangedResource(Handle resource);

// Writes the contents at once as a resource of the current file, whose map learns of it with the
// next update. `data` stays the caller's; a loaded handle of that resource gets the new contents.
[[nodiscard]] ResultCode ResFileWriteResource(Handle data, FourCharCode type, ResourceId id);
[[nodiscard]] ResultCode ResFileWriteResourceAt(Handle data, FourCharCode type, ResourceId id,
                                                ResourceTime modified);

// A loaded handle is the caller's afterwards.
void ResFileRemoveResource(Handle resource);
void ResFileRemoveResourceById(FourCharCode type, ResourceId id);
// Removes the resource's name as well.
void ResFileDeleteResource(FourCharCode type, ResourceId id);

// Attributes -------------------------------------------------------------------------------------

void ResFileLockResource(Handle resource);
void ResFileUnlockResource(Handle resource);
void ResFileMarkPurgeable(Handle resource);
void ResFileMarkNonPurgeable(Handle resource);
// Whether it was purgeable when it was last fetched.
bool ResFileWasPurgeable(Handle resource);
// Gives the handle to the caller. A change the file has not written out stays with the file.
void ResFileDetachResource(Handle resource);

// Frees purgeable, unchanged resources, the seldom fetched first, until more than four times the
// bytes wanted are free. Gives the bytes freed. Safe inside a grow-zone routine.
int32_t ResFilePurge(int32_t bytesWanted);

// Information ------------------------------------------------------------------------------------

struct ResourceKey {
    FourCharCode type = "!!!!"_code;
    ResourceId id = -10000;

    friend auto operator<=>(const ResourceKey&, const ResourceKey&) = default;
};

// The defaults above when the handle is no resource.
ResourceKey ResFileGetResInfo(Handle resource);
ResFileRef ResFileHomeFile(Handle resource);
ResourceTime ResFileGetModTime(Handle resource);
ResourceTime ResFileGet1ModTime(FourCharCode type, ResourceId id);
int32_t ResFileGet1Size(FourCharCode type, ResourceId id);
int ResFileCount1Types();
int ResFileCount1Resources(FourCharCode type);
// '????' when the index is out of range.
FourCharCode ResFileGet1IndType(int index);

// Of the current file, in map order.
std::vector<FourCharCode> ResFileGetTypeList();
std::vector<ResourceId> ResFileGetIDList(FourCharCode type);
std::vector<PString31> ResFileGetNameList(FourCharCode type);

// A positive id that the type does not use in the current file; 0 when it uses them all.
ResourceId ResFileUniqueID(FourCharCode type);

// How often the resource was marked changed since any file was last closed.
int ResFileChangeCount(FourCharCode type, ResourceId id);

// Names ------------------------------------------------------------------------------------------

// 0 when the name is not found.
ResourceId ResFileGetNamedID(FourCharCode type, PStringView name);
PString31 ResFileGetResName(FourCharCode type, ResourceId id);
// The name goes into the file that holds the resource.
[[nodiscard]] ResultCode ResFileSetResName(FourCharCode type, ResourceId id, PStringView name);

// Resources typed after another resource: 'F', 'i' and the two bytes of the owner's id. -----------

Handle GetTypedResource(Handle owner, ResourceId id);
[[nodiscard]] ResultCode AddTypedResource(Handle owner, ResourceId id, Handle data);
void DeleteTypedResource(Handle owner, ResourceId id);

}  // namespace kz
