/*
 * Reads and writes settings as raw resource bytes, with thin typed functions on top for longs,
 * strings and rectangles. Reads end in WithStoredPreference, which finds the resource, lends it to
 * a callback and leaves it purgeable; writes end in StoreInPreferenceFile or StoreInStructure. The
 * preference file is opened for each access through PreferenceFileUse and shared by a count, so an
 * outer opening spares the inner ones the disk work. The structure is not opened here: its calls
 * only need a file that is already open.
 */
#include "shell/preferences.h"

#include <array>
#include <cstdlib>
#include <cstring>

#include "editors/users/current_user.h"
#include "foundation/memory/handles.h"
#include "platform/pstring.h"
#include "platform/toolbox/files.h"
#include "shell/resources/companion_files.h"
#include "shell/resources/res_file.h"
#include "shell/win32/native_windows.h"

namespace kz {
namespace {

// Opens the preference file and makes it current for as long as it lives; then the file that was
// current before is current again.
class PreferenceFileUse {
public:
    // OpenPreferenceFile puts the current resource file back before it returns, even when the file
    // was already open, so the file has to be selected here.
    PreferenceFileUse() : opened_(OpenPreferenceFile()) {
        if (opened_) toolbox::UseResourceFile(PreferenceFileRef);
    }
    // An opening that failed was not counted, so closing it would take away somebody else's count.
    ~PreferenceFileUse() {
        if (opened_) ClosePreferenceFile();
    }
    PreferenceFileUse(const PreferenceFileUse&) = delete;
    PreferenceFileUse& operator=(const PreferenceFileUse&) = delete;

