// Strings in resources, in plain handles, and as paths.
#include <algorithm>
#include <cstring>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/text/text_paths.h"
#include "platform/toolbox/standard_types.h"

namespace kz {
namespace {

// The id that a name gives, when there is a name.
int16_t ChosenId(ResourceFile& file, FourCharCode type, int16_t id, const String* name) {
    // A given name wins and the id passed in is then ignored. The callers take -1 as the sign that
    // no id was found.
    return name != nullptr ? file.GetResourceIdByStringName(type, *name) : id;
}

// Stores the bytes as the resource: in place of an existing one, or as a new one.
int16_t SaveResource(ResourceFile& file, FourCharCode type, int16_t id, const String* name,
                     const std::string& bytes) {
    id = ChosenId(file, type, id, name);
    const int32_t size = static_cast<int32_t>(bytes.size());
    // An id of -1 goes straight to AddResource, as does an id that has no resource of this type
    // yet.
    if (id != -1 && file.HasResource(type, id)) {
        const ResourceHandle resource = file.GetResource(type, id, nullptr);
        // The resource gets its new size before it is locked, so the pointer for the copy belongs
        // to the block as it finally is. When either call fails the function returns -1 before any
        // byte is copied.
        if (resource == nullptr || !file.SetResourceSize(resource, size)) return -1;
        if (size > 0) std::memcpy(file.LockResource(resource), bytes.data(), bytes.size());
        file.UnlockResource(resource);
        file.WriteResource(resource);
        return id;
    }
    return file.AddResource(type, id, name, bytes.data(), size);
}

}  // namespace

// Replaces the text with the bytes of a kTextType resource, read as Mac characters. The old text
// goes first, so when nothing can be loaded the string is empty but not null.
int16_t String::LoadText(ResourceFile& file, int16_t id, const String* name) {
    ClearText();
    SetNull(false);
    id = ChosenId(file, kTextType, id, name);
    if (id == -1) return -1;
    const ResourceHandle resource = file.GetResource(kTextType, id, nullptr);
    // Returns 0 here as well as after a load; -1 is kept for the case where there is no id to look
    // up.
    if (resource == nullptr) return 0;
    const int32_t size = file.GetResourceSize(resource);
    // The bytes must be taken over while the resource is locked, since the pointer is only good
    // until UnlockResource.
    SetBytes(file.LockResource(resource), 0, size, Mac);
    file.UnlockResource(resource);
    return 0;
}

void String::LoadStr(ResourceFile& file, int16_t id, const String* name) {
    ClearText();
    SetNull(false);
    id = ChosenId(file, kStringType, id, name);
    // A single string goes through the same call as a list item, with index 0.
    if (id != -1) file.GetStringListItem(*this, id, 0);
}

void String::LoadFromStringList(ResourceFile& file, int16_t listId, int16_t index,
                                const String* name) {
    ClearText();
    SetNull(false);
    listId = ChosenId(file, kStringListType, listId, name);
    if (listId != -1) file.GetStringListItem(*this, listId, index);
}

void String::AppendStrResource(ResourceFile& file, int16_t id, const String* name) {
    // LoadStr clears its target first, so loading straight into this string would lose the text
    // that is to be extended. The scratch text holds 255 characters, which is the most that one
    // call can append.
    Text255 text;
    text.LoadStr(file, id, name);
    AppendText(text);
}

void String::AppendStringListItem(ResourceFile& file, int16_t listId, int16_t index,
                                  const String* name) {
    Text255 text;
    text.LoadFromStringList(file, listId, index, name);
    AppendText(text);
}

int16_t String::SaveText(ResourceFile& file, int16_t id, const String* name) const {
    // The characters are stored bare: the size of the resource is the only record of their number,
    // and LoadText relies on it.
    return SaveResource(file, kTextType, id, name, ToBytes(Mac));
}

int16_t String::SaveStr(ResourceFile& file, int16_t id, const String* name) const {
    const PString255 text = ToPascal(Mac);
    // Stores the length byte in front of the characters, hence size() + 1: "abc" becomes four
    // bytes, 3 and then the three letters.
    return SaveResource(file, kStringType, id, name,
                        std::string(reinterpret_cast<const char*>(text.Stored()), text.size() + 1));
}

void String::SetFromHandle(Handle handle, TextEncoding encoding) {
    ClearText();
    SetNull(false);
    // A null handle gives an empty string that is not null.
    if (handle == nullptr) return;
    if (encoding == Own) encoding = encoding_;
    int32_t size = HandleManager::GetHandleSize(handle);
    // The lock state is noted so that a handle the caller had already locked stays locked on
    // return.
    const bool wasLocked = HandleManager::IsLocked(handle);
    const Ptr bytes = HandleManager::LockHandle(handle);
    if (encoding == Wide) {
        constexpr int32_t kUnit = sizeof(char16_t);
        char16_t last = 0;
        // Copied out rather than read through a char16_t pointer, because the bytes need not be
        // aligned for one. A handle of 8 bytes that ends in a zero unit shrinks to 6 here, which
        // makes 3 characters.
        if (size >= kUnit) std::memcpy(&last, bytes + size - kUnit, kUnit);
        if (size >= kUnit && last == 0) size -= kUnit;
        SetText({bytes, size / kUnit, Wide});
    } else {
        // One closing zero is dropped at most; further zeros count as text.
        if (size > 0 && bytes[size - 1] == 0) --size;
        SetText({bytes, size, encoding == Mac ? Mac : Windows});
    }
    if (!wasLocked) HandleManager::UnlockHandle(handle);
}

// Replaces the whole contents of the handle, which stays the caller's. The result is false for a
// null handle or when the resize fails.
bool String::WriteToHandle(Handle handle, TextEncoding encoding, Terminator terminator) const {
    if (handle == nullptr) return false;
    if (encoding == Own) encoding = encoding_;
    std::string bytes;
    if (encoding == Wide) {
        const std::u16string text = ToWide();
        bytes.assign(reinterpret_cast<const char*>(text.data()), 2 * text.size());
        // A wide terminator is one full unit, so two zero bytes.
        if (terminator == Terminator::Add) bytes.append(2, '\0');
    } else {
        bytes = ToBytes(encoding == Mac ? Mac : Windows);
        if (terminator == Terminator::Add) bytes.push_back('\0');
    }
    if (!HandleManager::SetHandleSize(handle, static_cast<int32_t>(bytes.size()))) return false;
    // The handle is dereferenced only after the resize, because that may have moved the block.
    if (!bytes.empty()) std::memcpy(*handle, bytes.data(), bytes.size());
    return true;
}

// On success the caller owns the new handle. When the text cannot be written the handle is
// disposed of here, so a null result leaves nothing to release.
Handle String::NewHandleFromText(TextEncoding encoding, Terminator terminator) const {
    const Handle handle = HandleManager::NewEmptyHandle();
    if (handle == nullptr) return nullptr;
    if (!WriteToHandle(handle, encoding, terminator)) {
        HandleManager::DisposeHandle(handle);
        return nullptr;
    }
    return handle;
}

// Paths ------------------------------------------------------------------------------------------

void FileNameOf(const String& path, String& destination, Extension extension) {
    const std::string text = path.ToBytes(TextEncoding::Windows);
    if (text.empty()) {
        destination.Clear();
        return;
    }
    const size_t slash = text.rfind('\\');
    if (slash == std::string::npos) {
        // Without a backslash the path is already a bare name and is copied as it stands,
        // extension included.
        destination.Assign(path);
        return;
    }
    size_t end = text.size();
    if (extension == Extension::Strip && slash != 0) {
        const size_t point = text.rfind('.');
        // Only a point after the last backslash starts an extension. A folder name such as a.b in
        // C:\a.b\file therefore does not cut the result short.
        if (point != std::string::npos && point > slash) end = point;
    }
    // For C:\dir\report.txt the backslash is at 6 and the last point at 13. With Strip the six
    // characters from 7 on remain, "report"; otherwise it is "report.txt".
    const std::string name = text.substr(slash + 1, end - slash - 1);
    destination.SetBytes(name.data(), 0, static_cast<int32_t>(name.size()), TextEncoding::Windows);
}

void FolderOf(const String& path, String& destination) {
    const std::string text = path.ToBytes(TextEncoding::Windows);
    const size_t slash = text.rfind('\\');
    if (text.empty() || slash == std::string::npos) {
        destination.Clear();
        return;
    }
    // The backslash itself is left out: C:\dir\report.txt gives C:\dir, and C:\report.txt gives C:
    // alone.
    destination.SetBytes(text.data(), 0, static_cast<int32_t>(slash), TextEncoding::Windows);
}

}  // namespace kz
