// Resources of the structure and of the packages' own files, through the engine's own resource
// manager. Each selector works on the file named at 0, which must be open, and leaves the current
// file as it found it; a file that is not open, or a handle that is no resource, answers the
// manager's error and changes nothing.
#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "api/entry/selector_table.h"
#include "db/files/structure_editing.h"
#include "db/files/structure_file.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "print/print_job.h"
#include "shell/application.h"
#include "shell/preferences.h"
#include "shell/resources/res_file.h"
#include "shell/shell_services.h"

namespace kz {

namespace {

constexpr FourCharCode kNoResourceType = ResourceKey{}.type;

FourCharCode BlockType(const EntryParamBlock& block) {
    return static_cast<FourCharCode>(block.number1);
}

ResourceId BlockId(const EntryParamBlock& block) {
    return static_cast<ResourceId>(block.number2);
}

// The resource handle at 266; null when it is none.
Handle BlockResource(const EntryParamBlock& block) {
    const Handle handle = LiveHandleFromValue(block.reference.Value());
    return handle != nullptr && ResFileGetResInfo(handle).type != kNoResourceType ? handle
                                                                                  : nullptr;
}

// Runs the operation with the block's file current, and answers the manager's error.
template <typename Operation>
void InFile(EntryParamBlock& block, Operation operation) {
    if (!IsOpenResourceFile(block.table)) {
        block.result = kResFileNotOpen;
        return;
    }
    const CurrentResFileScope current(block.table);
    ResFileLastError = kNoError;
    operation();
    block.result = ResFileLastError;
}

// The same for the selectors that take a resource handle at 266.
template <typename Operation>
void OnResource(EntryParamBlock& block, Operation operation) {
    const Handle resource = BlockResource(block);
    if (resource == nullptr) {
        block.result = kResFileNotAResource;
        return;
    }
    InFile(block, [&] { operation(resource); });
}

Ref32<void> SlotOf(Handle handle) {
    return Ref32<void>(static_cast<void*>(handle));
}

// With flag 8 the resource takes a free id, which 276 receives. The handle becomes the file's.
void EpAddResource(EntryParamBlock& block) {
    const Handle data = LiveHandleFromValue(block.reference.Value());
    if (data == nullptr || ResFileGetResInfo(data).type != kNoResourceType) {
        block.result = kEmptyHandle;
        return;
    }
    InFile(block, [&] {
        if (block.flag1 != 0) block.number2 = ResFileUniqueID(BlockType(block));
        if (ResFileAddResource(data, BlockType(block), BlockId(block)) != kNoError) return;
        if (!BlockName(block).empty()) {
            DiscardResult(
                ResFileSetResName(BlockType(block), BlockId(block), BlockName(block).View()),
                "the resource is added; a name that cannot be set leaves it unnamed");
        }
    });
}

// By handle; else by type and id, the id looked up by the name at 10 when it is 0.
void EpRemoveResource(EntryParamBlock& block) {
    if (const Handle resource = BlockResource(block)) {
        InFile(block, [&] { ResFileRemoveResource(resource); });
        return;
    }
    InFile(block, [&] {
        if (block.number2 == 0) {
            block.number2 = ResFileGetNamedID(BlockType(block), BlockName(block).View());
        }
        ResFileRemoveResourceById(BlockType(block), BlockId(block));
    });
}

void EpGetResource(EntryParamBlock& block) {
    InFile(block, [&] {
        block.reference = SlotOf(ResFileGetResource(BlockType(block), BlockId(block)));
        block.flag1 = 0;
    });
}

void EpGetIndResource(EntryParamBlock& block) {
    InFile(block, [&] {
        block.reference = SlotOf(ResFileGet1IndResource(BlockType(block), block.number2));
    });
}

// The handle at 266, when it is a resource, may be purged from now on. The resource of the type
// and id comes without its data, which is read when the handle is loaded, and may be purged too.
void EpGetUnloadedResource(EntryParamBlock& block) {
    const Handle previous = BlockResource(block);
    InFile(block, [&] {
        if (previous != nullptr) ResFileMarkPurgeable(previous);
        const bool loading = ResFileSetLoad(false);
        const Handle resource = ResFileGetResource(BlockType(block), BlockId(block));
        ResFileSetLoad(loading);
        if (resource != nullptr) ResFileMarkPurgeable(resource);
        block.reference = SlotOf(resource);
    });
}

void EpReleaseResource(EntryParamBlock& block) {
    OnResource(block, [](Handle resource) { ResFileDetachResource(resource); });
}

void EpWriteResource(EntryParamBlock& block) {
    OnResource(block, [](Handle resource) {
        DiscardResult(ResFileChangedResource(resource),
                      "the plug-in asks the resource layer for its last error");
    });
}

void EpCountResources(EntryParamBlock& block) {
    InFile(block, [&] { block.number3 = ResFileCount1Resources(BlockType(block)); });
}

void EpGetResourceInfo(EntryParamBlock& block) {
    if (const Handle resource = BlockResource(block)) {
        OnResource(block, [&](Handle) {
            const ResourceKey key = ResFileGetResInfo(resource);
            block.number1 = static_cast<int32_t>(key.type);
            block.number2 = key.id;
            block.integer = key.id;
            BlockName(block).Assign(ResFileGetResName(key.type, key.id).View());
            block.number3 = toolbox::GetHandleSize(resource);
        });
        return;
    }
    InFile(block, [&] {
        if (block.number2 == 0 && !BlockName(block).empty()) {
            block.number2 = ResFileGetNamedID(BlockType(block), BlockName(block).View());
        } else {
            BlockName(block).Assign(ResFileGetResName(BlockType(block), BlockId(block)).View());
        }
        block.integer = BlockId(block);
        block.number3 = ResFileGet1Size(BlockType(block), BlockId(block));
    });
}

void EpSetResourceName(EntryParamBlock& block) {
    const Handle resource = BlockResource(block);
    InFile(block, [&] {
        if (resource != nullptr) {
            const ResourceKey key = ResFileGetResInfo(resource);
            block.number1 = static_cast<int32_t>(key.type);
            block.number2 = key.id;
        }
        block.integer = BlockId(block);
        DiscardResult(ResFileSetResName(BlockType(block), BlockId(block), BlockName(block).View()),
                      "the resource is added; a name that cannot be set leaves it unnamed");
    });
}

void EpCountResourceTypes(EntryParamBlock& block) {
    InFile(block, [&] { block.number3 = ResFileCount1Types(); });
}

void EpGetIndResourceType(EntryParamBlock& block) {
    InFile(block, [&] { block.number1 = static_cast<int32_t>(ResFileGet1IndType(block.number3)); });
}

void EpLockResource(EntryParamBlock& block) {
    OnResource(block, [&](Handle resource) {
        if (block.flag1 != 0) {
            ResFileLockResource(resource);
        } else {
            ResFileUnlockResource(resource);
        }
    });
}

void EpSetResLoad(EntryParamBlock& block) {
    block.flag1 = ResFileSetLoad(block.flag1 != 0) ? 1 : 0;
}

// A new handle of the caller's with the elements.
template <typename Element>
void HandOutList(EntryParamBlock& block, const std::vector<Element>& elements) {
    const Handle list = toolbox::CopyPointerToHandle(
        elements.data(), static_cast<int32_t>(elements.size() * sizeof(Element)));
    if (list == nullptr) {
        ResFileLastError = kMemoryFull;
        return;
    }
    block.reference = SlotOf(list);
}

void EpGetResourceIds(EntryParamBlock& block) {
    InFile(block, [&] { HandOutList(block, ResFileGetIDList(BlockType(block))); });
}

// Each resource of the type as its id and its name, whose last characters are cut when it is
// longer than the entry has room for.
void EpGetResourceList(EntryParamBlock& block) {
    InFile(block, [&] {
        const std::vector<ResourceId> ids = ResFileGetIDList(BlockType(block));
        const std::vector<PString31> names = ResFileGetNameList(BlockType(block));
        std::vector<KZResourceListEntry> entries(ids.size());
        for (size_t i = 0; i < ids.size(); ++i) {
            entries[i].id = ids[i];
            if (i < names.size()) BlockText(entries[i].name).Assign(names[i].View());
        }
        HandOutList(block, entries);
    });
}

void EpGetResourceTypes(EntryParamBlock& block) {
    InFile(block, [&] { HandOutList(block, ResFileGetTypeList()); });
}

void EpUniqueResourceId(EntryParamBlock& block) {
    InFile(block, [&] { block.number2 = ResFileUniqueID(BlockType(block)); });
}

void EpGetResourceSize(EntryParamBlock& block) {
    if (const Handle resource = BlockResource(block)) {
        OnResource(block, [&](Handle) { block.number1 = toolbox::GetHandleSize(resource); });
        return;
    }
    InFile(block, [&] {
        block.number1 = ResFileGet1Size(static_cast<FourCharCode>(block.longint), block.integer);
    });
}

constexpr int16_t kNotOpened = -1;
constexpr FourCharCode kEngineInfoType = "INKZ"_code;
constexpr ResourceId kEngineInfoId = 1;
constexpr ResourceId kPackageInfoId = 0;

// The layer's resource file that goes with one of the engine's: the same name with the extension
// RSR in place of its own.
std::string CompanionPath(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    std::string companion(
        path.substr(0, path.size() - (extension.empty() ? 0 : extension.size() + 1)));
    return companion + ".RSR";
}

// The zero-terminated path at the reference slot; none after setting the result code when there
// is none or it is longer than a file name may be. Both file slots then say that nothing opened.
std::optional<std::string_view> BlockPath(EntryParamBlock& block) {
    block.table = kNotOpened;
    block.field = kNotOpened;
    const auto* path = static_cast<const char*>(block.reference.Get());
    if (path == nullptr) {
        block.result = kBadParameter;
        return std::nullopt;
    }
    const std::string_view name(path, strnlen(path, kMaxPStringLength + 1));
    if (name.empty() || name.size() > kMaxPStringLength) {
        block.result = kBadFileName;
        return std::nullopt;
    }
    return name;
}

// A file of the package's own is a pair: the engine's resource file at the path, a zero-terminated
// text at the reference slot, and the layer's companion file beside it. Both open, with the
// permission at flag1, or neither stays open. The current files stay as they were.
void EpOpenResourceFile(EntryParamBlock& block) {
    const std::optional<std::string_view> name = BlockPath(block);
    if (!name) return;
    const auto permission = static_cast<FilePermission>(block.flag1);
    const ResFileSharing sharing =
        permission == FilePermission::Read || permission == FilePermission::SharedReadWrite
            ? ResFileSharing::Shared
            : ResFileSharing::Exclusive;
    const CurrentResFileScope current;
    const CurrentResourceFileScope currentCompanion;
    const ResFileRef own = ResFileOpenPath(*name, sharing);
    if (own == kNoResFile) {
        block.result = ResFileLastError != kNoError ? ResFileLastError : kResFileNotOpen;
        return;
    }
    const ResourceFileRef companion =
        toolbox::OpenResourceFileWithPermission(CompanionPath(*name), 0, permission);
    if (companion == kNoResourceFile) {
        block.result =
            toolbox::ResourceError() != kNoError ? toolbox::ResourceError() : kResFileNotOpen;
        DiscardResult(ResFileCloseFile(own), "the file was only opened, nothing was changed");
        return;
    }
    block.table = own;
    block.field = companion;
}

// The companion of a new file names the engine that made it: a copy of the engine's own
// description, when the engine's resources have one.
void DescribeEngineIn(ResourceFileRef companion) {
    Handle copy = nullptr;
    {
        const CurrentResourceFileScope engine(MainResourceFile());
        if (const Handle own = toolbox::GetResourceInCurrentFile(kEngineInfoType, kEngineInfoId)) {
            copy =
                toolbox::CopyPointerToHandle(HandleBytes(own).data(), toolbox::GetHandleSize(own));
        }
    }
    if (copy == nullptr) return;
    toolbox::UseResourceFile(companion);
    toolbox::AddResource(copy, kEngineInfoType, kPackageInfoId, "");
    if (toolbox::ResourceError() != kNoError) toolbox::DisposeHandle(copy);
}

// A new pair: the engine's file with an empty structure in it, and its companion. A file that is
// there already is left alone, so that nothing a package keeps is overwritten. When the companion
// cannot be made the new file is deleted again. The current files stay as they were.
void EpCreateResourceFile(EntryParamBlock& block) {
    const std::optional<std::string_view> name = BlockPath(block);
    if (!name) return;
    const CurrentResFileScope current;
    const CurrentResourceFileScope currentCompanion;
    const ResFileRef own =
        ResFileCreate(*name, kDefaultVolume, ApplicationSignature, kStructureFileType);
    if (own == kNoResFile || ResFileLastError == kFileExists) {
        block.result = ResFileLastError != kNoError ? ResFileLastError : kResFileNotOpen;
        if (own != kNoResFile) {
            DiscardResult(ResFileCloseFile(own), "the file that was there is left as it was");
        }
        return;
    }
    const std::string companionPath = CompanionPath(*name);
    ResultCode error = InitStructure(own);
    ResourceFileRef companion = kNoResourceFile;
    if (error == kNoError) {
        toolbox::CreateResourceFile(companionPath);
        companion =
            toolbox::OpenResourceFileWithPermission(companionPath, 0, FilePermission::ReadWrite);
        error = companion != kNoResourceFile           ? kNoError
                : toolbox::ResourceError() != kNoError ? toolbox::ResourceError()
                                                       : kResFileNotOpen;
    }
    if (error != kNoError) {
        block.result = error;
        DiscardResult(ResFileCloseFile(own), "the file is deleted at once");
        DiscardResult(toolbox::DeleteFile(*name, kDefaultVolume),
                      "an empty file is all that is left");
        return;
    }
    DescribeEngineIn(companion);
    toolbox::UpdateResourceFile(companion);
    block.table = own;
    block.field = companion;
    block.result = toolbox::ResourceError();
}

void EpCloseResourceFile(EntryParamBlock& block) {
    if (block.table == StructureResourceFile || !IsOpenResourceFile(block.table)) {
        block.result = kResFileNotOpen;
        return;
    }
    block.result = ResFileCloseFile(block.table);
}

void EpUpdateResourceFile(EntryParamBlock& block) {
    if (!IsOpenResourceFile(block.table)) {
        block.result = kResFileNotOpen;
        return;
    }
    block.result = ResFileUpdateFile(block.table);
}

void EpSwapResourceFile(EntryParamBlock& block) {
    if (!IsOpenResourceFile(block.table)) {
        block.result = kResFileNotOpen;
        return;
    }
    const ResFileRef previous = ResFileGetCurrent();
    ResFileUseFile(block.table);
    block.table = previous;
}

void EpGetResourceFileRefs(EntryParamBlock& block) {
    block.table = StructureResourceFile;
    block.field = kNoResFile;
}

// The engine keeps its own resources in the layer's files only, so it has no file of its own
// format to lend: with flag 8 the reference is 0, which says that it could not be opened, and
// without it there is no use to give up.
// The user's preference file, lent to the class library: flag1 1 opens it and answers its file
// number, 0 gives back an opening. A release without an opening of the library's closes nothing.
int32_t LibraryPreferenceOpenings = 0;

void EpOpenEngineResourceFile(EntryParamBlock& block) {
    constexpr uint8_t kRelease = 0;
    if (block.flag1 == kRelease) {
        if (LibraryPreferenceOpenings == 0) return;
        --LibraryPreferenceOpenings;
        ClosePreferenceFile();
        return;
    }
    if (!OpenPreferenceFile()) {
        block.number1 = 0;
        block.result = kResFileNotOpen;
        return;
    }
    ++LibraryPreferenceOpenings;
    block.number1 = PreferenceFileRef;
}

void EpGetPrinterResourceFile(EntryParamBlock& block) {
    block.number4 = PrintingResourceFile();
}

constexpr SelectorEntry kSelectors[] = {
    {KZEpAddResource, EpAddResource},
    {KZEpRemoveResource, EpRemoveResource},
    {KZEpGetResource, EpGetResource},
    {KZEpGetIndResource, EpGetIndResource},
    {KZEpGetUnloadedResource, EpGetUnloadedResource},
    {KZEpReleaseResource, EpReleaseResource},
    {KZEpWriteResource, EpWriteResource},
    {KZEpCountResources, EpCountResources},
    {KZEpGetResourceInfo, EpGetResourceInfo},
    {KZEpSetResourceName, EpSetResourceName},
    {KZEpCountResourceTypes, EpCountResourceTypes},
    {KZEpGetIndResourceType, EpGetIndResourceType},
    {KZEpLockResource, EpLockResource},
    {KZEpSetResLoad, EpSetResLoad},
    {KZEpGetResourceIds, EpGetResourceIds},
    {KZEpGetResourceList, EpGetResourceList},
    {KZEpGetResourceTypes, EpGetResourceTypes},
    {KZEpOpenEngineResourceFile, EpOpenEngineResourceFile},
    {KZEpOpenResourceFile, EpOpenResourceFile},
    {KZEpCloseResourceFile, EpCloseResourceFile},
    {KZEpCreateResourceFile, EpCreateResourceFile},
    {KZEpGetResourceFileRefs, EpGetResourceFileRefs},
    {KZEpUpdateResourceFile, EpUpdateResourceFile},
    {KZEpSwapResourceFile, EpSwapResourceFile},
    {KZEpUniqueResourceId, EpUniqueResourceId},
    {KZEpGetResourceSize, EpGetResourceSize},
    {KZEpGetPrinterResourceFile, EpGetPrinterResourceFile},
};

}  // namespace

bool IsOpenResourceFile(int16_t file) {
    return file != kNoResFile && ResFileIsOpen(file);
}

std::span<const SelectorEntry> ResourceSelectors() {
    return kSelectors;
}

}  // namespace kz
