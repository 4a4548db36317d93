// The class library's one way to containers of resources: a resource file of the Toolbox layer, the
// resources of a module, or a packed set of resources in one handle. The back end is chosen when
// the object is made; the operations are the same for all.
//
// Types are four-character codes; ids are signed 16-bit numbers, and -1 as an id means none, or
// asks the back end to choose one. A resource handle is meaningful only to the back end that gave
// it. An out flag (`found`) may be null. Names are Mac Roman in a back end of kind Mac and in the
// Windows code page in one of kind Windows, as GetBackEndKind says; 'STR ' and 'STR#' texts are
// always Mac Roman.
//
// Nothing here yields, and nothing tells the user anything: an absent resource gives null, -1, 0 or
// false as each operation says.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/classlib/arrays/array_declarations.h"
#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/text_encoding.h"
#include "platform/byte_io.h"
#include "platform/byte_swapper.h"
#include "platform/four_char_code.h"
#include "platform/handle.h"
#include "platform/pstring.h"

namespace kz {

class String;

using ResourceHandle = Handle;

// Converts resource data of another byte order in place; true when it has done so.
using ResourceSwapProc = bool (*)(SwapDirection direction, FourCharCode type, int32_t length,
                                  uint8_t* data);

// What Flush answers besides 0.
constexpr int32_t kPackedFlushNoMemory = 100;
constexpr int32_t kPackedFileInvalid = 400;
constexpr int32_t kResourceFileNotOpen = 401;

class ResourceFile : public BaseObject {
public:
    // A back end that keeps the cached list frees it with everything else it holds.
    ~ResourceFile() override = default;

    // Changing ---------------------------------------------------------------------------------

    // Adds a copy of the bytes, or a resource of that size with undefined contents when `data` is
    // null. Answers the id used, -1 on failure.
    virtual int16_t AddResource(FourCharCode type, int16_t id, const String* name, const void* data,
                                int32_t size) = 0;
    virtual bool RemoveResource(ResourceHandle resource) = 0;
    // False when it is absent.
    virtual bool RemoveResourceById(FourCharCode type, int16_t id) = 0;
    virtual bool RemoveNamedResourceS(FourCharCode type, const String& name) = 0;
    // False at the first that cannot be removed.
    virtual bool RemoveResourcesOfType(FourCharCode type) = 0;
    virtual void SetResourceName(FourCharCode type, int16_t id, const String& name) = 0;
    // Resizes the data and marks the resource changed; false when that cannot be done.
    virtual bool SetResourceSize(ResourceHandle resource, int32_t size) = 0;
    // Marks the data as changed, so that the next Flush writes it.
    virtual void WriteResource(ResourceHandle resource) = 0;
    // Writes the changes back.
    [[nodiscard]] virtual ResultCode Flush() = 0;

    // Getting ----------------------------------------------------------------------------------

    // The resource's data in memory, or null.
    virtual ResourceHandle GetResource(FourCharCode type, int16_t id, uint8_t* found) = 0;
    // Indexes count from 1.
    virtual ResourceHandle GetIndResource(FourCharCode type, int32_t index, uint8_t* found) = 0;
    // By name: a C string of Windows text, or a Pascal string of Mac text.
    virtual ResourceHandle GetResourceByCStringName(FourCharCode type, const char* name,
                                                    uint8_t* found) = 0;
    virtual ResourceHandle GetResourceByPascalName(FourCharCode type, PStringView name,
                                                   uint8_t* found) = 0;
    // A text that is exactly the decimal form of a 16-bit number is an id, any other a name.
    virtual ResourceHandle GetResourceNamedByNumber(FourCharCode type, const String& text,
                                                    uint8_t* found) = 0;
    // Frees the data kept in memory.
    virtual void ReleaseResource(ResourceHandle resource) = 0;
    virtual void ReleaseResourceById(FourCharCode type, int16_t id) = 0;
    // A plain handle with the data that the caller owns from then on, or null.
    virtual Handle DetachResource(ResourceHandle resource) = 0;

    virtual Ptr LockResource(ResourceHandle resource) = 0;
    virtual void UnlockResource(ResourceHandle resource) = 0;
    virtual int32_t GetResourceSize(ResourceHandle resource) = 0;
    // The size in the container, without reading the data; 0 when absent.
    virtual int32_t GetResourceSizeById(FourCharCode type, int16_t id) = 0;

    // Asking ------------------------------------------------------------------------------------

