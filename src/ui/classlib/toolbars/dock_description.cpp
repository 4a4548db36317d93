// A palette's dock description: its tool bar, commands and keys as a packed resource file in one
// handle, of which each user keeps a copy in the preferences file under the palette's name. A
// version stamp ties the copy to the class library's resources, so that a newer library's
// resources replace a stale copy.
#include <algorithm>
#include <array>

#include "api/engine_bridge.h"
#include "foundation/classlib/class_library.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/text/string.h"
#include "platform/toolbox/resources.h"
#include "ui/classlib/toolbars/dock_bar.h"
#include "ui/classlib/toolbars/floating_palette.h"
#include "ui/classlib/toolbars/item_group.h"
#include "ui/classlib/toolbars/tool_bar_row.h"

namespace kz {

namespace {

// A 'DOCK' resource holds a whole packed description as its bytes. 'XDVE' and 'XDOK' are read from
// inside such a packed file, and 'XPRF' is looked up by the palette's name among the library's
// resources.
constexpr FourCharCode kDescriptionType = "DOCK"_code;
constexpr FourCharCode kVersionType = "XDVE"_code;
constexpr FourCharCode kProfileType = "XPRF"_code;
constexpr FourCharCode kDockType = "XDOK"_code;
constexpr int16_t kVersionId = 0;
// Stands for a name lookup that found nothing and for an addition that failed.
constexpr int16_t kAnyId = -1;

// What a description holds when the library gives no profile for the palette.
constexpr std::array<FourCharCode, 17> kDescribedTypes = {
    "XCOM"_code, "XMBA"_code, "XKEY"_code, "XDOK"_code, "XBUT"_code, "XCHK"_code,
    "XRAD"_code, "XBAR"_code, "XDRP"_code, "XEDT"_code, "XMNU"_code, "XMBU"_code,
    "XTXT"_code, "XKLI"_code, "XCAT"_code, "XICO"_code, "XIC#"_code};

// A name that is not found yields no bytes. ReadProfile answers nothing for fewer than six bytes,
// so callers need no separate test for a missing profile.
ByteVector NamedBytes(ResourceFile& file, FourCharCode type, const String& name) {
    const int16_t id = file.GetResourceIdByStringName(type, name);
    return id == kAnyId ? ByteVector{} : CopyResourceBytes(file, type, id);
}

// Copies the resources of the type, from the highest index to the first, whose ids lie in the
// range; every one of them when `first` is kAllIds.
void CopyResources(ResourceFile& from, PackedResourceFile& to, FourCharCode type, int16_t first,
                   int16_t last) {
    // Resource indexes count from 1, so the loop ends after index 1.
    for (int32_t index = from.CountResources(type); index >= 1; --index) {
        ResourceHandle resource = from.GetIndResource(type, index, nullptr);
        if (resource == nullptr) continue;
        const int16_t id = from.GetResourceId(resource);
        // With first 128 and last 130 the ids 128, 129 and 130 are taken. Once `first` is kAllIds,
        // `last` plays no part.
        if (first == kAllIds || (id >= first && id <= last)) {
            Text255 name;
            from.GetResourceNameOfHandle(name, resource);
            const int32_t size = from.GetResourceSize(resource);
            // The pointer is good while the resource is locked, so AddResource has to run before
            // the unlocking.
            const Ptr data = from.LockResource(resource);
            // A resource that cannot be added is left out, and the copying goes on with the next
            // one.
            static_cast<void>(
                to.AddResource(type, id, name.IsEmpty() ? nullptr : &name, data, size));
            from.UnlockResource(resource);
        }
        // Resources outside the range were fetched as well, so the release stands outside the
        // test.
        from.ReleaseResource(resource);
    }
}

int32_t VersionOfDescription(PackedResourceFile& description) {
    return ReadDescriptionVersion(CopyResourceBytes(description, kVersionType, kVersionId));
}

// Replaces the preferences' copy of that name by the bytes of the handle, and writes the file.
// Answers why the copy could not be kept.
ResultCode StoreInPreferences(ResourceFile& preferences, const String& name, Handle description) {
    const int32_t size = HandleManager::GetHandleSize(description);
    // The lock lasts until both ways of storing are done, because the calls on the preferences in
    // between may move memory while `bytes` is still in use.
    const Ptr bytes = HandleManager::LockHandle(description);
    ResourceHandle stored = nullptr;
    const int16_t id = preferences.GetResourceIdByStringName(kDescriptionType, name);
    if (id != kAnyId) stored = preferences.GetResource(kDescriptionType, id, nullptr);
    bool added = true;
    // An existing copy is resized and overwritten in place, which keeps its id. When there is
    // none, or it cannot take the new size, the other branch adds a fresh resource.
    if (stored != nullptr && preferences.SetResourceSize(stored, size)) {
        std::copy_n(bytes, size, preferences.LockResource(stored));
        preferences.UnlockResource(stored);
        preferences.WriteResource(stored);
        preferences.ReleaseResource(stored);
    } else {
        // The old copy goes before the new one is added, or two resources would bear the same name
        // and a lookup could find the stale one.
        if (stored != nullptr) static_cast<void>(preferences.RemoveResource(stored));
        added = preferences.AddResource(kDescriptionType, kAnyId, &name, bytes, size) != kAnyId;
    }
    HandleManager::UnlockHandle(description);
    // The file is flushed even after a failed addition, since the old copy may have been removed
    // by then. The failed addition outranks the result of the flush.
    const ResultCode flushed = preferences.Flush();
    return added ? flushed : kAddResourceFailed;
}
}  // namespace

// Answers a handle that the caller owns. A finished 'DOCK' resource of that name in the file is
// taken as it is; otherwise one is packed from the single resources.
Handle FloatingPalette::BuildDockDescription(ResourceFile& file, const String& name) {
    const int16_t storedId = file.GetResourceIdByStringName(kDescriptionType, name);
    if (storedId != kAnyId) {
        if (ResourceHandle stored = file.GetResource(kDescriptionType, storedId, nullptr))
            return file.DetachResource(stored);
    }
    Handle description = HandleManager::NewEmptyHandle();
    // A missing profile and a profile without entries both lead to copying kDescribedTypes whole.
    const auto profile = ReadProfile(NamedBytes(file, kProfileType, name));
    {
        PackedResourceFile packed(description, PackedImage::Create);
        if (profile && !profile->entries.empty()) {
            // Entries are taken from the last to the first, and CopyResources likewise runs from
            // the highest index down, so the whole profile is copied in reverse.
            for (auto entry = profile->entries.rbegin(); entry != profile->entries.rend(); ++entry)
                CopyResources(file, packed, entry->type, entry->firstId, entry->lastId);
        } else {
            for (const FourCharCode type : kDescribedTypes)
                CopyResources(file, packed, type, kAllIds, kAllIds);
        }
        // The stamp is written in the machine's order because ReadDescriptionVersion reads it so.
        // Without a profile it is 0, yet LoadDockDescription still takes such a copy as stale, as
        // it demands a profile.
        ByteWriter version(kNativeOrder);
        version.I32(profile ? profile->version : 0);
        static_cast<void>(packed.AddResource(kVersionType, kVersionId, nullptr,
                                             version.View().data(),
                                             static_cast<int32_t>(version.Size())));
        DiscardResult(packed.Flush(),
                      "a description the memory cannot hold stays empty: it shows no rows, and "
                      "having no version it is built again at the next load");
    }
    return description;
}

// Takes the user's copy when its stamp is current, otherwise builds a description and stores it,
// then loads commands, keys and dock from the result. Without the library's resources it leaves
// the palette as it was.
void FloatingPalette::LoadDockDescription(const String& name) {
    if (ApplicationResources == nullptr) return;
    ResourceFile* preferences = TheBridge != nullptr ? TheBridge->OpenPreferencesFile() : nullptr;
    Handle description = nullptr;
    if (preferences != nullptr) {
        const int16_t id = preferences->GetResourceIdByStringName(kDescriptionType, name);
        ResourceHandle stored =
            id != kAnyId ? preferences->GetResource(kDescriptionType, id, nullptr) : nullptr;
        // Detaching passes the handle to this method, so that it outlives the closing of the
        // preferences file and must be either kept or disposed of here.
        if (stored != nullptr) description = preferences->DetachResource(stored);
        if (description != nullptr) {
            const auto profile = ReadProfile(NamedBytes(*ApplicationResources, kProfileType, name));
            PackedResourceFile copy(description, PackedImage::Read);
            // The stamps must be equal: with a profile of version 7, copies stamped 6 and 8 are
            // both replaced. The stamp must also be present, because missing bytes read as version
            // 0 and would match a profile of version 0.
            const bool current = profile && copy.HasResource(kVersionType, kVersionId) &&
                                 VersionOfDescription(copy) == profile->version;
            if (!current) {
                HandleManager::DisposeHandle(description);
                description = nullptr;
            }
        }
    }
    if (description == nullptr) {
        description = BuildDockDescription(*ApplicationResources, name);
        if (preferences != nullptr) {
            DiscardResult(StoreInPreferences(*preferences, name, description),
                          "the palette works from the description it built, and builds it again "
                          "at the next load when the preferences could not keep it");
        }
    }
    // Balances the opening above, on the path that used the stored copy as well as on the one that
    // built a new one.
    if (preferences != nullptr) TheBridge->ClosePreferencesFile();

    // The earlier description is given up once its successor is at hand; from here the palette
    // owns the new handle and its destructor disposes of it.
    if (dockDescription_ != nullptr) HandleManager::DisposeHandle(dockDescription_);
    dockDescription_ = description;
    PackedResourceFile packed(description, PackedImage::Read);
    // Commands, keys and dock are found as the first resource of their type, whatever its id,
    // since a packed description serves a single palette.
    LoadCommands(packed, packed.GetIndResourceId("XCOM"_code, 1));
    LoadKeys(packed, packed.GetIndResourceId("XKEY"_code, 1));
    GdiPort* port = GetPort();
    static_cast<void>(LoadDock(port, &packed, packed.GetIndResourceId(kDockType, 1)));
    if (port != nullptr) ReleasePort();
}

// Writes the present arrangement into the description in memory, then copies that to the
// preferences. When the preferences cannot be opened it answers kNotAvailable, though the
// description in memory already holds the new state.
ResultCode FloatingPalette::SaveDockDescription(const String& name) {
    if (dockDescription_ == nullptr) return kResourceNotFound;
    {
        PackedResourceFile packed(dockDescription_, PackedImage::Read);
        const auto dockId = static_cast<int16_t>(GetId());
        ResourceHandle dock = packed.GetResource(kDockType, dockId, nullptr);
        if (dock == nullptr) return kResourceNotFound;
        std::vector<int16_t> ids;
        // This order of sides becomes the order of the stored ids: a top row 130, a left row 128
        // and a floating row 129 are listed as 130, 128, 129.
        for (DockSide side : {DockSide::Top, DockSide::Bottom, DockSide::Left, DockSide::Right,
                              DockSide::Floating}) {
            for (ToolBarRow* row : RowsOn(side)) {
                // The dock bar stays out of the id list, but its state is saved like that of the
                // other rows.
                if (row != GetDockBar()) ids.push_back(row->GetResourceId());
                row->SaveState(packed);
            }
        }
        // The ids are written straight into the locked resource, so its size and its stored row
        // count stay the same.
        const auto bytes = std::span(reinterpret_cast<uint8_t*>(packed.LockResource(dock)),
                                     static_cast<size_t>(packed.GetResourceSize(dock)));
        static_cast<void>(RewriteDockRowIds(bytes, ids));
        packed.UnlockResource(dock);
        packed.WriteResource(dock);
        packed.ReleaseResource(dock);
        if (GetStatusGroup() != nullptr) GetStatusGroup()->SaveState(packed);
        // StoreInPreferences copies the raw bytes of the handle, so the changes have to be flushed
        // into it first.
        if (const ResultCode packedUp = packed.Flush(); packedUp != kNoError) return packedUp;
    }
    ResourceFile* preferences = TheBridge != nullptr ? TheBridge->OpenPreferencesFile() : nullptr;
    if (preferences == nullptr) return kNotAvailable;
    const ResultCode stored = StoreInPreferences(*preferences, name, dockDescription_);
    TheBridge->ClosePreferencesFile();
    return stored;
}

}  // namespace kz
