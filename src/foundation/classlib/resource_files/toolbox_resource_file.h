// A resource file of the Toolbox layer. Every lookup and change works on this file alone: it makes
// the file current for the call and the one that was current before current again afterwards.
// While no file is open, each operation gives the neutral answer that resource_file.h describes,
// and Flush kResourceFileNotOpen; those that work on a handle alone do not ask.
#pragma once

#include <vector>

#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/toolbox/resources.h"

namespace kz {

class FolderRef;

enum class IfResourceFileMissing { Fail, Create };

class ToolboxResourceFile final : public ResourceFile {
public:
    // Wraps a file that is open already, and leaves it open.
    explicit ToolboxResourceFile(ResourceFileRef file);
    // Opens the file of the path with the extension .RSR in place of its own, and closes it again
    // when destroyed.
    ToolboxResourceFile(TextRun path, IfResourceFileMissing ifMissing);
    ToolboxResourceFile(const FolderRef& folder, IfResourceFileMissing ifMissing);
    // Flushes, and closes the file when it opened it.
    ~ToolboxResourceFile() override;

    // Flushes and lets go of the old file first, closing it when this object opened it.
    void SetFileNumber(ResourceFileRef file);
    ResourceFileRef GetFileNumber() const { return file_; }

    int16_t AddResource(FourCharCode type, int16_t id, const String* name, const void* data,
                        int32_t size) override;
    bool RemoveResource(ResourceHandle resource) override;
    bool RemoveResourceById(FourCharCode type, int16_t id) override;
    bool RemoveNamedResourceS(FourCharCode type, const String& name) override;
    bool RemoveResourcesOfType(FourCharCode type) override;
    void SetResourceName(FourCharCode type, int16_t id, const String& name) override;
    bool SetResourceSize(ResourceHandle resource, int32_t size) override;
    void WriteResource(ResourceHandle resource) override;
    [[nodiscard]] ResultCode Flush() override;

    // 'PICT' resources come through toolbox::GetPicture.
    ResourceHandle GetResource(FourCharCode type, int16_t id, uint8_t* found) override;
    ResourceHandle GetIndResource(FourCharCode type, int32_t index, uint8_t* found) override;
    ResourceHandle GetResourceByCStringName(FourCharCode type, const char* name,
                                            uint8_t* found) override;
    ResourceHandle GetResourceByPascalName(FourCharCode type, PStringView name,
                                           uint8_t* found) override;
    ResourceHandle GetResourceNamedByNumber(FourCharCode type, const String& text,
                                            uint8_t* found) override;
    // A resource with changes that are not written stays in memory.
    void ReleaseResource(ResourceHandle resource) override;
    void ReleaseResourceById(FourCharCode type, int16_t id) override;
    Handle DetachResource(ResourceHandle resource) override;

    // Reads a purged resource again first.
    Ptr LockResource(ResourceHandle resource) override;
    void UnlockResource(ResourceHandle resource) override;
    int32_t GetResourceSize(ResourceHandle resource) override;
    int32_t GetResourceSizeById(FourCharCode type, int16_t id) override;

    bool IsOpen() override { return file_ != kNoResourceFile; }
    bool HasResource(FourCharCode type, int16_t id) override;
    int32_t CountResources(FourCharCode type) override;
    int16_t GetResourceId(ResourceHandle resource) override;
    int16_t GetIndResourceId(FourCharCode type, int32_t index) override;
    int16_t GetResourceIdByPascalName(FourCharCode type, PStringView name) override;
    int16_t GetResourceIdByCStringName(FourCharCode type, const char* name) override;
    int16_t GetResourceIdByStringName(FourCharCode type, const String& name) override;
    int16_t UniqueId(FourCharCode type) override;
    std::unique_ptr<LongArray> GetTypeList() override;
    // Names in Mac Roman.
    std::unique_ptr<ObjectArray> GetResourceNameList(FourCharCode type) override;
    std::unique_ptr<ShortArray> GetResourceIds(FourCharCode type) override;
    // Names taken in the Windows code page.
    void GetResourceName(String& name, FourCharCode type, int16_t id) override;
    void GetResourceNameOfHandle(String& name, ResourceHandle resource) override;

    void MakeCurrent() override;
    void RestoreCurrent() override;
    TextEncoding GetBackEndKind() override { return TextEncoding::Mac; }

private:
    void Open(TextRun path, IfResourceFileMissing ifMissing);
    // The handle of a resource of this file, not read into memory.
    Handle FindUnloaded(FourCharCode type, int16_t id);

    ResourceFileRef file_ = kNoResourceFile;
    std::vector<ResourceFileRef> savedFiles_;
    bool ownsFile_ = false;
};

}  // namespace kz
