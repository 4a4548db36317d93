// A whole set of resources in one handle, so that it can travel inside another container.
//
// The image is a 12-byte header and one record per resource, each with its data:
//
//   header   0  4  signature 0x56524553 ("SERV" in memory order, "VRES" from the other order)
//            4  4  version 0x30313030, written and never examined
//            8  4  number of records
//   record   0  4  marker 0x8E8EA1A1
//            4  4  type
//            8 32  name: length byte, at most 31 Mac Roman characters
//           40  4  data size
//           44  2  id, signed
//           46  2  reserved: 0 in records made here, kept as read otherwise
//           48     the data, then filler up to a multiple of 4
//
// Numbers, and the data, are in the image's byte order. An image in the other order is converted
// as it is read: the records at once, each resource's data the first time it is read, by the swap
// procedure and else by the class library's converter. Flush writes the whole image again in
// memory order, types and ids from the highest down; so does destruction, and reading an image
// that holds records counts as a change.
//
// A resource handle is the entry's data block from the handle manager. A block that a caller got
// stays valid until its resource is released, detached or removed, or until the object is gone.
// An object over plain memory is read-only: every change fails and Flush does nothing.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/classlib/resource_files/resource_file.h"

namespace kz {

enum class PackedImage { Read, Create };

class PackedResourceFile final : public ResourceFile {
public:
    static constexpr uint32_t kSignature = 0x56524553;
    static constexpr uint32_t kVersion = 0x30313030;
    static constexpr uint32_t kEntryMarker = 0x8E8EA1A1;
    static constexpr int32_t kHeaderSize = 12;
    static constexpr int32_t kEntryHeaderSize = 48;
    static constexpr size_t kLongestName = 31;

    // Reads the image, or with Create starts an empty one that the first Flush writes into the
    // block. The block stays the caller's. A null block, a bad signature, or an image shorter than
    // its header leaves the object invalid.
    PackedResourceFile(Handle image, PackedImage start);
    // Read-only, over memory that must outlive the object.
    PackedResourceFile(const void* image, int32_t size);
    // Flushes a changed object, then frees every entry with its data, also blocks that callers
    // still hold.
    ~PackedResourceFile() override;

    // Never replaces: an id that the type has already, like -1, gets a new one from UniqueId.
    int16_t AddResource(FourCharCode type, int16_t id, const String* name, const void* data,
                        int32_t size) override;
    bool RemoveResource(ResourceHandle resource) override;
    bool RemoveResourceById(FourCharCode type, int16_t id) override;
    bool RemoveNamedResourceS(FourCharCode type, const String& name) override;
    // Highest id first; true for a type that is absent.
    bool RemoveResourcesOfType(FourCharCode type) override;
    // Cut to 31 characters.
    void SetResourceName(FourCharCode type, int16_t id, const String& name) override;
    // True when the block now has exactly that size.
    bool SetResourceSize(ResourceHandle resource, int32_t size) override;
    void WriteResource(ResourceHandle resource) override;
    // 0, kPackedFlushNoMemory with the image as it was, or kPackedFileInvalid.
    [[nodiscard]] ResultCode Flush() override;

    ResourceHandle GetResource(FourCharCode type, int16_t id, uint8_t* found) override;
    ResourceHandle GetIndResource(FourCharCode type, int32_t index, uint8_t* found) override;
    ResourceHandle GetResourceByCStringName(FourCharCode type, const char* name,
                                            uint8_t* found) override;
    ResourceHandle GetResourceByPascalName(FourCharCode type, PStringView name,
                                           uint8_t* found) override;
    ResourceHandle GetResourceNamedByNumber(FourCharCode type, const String& text,
                                            uint8_t* found) override;
    // Each get wants a release. The last one frees the data, unless it was added or changed here.
    void ReleaseResource(ResourceHandle resource) override;
    void ReleaseResourceById(FourCharCode type, int16_t id) override;
    Handle DetachResource(ResourceHandle resource) override;

    Ptr LockResource(ResourceHandle resource) override;
    void UnlockResource(ResourceHandle resource) override;
    int32_t GetResourceSize(ResourceHandle resource) override;
    int32_t GetResourceSizeById(FourCharCode type, int16_t id) override;

