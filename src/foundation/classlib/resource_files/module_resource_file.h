// The resources of a module: a library that the object loads itself, or one it is given. Read only,
// and addressed by type and name, by type and index, or by handle; whatever changes resources or
// addresses them by id answers as the back end's neutral value says. Names are in the Windows
// code page.
//
// A resource handle here is a ModuleResourceRef that the getter makes and ReleaseResource frees.
#pragma once

#include "foundation/classlib/resource_files/resource_file.h"
#include "platform/win32/libraries.h"

namespace kz {

class FolderRef;

struct ModuleResourceRef {
    const win32::ModuleResource* info = nullptr;
    const uint8_t* data = nullptr;  // null until the data is first needed
    int32_t size = 0;
};

class ModuleResourceFile final : public ResourceFile {
public:
    // Wraps the module, which stays loaded. Null stands for the program, whose resources only
    // the lookups by name reach.
    explicit ModuleResourceFile(win32::Module module);
    // Load the library, and free it again when destroyed.
    explicit ModuleResourceFile(TextRun path);
    explicit ModuleResourceFile(const FolderRef& file);
    ~ModuleResourceFile() override;

    int16_t AddResource(FourCharCode, int16_t, const String*, const void*, int32_t) override {
        return -1;
    }
    bool RemoveResource(ResourceHandle) override { return false; }
    bool RemoveResourceById(FourCharCode, int16_t) override { return false; }
    bool RemoveNamedResourceS(FourCharCode, const String&) override { return false; }
    bool RemoveResourcesOfType(FourCharCode) override { return false; }
    void SetResourceName(FourCharCode, int16_t, const String&) override {}
    bool SetResourceSize(ResourceHandle, int32_t) override { return false; }
    void WriteResource(ResourceHandle) override {}
    [[nodiscard]] ResultCode Flush() override { return kNotImplemented; }

    ResourceHandle GetResource(FourCharCode, int16_t, uint8_t*) override { return nullptr; }
    // Indexes count in the order in which the module lists the names.
    ResourceHandle GetIndResource(FourCharCode type, int32_t index, uint8_t* found) override;
    // Sets `found` to 1 whatever it finds.
    ResourceHandle GetResourceByCStringName(FourCharCode type, const char* name,
                                            uint8_t* found) override;
    ResourceHandle GetResourceByPascalName(FourCharCode type, PStringView name,
                                           uint8_t* found) override;
    // The text is always a name here, never an id.
    ResourceHandle GetResourceNamedByNumber(FourCharCode type, const String& text,
                                            uint8_t* found) override;
    void ReleaseResource(ResourceHandle resource) override;
    void ReleaseResourceById(FourCharCode, int16_t) override {}
    // A copy of the data in a new handle. The resource itself stays the caller's to release.
    Handle DetachResource(ResourceHandle resource) override;

    // The module's own data, which must not be written.
    Ptr LockResource(ResourceHandle resource) override;
    void UnlockResource(ResourceHandle) override {}
    int32_t GetResourceSize(ResourceHandle resource) override;
    int32_t GetResourceSizeById(FourCharCode, int16_t) override { return 0; }

    bool IsOpen() override { return module_ != nullptr; }
    bool HasResource(FourCharCode, int16_t) override { return false; }
    int32_t CountResources(FourCharCode type) override;
    int16_t GetResourceId(ResourceHandle) override { return -1; }
    int16_t GetIndResourceId(FourCharCode, int32_t) override { return -1; }
    int16_t GetResourceIdByPascalName(FourCharCode, PStringView) override { return -1; }
    int16_t GetResourceIdByCStringName(FourCharCode, const char*) override { return -1; }
    int16_t GetResourceIdByStringName(FourCharCode, const String&) override { return -1; }
    int16_t UniqueId(FourCharCode) override { return -1; }
    std::unique_ptr<LongArray> GetTypeList() override;
    // A resource that the module numbers is named "#" and the number.
    std::unique_ptr<ObjectArray> GetResourceNameList(FourCharCode type) override;
    std::unique_ptr<ShortArray> GetResourceIds(FourCharCode) override { return nullptr; }
    // Both leave the name as it was.
    void GetResourceName(String&, FourCharCode, int16_t) override {}
    void GetResourceNameOfHandle(String&, ResourceHandle) override {}

    TextEncoding GetBackEndKind() override { return TextEncoding::Windows; }

    // A type whose first character is a digit is named with an underscore in front, and one
    // below 65536 as "#" and its number.
    static std::string TypeName(FourCharCode type);
    // The reverse, and a type that the module numbers becomes that number.
    static FourCharCode TypeOfName(std::string_view name);

private:
    void Load(std::string_view path);
    ResourceHandle NewRef(const win32::ModuleResource* info) const;

    win32::Module module_ = nullptr;
    bool ownsModule_ = false;
};

}  // namespace kz