    bool Opened() const { return opened_; }

private:
    // Must stay the first member: it is built before the file is opened, and destroyed after the
    // destructor's body has closed it, so it records and restores the caller's current file.
    CurrentResourceFileScope restore_;
    bool opened_;
};

bool StructureStoreAvailable() {
    return ResFileOpenCount() > 0;
}

// Hands the stored resource to `use` and answers what it answers, or why there is none. The
// resource is left purgeable.
template <typename Use>
ResultCode WithStoredPreference(FourCharCode type, int16_t id, PreferenceStore store, Use use) {
    if (store == PreferenceStore::Structure) {
        if (!StructureStoreAvailable()) return kPreferenceStoreMissing;
        const Handle resource = ResFileGetResource(type, id);
        if (resource == nullptr) return kNoSuchPreference;
        const ResultCode result = use(resource);
        ResFileMarkPurgeable(resource);
        return result;
    }
    // Has to outlive the call of `use`, because closing a resource file disposes of the resources
    // loaded from it.
    const PreferenceFileUse opening;
    if (!opening.Opened()) return kPreferenceStoreMissing;
    // The chain goes on past the preference file, so the program's own resources supply defaults.
    const Handle resource = toolbox::GetResource(type, id);
    if (resource == nullptr) return kNoSuchPreference;
    toolbox::LoadResource(resource);
    // A resource can be listed and still have no data in memory after a failed load. Its handle
    // then points to null, which counts as a missing preference.
    const ResultCode result = *resource == nullptr ? kNoSuchPreference : use(resource);
    toolbox::MakeHandlePurgeable(resource);
    return result;
}

// Answers an empty owner when memory runs out. Empty data gives a valid handle of length 0, and
// the copy is skipped because an empty span may have a null pointer.
OwnedHandle NewHandleHolding(ByteSpan data) {
    OwnedHandle handle(NewHandleChecked(static_cast<int32_t>(data.size())));
    if (handle && !data.empty()) std::memcpy(*handle, data.data(), data.size());
    return handle;
}

// Only the preference file is ever changed: a value that another file of the chain supplies is
// overridden by a new resource here.
ResultCode StoreInPreferenceFile(FourCharCode type, int16_t id, ByteSpan data) {
    const PreferenceFileUse opening;
    if (!opening.Opened()) return kPreferenceStoreMissing;

    // Looks in the current file only, which `opening` has made the preference file; a search along
    // the whole chain could find and change a default of the program.
    if (const Handle resource = toolbox::GetResourceInCurrentFile(type, id)) {
        toolbox::LoadResource(resource);
        ResultCode result = toolbox::ResourceError();
        // The size is set before the copy, so that a longer value has room and a shorter one
        // leaves no old bytes at the end. If this fails, the resource is not marked as changed and
        // nothing is written.
        if (result == kNoError)
            result = SetHandleSizeChecked(resource, static_cast<int32_t>(data.size()));
        if (result == kNoError) {
            if (!data.empty()) std::memcpy(*resource, data.data(), data.size());
            toolbox::MarkResourceChanged(resource);
            result = toolbox::ResourceError();
        }
        if (result == kNoError) {
            toolbox::UpdateResourceFile(PreferenceFileRef);
            result = toolbox::ResourceError();
        }
        toolbox::MakeHandlePurgeable(resource);
        return result;
    }

    OwnedHandle fresh = NewHandleHolding(data);
    if (!fresh) return kMemoryFull;
    toolbox::AddResource(fresh.get(), type, id);
    // Until the file has accepted the resource, `fresh` still owns the handle and frees it on this
    // return. After that the resource file owns it, hence the release below.
    if (const ResultCode refused = toolbox::ResourceError(); refused != kNoError) return refused;
    const Handle added = fresh.release();
    toolbox::UpdateResourceFile(PreferenceFileRef);
    const ResultCode result = toolbox::ResourceError();
    toolbox::MakeHandlePurgeable(added);
    return result;
}

ResultCode StoreInStructure(FourCharCode type, int16_t id, ByteSpan data) {
    if (!StructureStoreAvailable()) return kPreferenceStoreMissing;
    OwnedHandle fresh = NewHandleHolding(data);
    if (!fresh) return kMemoryFull;
    if (const ResultCode refused = ResFileAddResource(fresh.get(), type, id); refused != kNoError) {
        return refused;
    }
    // From here on the handle belongs to the structure's file; freeing it as well would leave that
    // file with a dangling resource.
    const Handle added = fresh.release();
    // The file that took the resource is the one to write, whichever of the open files it is.
    const ResultCode result = ResFileUpdateFile(ResFileHomeFile(added));
    ResFileMarkPurgeable(added);
    return result;
}

// Id -1 selects the structure, 0 and 128 the preference file.
PreferenceStore StoreOfId(int16_t id) {
    return id < 0 ? PreferenceStore::Structure : PreferenceStore::PreferenceFile;
}

// User 0 has -1, so that the rectangle never lands in the preference file.
int16_t UserRectId() {
    // User 3 and user -3 both get -3, and user 1 gets -1 like user 0.
    const int user = CurrentUserNumber;
    return static_cast<int16_t>(user == 0 ? -1 : -std::abs(user));
}

}  // namespace

// Only the first opening touches the disk; later ones just count. A failure leaves the count at 0,
// so the next call tries again.
bool OpenPreferenceFile() {
    if (PreferenceFileOpenCount == 0) {
        if (PreferenceFile.name.empty()) return false;
        // Opening a resource file makes it the current one; this undoes that for the caller.
        const CurrentResourceFileScope restore;
        PreferenceFileRef = OpenRsrResourceFile(PreferenceFile.name, PreferenceFile.folder,
                                                FilePermission::WhateverIsAllowed);
        if (PreferenceFileRef == kNoResourceFile) return false;
    }
    ++PreferenceFileOpenCount;
    return true;
}

// With a count of 2 the first call only lowers it to 1, and the second closes the file. A call at
// 0 does nothing. The reference is already reset when the file is being closed.
void ClosePreferenceFile() {
    if (PreferenceFileOpenCount == 0 || --PreferenceFileOpenCount > 0) return;
    const CurrentResourceFileScope restore;
    toolbox::CloseResourceFile(std::exchange(PreferenceFileRef, kNoResourceFile));
}

ResultCode GetPreferenceData(FourCharCode type, int16_t id, MutableByteSpan buffer,
                             PreferenceStore store) {
    return WithStoredPreference(type, id, store, [&](Handle resource) {
        const std::span<uint8_t> stored = HandleBytes(resource);
        // Tested before the copy, so a short resource leaves the buffer untouched. A longer one is
        // accepted and only its beginning is copied, which GetPreferenceString relies on to read
        // the length byte alone.
        if (stored.size() < buffer.size()) return kPreferenceTooShort;
        if (!buffer.empty()) std::memcpy(buffer.data(), stored.data(), buffer.size());
        return kNoError;
    });
}

ResultCode SetPreferenceData(FourCharCode type, int16_t id, ByteSpan data, PreferenceStore store) {
    return store == PreferenceStore::Structure ? StoreInStructure(type, id, data)
                                               : StoreInPreferenceFile(type, id, data);
}

OwnedHandle GetPreferenceHandle(FourCharCode type, int16_t id, PreferenceStore store) {
    OwnedHandle copy;
    const auto copyOut = [&](Handle resource) {
        // The resource itself is purgeable and goes away with its file, so the caller gets a
        // separate copy.
        copy.reset(toolbox::CopyHandle(resource));
        return copy ? kNoError : kMemoryFull;
    };
    DiscardResult(WithStoredPreference(type, id, store, copyOut),
                  "a preference that is absent or cannot be copied gives no handle");
    return copy;
}

ResultCode SetPreferenceHandle(FourCharCode type, int16_t id, Handle data, PreferenceStore store) {
    if (data == nullptr) return kEmptyHandle;
    const ScopedHandleState restore(data);
    // HandleBytes gives a plain pointer into the block. Storing allocates memory before it copies,
    // which could move an unlocked block and leave that pointer stale.
    toolbox::LockHandle(data);
    return SetPreferenceData(type, id, HandleBytes(data), store);
}

// The fallback stands in for every failure: no store, no resource, or one shorter than 4 bytes.
// The bytes are in the machine's own order, just as SetPreferenceLong writes them.
int32_t GetPreferenceLong(FourCharCode type, int16_t id, int32_t fallback) {
    std::array<uint8_t, sizeof(int32_t)> bytes{};
    if (GetPreferenceData(type, id, bytes, StoreOfId(id)) != kNoError) return fallback;
    int32_t value = 0;
    std::memcpy(&value, bytes.data(), bytes.size());
    return value;
}

ResultCode SetPreferenceLong(FourCharCode type, int16_t id, int32_t value) {
    std::array<uint8_t, sizeof(int32_t)> bytes{};
    std::memcpy(bytes.data(), &value, bytes.size());
    return SetPreferenceData(type, id, bytes, StoreOfId(id));
}

ResultOr<PString255> GetPreferenceString(FourCharCode type, int16_t id) {
    std::array<uint8_t, 256> bytes{};
    // Reads in two steps, since the length is not known beforehand. For "abc" the first read gets
    // the length byte 3, the second gets 3 + 1 = 4 bytes. A resource shorter than its length byte
    // claims fails with kPreferenceTooShort. The longest string, 255 characters, just fills the
    // array.
    ResultCode code = GetPreferenceData(type, id, MutableByteSpan(bytes.data(), 1), StoreOfId(id));
    if (code == kNoError) {
        code = GetPreferenceData(type, id, MutableByteSpan(bytes.data(), bytes[0] + 1u),
                                 StoreOfId(id));
    }
    if (code != kNoError) return Failure{code};
    return PString255(PStringView::At(bytes.data()));
}

ResultCode SetPreferenceString(FourCharCode type, int16_t id, PStringView value) {
    std::array<uint8_t, kMaxPStringLength + 1> bytes{};
    const PStringRef stored(bytes.data(), kMaxPStringLength);
    stored.Assign(value);
    // Stores the length byte and the characters in use, not the whole buffer: 4 bytes for "abc", 1
    // for an empty string.
    return SetPreferenceData(type, id, ByteSpan(bytes.data(), stored.size() + 1), StoreOfId(id));
}

Rect GetUserRectPreference(FourCharCode type) {
    // The rectangle is stored as its bare memory image, so its size is part of the stored format.
    static_assert(sizeof(Rect) == 8);
    std::array<uint8_t, sizeof(Rect)> bytes{};
    if (GetPreferenceData(type, UserRectId(), bytes, PreferenceStore::Structure) != kNoError) {
        return DefaultUserRect;
    }
    Rect rect;
    std::memcpy(&rect, bytes.data(), bytes.size());
    return rect;
}

ResultCode SetUserRectPreference(FourCharCode type, WindowRecord* window) {
    const Rect rect = GetWindowRestoredRect(window);
    std::array<uint8_t, sizeof(Rect)> bytes{};
    std::memcpy(bytes.data(), &rect, bytes.size());
    return SetPreferenceData(type, UserRectId(), bytes, PreferenceStore::Structure);
}

}  // namespace kz
