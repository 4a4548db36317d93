#include "ui/toolkit/pictures/picture_library.h"

#include <cstring>
#include <map>

#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "language/text/collation.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/resources/res_file.h"

namespace kz {
namespace {

constexpr FourCharCode kPictureType = "PICT"_code;
constexpr int kTrailerSize = 6;
constexpr int kFlushWeight = 4;

bool SameName(PStringView a, PStringView b) {
    return CompareNamePStrings(a, b) == TextOrder::Equal;
}

// Resource calls on the structure's own file.
class [[nodiscard]] InStructure {
public:
    InStructure() : scope_(StructureResourceFile) {}

private:
    CurrentResFileScope scope_;
};

Handle StructurePicture(int16_t id) {
    if (StructureResourceFile == kNoResFile) return nullptr;
    const InStructure file;
    return ResFileGetResource(kPictureType, id);
}

// Replaces or adds the list in the structure, written at once.
ResultCode WriteLibraryList(const PictureIndex& index) {
    const ByteVector bytes = EncodePictureIndex(index);
    const InStructure file;
    if (Handle stored = ResFileGetResource(kPictureIndexType, kPictureIndexId)) {
        if (const ResultCode code =
                toolbox::SetHandleSize(stored, static_cast<int32_t>(bytes.size()))) {
            return code;
        }
        std::memcpy(*stored, bytes.data(), bytes.size());
        return MarkResourceChanged(stored, FileUpdate::Now);
    }
    Handle added = NewHandleFrom(bytes);
    if (added == nullptr) return kMemoryFull;
    if (const ResultCode code = ResFileAddResource(added, kPictureIndexType, kPictureIndexId)) {
        toolbox::DisposeHandle(added);
        return code;
    }
    return MarkResourceChanged(added, FileUpdate::Now);
}

ResultCode ReplacePicture(Handle picture, ByteSpan data) {
    if (const ResultCode code =
            toolbox::SetHandleSize(picture, static_cast<int32_t>(data.size()))) {
        return code;
    }
    std::memcpy(*picture, data.data(), data.size());
    const ResultCode code = MarkResourceChanged(picture, FileUpdate::Later);
    ResFileMarkPurgeable(picture);
    return code;
}

ResultCode AddPicture(ByteSpan data, int16_t id) {
    Handle picture = NewHandleFrom(data);
    if (picture == nullptr) return kMemoryFull;
    const InStructure file;
    if (const ResultCode code = ResFileAddResource(picture, kPictureType, id)) {
        toolbox::DisposeHandle(picture);
        return code;
    }
    const ResultCode code = MarkResourceChanged(picture, FileUpdate::Now);
    ResFileMarkPurgeable(picture);
    return code;
}

int16_t FirstFreeId(const PictureIndex& index, int16_t id) {
    for (bool taken = true; taken;) {
        taken = false;
        for (const LibraryPicture& entry : index) {
            if (entry.id == id) {
                ++id;
                taken = true;
            }
        }
    }
    return id;
}

struct CachedPicture {
    Handle picture = nullptr;
    int references = 0;
};

std::map<int16_t, CachedPicture>& PictureCache() {
    static std::map<int16_t, CachedPicture> cache;
    return cache;
}

void SetPurgeable(int16_t id, Handle picture, bool purgeable) {
    if (id < 0) {
        purgeable ? toolbox::MakeHandlePurgeable(picture) : toolbox::MakeHandleUnpurgeable(picture);
    } else {
        purgeable ? ResFileMarkPurgeable(picture) : ResFileMarkNonPurgeable(picture);
    }
}

}  // namespace

std::optional<PictureIndex> LoadPictureLibraryList() {
    if (StructureResourceFile == kNoResFile) return std::nullopt;
    const InStructure file;
    Handle list = ResFileGetResource(kPictureIndexType, kPictureIndexId);
    if (list == nullptr || *list == nullptr) return std::nullopt;
    return DecodePictureIndex({*list, static_cast<size_t>(toolbox::GetHandleSize(list))});
}

LibraryPicture GetPictureLibraryEntry(int indexOrId) {
    LibraryPicture entry;
    if (indexOrId < 0) {
        entry.id = static_cast<int16_t>(indexOrId);
        const ResourceLoadingOffScope notLoaded;
        if (Handle picture =
                toolbox::GetResource(kPictureType, static_cast<ResourceId>(-indexOrId))) {
            entry.name.Assign(toolbox::GetResourceInfo(picture).name.View());
        }
        return entry;
    }
    const std::optional<PictureIndex> index = LoadPictureLibraryList();
    if (index && indexOrId < std::ssize(*index)) entry = (*index)[static_cast<size_t>(indexOrId)];
    return entry;
}

Handle GetLibraryPicture(int16_t id, PStringView name) {
    if (id < 0) {
        if (Handle picture = toolbox::GetResource(kPictureType, static_cast<ResourceId>(-id))) {
            return picture;
        }
        return toolbox::GetNamedResource(kPictureType, name);
    }
    if (Handle picture = StructurePicture(id)) return picture;
    const std::optional<PictureIndex> index = LoadPictureLibraryList();
    if (!index) return nullptr;
    for (const LibraryPicture& entry : *index) {
        if (SameName(entry.name, name)) return StructurePicture(entry.id);
    }
    return nullptr;
}

int StorePictureInLibrary(Handle data, int16_t& id, PStringView name, StoreBy by,
                          PictureTrailer trailer) {
    LastError = StructureResourceFile == kNoResFile ? kFileNotOpen : kNoError;
    if (LastError != kNoError) return -1;
    PictureIndex index = LoadPictureLibraryList().value_or(PictureIndex{});
    int found = -1;
    if (by == StoreBy::Name) {
        for (size_t n = 0; n < index.size(); ++n) {
            if (SameName(index[n].name, name)) {
                id = index[n].id;
                found = static_cast<int>(n);
            }
        }
        // The picture of that name is already there: the caller takes it as it is.
        if (found >= 0) return found;
        id = FirstFreeId(index, id);
    }
    const int32_t size =
        toolbox::GetHandleSize(data) - (trailer == PictureTrailer::Strip ? kTrailerSize : 0);
    const ByteSpan bytes = size > 0 ? ByteSpan(*data, static_cast<size_t>(size)) : ByteSpan();
    const auto existing = std::find_if(index.begin(), index.end(),
                                       [&](const LibraryPicture& entry) { return entry.id == id; });
    if (by == StoreBy::Id && existing != index.end()) {
        existing->name.Assign(name.substr(0, 31));
        if (Handle picture = StructurePicture(id); picture != nullptr && !bytes.empty()) {
            LastError = ReplacePicture(picture, bytes);
        }
        if (LastError == kNoError) LastError = WriteLibraryList(index);
        return -1;
    }
    if (bytes.empty()) return -1;
    LastError = AddPicture(bytes, id);
    if (LastError != kNoError) return -1;
    LibraryPicture entry;
    entry.name.Assign(name.substr(0, 31));
    entry.id = id;
    index.push_back(entry);
    LastError = WriteLibraryList(index);
    return -1;
}

Handle AcquireCachedPicture(int16_t id, PStringView name) {
    CachedPicture& cached = PictureCache()[id];
    if (cached.picture == nullptr || *cached.picture == nullptr) {
        cached.picture = GetLibraryPicture(id, name);
        if (cached.picture == nullptr) {
            PictureCache().erase(id);
            return nullptr;
        }
        SetPurgeable(id, cached.picture, false);
    }
    ++cached.references;
    return cached.picture;
}

void ReleaseCachedPicture(int16_t id) {
    const auto found = PictureCache().find(id);
    if (found != PictureCache().end() && found->second.references > 0) --found->second.references;
}

bool ForgetCachedPicture(int16_t id) {
    const auto found = PictureCache().find(id);
    if (found == PictureCache().end()) return false;
    const bool held = found->second.references > 0;
    PictureCache().erase(found);
    return held;
}

int FlushPictureCache(int amount) {
    int total = 0;
    auto& cache = PictureCache();
    for (auto it = cache.begin(); it != cache.end();) {
        if (amount > 0 && total >= amount) break;
        if (it->second.references != 0) {
            ++it;
            continue;
        }
        SetPurgeable(it->first, it->second.picture, true);
        total += kFlushWeight;
        it = cache.erase(it);
    }
    return total;
}

}  // namespace kz
