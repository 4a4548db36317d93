#include "foundation/classlib/resource_files/toolbox_resource_file.h"

#include <cstring>

#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/class_resource_flipper.h"
#include "foundation/classlib/files/folder_ref.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/system/code_pages.h"
#include "foundation/classlib/text/strings.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/resource_byte_order.h"
#include "platform/toolbox/standard_types.h"

namespace kz {
namespace {

constexpr size_t kExtensionSearch = 4;
constexpr size_t kLongestNameBeforeExtension = 251;

bool ResourceCallFailed() {
    return toolbox::ResourceError() != kNoError;
}

void ClearFound(uint8_t* found) {
    if (found != nullptr) *found = 0;
}

// The path with the extension .RSR in place of one of at most three letters.
PString255 ResourceFilePath(TextRun path) {
    std::string name(PString255(BytesInCodePage(path, TextEncoding::Mac)).View());
    for (size_t back = 1; back <= kExtensionSearch && back <= name.size(); ++back) {
        const char character = name[name.size() - back];
        if (character == '\\') break;
        if (character == '.') {
            name.resize(name.size() - back);
            break;
        }
    }
    if (name.size() <= kLongestNameBeforeExtension) name += ".RSR";
    return PString255(name);
}

// Takes the removed resource's handle, which is the caller's after a removal.
bool Removed(Handle resource) {
    toolbox::RemoveResource(resource);
    if (ResourceCallFailed()) return false;
    toolbox::DisposeHandle(resource);
    return true;
}

}  // namespace

ToolboxResourceFile::ToolboxResourceFile(ResourceFileRef file) : file_(file) {}

ToolboxResourceFile::ToolboxResourceFile(TextRun path, IfResourceFileMissing ifMissing)
    : ownsFile_(true) {
    Open(path, ifMissing);
}

ToolboxResourceFile::ToolboxResourceFile(const FolderRef& folder, IfResourceFileMissing ifMissing)
    : ownsFile_(true) {
    Open(TextRun(folder.GetPath(), TextEncoding::Windows), ifMissing);
}

ToolboxResourceFile::~ToolboxResourceFile() {
    if (IsOpen()) DiscardResult(Flush(), "no one is left to tell: callers that must know flush");
    if (ownsFile_ && IsOpen()) toolbox::CloseResourceFile(file_);
}

void ToolboxResourceFile::Open(TextRun path, IfResourceFileMissing ifMissing) {
    const CurrentResourceFileScope saved;
    const PString255 name = ResourceFilePath(path);
    file_ = toolbox::OpenResourceFile(name);
    if (file_ == kNoResourceFile && ifMissing == IfResourceFileMissing::Create) {
        toolbox::CreateResourceFile(name);
        file_ = toolbox::OpenResourceFile(name);
    }
    if (IsOpen()) toolbox::SetResourceFileConverter(file_, FlipClassResource);
}

void ToolboxResourceFile::SetFileNumber(ResourceFileRef file) {
    if (file == file_) return;
    ForgetCachedStringList();
    if (IsOpen()) {
        DiscardResult(Flush(), "the file is given up: callers that must know flush first");
        if (ownsFile_) toolbox::CloseResourceFile(file_);
    }
    ownsFile_ = false;
    file_ = file;
}

Handle ToolboxResourceFile::FindUnloaded(FourCharCode type, int16_t id) {
    const ResourceLoadingOffScope loadingOff;
    return toolbox::GetResourceInCurrentFile(type, id);
}

int16_t ToolboxResourceFile::AddResource(FourCharCode type, int16_t id, const String* name,
                                         const void* data, int32_t size) {
    if (!IsOpen() || size < 0) return -1;
    const CurrentResourceFileScope current(file_);
    if (id == -1) {
        id = toolbox::UniqueResourceId(type);
    } else if (const Handle old = FindUnloaded(type, id)) {
        ForgetIfCached(old);
        if (!Removed(old)) return -1;
    }
    const Handle block = toolbox::NewHandle(size);
    if (block == nullptr) return -1;
    if (data != nullptr && size > 0) std::memcpy(*block, data, static_cast<size_t>(size));
    toolbox::AddResource(block, type, id,
                         name ? PascalInCodePage(*name, TextEncoding::Mac) : PString255());
    if (ResourceCallFailed()) {
        toolbox::DisposeHandle(block);
        return -1;
    }
    return id;
}

bool ToolboxResourceFile::RemoveResource(ResourceHandle resource) {
    if (!IsOpen()) return false;
    ForgetIfCached(resource);
    return Removed(resource);
}

bool ToolboxResourceFile::RemoveResourceById(FourCharCode type, int16_t id) {
    if (!IsOpen()) return false;
    const CurrentResourceFileScope current(file_);
    const Handle resource = FindUnloaded(type, id);
    if (resource == nullptr) return false;
    ForgetIfCached(resource);
    return Removed(resource);
}

bool ToolboxResourceFile::RemoveNamedResourceS(FourCharCode type, const String& name) {
    return RemoveResourceById(type, GetResourceIdByStringName(type, name));
}

bool ToolboxResourceFile::RemoveResourcesOfType(FourCharCode type) {
    if (!IsOpen()) return false;
    const CurrentResourceFileScope current(file_);
    for (;;) {
        Handle first = nullptr;
        {
            const ResourceLoadingOffScope loadingOff;
            first = toolbox::GetIndexedResourceInCurrentFile(type, 1);
        }
        if (first == nullptr) return true;
        ForgetIfCached(first);
        if (!Removed(first)) return false;
    }
}

void ToolboxResourceFile::SetResourceName(FourCharCode type, int16_t id, const String& name) {
    if (!IsOpen()) return;
    const CurrentResourceFileScope current(file_);
    // This file's own resource, never one of that type and id in another open file.
    if (const Handle resource = FindUnloaded(type, id)) {
        toolbox::SetResourceInfo(resource, id, PascalInCodePage(name, TextEncoding::Mac));
    }
}

bool ToolboxResourceFile::SetResourceSize(ResourceHandle resource, int32_t size) {
    if (!IsOpen() || size < 0) return false;
    const CurrentResourceFileScope current(file_);
    DiscardResult(toolbox::SetHandleSize(resource, size), "shrinking a block cannot fail");
    toolbox::MarkResourceChanged(resource);
    return toolbox::GetHandleSize(resource) >= size;
}

void ToolboxResourceFile::WriteResource(ResourceHandle resource) {
    const CurrentResourceFileScope current(file_);
    toolbox::MarkResourceChanged(resource);
    if (!ResourceCallFailed()) toolbox::WriteResource(resource);
}

ResultCode ToolboxResourceFile::Flush() {
    if (!IsOpen()) return kResourceFileNotOpen;
    toolbox::UpdateResourceFile(file_);
    return toolbox::ResourceError();
}

ResourceHandle ToolboxResourceFile::GetResource(FourCharCode type, int16_t id, uint8_t* found) {
    ClearFound(found);
    if (!IsOpen()) return nullptr;
    const CurrentResourceFileScope current(file_);
    return type == kPictureType ? toolbox::GetPicture(id)
                                : toolbox::GetResourceInCurrentFile(type, id);
}

ResourceHandle ToolboxResourceFile::GetIndResource(FourCharCode type, int32_t index,
                                                   uint8_t* found) {
    if (!IsOpen()) return nullptr;
    ClearFound(found);
    const CurrentResourceFileScope current(file_);
    return toolbox::GetIndexedResourceInCurrentFile(type, index);
}

ResourceHandle ToolboxResourceFile::GetResourceByCStringName(FourCharCode type, const char* name,
                                                             uint8_t* found) {
    return GetResource(type, GetResourceIdByCStringName(type, name), found);
}

ResourceHandle ToolboxResourceFile::GetResourceByPascalName(FourCharCode type, PStringView name,
                                                            uint8_t* found) {
    return GetResource(type, GetResourceIdByPascalName(type, name), found);
}

ResourceHandle ToolboxResourceFile::GetResourceNamedByNumber(FourCharCode type, const String& text,
                                                             uint8_t* found) {
    const auto number = ResourceIdOfText(text);
    return GetResource(type, number ? *number : GetResourceIdByStringName(type, text), found);
}

void ToolboxResourceFile::ReleaseResource(ResourceHandle resource) {
    if (resource == nullptr) return;
    if ((toolbox::GetResourceAttributes(resource) & kResourceChangedAttribute) != 0) return;
    ForgetIfCached(resource);
    toolbox::ReleaseResource(resource);
}

void ToolboxResourceFile::ReleaseResourceById(FourCharCode type, int16_t id) {
    if (!IsOpen()) return;
    const CurrentResourceFileScope current(file_);
    if (const Handle resource = FindUnloaded(type, id)) {
        ForgetIfCached(resource);
        toolbox::ReleaseResource(resource);
    }
}

Handle ToolboxResourceFile::DetachResource(ResourceHandle resource) {
    if (!IsOpen()) return nullptr;
    const CurrentResourceFileScope current(file_);
    toolbox::DetachResource(resource);
    if (ResourceCallFailed()) return nullptr;
    ForgetIfCached(resource);
    return HandleManager::AdoptHandle(resource);
}

Ptr ToolboxResourceFile::LockResource(ResourceHandle resource) {
    if (resource == nullptr) return nullptr;
    if (*resource == nullptr) toolbox::LoadResource(resource);
    toolbox::LockHandle(resource);
    return *resource;
}

void ToolboxResourceFile::UnlockResource(ResourceHandle resource) {
    if (resource != nullptr) toolbox::UnlockHandle(resource);
}

int32_t ToolboxResourceFile::GetResourceSize(ResourceHandle resource) {
    return resource != nullptr ? toolbox::GetHandleSize(resource) : 0;
}

int32_t ToolboxResourceFile::GetResourceSizeById(FourCharCode type, int16_t id) {
    if (!IsOpen()) return 0;
    const CurrentResourceFileScope current(file_);
    const Handle resource = FindUnloaded(type, id);
    return resource != nullptr ? std::max(toolbox::GetResourceSize(resource), 0) : 0;
}

bool ToolboxResourceFile::HasResource(FourCharCode type, int16_t id) {
    if (!IsOpen()) return false;
    const CurrentResourceFileScope current(file_);
    return FindUnloaded(type, id) != nullptr;
}

int32_t ToolboxResourceFile::CountResources(FourCharCode type) {
    if (!IsOpen()) return 0;
    const CurrentResourceFileScope current(file_);
    return toolbox::CountResourcesInCurrentFile(type);
}

int16_t ToolboxResourceFile::GetResourceId(ResourceHandle resource) {
    if (!IsOpen()) return 0;
    return toolbox::GetResourceInfo(resource).id;
}

int16_t ToolboxResourceFile::GetIndResourceId(FourCharCode type, int32_t index) {
    if (!IsOpen()) return 0;
    const CurrentResourceFileScope current(file_);
    const ResourceLoadingOffScope loadingOff;
    const Handle resource = toolbox::GetIndexedResourceInCurrentFile(type, index);
    return resource != nullptr ? toolbox::GetResourceInfo(resource).id : int16_t{-1};
}

int16_t ToolboxResourceFile::GetResourceIdByPascalName(FourCharCode type, PStringView name) {
    if (!IsOpen()) return 0;
    const CurrentResourceFileScope current(file_);
    const ResourceLoadingOffScope loadingOff;
    const Handle resource = toolbox::GetNamedResourceInCurrentFile(type, name);
    return resource != nullptr ? toolbox::GetResourceInfo(resource).id : int16_t{-1};
}

int16_t ToolboxResourceFile::GetResourceIdByCStringName(FourCharCode type, const char* name) {
    if (name == nullptr) return -1;
    return GetResourceIdByPascalName(
        type, PString255(BytesInCodePage(TextRun(name, TextEncoding::Windows), TextEncoding::Mac)));
}

int16_t ToolboxResourceFile::GetResourceIdByStringName(FourCharCode type, const String& name) {
    return GetResourceIdByPascalName(type, PascalInCodePage(name, TextEncoding::Mac));
}

int16_t ToolboxResourceFile::UniqueId(FourCharCode type) {
    if (!IsOpen()) return 0;
    const CurrentResourceFileScope current(file_);
    return toolbox::UniqueResourceIdInCurrentFile(type);
}

std::unique_ptr<LongArray> ToolboxResourceFile::GetTypeList() {
    if (!IsOpen()) return nullptr;
    const CurrentResourceFileScope current(file_);
    auto types = std::make_unique<LongArray>();
    if (types == nullptr) return nullptr;
    for (int index = 1; index <= toolbox::CountTypesInCurrentFile(); ++index) {
        types->AppendLong(static_cast<int32_t>(toolbox::GetIndexedTypeInCurrentFile(index)));
    }
    return types;
}

std::unique_ptr<ObjectArray> ToolboxResourceFile::GetResourceNameList(FourCharCode type) {
    if (!IsOpen()) return nullptr;
    const CurrentResourceFileScope current(file_);
    const ResourceLoadingOffScope loadingOff;
    auto names = std::make_unique<ObjectArray>();
    if (names == nullptr) return nullptr;
    for (int index = 1; index <= toolbox::CountResourcesInCurrentFile(type); ++index) {
        const Handle resource = toolbox::GetIndexedResourceInCurrentFile(type, index);
        auto name = std::make_unique<Text255>();
        if (name == nullptr) return nullptr;
        if (resource != nullptr) name->SetPascal(toolbox::GetResourceInfo(resource).name.View());
        names->AppendObject(std::move(name));
    }
    return names;
}

std::unique_ptr<ShortArray> ToolboxResourceFile::GetResourceIds(FourCharCode type) {
    if (!IsOpen()) return nullptr;
    const CurrentResourceFileScope current(file_);
    const ResourceLoadingOffScope loadingOff;
    auto ids = std::make_unique<ShortArray>();
    if (ids == nullptr) return nullptr;
    for (int index = 1; index <= toolbox::CountResourcesInCurrentFile(type); ++index) {
        if (const Handle resource = toolbox::GetIndexedResourceInCurrentFile(type, index)) {
            ids->AppendShort(toolbox::GetResourceInfo(resource).id);
        }
    }
    return ids;
}

void ToolboxResourceFile::GetResourceName(String& name, FourCharCode type, int16_t id) {
    name.ClearText();
    if (!IsOpen()) return;
    const CurrentResourceFileScope current(file_);
    if (const Handle resource = FindUnloaded(type, id)) GetResourceNameOfHandle(name, resource);
}

void ToolboxResourceFile::GetResourceNameOfHandle(String& name, ResourceHandle resource) {
    name.ClearText();
    if (!IsOpen() || resource == nullptr) return;
    // Names are stored in Mac Roman, whichever way they are asked for.
    name.SetText(TextRun(toolbox::GetResourceInfo(resource).name.View(), TextEncoding::Mac));
}

void ToolboxResourceFile::MakeCurrent() {
    savedFiles_.push_back(toolbox::CurrentResourceFile());
    toolbox::UseResourceFile(file_);
}

void ToolboxResourceFile::RestoreCurrent() {
    if (savedFiles_.empty()) return;
    const ResourceFileRef saved = savedFiles_.back();
    savedFiles_.pop_back();
    if (saved != kNoResourceFile) toolbox::UseResourceFile(saved);
}

}  // namespace kz
