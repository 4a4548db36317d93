// The class library's view of one of the engine's own resource files: every operation goes through
// the engine's resource selectors, with the file current only for the call. The bridge keeps one
// over the structure's resource file; class-library code may open or create others by path, and
// build a structure inside one.
//
// An object whose file the engine did not give (file -1) calls nothing and answers as the
// ResourceFile interface does for a closed file. Names are Mac Roman. Every call can yield.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/classlib/resource_files/resource_file.h"

namespace kz {

constexpr int16_t kNoEngineFile = -1;

class EngineResourceFile final : public ResourceFile {
public:
    // The structure's resource file, which the object never closes.
    EngineResourceFile();
    // Opens the engine file at the path with its companion beside it, both of which the object
    // closes when destroyed. The permission is the file manager's.
    EngineResourceFile(const char* path, uint8_t permission);
    // Creates a new engine file holding an empty structure, and its companion. The two numbers go
    // to the engine as they are; this engine reads neither.
    EngineResourceFile(const char* path, int32_t first, int32_t second);
    ~EngineResourceFile() override;

    int16_t GetFileNumber() const { return file_; }
    // The Toolbox resource file that the engine opened beside this one; -1 for none.
    int16_t GetCompanionFile() const { return companion_; }
    // The size that the file gives the resource, without reading it; 0 when it is absent.
    int32_t GetResourceSizeOf(FourCharCode type, int16_t id);

    // Building a structure in the file. Each answers the engine's result code, and the number of
    // what it made through `made`; SetRelation answers true when it failed.
    int16_t AddTable(const String& name, uint8_t subtable, uint8_t visible, int32_t left,
                     int32_t top, int16_t& made);
    int16_t AddField(const String& name, int16_t table, int16_t subtableField, int32_t type,
                     int32_t length, int32_t attributes, int16_t& made);
    bool SetRelation(int16_t table, int16_t field, int16_t relatedTable, int16_t relatedField,
                     int16_t kind);
    void ArrangeTables();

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

    // `found` receives what the engine says of it.
    ResourceHandle GetResource(FourCharCode type, int16_t id, uint8_t* found) override;
    ResourceHandle GetIndResource(FourCharCode type, int32_t index, uint8_t* found) override;
    // By name: the engine finds the id of the name, then the resource of that id.
    ResourceHandle GetResourceByCStringName(FourCharCode type, const char* name,
                                            uint8_t* found) override;
    ResourceHandle GetResourceByPascalName(FourCharCode type, PStringView name,
                                           uint8_t* found) override;
    ResourceHandle GetResourceNamedByNumber(FourCharCode type, const String& text,
                                            uint8_t* found) override;
    void ReleaseResource(ResourceHandle resource) override;
    void ReleaseResourceById(FourCharCode type, int16_t id) override;
    Handle DetachResource(ResourceHandle resource) override;

    Ptr LockResource(ResourceHandle resource) override;
    void UnlockResource(ResourceHandle resource) override;
    int32_t GetResourceSize(ResourceHandle resource) override;
    int32_t GetResourceSizeById(FourCharCode type, int16_t id) override;

    // The file and its companion are both open.
    bool IsOpen() override;
    bool HasResource(FourCharCode type, int16_t id) override;
    int32_t CountResources(FourCharCode type) override;
    int16_t GetResourceId(ResourceHandle resource) override;
    int16_t GetIndResourceId(FourCharCode type, int32_t index) override;
    int16_t GetResourceIdByPascalName(FourCharCode type, PStringView name) override;
    int16_t GetResourceIdByCStringName(FourCharCode type, const char* name) override;
    int16_t GetResourceIdByStringName(FourCharCode type, const String& name) override;
    int16_t UniqueId(FourCharCode type) override;
    std::unique_ptr<LongArray> GetTypeList() override;
    std::unique_ptr<ObjectArray> GetResourceNameList(FourCharCode type) override;
    std::unique_ptr<ShortArray> GetResourceIds(FourCharCode type) override;
    void GetResourceName(String& name, FourCharCode type, int16_t id) override;
    void GetResourceNameOfHandle(String& name, ResourceHandle resource) override;

    // The engine's current file: MakeCurrent makes it this one and keeps the one it replaced;
    // each RestoreCurrent puts back the latest kept, and does nothing when none is.
    void MakeCurrent() override;
    void RestoreCurrent() override;
    TextEncoding GetBackEndKind() override { return TextEncoding::Mac; }

private:
    void TakeFiles(int16_t file, int16_t companion);
    bool Absent() const { return file_ == kNoEngineFile; }
    // The id of the resource of that name; `found` says whether one has it.
    int16_t FindNamed(FourCharCode type, PStringView name, bool& found);
    ResourceHandle GetByName(FourCharCode type, PStringView name, uint8_t* found);
    // A handle list that the engine answered, read and freed.
    template <typename Element>
    static std::vector<Element> TakeList(int32_t slot);

    std::vector<int16_t> replacedFiles_;
    int16_t file_ = kNoEngineFile;
    int16_t companion_ = kNoEngineFile;
    bool owned_ = false;
};

}  // namespace kz