    bool IsOpen() override { return valid_; }
    bool HasResource(FourCharCode type, int16_t id) override;
    int32_t CountResources(FourCharCode type) override;
    // -1 for a handle that is not one of this object's.
    int16_t GetResourceId(ResourceHandle resource) override;
    // In ascending order of ids.
    int16_t GetIndResourceId(FourCharCode type, int32_t index) override;
    int16_t GetResourceIdByPascalName(FourCharCode type, PStringView name) override;
    int16_t GetResourceIdByCStringName(FourCharCode type, const char* name) override;
    // Ignores case. Of several resources of that name, the one with the lowest id.
    int16_t GetResourceIdByStringName(FourCharCode type, const String& name) override;
    // 1 while there are no types; else random, from 1 to 31999.
    int16_t UniqueId(FourCharCode type) override;
    // Ascending; nothing while there are no types.
    std::unique_ptr<LongArray> GetTypeList() override;
    // Mac Roman, in ascending order of ids; nothing for an absent type.
    std::unique_ptr<ObjectArray> GetResourceNameList(FourCharCode type) override;
    std::unique_ptr<ShortArray> GetResourceIds(FourCharCode type) override;
    void GetResourceName(String& name, FourCharCode type, int16_t id) override;
    void GetResourceNameOfHandle(String& name, ResourceHandle resource) override;

    TextEncoding GetBackEndKind() override { return TextEncoding::Mac; }

    bool IsReadOnly() const { return readOnly_; }
    bool IsChanged() const { return changed_; }

private:
    // Entry flags.
    static constexpr uint8_t kDataOnlyInBlock = 0x80;  // added or changed: kept at release
    static constexpr uint8_t kDataConverted = 0x40;
    static constexpr uint8_t kDataToRead = 0x20;
    static constexpr int32_t kNotInImage = -1;

    struct Entry {
        FourCharCode type = 0;
        std::array<uint8_t, 32> name{};
        int32_t size = 0;
        int16_t id = 0;
        uint16_t reserved = 0;
        int32_t dataOffset = kNotInImage;
        Handle block = nullptr;
        int16_t useCount = 0;
        uint8_t flags = 0;

        std::string_view Name() const;
        void SetName(std::string_view macText);
    };
    using IdIndex = std::map<int16_t, std::unique_ptr<Entry>>;

    struct ImageBytes {
        const uint8_t* data = nullptr;
        int32_t size = 0;
    };

    void ReadImage();
    // Locks a block image until UnlockImage.
    ImageBytes LockImage() const;
    void UnlockImage() const;
    bool CanChange() const { return valid_ && !readOnly_; }

    Entry* Find(FourCharCode type, int16_t id) const;
    Entry* FindByHandle(ResourceHandle resource) const;
    const IdIndex* IdsOf(FourCharCode type) const;
    // Takes the entry unless the type has one of that id already.
    void Insert(std::unique_ptr<Entry> entry);
    void RemoveEntry(FourCharCode type, int16_t id);
    void AddToLive(Entry* entry);
    void RemoveFromLive(Entry* entry);
    // The data of an opposite-order image in memory order.
    void ConvertData(FourCharCode type, uint8_t* data, int32_t size) const;
    // Appends the entry's record and data, from its block or from the old image, to `written`:
    // the offset of the data there, or nothing when memory runs out.
    std::optional<int32_t> AppendEntryRecord(Handle written, Entry& entry,
                                             const ImageBytes& old) const;
    int16_t FindName(FourCharCode type, TextRun name) const;

    Handle image_ = nullptr;
    const uint8_t* readOnlyImage_ = nullptr;
    int32_t readOnlySize_ = 0;
    mutable bool imageLockedHere_ = false;
    std::vector<Entry*> live_;
    bool readOnly_ = false;
    bool valid_ = false;
    bool changed_ = false;
    bool oppositeOrder_ = false;
    uint32_t version_ = kVersion;
    std::map<FourCharCode, IdIndex> index_;
};

}  // namespace kz