    virtual bool IsOpen() = 0;
    virtual bool HasResource(FourCharCode type, int16_t id) = 0;
    virtual int32_t CountResources(FourCharCode type) = 0;
    virtual int16_t GetResourceId(ResourceHandle resource) = 0;
    // -1 when there is none.
    virtual int16_t GetIndResourceId(FourCharCode type, int32_t index) = 0;
    virtual int16_t GetResourceIdByPascalName(FourCharCode type, PStringView name) = 0;
    virtual int16_t GetResourceIdByCStringName(FourCharCode type, const char* name) = 0;
    virtual int16_t GetResourceIdByStringName(FourCharCode type, const String& name) = 0;
    // An id that the type does not use.
    virtual int16_t UniqueId(FourCharCode type) = 0;
    // The types present, or null when the container cannot say. The caller owns the array.
    virtual std::unique_ptr<LongArray> GetTypeList() = 0;
    // One text for each resource of the type holding its name, empty for a resource without one.
    virtual std::unique_ptr<ObjectArray> GetResourceNameList(FourCharCode type) = 0;
    virtual std::unique_ptr<ShortArray> GetResourceIds(FourCharCode type) = 0;
    // Empty when there is no name.
    virtual void GetResourceName(String& name, FourCharCode type, int16_t id) = 0;
    virtual void GetResourceNameOfHandle(String& name, ResourceHandle resource) = 0;

    // The container that plain Toolbox calls use: MakeCurrent makes it this one, and each
    // RestoreCurrent undoes the latest MakeCurrent not yet undone. Both do nothing here.
    virtual void MakeCurrent() {}
    virtual void RestoreCurrent() {}
    // The code page of names and of texts that are not in 'STR ' and 'STR#' resources.
    virtual TextEncoding GetBackEndKind() = 0;
    // Answers the procedure it replaces. Only a packed file calls it.
    ResourceSwapProc SetSwapProc(ResourceSwapProc procedure);

    // Texts of 'STR ' and 'STR#' resources --------------------------------------------------------

    // Clears `text`. An index above 0 reads that item of the 'STR#' list, which stays in memory
    // until another list is asked for; 0 or below reads the 'STR ' resource of that id. A missing
    // list or item leaves `text` empty.
    void GetStringListItem(String& text, int16_t listId, int16_t index);
    // A text that begins with a colon refers to an item, as ":list,index", or to a 'STR ' as ":id";
    // any other is the text itself, in the code page of the back end.
    void ResolveStringRef(String& text, PStringView reference);
    // An index above 0 reads an item of the 'STR#' list of that name, else the 'STR ' of that name.
    void GetNamedStringListItem(String& text, const String& name, int16_t index);

    // One Text255 for each text of a list, after the elements already there; nothing for a
    // missing list. The appending stops when memory runs out.
    void AppendStringList(int16_t listId, ObjectArray& texts);
    void GetStringList(int16_t listId, ObjectArray& texts);
    // A name that no list bears only empties the array.
    void GetNamedStringList(const String& name, ObjectArray& texts);
    // Null for a missing list, and for one without texts.
    std::unique_ptr<ObjectArray> NewStringList(int16_t listId);
    std::unique_ptr<ObjectArray> NewNamedStringList(const String& name);
    // Stores the first 32767 texts (Mac Roman, each cut to 255 characters; an empty slot as an
    // empty text) as the 'STR#' of that id, in place of one there, or under an id of the back
    // end's choice for -1. Answers the id, or -1 with any old list kept.
    int16_t PutStringList(const ObjectArray& texts, int16_t listId, const String* name);

protected:
    ResourceFile() = default;

    ResourceSwapProc SwapProc() const { return swapProc_; }
    // For a back end that changes what its handles stand for, or that lets one go.
    void ForgetCachedStringList();
    void ForgetIfCached(ResourceHandle resource) {
        if (resource != nullptr && resource == cachedStringList_) ForgetCachedStringList();
    }

private:
    ResourceSwapProc swapProc_ = nullptr;
    ResourceHandle cachedStringList_ = nullptr;
    int16_t cachedStringListId_ = -1;
};

// A copy of a resource's bytes, so that no lock outlives the read; empty when it is missing.
// `found` goes to the look-up.
ByteVector CopyResourceBytes(ResourceFile& file, FourCharCode type, int16_t id,
                             uint8_t* found = nullptr);

// The id that a text stands for when it is exactly the decimal form of a 16-bit number.
std::optional<int16_t> ResourceIdOfText(const String& text);

}  // namespace kz
